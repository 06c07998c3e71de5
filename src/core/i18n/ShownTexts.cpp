#include "core/i18n/ShownTexts.h"

#include "core/i18n/Languages.h"

#include <array>

namespace arealyx {

namespace {

using S = ShownText;

struct ShownTextRow {
    ShownText id;
    std::array<const char*, kLanguageCount> texts; // UTF-8, in kLanguages order
    const char* builtIn;
};

constexpr ShownTextRow kRows[] = {
    {S::OptionsTitle, {"Options", "Настройки", "Налаштування", "Optionen", "Options"}, "Options"},
    {S::AutoPosterizeCaption,
     {"Auto posterize", "Автоматическая постеризация", "Автоматична постеризація",
      "Automatische posterization", "Auto posteriser"},
     "Автоматическая постеризация"},
    {S::UnitLabelCaption,
     {"Units", "Единицы", "Одиниці", "Einheit", "L'unite de mesure"},
     "Единицы"},
    {S::AboutTitle,
     {"About", "О программе", "Про програму", "Uber das Programm", "Sur le programme"},
     "О программе"},
    {S::HelpTitle, {"Help", "Помощь", "Допомога", "Helfen", "Aide"}, "Help"},
    {S::CalculatingStatus,
     {"Calculating...", "Вычисление...", "Розрахунок...", "Berechnung...", "Le calcul de..."},
     nullptr},
    {S::PleaseWait,
     {"Please wait...", "Подождите, пожалуйста...", "Будь ласка, зачекайте...", "Bitte warten...",
      "S'il vous plait attendre..."},
     "Подождите пожалуйтста..."},
    {S::ScannedImageStatus,
     {"Image from scaner", "Изображение со сканера", "Зображення зі сканеру", "Bild von scaner",
      "Image de scaner"},
     nullptr},
    {S::ErrorTitle, {"Error", "Ошибка", "Помилка", "Fehler", "Erreur"}, nullptr},
    {S::ScanFailedMessage,
     {"Error scan.", "Ошибка сканирования.", "Помилка сканування.", "Fehler Scannen.",
      "Erreur d'analyse."},
     nullptr},
    {S::NoScannerMessage,
     {"Device is not detected.", "Устройство не обнаружено.", "Пристрій не знайдено.",
      "Gerat nicht erkannt.", "L'appareil n'est pas detecte."},
     nullptr},
    {S::ResolutionNotPositiveMessage,
     {"The resolution must be greater than 0 dpi.", "Разрешение должно быть больше 0 dpi.",
      "Роздільність має бути більшою за 0 dpi.", "Die Auflosung muss grosser als 0 dpi sein.",
      "La resolution doit etre superieure a 0 dpi."},
     nullptr},
    {S::ReplaceFileQuestion,
     {"%1 already exists.\nDo you want to replace it?", "%1 уже существует.\nЗаменить его?",
      "%1 вже існує.\nЗамінити його?", "%1 existiert bereits.\nMöchten Sie die Datei ersetzen?",
      "%1 existe déjà.\nVoulez-vous le remplacer ?"},
     nullptr},
};

constexpr std::array<HelpPage, kLanguageCount> kFrontHelpPages = {
    HelpPage::English, HelpPage::Russian, HelpPage::Russian, HelpPage::English, HelpPage::English};

// Rows are stored in the order of the enumeration, so an id is its row's index.
constexpr bool RowsInOrder()
{
    for (std::size_t i = 0; i < std::size(kRows); ++i)
        if (static_cast<std::size_t>(kRows[i].id) != i) return false;
    return std::size(kRows) == static_cast<std::size_t>(S::ReplaceFileQuestion) + 1;
}
static_assert(RowsInOrder());

const ShownTextRow& Row(ShownText text)
{
    return kRows[static_cast<std::size_t>(text)];
}

} // namespace

std::optional<QString> LocalizedText(ShownText text, const QString& langCode)
{
    const auto language = LanguageIndex(langCode);
    if (!language) return std::nullopt;
    return QString::fromUtf8(Row(text).texts[static_cast<std::size_t>(*language)]);
}

QString MessageText(ShownText text, const QString& langCode)
{
    if (const std::optional<QString> localized = LocalizedText(text, langCode)) return *localized;
    return *LocalizedText(text, QStringLiteral("eng"));
}

std::optional<QString> ShownBuiltInText(ShownText text)
{
    const char* builtIn = Row(text).builtIn;
    if (!builtIn) return std::nullopt;
    return QString::fromUtf8(builtIn);
}

HelpPage FrontHelpPage(const QString& langCode)
{
    const auto language = LanguageIndex(langCode);
    return language ? kFrontHelpPages[static_cast<std::size_t>(*language)] : HelpPage::English;
}

} // namespace arealyx
