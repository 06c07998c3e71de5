/*
 * Holds the main window's texts in one constant table, a row per element and property, with a
 * column per language. A caller either walks the whole table or looks up a single row, then turns
 * that row into a QString for a language position or into the text from before any language is
 * applied. Language positions come from kLanguages, so the columns here must follow its order.
 * Nothing is allocated or changed at run time except the QStrings handed back, so the calls may
 * come in any order.
 */
#include "core/i18n/MainTexts.h"

#include <QLatin1String>

namespace arealyx {

namespace {

using P = MainTextProperty;

// Each inner list must give all five texts: a shorter one still compiles, leaves null pointers at
// its end and shows as an empty text. The fourth value may be left out and is then nullptr, which
// means that the Russian text is also the design text; Form1, mnuBlackWhite, mnuOptions and
// PenColor give their own. Long texts are split into adjacent literals that the compiler joins, so
// a comma between the pieces would shift the languages after it.
constexpr MainTextRow kRows[] = {
    {"btnOpen", P::Caption, {"Open", "Открыть", "Відкрити", "Offnen", "Ouvert"}},
    {"btnCalc", P::Caption, {"Calculate", "Вычислить", "Обчислити", "Berechnen", "Calculer"}},
    {"labResolution",
     P::Caption,
     {"Resolution", "Разрешение", "Роздільність", "Auflosung", "Resolution"}},
    {"labBrush",
     P::Caption,
     {"Calibration", "Калибровка", "Калібрування", "Kalibrierung", "D'etalonnage"}},
    {"labEqual", P::Caption, {"Area", "Площадь", "Площа", "Bereich", "L'aire"}},
    {"labPerim", P::Caption, {"Perimeter", "Периметр", "Периметр", "Perimeter", "Perimetre"}},
    {"labHeight", P::Caption, {"Height", "Высота", "Висота", "Hohe", "Hauteur"}},
    {"labWidth", P::Caption, {"Width", "Ширина", "Ширина", "Breite", "Largeur"}},
    {"Form1",
     P::WindowTitle,
     {"Arealyx (Calculation area) v5.0 by Tarvelo", "Arealyx (Вычисление площади) v5.0 by Tarvelo",
      "Arealyx (Обчислення площі) v5.0 від Tarvelo",
      "Arealyx (Berechnung Bereich) v5.0 von Tarvelo",
      "Arealyx (Calcul de l'aire) v5.0 par Tarvelo"},
     "Вычисление площади v5.0"},
    {"mnuFile", P::Caption, {"File", "Файл", "Файл", "Datei", "Fichier"}},
    {"mnuOpen", P::Caption, {"Open...", "Открыть...", "Відкрити...", "Offnen...", "Ouvert..."}},
    {"mnuExit", P::Caption, {"Exit", "Выйти", "Вийти", "Beenden", "Sortie"}},
    {"mnuHelp", P::Caption, {"Help", "Помощь", "Допомога", "Helfen", "Aider"}},
    {"mnuHelpD", P::Caption, {"Help", "Помощь", "Допомога", "Helfen", "Aider"}},
    {"mnuAbout",
     P::Caption,
     {"About...", "О программе...", "Про програму...", "Uber...", "Sur..."}},
    {"mnuLanguage", P::Caption, {"Language", "Язык", "Мова", "Sprache", "Langue"}},
    {"mnuEng", P::Caption, {"English", "Английский", "Англійська", "Englisch", "Anglais"}},
    {"mnuRus", P::Caption, {"Russian", "Русский", "Російська", "Russisch", "Russe"}},
    {"mnuUkr", P::Caption, {"Ukrainian", "Украинский", "Українська", "Ukrainisch", "Ukrainien"}},
    {"mnuGer", P::Caption, {"German", "Немецкий", "Німецька", "Deutsch", "Allemand"}},
    {"mnuFra", P::Caption, {"French", "Французский", "Французька", "Franzosisch", "Francais"}},
    {"mnuSelect",
     P::Caption,
     {"Select source...", "Выбрать источник...", "Выбрати джерело...", "Quelle wahlen...",
      "Selectionner la source..."}},
    {"mnuScan",
     P::Caption,
     {"Acquire...", "Сканировать...", "Сканувати...", "Erwerben...", "Acquerir..."}},
    {"btnScan", P::Caption, {"Acquire", "Сканировать", "Сканувати", "Erwerben", "Acquerir"}},
    {"mnuSave",
     P::Caption,
     {"Save...", "Сохранить...", "Зберегти...", "Speichern...", "Enregistrer..."}},
    {"btnSave", P::Caption, {"Save", "Сохранить", "Зберегти", "Speichern", "Enregistrer"}},
    {"mnuEdit", P::Caption, {"Edit", "Правка", "Правка", "Bearbeiten", "Modifier"}},
    {"mnuUndo", P::Caption, {"Undo", "Отменить", "Скасувати", "Undo", "Annuler"}},
    {"mnuRedo", P::Caption, {"Redo", "Повторить", "Повторити", "Redo", "Refaire"}},
    {"mnuTools", P::Caption, {"Tools", "Инструменты", "Інструменти", "Tools", "Outils"}},
    {"mnuFilters", P::Caption, {"Filters", "Фильтры", "Фільтри", "Filter", "Les filtres"}},
    {"mnuBlackWhite",
     P::Caption,
     {"Black and White", "Черно-белое", "Чорно-біле", "Schwarz und Wei?", "Noir et Blanc"},
     "Black and White"},
    {"mnuPosterize",
     P::Caption,
     {"Posterize", "Постеризация", "Постеризація", "Posterization", "Posteriser"}},
    {"mnuScale",
     P::Caption,
     {"Set scale...", "Задать масштаб...", "Задати масштаб...", "Maßstab festlegen...",
      "Définir l'échelle..."}},
    {"mnuFind",
     P::Caption,
     {"Find figures...", "Найти фигуры...", "Знайти фігури...", "Figuren finden...",
      "Trouver les figures..."}},
    {"mnuStraightenMarks",
     P::Caption,
     {"Straighten from marks...", "Выпрямить по меткам...", "Випрямити за мітками...",
      "Nach Passmarken entzerren...", "Redresser d'après les repères..."}},
    {"mnuReferenceSquare",
     P::Caption,
     {"Reference square...", "Опорный квадрат...", "Опорний квадрат...", "Referenzquadrat...",
      "Carré de référence..."}},
    {"mnuResults",
     P::Caption,
     {"Results...", "Результаты...", "Результати...", "Ergebnisse...", "Résultats..."}},
    {"mnuOptions",
     P::Caption,
     {"Options...", "Настройки...", "Налаштування...", "Optionen...", "Options..."},
     "Настройки"},
    {"mnuZoomIn", P::Caption, {"Zoom in", "Увеличить", "Збільшити", "Vergrossern", "Zoom avant"}},
    {"mnuZoomOut",
     P::Caption,
     {"Zoom out", "Уменьшить", "Зменшити", "Verkleinern", "Zoom arriere"}},
    {"mnuDonate",
     P::Caption,
     {"Donate", "Поддержать проект", "Підтримати проект", "Spenden", "Faire un don"}},
    {"btnBrush", P::Hint, {"Brush", "Заливка", "Заливання", "Pinsel", "Pinceau"}},
    {"btnPen", P::Hint, {"Pen", "Карандаш", "Олівець", "Stift", "Stylo"}},
    {"btnErase", P::Hint, {"Eraser", "Ластик", "Ластик", "Radiergummi", "Gomme"}},
    {"btnZoom", P::Hint, {"Zoom", "Масштаб", "Масштаб", "Zoom", "Zoom"}},
    {"btnHand", P::Hint, {"Hand", "Рука", "Рука", "Hand", "La main"}},
    {"btnLine", P::Hint, {"Line", "Линия", "Лінія", "Line", "Ligne"}},
    {"btnRect", P::Hint, {"Rectangle", "Прямоугольник", "Прямокутник", "Rechteck", "Rectangle"}},
    {"btnEllipse", P::Hint, {"Ellipse", "Эллипс", "Еліпс", "Ellipse", "Ellipse"}},
    {"btnPolygon",
     P::Hint,
     {"Polygon: click the corners; double-click or Enter closes; Ctrl held: cut-out; Alt or Shift: "
      "no snap",
      "Многоугольник: щёлкайте по углам; двойной щелчок или Enter замыкает; с Ctrl — вырез; Alt "
      "или Shift — "
      "без привязки",
      "Багатокутник: клацайте по кутах; подвійне клацання або Enter замикає; з Ctrl — виріз; Alt "
      "або Shift — "
      "без прив'язки",
      "Polygon: Ecken anklicken; Doppelklick oder Enter schließt; mit Strg: Aussparung; Alt oder "
      "Umschalt: "
      "ohne Einrasten",
      "Polygone : cliquez les coins ; double-clic ou Entrée ferme ; avec Ctrl : découpe ; Alt ou "
      "Maj : "
      "sans aimantation"}},
    {"btnSurface", P::Hint, {"Surface", "По цвету", "За кольором", "Oberflache", "Surface"}},
    {"btnBorder", P::Hint, {"Border", "По границе", "По межі", "Grenze", "La bordure"}},
    {"PenColor",
     P::Hint,
     {"Pen and border color", "Цвет карандаша и границы", "Колір олівця та межі",
      "Stift und Rahmenfarbe", "Stylo et la couleur de la bordure"},
     "Цвет карандаша"},
    {"BrushColor",
     P::Hint,
     {"Brush color", "Цвет заливки", "Колір заливання", "Die Farbe des Pinsels",
      "Couleur de pinceau"}},
    {"StatusBar1", P::StatusPanel, {"Position:", "Позиция:", "Позиція:", "Position:", "Position:"}},
    {"ToolBar1", P::MenuBarWidth, {"130", "227", "227", "180", "170"}},
};

} // namespace

// The span views the constant table itself, so it stays valid for the whole run and copying it
// copies no rows.
std::span<const MainTextRow> MainTexts()
{
    return kRows;
}

// Both keys must match: "btnBrush" with Hint finds its row, but "btnBrush" with Caption gives
// nullptr. The name is compared exactly, letter case included. The pointer leads into the constant
// table, so the caller never frees it and may keep it.
const MainTextRow* FindMainText(QStringView objectName, MainTextProperty property)
{
    for (const MainTextRow& row : kRows)
        if (row.property == property && objectName == QLatin1String(row.objectName)) return &row;
    return nullptr;
}

// For the btnSave row, index 3 gives "Speichern".
QString MainText(const MainTextRow& row, int languageIndex)
{
    // The cast turns a negative index into a huge one, so at() throws std::out_of_range for it
    // just as it does for 5 and above. A "not found" result must therefore be dealt with before
    // the call.
    return QString::fromUtf8(row.texts.at(static_cast<std::size_t>(languageIndex)));
}

// For btnOpen this is the Russian "Открыть", for mnuOptions the row's own "Настройки" without the
// dots of the Russian column.
std::optional<QString> MainBuiltInText(const MainTextRow& row)
{
    // This test must come first: the width row has no builtIn, so the next line would return its
    // Russian cell "227" as if it were a design text.
    if (row.property == MainTextProperty::MenuBarWidth) return std::nullopt;
    return QString::fromUtf8(row.builtIn ? row.builtIn : row.texts[kBuiltInLanguageIndex]);
}

// Gives 130 for index 0 and 180 for index 3; an index outside kLanguages throws in MainText.
int MenuBarWidth(int languageIndex)
{
    // The lookup result is dereferenced unchecked, so the table must keep its ToolBar1 row with
    // the MenuBarWidth property. Cells are strings, hence toInt, which would give 0 for a cell
    // that is not a plain whole number.
    return MainText(*FindMainText(u"ToolBar1", MainTextProperty::MenuBarWidth), languageIndex)
        .toInt();
}

} // namespace arealyx
