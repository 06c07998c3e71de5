/*
 * Supplies the texts of dialogs, status messages, tips and result columns that are asked for by id
 * rather than set on named elements. An id is used directly as an index into one constant table,
 * and a compile-time check keeps table and enumeration in step. A language code is first turned
 * into a column by LanguageIndex; the lookups differ in what they do when that fails, one
 * reporting it with nullopt and the others falling back to English. Texts are returned with their
 * %1-style placeholders still in them, so filling these in is left to the caller.
 */
#include "core/i18n/ShownTexts.h"

#include "core/i18n/Languages.h"

#include <array>

namespace arealyx {

namespace {

using S = ShownText;

// One text with its translations. The rows are plain constant data built by the compiler, so there
// is no set-up step before the first lookup and no order of initialisation to respect. Unlike the
// main window's rows, a row here has no default for its last member in the struct, and a nullptr
// there has another meaning, described at that member.
struct ShownTextRow {
    // Lookups never read this member, because a row is found by its position alone. It is there
    // for RowsInOrder, which compares it with the position while compiling. A wrong id therefore
    // stops the build instead of showing the wrong message.
    ShownText id;
    // Every language's text should use the same placeholder numbers, since the caller fills them
    // without knowing which language was picked. Their order within the sentence is free: the
    // English FindLeftOutForSize has %1 before %2, while the Russian one has “%2” first and the
    // count %1 at the end. All five texts must be given, as missing ones at the end compile to
    // null pointers and come out as empty strings.
    std::array<const char*, kLanguageCount> texts; // UTF-8, in kLanguages order
    // The text shown before any language is applied, or nullptr where the text has none. A nullptr
    // here does not mean "same as the Russian text", as it does in the main window's table, so a
    // design text equal to the Russian one is written out again, as for UnitLabelCaption. It can
    // also differ from every rule of thumb about language: OptionsTitle and HelpTitle have English
    // design texts, AboutTitle a Russian one.
    const char* builtIn;
};

// A new text goes at the position its id has in the enumeration, not simply at the end. Some texts
// quote captions from the main window's table, such as "Tools > Set scale..." in CheckScaleHint
// and "Tools > Find figures..." in FillPartOfObjectStatus; when a menu caption changes in one
// language, the quoting texts of that language have to change with it. FindProgress holds %p,
// which is not a numbered placeholder: QString::arg leaves it alone, and QProgressBar replaces it
// with the percentage when the text is its format.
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
    {S::ScanTooLargeReason,
     {"At %1 dpi the page would be %2 × %3 pixels, more than the %4 million pixels Arealyx can "
      "hold.",
      "При %1 dpi страница заняла бы %2 × %3 пикселей — больше %4 млн пикселей, которые вмещает "
      "Arealyx.",
      "За %1 dpi сторінка мала б %2 × %3 пікселів — більше за %4 млн пікселів, які вміщує "
      "Arealyx.",
      "Bei %1 dpi hätte die Seite %2 × %3 Pixel, mehr als die %4 Millionen Pixel, die Arealyx "
      "aufnehmen kann.",
      "À %1 dpi, la page ferait %2 × %3 pixels, plus que les %4 millions de pixels qu'Arealyx "
      "peut contenir."},
     nullptr},
    {S::ScanLowerResolutionAdvice,
     {"Scan at %1 dpi or less, or scan a smaller area.",
      "Сканируйте с разрешением не выше %1 dpi или меньшую область.",
      "Скануйте з роздільністю не вище %1 dpi або меншу ділянку.",
      "Scannen Sie mit höchstens %1 dpi oder einen kleineren Bereich.",
      "Numérisez à %1 dpi au plus, ou une zone plus petite."},
     nullptr},
    {S::ScanSmallerAreaAdvice,
     {"Scan a smaller area.", "Сканируйте меньшую область.", "Скануйте меншу ділянку.",
      "Scannen Sie einen kleineren Bereich.", "Numérisez une zone plus petite."},
     nullptr},
    {S::ScanNoDeviceReason,
     {"No scanner was found.", "Сканер не найден.", "Сканер не знайдено.", "Kein Scanner gefunden.",
      "Aucun scanner n'a été trouvé."},
     nullptr},
    {S::ScanMemoryReason,
     {"The page is larger than the largest picture Arealyx can hold, or memory ran short.",
      "Страница больше самого большого изображения, которое вмещает Arealyx, или не хватило "
      "памяти.",
      "Сторінка більша за найбільше зображення, яке вміщує Arealyx, або забракло пам'яті.",
      "Die Seite ist größer als das größte Bild, das Arealyx aufnehmen kann, oder der Speicher "
      "reicht nicht.",
      "La page dépasse la plus grande image qu'Arealyx peut contenir, ou la mémoire manque."},
     nullptr},
    {S::ScanTempFileReason,
     {"The scanned page could not be written to a temporary file.",
      "Не удалось записать отсканированную страницу во временный файл.",
      "Не вдалося записати відскановану сторінку в тимчасовий файл.",
      "Die gescannte Seite konnte nicht in eine temporäre Datei geschrieben werden.",
      "La page numérisée n'a pas pu être écrite dans un fichier temporaire."},
     nullptr},
    {S::ScanUnsupportedReason,
     {"The scanner sent the page in a form Arealyx does not read.",
      "Сканер передал страницу в формате, который Arealyx не читает.",
      "Сканер передав сторінку у форматі, який Arealyx не читає.",
      "Der Scanner hat die Seite in einer Form gesendet, die Arealyx nicht liest.",
      "Le scanner a envoyé la page sous une forme qu'Arealyx ne lit pas."},
     nullptr},
    {S::ScanBackendReason,
     {"The scanner reported: %1", "Сканер сообщил: %1", "Сканер повідомив: %1",
      "Der Scanner meldet: %1", "Le scanner a signalé : %1"},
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
    {S::SaveChangesTitle,
     {"Unsaved changes", "Несохранённые изменения", "Незбережені зміни",
      "Ungespeicherte Änderungen", "Modifications non enregistrées"},
     nullptr},
    {S::SaveChangesQuestion,
     {"The picture “%1” has been changed.\nSave the changes before closing it?",
      "Изображение «%1» изменено.\nСохранить изменения перед закрытием?",
      "Зображення «%1» змінено.\nЗберегти зміни перед закриттям?",
      "Das Bild „%1“ wurde geändert.\nÄnderungen vor dem Schließen speichern?",
      "L'image « %1 » a été modifiée.\nEnregistrer les modifications avant de la fermer ?"},
     nullptr},
    {S::SaveChangesUnnamedQuestion,
     {"The picture has been changed.\nSave the changes before closing it?",
      "Изображение изменено.\nСохранить изменения перед закрытием?",
      "Зображення змінено.\nЗберегти зміни перед закриттям?",
      "Das Bild wurde geändert.\nÄnderungen vor dem Schließen speichern?",
      "L'image a été modifiée.\nEnregistrer les modifications avant de la fermer ?"},
     nullptr},
    {S::SaveChangesSave, {"Save", "Сохранить", "Зберегти", "Speichern", "Enregistrer"}, nullptr},
    {S::SaveChangesDontSave,
     {"Don't save", "Не сохранять", "Не зберігати", "Nicht speichern", "Ne pas enregistrer"},
     nullptr},
    {S::SaveChangesCancel, {"Cancel", "Отмена", "Скасувати", "Abbrechen", "Annuler"}, nullptr},
    {S::ResolutionFromFileTip,
     {"%1 dpi from the file (%2)", "%1 dpi из файла (%2)", "%1 dpi з файлу (%2)",
      "%1 dpi aus der Datei (%2)", "%1 dpi tirés du fichier (%2)"},
     nullptr},
    {S::ResolutionAssumedTip,
     {"Not in the file: %1 dpi assumed", "В файле не указано: принято %1 dpi",
      "У файлі не вказано: прийнято %1 dpi", "Nicht in der Datei: %1 dpi angenommen",
      "Absente du fichier : %1 dpi supposés"},
     nullptr},
    {S::ResolutionFromScannerTip,
     {"%1 dpi from the scanner", "%1 dpi от сканера", "%1 dpi від сканера", "%1 dpi vom Scanner",
      "%1 dpi donnés par le scanner"},
     nullptr},
    {S::ResolutionFromCalibrationTip,
     {"%1 dpi set with the calibration bar", "%1 dpi задано ползунком калибровки",
      "%1 dpi задано повзунком калібрування", "%1 dpi mit dem Kalibrierregler eingestellt",
      "%1 dpi réglés avec la barre d'étalonnage"},
     nullptr},
    {S::ResolutionByHandTip,
     {"%1 dpi set by hand", "%1 dpi задано вручную", "%1 dpi задано вручну",
      "%1 dpi von Hand eingestellt", "%1 dpi réglés à la main"},
     nullptr},
    {S::ResolutionFromKnownLengthTip,
     {"%1 dpi set from a known length", "%1 dpi задано по известной длине",
      "%1 dpi задано за відомою довжиною", "%1 dpi aus einer bekannten Länge bestimmt",
      "%1 dpi déterminés d'après une longueur connue"},
     nullptr},
    {S::ResolutionFromPdfPageTip,
     {"%1 dpi from the PDF page", "%1 dpi по странице PDF", "%1 dpi за сторінкою PDF",
      "%1 dpi aus der PDF-Seite", "%1 dpi d'après la page PDF"},
     nullptr},
    {S::CheckScaleHint,
     {"Check the scale: Tools > Set scale...", "Проверьте масштаб: Инструменты > Задать масштаб...",
      "Перевірте масштаб: Інструменти > Задати масштаб...",
      "Maßstab prüfen: Tools > Maßstab festlegen...",
      "Vérifiez l'échelle : Outils > Définir l'échelle..."},
     nullptr},
    {S::PlaceholderHint,
     {"Often a placeholder, not a scan's resolution. Check the scale: Tools > Set scale...",
      "Часто это заглушка, а не разрешение скана. Проверьте масштаб: Инструменты > Задать "
      "масштаб...",
      "Часто це заглушка, а не роздільність скану. Перевірте масштаб: Інструменти > Задати "
      "масштаб...",
      "Oft ein Platzhalter, keine Scanauflösung. Maßstab prüfen: Tools > Maßstab festlegen...",
      "Souvent une valeur par défaut, pas la résolution d'un scan. Vérifiez l'échelle : Outils > "
      "Définir l'échelle..."},
     nullptr},
    {S::PlaceholderStatus,
     {"%1 dpi: placeholder?", "%1 dpi: заглушка?", "%1 dpi: заглушка?", "%1 dpi: Platzhalter?",
      "%1 dpi : fictif ?"},
     nullptr},
    {S::AssumedStatus,
     {"%1 dpi assumed", "Принято %1 dpi", "Прийнято %1 dpi", "%1 dpi angenommen",
      "%1 dpi supposés"},
     nullptr},
    {S::SetScaleTitle,
     {"Set scale", "Задать масштаб", "Задати масштаб", "Maßstab festlegen", "Définir l'échelle"},
     nullptr},
    {S::SetScaleLineText,
     {"The line is %1 pixels long.", "Длина линии: %1 пикселей.", "Довжина лінії: %1 пікселів.",
      "Die Linie ist %1 Pixel lang.", "La ligne mesure %1 pixels."},
     nullptr},
    {S::SetScaleLengthLabel,
     {"Real length:", "Настоящая длина:", "Справжня довжина:", "Wirkliche Länge:",
      "Longueur réelle :"},
     nullptr},
    {S::SetScaleResult,
     {"%1 dpi exactly, set as %2 dpi (rounding error %3 %)",
      "Точно %1 dpi, будет задано %2 dpi (ошибка округления %3 %)",
      "Точно %1 dpi, буде задано %2 dpi (похибка округлення %3 %)",
      "Genau %1 dpi, eingestellt wird %2 dpi (Rundungsfehler %3 %)",
      "Exactement %1 dpi, réglé à %2 dpi (erreur d'arrondi %3 %)"},
     nullptr},
    {S::SetScaleHorizontalOnly,
     {"The two resolutions differ: only the horizontal one is set.",
      "Разрешения различаются: задаётся только горизонтальное.",
      "Роздільності різняться: задається лише горизонтальна.",
      "Die beiden Auflösungen unterscheiden sich: nur die waagrechte wird eingestellt.",
      "Les deux résolutions diffèrent : seule l'horizontale est réglée."},
     nullptr},
    {S::SetScaleVerticalOnly,
     {"The two resolutions differ: only the vertical one is set.",
      "Разрешения различаются: задаётся только вертикальное.",
      "Роздільності різняться: задається лише вертикальна.",
      "Die beiden Auflösungen unterscheiden sich: nur die senkrechte wird eingestellt.",
      "Les deux résolutions diffèrent : seule la verticale est réglée."},
     nullptr},
    {S::SetScaleNoLine,
     {"Drag a line between two points whose distance you know.",
      "Проведите линию между двумя точками, расстояние между которыми известно.",
      "Проведіть лінію між двома точками, відстань між якими відома.",
      "Ziehen Sie eine Linie zwischen zwei Punkten mit bekanntem Abstand.",
      "Tracez une ligne entre deux points dont vous connaissez la distance."},
     nullptr},
    {S::SetScaleLengthNotPositive,
     {"The length must be greater than 0.", "Длина должна быть больше 0.",
      "Довжина має бути більшою за 0.", "Die Länge muss größer als 0 sein.",
      "La longueur doit être supérieure à 0."},
     nullptr},
    {S::SetScaleTooShortAcross,
     {"This length is shorter than the line's extent across at the unchanged resolution.",
      "Эта длина меньше поперечной протяжённости линии при неизменном разрешении.",
      "Ця довжина менша за поперечну протяжність лінії за незмінної роздільності.",
      "Diese Länge ist kürzer als die Ausdehnung der Linie quer dazu bei der unveränderten "
      "Auflösung.",
      "Cette longueur est plus courte que l'étendue transversale de la ligne à la résolution "
      "inchangée."},
     nullptr},
    {S::SetScaleOutOfRange,
     {"This length gives a resolution below 1 dpi or beyond what the fields hold.",
      "Эта длина даёт разрешение меньше 1 dpi или больше допустимого.",
      "Ця довжина дає роздільність меншу за 1 dpi або більшу за допустиму.",
      "Diese Länge ergibt weniger als 1 dpi oder mehr, als die Felder fassen.",
      "Cette longueur donne moins de 1 dpi ou plus que ce que les champs acceptent."},
     nullptr},
    {S::ResultsTitle, {"Results", "Результаты", "Результати", "Ergebnisse", "Résultats"}, nullptr},
    {S::ResultsFileColumn, {"File", "Файл", "Файл", "Datei", "Fichier"}, nullptr},
    {S::ResultsTimeColumn, {"Time", "Время", "Час", "Zeit", "Heure"}, nullptr},
    {S::ResultsUnitColumn, {"Unit", "Единица", "Одиниця", "Einheit", "Unité"}, nullptr},
    {S::ResultsFigureColumn, {"Figure", "Фигура", "Фігура", "Figur", "Figure"}, nullptr},
    {S::ResultsAreaColumn, {"Area", "Площадь", "Площа", "Fläche", "Aire"}, nullptr},
    {S::ResultsPerimeterColumn,
     {"Perimeter", "Периметр", "Периметр", "Umfang", "Périmètre"},
     nullptr},
    {S::ResultsHeightColumn, {"Height", "Высота", "Висота", "Höhe", "Hauteur"}, nullptr},
    {S::ResultsWidthColumn, {"Width", "Ширина", "Ширина", "Breite", "Largeur"}, nullptr},
    {S::ResultsHolesColumn, {"Holes", "Отверстия", "Отвори", "Löcher", "Trous"}, nullptr},
    {S::ResultsHoleAreaColumn,
     {"Hole area", "Площадь отверстий", "Площа отворів", "Lochfläche", "Aire des trous"},
     nullptr},
    {S::ResultsCentroidXColumn,
     {"Centroid X", "Центр X", "Центр X", "Schwerpunkt X", "Centre X"},
     nullptr},
    {S::ResultsCentroidYColumn,
     {"Centroid Y", "Центр Y", "Центр Y", "Schwerpunkt Y", "Centre Y"},
     nullptr},
    {S::ResultsFeretMaxColumn,
     {"Feret length", "Длина по Ферету", "Довжина за Фере", "Feret-Länge", "Longueur de Feret"},
     nullptr},
    {S::ResultsFeretAngleColumn,
     {"Feret angle", "Угол Ферета", "Кут Фере", "Feret-Winkel", "Angle de Feret"},
     nullptr},
    {S::ResultsFeretMinColumn,
     {"Feret width", "Ширина по Ферету", "Ширина за Фере", "Feret-Breite", "Largeur de Feret"},
     nullptr},
    {S::ResultsMajorAxisColumn,
     {"Major axis", "Большая ось", "Велика вісь", "Hauptachse", "Grand axe"},
     nullptr},
    {S::ResultsMinorAxisColumn,
     {"Minor axis", "Малая ось", "Мала вісь", "Nebenachse", "Petit axe"},
     nullptr},
    {S::ResultsOrientationColumn,
     {"Orientation", "Ориентация", "Орієнтація", "Ausrichtung", "Orientation"},
     nullptr},
    {S::ResultsConvexAreaColumn,
     {"Convex area", "Выпуклая площадь", "Опукла площа", "Konvexe Fläche", "Aire convexe"},
     nullptr},
    {S::ResultsSolidityColumn,
     {"Solidity", "Выпуклость", "Опуклість", "Solidität", "Solidité"},
     nullptr},
    {S::ResultsCircularityColumn,
     {"Circularity", "Округлость", "Округлість", "Rundheit", "Circularité"},
     nullptr},
    {S::ResultsAspectRatioColumn,
     {"Aspect ratio", "Соотношение осей", "Співвідношення осей", "Seitenverhältnis",
      "Rapport d'aspect"},
     nullptr},
    {S::ResultsEquivalentDiameterColumn,
     {"Equivalent diameter", "Эквивалентный диаметр", "Еквівалентний діаметр",
      "Äquivalentdurchmesser", "Diamètre équivalent"},
     nullptr},
    {S::ResultsColumnsButton,
     {"Columns...", "Столбцы...", "Стовпці...", "Spalten...", "Colonnes..."},
     nullptr},
    {S::ResultsCopyButton, {"Copy", "Копировать", "Копіювати", "Kopieren", "Copier"}, nullptr},
    {S::ResultsSaveButton,
     {"Save as CSV...", "Сохранить как CSV...", "Зберегти як CSV...", "Als CSV speichern...",
      "Enregistrer en CSV..."},
     nullptr},
    {S::ResultsClearButton, {"Clear", "Очистить", "Очистити", "Leeren", "Effacer"}, nullptr},
    {S::ResultsSaveTitle,
     {"Save results", "Сохранить результаты", "Зберегти результати", "Ergebnisse speichern",
      "Enregistrer les résultats"},
     nullptr},
    {S::ResultsPdfPage,
     {"%1, page %2", "%1, стр. %2", "%1, стор. %2", "%1, Seite %2", "%1, page %2"},
     nullptr},
    {S::FindTitle,
     {"Find figures", "Найти фигуры", "Знайти фігури", "Figuren finden", "Trouver les figures"},
     nullptr},
    {S::FindKindLabel,
     {"Figures are", "Фигуры это", "Фігури це", "Figuren sind", "Les figures sont"},
     nullptr},
    {S::FindEnclosedKind,
     {"regions enclosed by lines (drawings, plans, maps)",
      "области, замкнутые линиями (чертежи, планы, карты)",
      "області, замкнені лініями (креслення, плани, карти)",
      "von Linien umschlossene Flächen (Zeichnungen, Pläne, Karten)",
      "des zones fermées par des traits (dessins, plans, cartes)"},
     nullptr},
    {S::FindObjectsKind,
     {"solid objects on the paper (leaves, cut-outs, blots)",
      "сплошные объекты на бумаге (листья, вырезки, пятна)",
      "суцільні об'єкти на папері (листя, вирізки, плями)",
      "volle Objekte auf dem Papier (Blätter, Ausschnitte, Flecken)",
      "des objets pleins sur le papier (feuilles, découpes, taches)"},
     nullptr},
    {S::FindThresholdLabel,
     {"Ink threshold", "Порог чернил", "Поріг чорнила", "Tintenschwelle", "Seuil de l'encre"},
     nullptr},
    {S::FindAutomaticThreshold,
     {"Automatic (%1)", "Автоматически (%1)", "Автоматично (%1)", "Automatisch (%1)",
      "Automatique (%1)"},
     nullptr},
    {S::FindMinimumLabel,
     {"Smallest figure", "Наименьшая фигура", "Найменша фігура", "Kleinste Figur",
      "Plus petite figure"},
     nullptr},
    {S::FindExcludeEdge,
     {"Leave out objects at the picture's edge", "Не считать объекты у края рисунка",
      "Не враховувати об'єкти біля краю малюнка", "Objekte am Bildrand auslassen",
      "Ignorer les objets au bord de l'image"},
     nullptr},
    {S::FindSplit,
     {"Separate touching objects", "Разделить касающиеся объекты", "Розділити дотичні об'єкти",
      "Berührende Objekte trennen", "Séparer les objets qui se touchent"},
     nullptr},
    {S::FindCount,
     {"%1 figures found, %2 at the edge", "Найдено фигур: %1, у края: %2",
      "Знайдено фігур: %1, біля краю: %2", "%1 Figuren gefunden, %2 am Rand",
      "%1 figures trouvées, %2 au bord"},
     nullptr},
    {S::FindCountOne,
     {"%1 figure found, %2 at the edge", "Найдено фигур: %1, у края: %2",
      "Знайдено фігур: %1, біля краю: %2", "%1 Figur gefunden, %2 am Rand",
      "%1 figure trouvée, %2 au bord"},
     nullptr},
    {S::FindToneLabel,
     {"Objects are", "Объекты", "Об'єкти", "Objekte sind", "Les objets sont"},
     nullptr},
    {S::FindToneDarker,
     {"darker than the paper", "темнее бумаги", "темніші за папір", "dunkler als das Papier",
      "plus foncés que le papier"},
     nullptr},
    {S::FindToneLighter,
     {"lighter than the paper", "светлее бумаги", "світліші за папір", "heller als das Papier",
      "plus clairs que le papier"},
     nullptr},
    {S::FindLeftOutForSize,
     {"%1 smaller than “%2” left out", "Пропущено меньших, чем «%2»: %1",
      "Пропущено менших, ніж «%2»: %1", "%1 kleiner als „%2“ ausgelassen",
      "%1 plus petites que « %2 » ignorées"},
     nullptr},
    {S::FindLeftOutForSizeOne,
     {"%1 smaller than “%2” left out", "Пропущено меньших, чем «%2»: %1",
      "Пропущено менших, ніж «%2»: %1", "%1 kleiner als „%2“ ausgelassen",
      "%1 plus petite que « %2 » ignorée"},
     nullptr},
    {S::FindProgress,
     {"Finding figures… %p %", "Поиск фигур… %p %", "Пошук фігур… %p %",
      "Figuren werden gesucht… %p %", "Recherche des figures… %p %"},
     nullptr},
    {S::FindStop, {"Stop", "Остановить", "Зупинити", "Anhalten", "Arrêter"}, nullptr},
    {S::FindStoppedNote,
     {"Stopped: the preview is of the answers before", "Остановлено: показан прежний результат",
      "Зупинено: показано попередній результат",
      "Angehalten: die Vorschau zeigt die vorigen Antworten",
      "Arrêté : l’aperçu est celui des réponses d’avant"},
     nullptr},
    {S::SpecksLeftOutStatus,
     {"The fill left out many tiny specks (%1 % of the figures' area), so the area reads short: "
      "apply Black and White before filling, fill by border, or find the figures automatically.",
      "Заливка пропустила много мелких точек (%1 % площади фигур), поэтому площадь занижена: "
      "примените «Черно-белое» перед заливкой, заливайте по границе или найдите фигуры "
      "автоматически.",
      "Заливка пропустила багато дрібних цяток (%1 % площі фігур), тому площа занижена: "
      "застосуйте «Чорно-біле» перед заливкою, заливайте по межі або знайдіть фігури "
      "автоматично.",
      "Die Füllung hat viele winzige Punkte ausgelassen (%1 % der Fläche der Figuren), die "
      "Fläche ist daher zu klein: vor dem Füllen „Schwarz und Weiß“ anwenden, bis zur Grenze "
      "füllen oder die Figuren automatisch finden lassen.",
      "Le remplissage a laissé de nombreux points minuscules (%1 % de l’aire des figures), "
      "l’aire est donc trop petite : appliquez Noir et Blanc avant de remplir, remplissez "
      "jusqu’à la bordure ou trouvez les figures automatiquement."},
     nullptr},
    {S::FillPartOfObjectStatus,
     {"The fill stopped at colour steps inside an object and covers only part of it: Tools > "
      "Find figures... takes whole objects.",
      "Заливка остановилась на переходах цвета внутри объекта и покрыла лишь его часть: "
      "Инструменты > Найти фигуры... берёт объекты целиком.",
      "Заливка зупинилася на переходах кольору всередині об'єкта й покрила лише його частину: "
      "Інструменти > Знайти фігури... бере об'єкти цілком.",
      "Die Füllung hat an Farbstufen innerhalb eines Objekts angehalten und deckt nur einen Teil "
      "davon: Tools > Figuren finden... erfasst ganze Objekte.",
      "Le remplissage s’est arrêté aux paliers de couleur à l’intérieur d’un objet et n’en couvre "
      "qu’une partie : Outils > Trouver les figures... prend les objets entiers."},
     nullptr},
    {S::FillWholePictureStatus,
     {"The fill reached every edge of the picture: the contour is open or the figure has the "
      "paper's colour. Close the contour with the pen, or undo and fill by border.",
      "Заливка дошла до всех краёв рисунка: контур разомкнут или фигура цвета бумаги. Замкните "
      "контур карандашом или отмените и залейте по границе.",
      "Заливка дійшла до всіх країв малюнка: контур розімкнений або фігура кольору паперу. "
      "Замкніть контур олівцем або скасуйте й залийте по межі.",
      "Die Füllung hat jeden Rand des Bildes erreicht: die Kontur ist offen oder die Figur hat "
      "die Farbe des Papiers. Schließen Sie die Kontur mit dem Stift oder machen Sie rückgängig "
      "und füllen Sie bis zur Grenze.",
      "Le remplissage a atteint chaque bord de l’image : le contour est ouvert ou la figure a la "
      "couleur du papier. Fermez le contour au crayon, ou annulez et remplissez jusqu’à la "
      "bordure."},
     nullptr},
    {S::FillFewPixelsStatus,
     {"The fill painted only %1 pixels, less than a speck: click inside the figure itself.",
      "Заливка закрасила всего %1 пикселей, меньше пылинки: щёлкните внутри самой фигуры.",
      "Заливка зафарбувала лише %1 пікселів, менше за порошинку: клацніть усередині самої "
      "фігури.",
      "Die Füllung hat nur %1 Pixel gefärbt, weniger als ein Staubkorn: klicken Sie in die "
      "Figur selbst.",
      "Le remplissage n’a peint que %1 pixels, moins qu’une poussière : cliquez à l’intérieur "
      "de la figure elle-même."},
     nullptr},
    {S::ResolutionFromMarksTip,
     {"%1 dpi from the reference marks", "%1 dpi по опорным меткам", "%1 dpi за опорними мітками",
      "%1 dpi aus den Passmarken", "%1 dpi d'après les repères"},
     nullptr},
    {S::ResolutionFromSquareTip,
     {"%1 dpi from the reference square", "%1 dpi по опорному квадрату",
      "%1 dpi за опорним квадратом", "%1 dpi aus dem Referenzquadrat",
      "%1 dpi d'après le carré de référence"},
     nullptr},
    {S::MarksTooFewMessage,
     {"The four reference marks were not found: only %1 round dark marks clear of other ink.",
      "Четыре опорные метки не найдены: круглых тёмных меток, свободных от другой краски, "
      "только %1.",
      "Чотири опорні мітки не знайдено: круглих темних міток, вільних від іншої фарби, лише %1.",
      "Die vier Passmarken wurden nicht gefunden: nur %1 runde dunkle Marken ohne andere Farbe "
      "daneben.",
      "Les quatre repères n'ont pas été trouvés : seulement %1 marques rondes et sombres "
      "dégagées de toute autre encre."},
     nullptr},
    {S::MarksNoRectangleMessage,
     {"The four reference marks were not found: no four of the %1 round marks lie at the "
      "corners of a %2 rectangle.",
      "Четыре опорные метки не найдены: никакие четыре из %1 круглых меток не лежат в углах "
      "прямоугольника %2.",
      "Чотири опорні мітки не знайдено: жодні чотири з %1 круглих міток не лежать у кутах "
      "прямокутника %2.",
      "Die vier Passmarken wurden nicht gefunden: keine vier der %1 runden Marken liegen an den "
      "Ecken eines Rechtecks von %2.",
      "Les quatre repères n'ont pas été trouvés : aucun groupe de quatre des %1 marques rondes "
      "n'occupe les coins d'un rectangle de %2."},
     nullptr},
    {S::MarksOnlyThreeMessage,
     {"The four reference marks were not found: only 3 round dark marks lie at corners of a %1 "
      "rectangle; its fourth corner has none (covered, painted out or off the photo?).",
      "Четыре опорные метки не найдены: только 3 круглые тёмные метки лежат в углах "
      "прямоугольника %1; в четвёртом углу метки нет (закрыта, закрашена или за краем фото?).",
      "Чотири опорні мітки не знайдено: лише 3 круглі темні мітки лежать у кутах прямокутника "
      "%1; у четвертому куті мітки немає (закрита, зафарбована чи за краєм фото?).",
      "Die vier Passmarken wurden nicht gefunden: nur 3 runde dunkle Marken liegen an Ecken eines "
      "Rechtecks von %1; an der vierten Ecke ist keine (verdeckt, übermalt oder außerhalb des "
      "Fotos?).",
      "Les quatre repères n'ont pas été trouvés : seulement 3 marques rondes et sombres occupent "
      "des coins d'un rectangle de %1 ; le quatrième coin n'en a pas (caché, effacé ou hors de la "
      "photo ?)."},
     nullptr},
    {S::MarksTooSteepMessage,
     {"The reference marks of the %1 rectangle are seen too steeply: take the photo more nearly "
      "from above.",
      "Опорные метки прямоугольника %1 сняты слишком наклонно: снимайте ближе к виду сверху.",
      "Опорні мітки прямокутника %1 знято надто похило: знімайте ближче до вигляду згори.",
      "Die Passmarken des Rechtecks von %1 sind zu schräg aufgenommen: fotografieren Sie mehr von "
      "oben.",
      "Les repères du rectangle de %1 sont vus trop en biais : prenez la photo plus à la "
      "verticale."},
     nullptr},
    {S::MarksSizesDifferMessage,
     {"The four reference marks were not found: the round marks at the corners of a %1 "
      "rectangle are of very different sizes, more than the photo's perspective makes them.",
      "Четыре опорные метки не найдены: круглые метки в углах прямоугольника %1 очень разного "
      "размера, больше, чем даёт перспектива снимка.",
      "Чотири опорні мітки не знайдено: круглі мітки в кутах прямокутника %1 дуже різного "
      "розміру, більше, ніж дає перспектива знімка.",
      "Die vier Passmarken wurden nicht gefunden: die runden Marken an den Ecken eines Rechtecks "
      "von %1 sind sehr verschieden groß, mehr als die Perspektive des Fotos erklärt.",
      "Les quatre repères n'ont pas été trouvés : les marques rondes aux coins d'un rectangle de "
      "%1 sont de tailles très différentes, plus que la perspective de la photo ne l'explique."},
     nullptr},
    {S::MarksTooLargeMessage,
     {"The four reference marks were not found: the only round marks at the corners of a %1 "
      "rectangle are too large for a rectangle so small (seeds or dots, not reference marks).",
      "Четыре опорные метки не найдены: единственные круглые метки в углах прямоугольника %1 "
      "слишком велики для такого малого прямоугольника (семена или точки, а не опорные метки).",
      "Чотири опорні мітки не знайдено: єдині круглі мітки в кутах прямокутника %1 завеликі для "
      "такого малого прямокутника (насіння чи крапки, а не опорні мітки).",
      "Die vier Passmarken wurden nicht gefunden: die einzigen runden Marken an den Ecken eines "
      "Rechtecks von %1 sind für ein so kleines Rechteck zu groß (Samen oder Punkte, keine "
      "Passmarken).",
      "Les quatre repères n'ont pas été trouvés : les seules marques rondes aux coins d'un "
      "rectangle de %1 sont trop grandes pour un si petit rectangle (graines ou points, pas des "
      "repères)."},
     nullptr},
    {S::MarksPatternMessage,
     {"The four reference marks were not found: the round marks that make %1 rectangles repeat "
      "in a regular pattern, so none of them is the reference.",
      "Четыре опорные метки не найдены: круглые метки, образующие прямоугольники %1, "
      "повторяются правильным узором, и ни один из них не ориентир.",
      "Чотири опорні мітки не знайдено: круглі мітки, що утворюють прямокутники %1, "
      "повторюються правильним візерунком, і жоден з них не орієнтир.",
      "Die vier Passmarken wurden nicht gefunden: die runden Marken, die Rechtecke von %1 bilden, "
      "wiederholen sich in einem regelmäßigen Muster; keines davon ist die Referenz.",
      "Les quatre repères n'ont pas été trouvés : les marques rondes qui forment des rectangles "
      "de %1 se répètent en un motif régulier, aucun n'est donc la référence."},
     nullptr},
    {S::MarksAmbiguousMessage,
     {"The four reference marks were not found: several rectangles of round marks fit %1 "
      "equally well; pick the four marks by hand.",
      "Четыре опорные метки не найдены: прямоугольнику %1 одинаково хорошо соответствуют "
      "несколько четвёрок круглых меток; укажите метки вручную.",
      "Чотири опорні мітки не знайдено: прямокутнику %1 однаково добре відповідають кілька "
      "четвірок круглих міток; вкажіть мітки вручну.",
      "Die vier Passmarken wurden nicht gefunden: mehrere Rechtecke aus runden Marken passen "
      "gleich gut zu %1; wählen Sie die Marken von Hand.",
      "Les quatre repères n'ont pas été trouvés : plusieurs rectangles de marques rondes "
      "conviennent aussi bien à %1 ; désignez les repères à la main."},
     nullptr},
    {S::ResolutionOutOfRangeMessage,
     {"The reference's size gives %1 dpi, outside 1 to 1 000 000 dpi: check the size typed.",
      "Размер ориентира даёт %1 dpi, вне пределов от 1 до 1 000 000 dpi: проверьте введённый "
      "размер.",
      "Розмір орієнтира дає %1 dpi, поза межами від 1 до 1 000 000 dpi: перевірте введений "
      "розмір.",
      "Die Größe der Referenz ergibt %1 dpi, außerhalb von 1 bis 1 000 000 dpi: prüfen Sie die "
      "eingegebene Größe.",
      "La taille de la référence donne %1 dpi, hors de 1 à 1 000 000 dpi : vérifiez la taille "
      "saisie."},
     nullptr},
    {S::SquareNotFoundMessage,
     {"The reference square was not found: no dark, red or blue square with four straight sides "
      "and right angles.",
      "Опорный квадрат не найден: нет тёмного, красного или синего квадрата с четырьмя прямыми "
      "сторонами и прямыми углами.",
      "Опорний квадрат не знайдено: немає темного, червоного чи синього квадрата з чотирма "
      "прямими сторонами та прямими кутами.",
      "Das Referenzquadrat wurde nicht gefunden: kein dunkles, rotes oder blaues Quadrat mit vier "
      "geraden Seiten und rechten Winkeln.",
      "Le carré de référence n'a pas été trouvé : aucun carré sombre, rouge ou bleu à quatre "
      "côtés droits et angles droits."},
     nullptr},
    {S::CannotStraightenMessage,
     {"The photo cannot be straightened from this reference: it is seen too steeply or the "
      "straightened picture would be too large.",
      "Фотографию нельзя выпрямить по этому ориентиру: он снят слишком наклонно или выпрямленное "
      "изображение было бы слишком большим.",
      "Фотографію не можна випрямити за цим орієнтиром: його знято надто похило або випрямлене "
      "зображення було б надто великим.",
      "Das Foto lässt sich mit dieser Referenz nicht entzerren: sie ist zu schräg aufgenommen "
      "oder das entzerrte Bild wäre zu groß.",
      "La photo ne peut pas être redressée d'après cette référence : elle est vue trop en biais "
      "ou l'image redressée serait trop grande."},
     nullptr},
    {S::PdfPageTitle,
     {"Open a PDF page", "Открыть страницу PDF", "Відкрити сторінку PDF", "PDF-Seite öffnen",
      "Ouvrir une page PDF"},
     nullptr},
    {S::PdfPageLabel, {"Page", "Страница", "Сторінка", "Seite", "Page"}, nullptr},
    {S::PdfPageSize,
     {"Page %1 of %2 — %3 × %4 %5", "Страница %1 из %2 — %3 × %4 %5",
      "Сторінка %1 з %2 — %3 × %4 %5", "Seite %1 von %2 — %3 × %4 %5",
      "Page %1 sur %2 — %3 × %4 %5"},
     nullptr},
    {S::PdfResolutionLabel,
     {"Resolution", "Разрешение", "Роздільна здатність", "Auflösung", "Résolution"},
     nullptr},
    {S::PdfPictureSize,
     {"The picture will be %1 × %2 pixels.", "Изображение будет %1 × %2 пикселей.",
      "Зображення буде %1 × %2 пікселів.", "Das Bild wird %1 × %2 Pixel groß.",
      "L'image fera %1 × %2 pixels."},
     nullptr},
    {S::PdfTooLarge,
     {"At %1 dpi the page would be %2 × %3 pixels, more than Arealyx can hold; the largest "
      "resolution that fits is %4 dpi.",
      "При %1 dpi страница заняла бы %2 × %3 пикселей, больше, чем вмещает Arealyx; "
      "наибольшее подходящее разрешение — %4 dpi.",
      "При %1 dpi сторінка займала б %2 × %3 пікселів, більше, ніж вміщує Arealyx; "
      "найбільша придатна роздільна здатність — %4 dpi.",
      "Bei %1 dpi wäre die Seite %2 × %3 Pixel groß, mehr als Arealyx fassen kann; die "
      "größte passende Auflösung ist %4 dpi.",
      "À %1 dpi la page ferait %2 × %3 pixels, plus qu'Arealyx ne peut contenir ; la plus "
      "grande résolution qui convient est %4 dpi."},
     nullptr},
    {S::PdfTooLargeEvenAtLeast,
     {"At %1 dpi the page would be %2 × %3 pixels, more than Arealyx can hold; it does "
      "not fit even at %4 dpi.",
      "При %1 dpi страница заняла бы %2 × %3 пикселей, больше, чем вмещает Arealyx; она "
      "не помещается даже при %4 dpi.",
      "При %1 dpi сторінка займала б %2 × %3 пікселів, більше, ніж вміщує Arealyx; вона "
      "не вміщується навіть при %4 dpi.",
      "Bei %1 dpi wäre die Seite %2 × %3 Pixel groß, mehr als Arealyx fassen kann; sie "
      "passt nicht einmal bei %4 dpi.",
      "À %1 dpi la page ferait %2 × %3 pixels, plus qu'Arealyx ne peut contenir ; elle "
      "ne tient même pas à %4 dpi."},
     nullptr},
    {S::PdfDrawingProgress,
     {"Drawing page %1 at %2 dpi…", "Отрисовка страницы %1 при %2 dpi…",
      "Малювання сторінки %1 при %2 dpi…", "Seite %1 wird mit %2 dpi gezeichnet…",
      "Dessin de la page %1 à %2 dpi…"},
     nullptr},
    {S::MapScaleCaption, {"Scale", "Масштаб", "Масштаб", "Maßstab", "Échelle"}, "Масштаб"},
    {S::MapScaleTip,
     {"The drawing scale 1:N of this picture: lengths and areas are shown as they are in the "
      "world. Type 1:100, 1/100 or 100, or 2:1 for an enlarged detail, and press Enter.",
      "Масштаб чертежа 1:N этого изображения: длины и площади показываются такими, какие они в "
      "натуре. Введите 1:100, 1/100 или 100, либо 2:1 для увеличенного вида, и нажмите Enter.",
      "Масштаб креслення 1:N цього зображення: довжини та площі показуються такими, якими вони є "
      "в натурі. Введіть 1:100, 1/100 або 100, чи 2:1 для збільшеного виду, і натисніть Enter.",
      "Der Zeichnungsmaßstab 1:N dieses Bildes: Längen und Flächen werden in wirklicher Größe "
      "angezeigt. Geben Sie 1:100, 1/100 oder 100 ein, oder 2:1 für eine vergrößerte "
      "Einzelheit, und drücken Sie Enter.",
      "L'échelle 1:N du dessin de cette image : longueurs et surfaces sont affichées en grandeur "
      "réelle. Saisissez 1:100, 1/100 ou 100, ou 2:1 pour un détail agrandi, puis appuyez sur "
      "Entrée."},
     nullptr},
    {S::MapScaleRejectedTip,
     {"\"%1\" is not a scale: type one such as 1:100, or 2:1 for an enlarged detail, from "
      "1000000:1 to 1:1000000000. The scale in use is unchanged.",
      "«%1» — не масштаб: введите, например, 1:100 или 2:1 для увеличенного вида, от 1000000:1 "
      "до 1:1000000000. Масштаб не изменён.",
      "«%1» — не масштаб: введіть, наприклад, 1:100 або 2:1 для збільшеного виду, від 1000000:1 "
      "до 1:1000000000. Масштаб не змінено.",
      "„%1“ ist kein Maßstab: geben Sie etwa 1:100 ein, oder 2:1 für eine vergrößerte "
      "Einzelheit, von 1000000:1 bis 1:1000000000. Der Maßstab bleibt unverändert.",
      "« %1 » n'est pas une échelle : saisissez par exemple 1:100, ou 2:1 pour un détail "
      "agrandi, de 1000000:1 à 1:1000000000. L'échelle reste inchangée."},
     nullptr},
    {S::MapScaleResultsNote,
     {"at %1, real size", "в масштабе %1, в натуре", "у масштабі %1, в натурі",
      "bei %1, wirkliche Größe", "à l'échelle %1, grandeur réelle"},
     nullptr},
    {S::AreaUnitCaption,
     {"Area unit", "Единицы площади", "Одиниці площі", "Flächeneinheit", "Unité de surface"},
     "Единицы площади"},
    {S::AreaUnitSquaredItem,
     {"unit squared", "единица в квадрате", "одиниця в квадраті", "Einheit im Quadrat",
      "unité au carré"},
     "единица в квадрате"},
    {S::SetScaleMapScaleLabel,
     {"Drawing scale 1:", "Масштаб чертежа 1:", "Масштаб креслення 1:", "Zeichnungsmaßstab 1:",
      "Échelle du dessin 1:"},
     nullptr},
    {S::SetScaleMapScaleNote,
     {"At a drawing scale 1:N the length is the real one: the line on the picture is that "
      "length divided by N, and the picture takes 1:N as its scale.",
      "При масштабе 1:N длина указывается в натуре: линия на изображении равна этой длине, "
      "делённой на N, и изображение получает масштаб 1:N.",
      "За масштабу 1:N довжина вказується в натурі: лінія на зображенні дорівнює цій довжині, "
      "поділеній на N, і зображення отримує масштаб 1:N.",
      "Bei einem Maßstab 1:N ist die Länge die wirkliche: die Linie im Bild ist diese Länge "
      "geteilt durch N, und das Bild erhält den Maßstab 1:N.",
      "À l'échelle 1:N, la longueur est la longueur réelle : la ligne de l'image vaut cette "
      "longueur divisée par N, et l'image prend l'échelle 1:N."},
     nullptr},
    {S::SetScaleMapScaleWrong,
     {"The drawing scale must be a number N of 1:N, or a scale such as 2:1, from 1000000:1 to "
      "1:1000000000.",
      "Масштаб чертежа должен быть числом N из 1:N или масштабом вида 2:1, от 1000000:1 до "
      "1:1000000000.",
      "Масштаб креслення має бути числом N з 1:N або масштабом виду 2:1, від 1000000:1 до "
      "1:1000000000.",
      "Der Zeichnungsmaßstab muss eine Zahl N von 1:N sein oder ein Maßstab wie 2:1, von "
      "1000000:1 bis 1:1000000000.",
      "L'échelle du dessin doit être un nombre N de 1:N, ou une échelle comme 2:1, de 1000000:1 "
      "à 1:1000000000."},
     nullptr},
    {S::StraightenMarksTitle,
     {"Straighten from marks", "Выпрямить по меткам", "Випрямити за мітками",
      "Nach Passmarken entzerren", "Redresser d'après les repères"},
     nullptr},
    {S::StraightenSquareTitle,
     {"Reference square", "Опорный квадрат", "Опорний квадрат", "Referenzquadrat",
      "Carré de référence"},
     nullptr},
    {S::StraightenMarksFound,
     {"Four marks found: check them on the picture, then type how far apart they are.",
      "Найдены четыре метки: проверьте их на рисунке и введите расстояния между ними.",
      "Знайдено чотири мітки: перевірте їх на малюнку та введіть відстані між ними.",
      "Vier Marken gefunden: prüfen Sie sie im Bild und geben Sie ihre Abstände ein.",
      "Quatre repères trouvés : vérifiez-les sur l'image, puis saisissez leurs écartements."},
     nullptr},
    {S::StraightenMarksPlaced,
     {"Four marks placed: check them on the picture, then type how far apart they are.",
      "Четыре метки указаны: проверьте их на рисунке и введите расстояния между ними.",
      "Чотири мітки вказано: перевірте їх на малюнку та введіть відстані між ними.",
      "Vier Marken gesetzt: prüfen Sie sie im Bild und geben Sie ihre Abstände ein.",
      "Quatre repères placés : vérifiez-les sur l'image, puis saisissez leurs écartements."},
     nullptr},
    {S::StraightenSquareFound,
     {"The square found: check its outline on the picture, then type its side.",
      "Квадрат найден: проверьте его контур на рисунке и введите его сторону.",
      "Квадрат знайдено: перевірте його контур на малюнку та введіть його сторону.",
      "Quadrat gefunden: prüfen Sie seinen Umriss im Bild und geben Sie seine Seite ein.",
      "Carré trouvé : vérifiez son contour sur l'image, puis saisissez son côté."},
     nullptr},
    {S::StraightenClickMarks,
     {"Click the four marks on the picture (%1 of 4); a click near a placed mark moves it.",
      "Щёлкните по четырём меткам на рисунке (%1 из 4); щелчок рядом с меткой переносит её.",
      "Клацніть по чотирьох мітках на малюнку (%1 з 4); клацання поруч із міткою переносить її.",
      "Klicken Sie die vier Marken im Bild an (%1 von 4); ein Klick nahe einer Marke versetzt "
      "sie.",
      "Cliquez sur les quatre repères de l'image (%1 sur 4) ; un clic près d'un repère le "
      "déplace."},
     nullptr},
    {S::StraightenClickSquare,
     {"Click inside the square on the picture.", "Щёлкните внутри квадрата на рисунке.",
      "Клацніть усередині квадрата на малюнку.", "Klicken Sie im Bild in das Quadrat.",
      "Cliquez à l'intérieur du carré sur l'image."},
     nullptr},
    {S::StraightenNoMarkThere,
     {"No mark under the click: click the middle of a dark round mark.",
      "Под щелчком нет метки: щёлкните в середину тёмной круглой метки.",
      "Під клацанням немає мітки: клацніть у середину темної круглої мітки.",
      "Unter dem Klick liegt keine Marke: klicken Sie in die Mitte einer dunklen runden Marke.",
      "Aucun repère sous le clic : cliquez au milieu d'une marque ronde et sombre."},
     nullptr},
    {S::StraightenNoSquareThere,
     {"No square with four straight sides and right angles holds the click.",
      "Щелчок не попал в квадрат с четырьмя прямыми сторонами и прямыми углами.",
      "Клацання не влучило в квадрат із чотирма прямими сторонами та прямими кутами.",
      "Der Klick liegt in keinem Quadrat mit vier geraden Seiten und rechten Winkeln.",
      "Le clic n'est dans aucun carré à quatre côtés droits et angles droits."},
     nullptr},
    {S::StraightenMarksApartLabel,
     {"Marks apart (width × height)", "Между метками (ширина × высота)",
      "Між мітками (ширина × висота)", "Markenabstand (Breite × Höhe)",
      "Écart des repères (largeur × hauteur)"},
     nullptr},
    {S::StraightenSideLabel,
     {"Side of the square", "Сторона квадрата", "Сторона квадрата", "Seite des Quadrats",
      "Côté du carré"},
     nullptr},
    {S::StraightenUnitLabel, {"Unit", "Единица", "Одиниця", "Einheit", "Unité"}, nullptr},
    {S::StraightenFindAgain,
     {"Find again", "Найти снова", "Знайти знову", "Erneut suchen", "Chercher à nouveau"},
     nullptr},
    {S::StraightenPickByHand,
     {"Pick by hand", "Указать вручную", "Вказати вручну", "Von Hand wählen", "Désigner à la main"},
     nullptr},
    {S::PolygonName,
     {"Polygon %1", "Многоугольник %1", "Багатокутник %1", "Polygon %1", "Polygone %1"},
     nullptr},
    {S::OpenPolygonName,
     {"Open polygon", "Незамкнутый многоугольник", "Незамкнений багатокутник", "Offenes Polygon",
      "Polygone ouvert"},
     nullptr},
    {S::PolygonStatus,
     {"%1: area %2, perimeter %3", "%1: площадь %2, периметр %3", "%1: площа %2, периметр %3",
      "%1: Fläche %2, Umfang %3", "%1 : aire %2, périmètre %3"},
     nullptr},
    {S::PolygonTitle, {"Polygon", "Многоугольник", "Багатокутник", "Polygon", "Polygone"}, nullptr},
    {S::CutOutOutsideMessage,
     {"This cut-out lies in no polygon, so there is nothing to subtract it from. Close it without "
      "Ctrl to measure it as a polygon of its own, or press Escape to drop it.",
      "Этот вырез не лежит ни в одном многоугольнике, и его не из чего вычесть. Замкните его без "
      "Ctrl, чтобы измерить как отдельный многоугольник, или нажмите Escape, чтобы убрать его.",
      "Цей виріз не лежить у жодному багатокутнику, і його нема з чого відняти. Замкніть його без "
      "Ctrl, щоб виміряти як окремий багатокутник, або натисніть Escape, щоб прибрати його.",
      "Diese Aussparung liegt in keinem Polygon, es gibt also nichts, wovon sie abgezogen werden "
      "kann. Schließen Sie sie ohne Strg, um sie als eigenes Polygon zu messen, oder drücken Sie "
      "Escape, um sie zu verwerfen.",
      "Cette découpe ne se trouve dans aucun polygone : il n'y a rien dont la soustraire. "
      "Fermez-la sans Ctrl pour la mesurer comme un polygone à part, ou appuyez sur Échap pour "
      "l'abandonner."},
     nullptr},
    {S::PolygonCrossesItselfMessage,
     {"The sides of this polygon cross or touch each other, so it encloses no single area. Take "
      "corners back with Backspace and place them in order around the figure, or press Escape to "
      "drop it.",
      "Стороны этого многоугольника пересекаются или касаются друг друга, и он не ограничивает "
      "одну область. Уберите углы клавишей Backspace и поставьте их по порядку вокруг фигуры или "
      "нажмите Escape, чтобы убрать его.",
      "Сторони цього багатокутника перетинаються або торкаються одна одної, і він не обмежує "
      "одну область. Приберіть кути клавішею Backspace і поставте їх по порядку навколо фігури "
      "або натисніть Escape, щоб прибрати його.",
      "Die Seiten dieses Polygons kreuzen oder berühren einander, es umschließt also keine "
      "einzelne Fläche. Nehmen Sie Ecken mit der Rücktaste zurück und setzen Sie sie der Reihe "
      "nach um die Figur, oder drücken Sie Escape, um es zu verwerfen.",
      "Les côtés de ce polygone se croisent ou se touchent : il n'entoure pas une seule surface. "
      "Retirez des sommets avec Retour arrière et placez-les dans l'ordre autour de la figure, ou "
      "appuyez sur Échap pour l'abandonner."},
     nullptr},
    {S::CutOutCrossesSideMessage,
     {"This cut-out crosses the side of a polygon: a cut-out must lie wholly inside the polygon "
      "it is cut from. Take corners back with Backspace, or press Escape to drop it.",
      "Этот вырез пересекает сторону многоугольника: вырез должен целиком лежать внутри "
      "многоугольника, из которого он вырезается. Уберите углы клавишей Backspace или нажмите "
      "Escape, чтобы убрать его.",
      "Цей виріз перетинає сторону багатокутника: виріз має цілком лежати всередині "
      "багатокутника, з якого його вирізають. Приберіть кути клавішею Backspace або натисніть "
      "Escape, щоб прибрати його.",
      "Diese Aussparung kreuzt die Seite eines Polygons: Eine Aussparung muss ganz in dem Polygon "
      "liegen, aus dem sie ausgespart wird. Nehmen Sie Ecken mit der Rücktaste zurück, oder "
      "drücken Sie Escape, um sie zu verwerfen.",
      "Cette découpe croise le côté d'un polygone : une découpe doit se trouver entièrement dans "
      "le polygone dont elle est retirée. Retirez des sommets avec Retour arrière, ou appuyez sur "
      "Échap pour l'abandonner."},
     nullptr},
    {S::CutOutOverlapsMessage,
     {"This cut-out overlaps another cut-out, so the area they share would be subtracted twice. "
      "Take corners back with Backspace, or press Escape to drop it.",
      "Этот вырез перекрывает другой вырез, и их общая площадь была бы вычтена дважды. Уберите "
      "углы клавишей Backspace или нажмите Escape, чтобы убрать его.",
      "Цей виріз перекриває інший виріз, і їхня спільна площа була б віднята двічі. Приберіть "
      "кути клавішею Backspace або натисніть Escape, щоб прибрати його.",
      "Diese Aussparung überdeckt eine andere Aussparung, die gemeinsame Fläche würde also "
      "doppelt abgezogen. Nehmen Sie Ecken mit der Rücktaste zurück, oder drücken Sie Escape, um "
      "sie zu verwerfen.",
      "Cette découpe chevauche une autre découpe : la surface qu'elles partagent serait "
      "soustraite deux fois. Retirez des sommets avec Retour arrière, ou appuyez sur Échap pour "
      "l'abandonner."},
     nullptr},
    {S::OverlayCaption,
     {"%1 \u00B7 %2 dpi (%3) \u00B7 %4 \u00B7 %5 \u00B7 %6",
      "%1 \u00B7 %2 dpi (%3) \u00B7 %4 \u00B7 %5 \u00B7 %6",
      "%1 \u00B7 %2 dpi (%3) \u00B7 %4 \u00B7 %5 \u00B7 %6",
      "%1 \u00B7 %2 dpi (%3) \u00B7 %4 \u00B7 %5 \u00B7 %6",
      "%1 \u00B7 %2 dpi (%3) \u00B7 %4 \u00B7 %5 \u00B7 %6"},
     nullptr},
    {S::OverlayFigures,
     {"%1 figures", "фигур: %1", "фігур: %1", "%1 Figuren", "%1 figures"},
     nullptr},
    {S::OverlayFiguresOne,
     {"%1 figure", "фигур: %1", "фігур: %1", "%1 Figur", "%1 figure"},
     nullptr},
    {S::OverlayThreshold,
     {"threshold %1", "порог %1", "поріг %1", "Schwelle %1", "seuil %1"},
     nullptr},
    {S::OverlayAutomaticThreshold,
     {"threshold %1 (automatic)", "порог %1 (автоматически)", "поріг %1 (автоматично)",
      "Schwelle %1 (automatisch)", "seuil %1 (automatique)"},
     nullptr},
    {S::OverlayFillColour,
     {"the fill colour as it stood", "цвет заливки как есть", "колір заливки як є",
      "die Füllfarbe, wie sie war", "la couleur de remplissage telle quelle"},
     nullptr},
    {S::ResultsSaveOverlayButton,
     {"Save picture with outlines...", "Сохранить рисунок с контурами...",
      "Зберегти малюнок з контурами...", "Bild mit Umrissen speichern...",
      "Enregistrer l'image avec les contours..."},
     nullptr},
    {S::ResultsSaveOverlayTitle,
     {"Save picture with outlines", "Сохранить рисунок с контурами", "Зберегти малюнок з контурами",
      "Bild mit Umrissen speichern", "Enregistrer l'image avec les contours"},
     nullptr},
};

// The help page that belongs to each language, by position in kLanguages: 0 is English, 3 is
// German. The list runs parallel to that table, so a language added or moved there needs the same
// change here. The array's size follows kLanguageCount, but a shorter list of values still
// compiles and fills the rest with the enumerator of value 0, so the compiler does not ask for the
// new entry.
constexpr std::array<HelpPage, kLanguageCount> kFrontHelpPages = {
    HelpPage::English, HelpPage::Russian, HelpPage::Ukrainian, HelpPage::German, HelpPage::French};

// Rows are stored in the order of the enumeration, so an id is its row's index.
constexpr bool RowsInOrder()
{
    // Finds a row that is misplaced, doubled or left out in the middle. If the row for id 7 were
    // missing, the row for id 8 would stand at index 7 and the comparison would fail there; a
    // doubled row fails at its second copy, which stands one place too far on. Rows missing at the
    // very end leave nothing out of place, so the loop alone would accept them, and the size test
    // after it deals with that case.
    for (std::size_t i = 0; i < std::size(kRows); ++i)
        if (static_cast<std::size_t>(kRows[i].id) != i) return false;
    // Compares the number of rows with the number of ids up to the last one named here. Ids count
    // from 0, hence the + 1: a last id of 9 needs 10 rows. Dropping the final row makes the table
    // one short and fails the test. When a text is appended after ResultsSaveOverlayTitle, the new
    // last id has to be named here instead; until then the longer table fails the test too.
    return std::size(kRows) == static_cast<std::size_t>(S::ResultsSaveOverlayTitle) + 1;
}
// Evaluated by the compiler, so a table out of step with the enumeration never becomes a running
// program and costs nothing at run time. Row depends on this: it indexes without comparing ids.
static_assert(RowsInOrder());

// Gives access to a row in constant time, without a search. The reference points into the constant
// table and stays valid for the whole run, so callers can read the row's pointers without copying
// it. Both LocalizedText and ShownBuiltInText go through here, which keeps the step from id to
// index in one place.
const ShownTextRow& Row(ShownText text)
{
    // There is no range check: text must be one of the ids that have a row. An arbitrary integer
    // cast to ShownText could index past the end of the table, which is undefined behaviour.
    return kRows[static_cast<std::size_t>(text)];
}

} // namespace

// The strict lookup, which tells the caller when the language is unknown instead of choosing
// another one. That lets a caller leave a text as it is in that case, which it could not do if
// English came back unasked. For FindStop, "ger" gives "Anhalten", while "GER", "de" and an empty
// code give nullopt because codes are compared exactly. Callers that need some text in every case
// use MessageText.
std::optional<QString> LocalizedText(ShownText text, const QString& langCode)
{
    // Holds a position from 0 to 4, or nothing. Position 0 is a valid language (English), so the
    // optional has to be tested for holding a value; testing the number inside it would treat
    // English as unknown.
    const auto language = LanguageIndex(langCode);
    // Has to come before the row is read, because dereferencing an empty optional is undefined
    // behaviour. The nullopt speaks of the language only: whether the id has a row is not examined
    // here.
    if (!language) return std::nullopt;
    // The index needs no check of its own, since LanguageIndex returns only positions within
    // kLanguages and the row has kLanguageCount texts. The bytes must be read as UTF-8: read as
    // Latin-1, each Cyrillic letter would turn into two wrong characters, because it takes two
    // bytes. The QString is a copy of its own, so the caller may fill in its placeholders without
    // touching the table.
    return QString::fromUtf8(Row(text).texts[static_cast<std::size_t>(*language)]);
}

// The lookup for messages that must say something whatever the language setting is. It tries the
// given code and then English, so SaveChangesCancel gives "Abbrechen" for "ger" and "Cancel" for
// "xyz" or an empty code. The fallback is English and not the Russian design language, and a row's
// builtIn text plays no part in it. Use LocalizedText instead where an unknown language has to be
// noticed.
QString MessageText(ShownText text, const QString& langCode)
{
    // The optional lives only within this statement, and its QString is copied into the result, so
    // nothing returned refers to it. The test asks whether a language was found, not whether the
    // text has characters: an empty text in a known language would be returned as it is, without
    // falling back to English.
    if (const std::optional<QString> localized = LocalizedText(text, langCode)) return *localized;
    // Dereferenced without a test, which holds as long as kLanguages has an entry with exactly the
    // code "eng". Changing or removing that code would make this read an empty optional, so this
    // literal has to change together with the table.
    return *LocalizedText(text, QStringLiteral("eng"));
}

// Gives the text from before a language is applied, which is why it takes no language code. It can
// differ from each translation as well as match one: for OptionsTitle it is "Options" although the
// Russian column says "Настройки", and for MapScaleCaption it is the Russian "Масштаб". For ids
// used only in messages, such as ErrorTitle, the result is nullopt.
std::optional<QString> ShownBuiltInText(ShownText text)
{
    // Only the pointer is copied; it leads to a string literal, so it is never freed and stays
    // valid.
    const char* builtIn = Row(text).builtIn;
    // Keeps "no design text" apart from "an empty design text". Without this test,
    // QString::fromUtf8 would turn the null pointer into a null QString, and the caller would get
    // a value that looks like a text to show, where nullopt tells it that there is none.
    if (!builtIn) return std::nullopt;
    // Converted as UTF-8 like the translations, since several design texts are Cyrillic.
    return QString::fromUtf8(builtIn);
}

// Chooses between the plural and the singular row of a message; count decides only that and is not
// put into the text, so the caller still has to fill in %1. The parameters come plural first, as
// in FindCount, FindCountOne; swapping them compiles and gives the wrong form. Two rows are enough
// for the five languages here, but a language with more plural forms would need more than this
// choice. An unknown code gets the English texts from MessageText and the non-French rule, so both
// fit together.
QString CountedText(ShownText many, ShownText one, long long count, const QString& langCode)
{
    // Russian and Ukrainian say "found: N", which fits every count.
    const bool french = langCode == QLatin1String("fra");
    // The whole condition before the question mark picks the id, and MessageText then picks the
    // language. French uses the singular for 0 as well: with FindCount and FindCountOne, a count
    // of 0 gives "%1 figure trouvée, %2 au bord" for "fra" but "%1 figures found, %2 at the edge"
    // for "eng". A count of 1 takes the singular row in every language, and 2 or more the plural
    // one. A negative count also counts as plural. The parentheses around the French part only
    // make the grouping plain, as && binds tighter than || anyway.
    return MessageText(count == 1 || (french && count == 0) ? one : many, langCode);
}

// Picks the help page that matches the interface language, so "ukr" gives HelpPage::Ukrainian. It
// always returns a page: a code that is not in kLanguages, the empty one included, gives the
// English page, the same fallback as in MessageText, so that page and messages agree on the
// language.
HelpPage FrontHelpPage(const QString& langCode)
{
    // The code is looked up only once and the result kept, as the next line needs it both for the
    // test and as the index.
    const auto language = LanguageIndex(langCode);
    // The optional is read only in the branch where it holds a value. Its position runs from 0 to
    // kLanguageCount - 1 and the page list has kLanguageCount entries, so the unchecked index
    // stays in range. For "fra" the position is 4, the last entry, HelpPage::French.
    return language ? kFrontHelpPages[static_cast<std::size_t>(*language)] : HelpPage::English;
}

} // namespace arealyx
