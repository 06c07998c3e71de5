/*
 * Supplies the fixed wording of the help pages, in five languages, and of the About box, along
 * with two web addresses. Each help language is a constant array with one string per paragraph.
 * HelpLines picks the array for the requested page and lets ToList decode it into a list, and
 * HelpText joins that list into a single string. HelpPageCaption chooses a caption by the same
 * page value, so its switch and the one in HelpLines have to stay in step. No state is kept
 * between calls, so they can come in any order.
 */
#include "core/i18n/HelpTexts.h"

namespace arealyx {

namespace {

// A paragraph a line: the help window wraps them to its width.
constexpr const char* kEnglishLines[] = {
    "Arealyx measures the area, perimeter, height and width of figures on scanned drawings, "
    "photos and PDF plans.",
    "",
    "1. Open a picture with File > Open... (BMP, JPEG, PNG, TIFF, PNM or PDF), drop it on the "
    "window, or scan it with Acquire. The resolution comes from the file; check it in the "
    "Resolution fields at the top, since every length depends on it.",
    "",
    "2. Fill: choose the Brush on the left and click inside a closed outline; the figure takes "
    "the fill colour. Surface fills the area of one colour, Border fills up to the pen colour. "
    "A right click makes a fill white again. You may fill several figures.",
    "",
    "3. Click Calculate at the top of the window: the area, perimeter, height and width of "
    "everything in the fill colour appear in the fields at the bottom. A field shows six digits; "
    "its tool tip holds the whole value.",
    "",
    "4. Tools > Results... lists each Calculate with a row for every figure (holes, centroid); "
    "Copy and Save as CSV take them out. Rows stay until you clear them, also when another "
    "picture or page opens.",
    "",
    "5. Tools > Find figures... finds the figures without clicking: the closed outlines of a "
    "drawing, or solid objects (leaves, cut-outs, spots) darker or lighter than the paper. The "
    "threshold is found automatically; objects at the picture's edge and specks below the "
    "smallest figure can be left out. Separate touching objects counts seeds and leaves that "
    "touch apart, with a thin dividing line between them. The figures are filled and measured "
    "at once.",
    "",
    "6. Photos: a photo taken at an angle is straightened before it is measured. Put four round "
    "dark marks at the corners of a rectangle of known size and the objects between them, then "
    "use Tools > Straighten from marks...; or lay a square of known side (dark, red or blue) "
    "beside the objects and use Tools > Reference square... Check what was found on the "
    "picture (or click it yourself), type the size, and the photo is straightened with its true "
    "resolution.",
    "",
    "7. PDF plans: opening a PDF asks for the page and the resolution to draw it at; the page's "
    "size on paper gives the resolution exactly. Results rows name the file and the page.",
    "",
    "8. Polygons: the Polygon tool on the left measures an area by its corners, without filling. "
    "Click the corners; double-click or Enter closes it, Backspace takes back the last corner, "
    "Escape drops it. Closed with Ctrl held, a polygon is a cut-out of the one around it. A "
    "corner snaps to nearby ink unless Alt or Shift is held. Its area and perimeter show on the "
    "status line and in the Results window.",
    "",
    "9. Units and drawing scale: Tools > Options... sets the unit (cm, mm, in, m, km, ft, yd, "
    "mi) and the area unit. For a plan drawn to scale, type its scale in the Scale field at the "
    "top (1:100, 1/100 or 100, then Enter): lengths and areas are then shown at real size. "
    "Tools > Set scale... takes the resolution from a line of known length drawn on the picture.",
    "",
    "10. Edit > Undo and Redo step through your changes; Tools > Filters cleans a scan before "
    "filling; File > Save... keeps the picture with its fills.",
};

// Commas alone decide where an entry ends, because the compiler joins neighbouring literals that
// have none between them. Each piece that continues on the next source line therefore carries its
// own trailing space; without it the two words at the break would run together. A comma lost after
// paragraph 3 would merge it with the blank entry below and leave 20 entries instead of 21, and
// one added inside a paragraph would cut it in two. Both mistakes compile.
constexpr const char* kRussianLines[] = {
    "Arealyx измеряет площадь, периметр, высоту и ширину фигур на сканированных чертежах, "
    "фотографиях и PDF-планах.",
    "",
    "1. Откройте изображение командой Файл > Открыть... (BMP, JPEG, PNG, TIFF, PNM или PDF), "
    "перетащите его в окно или отсканируйте кнопкой Сканировать. Разрешение берётся из файла; "
    "проверьте его в полях Разрешение вверху: от него зависят все длины.",
    "",
    "2. Заливка: выберите Заливку слева и щёлкните внутри замкнутого контура; фигура примет цвет "
    "заливки. «По цвету» заливает область одного цвета, «По границе» — до цвета карандаша. "
    "Правая кнопка мыши снова делает область белой. Можно залить несколько фигур.",
    "",
    "3. Нажмите Вычислить вверху окна: площадь, периметр, высота и ширина всего, что залито "
    "цветом заливки, появятся в полях внизу. Поле показывает шесть значащих цифр; полное значение "
    "— во всплывающей подсказке.",
    "",
    "4. Инструменты > Результаты... перечисляет каждое вычисление со строкой на каждую фигуру "
    "(отверстия, центр тяжести); кнопки «Копировать» и «Сохранить как CSV» выносят их. Строки "
    "остаются, пока вы их не очистите, и при открытии другого изображения или страницы.",
    "",
    "5. Инструменты > Найти фигуры... находит фигуры без щелчков: замкнутые контуры чертежа или "
    "сплошные объекты (листья, вырезки, пятна) темнее или светлее бумаги. Порог находится "
    "автоматически; объекты у края и точки меньше наименьшей фигуры можно не считать. "
    "Разделить касающиеся объекты считает касающиеся семена и листья по отдельности, с тонкой "
    "линией между ними. Фигуры сразу заливаются и измеряются.",
    "",
    "6. Фотографии: снимок, сделанный под углом, перед измерением выпрямляется. Нанесите четыре "
    "круглые тёмные метки в углах прямоугольника известного размера, положите объекты между "
    "ними и выберите Инструменты > Выпрямить по меткам...; или положите рядом квадрат с "
    "известной стороной (тёмный, красный или синий) и выберите Инструменты > Опорный "
    "квадрат... Проверьте найденное на изображении (или укажите его щелчками), введите размер, "
    "и фотография выпрямится с верным разрешением.",
    "",
    "7. PDF-планы: при открытии PDF программа спрашивает страницу и разрешение; размер страницы "
    "на бумаге даёт разрешение точно. Строки результатов называют файл и страницу.",
    "",
    "8. Многоугольники: инструмент Многоугольник слева измеряет площадь по углам, без заливки. "
    "Щёлкайте по углам; двойной щелчок или Enter замыкает, Backspace убирает последний угол, "
    "Escape отменяет. Замкнутый с нажатой Ctrl многоугольник — вырез из того, что вокруг. Угол "
    "притягивается к ближним линиям, если не нажаты Alt или Shift. Площадь и периметр видны в "
    "строке состояния и в окне результатов.",
    "",
    "9. Единицы и масштаб чертежа: Инструменты > Настройки... задаёт единицы (см, мм, дюймы, м, "
    "км, футы, ярды, мили) и единицы площади. Для плана в масштабе введите масштаб в поле "
    "Масштаб вверху (1:100, 1/100 или 100 и Enter): длины и площади покажутся в натуре. "
    "Инструменты > Задать масштаб... берёт разрешение по линии известной длины на изображении.",
    "",
    "10. Правка > Отменить и Повторить проходят по вашим изменениям; Инструменты > Фильтры "
    "очищают скан перед заливкой; Файл > Сохранить... сохраняет изображение с заливкой.",
};

// Has the same 21 entries in the same order as the other four languages: the introduction at index
// 0, a blank entry at each odd index, and numbered paragraph n at index 2n, so paragraph 5 is
// entry 10. The numbers are typed into the text, so a paragraph inserted in the middle means
// renumbering the later ones by hand in all five arrays. No code compares the arrays, so a
// language that falls behind goes unnoticed by the build.
constexpr const char* kUkrainianLines[] = {
    "Arealyx вимірює площу, периметр, висоту й ширину фігур на сканованих кресленнях, "
    "фотографіях і PDF-планах.",
    "",
    "1. Відкрийте зображення командою Файл > Відкрити... (BMP, JPEG, PNG, TIFF, PNM або PDF), "
    "перетягніть його у вікно або відскануйте кнопкою Сканувати. Роздільність береться з файлу; "
    "перевірте її в полях Роздільність угорі: від неї залежать усі довжини.",
    "",
    "2. Заливання: виберіть Заливання ліворуч і клацніть усередині замкненого контуру; фігура "
    "набуде кольору заливання. «За кольором» заливає область одного кольору, «По межі» — до "
    "кольору олівця. Права кнопка миші знову робить область білою. Можна залити кілька фігур.",
    "",
    "3. Натисніть Обчислити вгорі вікна: площа, периметр, висота й ширина всього, що залито "
    "кольором заливання, з'являться в полях унизу. Поле показує шість значущих цифр; повне "
    "значення — у спливній підказці.",
    "",
    "4. Інструменти > Результати... перелічує кожне обчислення з рядком на кожну фігуру (отвори, "
    "центр ваги); кнопки «Копіювати» і «Зберегти як CSV» виносять їх. Рядки лишаються, доки ви "
    "їх не очистите, і коли відкривається інше зображення чи сторінка.",
    "",
    "5. Інструменти > Знайти фігури... знаходить фігури без клацань: замкнені контури креслення "
    "або суцільні об'єкти (листя, вирізки, плями), темніші чи світліші за папір. Поріг "
    "знаходиться автоматично; об'єкти біля краю та точки, менші за найменшу фігуру, можна не "
    "враховувати. Розділити дотичні об'єкти рахує дотичні насіння й листя окремо, з тонкою "
    "лінією між ними. Фігури одразу заливаються й вимірюються.",
    "",
    "6. Фотографії: знімок, зроблений під кутом, перед вимірюванням випрямляється. Нанесіть "
    "чотири круглі темні мітки в кутах прямокутника відомого розміру, покладіть об'єкти між "
    "ними й виберіть Інструменти > Випрямити за мітками...; або покладіть поруч квадрат із "
    "відомою стороною (темний, червоний чи синій) і виберіть Інструменти > Опорний квадрат... "
    "Перевірте знайдене на зображенні (або вкажіть його клацаннями), введіть розмір, і "
    "фотографія випрямиться з правильною роздільністю.",
    "",
    "7. PDF-плани: відкриваючи PDF, програма питає сторінку й роздільність; розмір сторінки на "
    "папері дає роздільність точно. Рядки результатів називають файл і сторінку.",
    "",
    "8. Багатокутники: інструмент Багатокутник ліворуч вимірює площу за кутами, без заливання. "
    "Клацайте по кутах; подвійне клацання або Enter замикає, Backspace прибирає останній кут, "
    "Escape скасовує. Замкнений з натиснутою Ctrl багатокутник — виріз із того, що навколо. Кут "
    "притягується до близьких ліній, якщо не натиснуто Alt або Shift. Площа й периметр видно в "
    "рядку стану та у вікні результатів.",
    "",
    "9. Одиниці й масштаб креслення: Інструменти > Налаштування... задає одиниці (см, мм, дюйми, "
    "м, км, фути, ярди, милі) та одиниці площі. Для плану в масштабі введіть масштаб у поле "
    "Масштаб угорі (1:100, 1/100 або 100 і Enter): довжини та площі покажуться в натурі. "
    "Інструменти > Задати масштаб... бере роздільність за лінією відомої довжини на "
    "зображенні.",
    "",
    "10. Правка > Скасувати й Повторити проходять вашими змінами; Інструменти > Фільтри "
    "очищають скан перед заливанням; Файл > Зберегти... зберігає зображення із заливанням.",
};

// Names of commands, buttons and fields are typed into the sentences, not taken from the
// interface's captions, so renaming one there does not change it here. Keys follow the German
// keyboard, with Rücktaste, Strg and Umschalt, where the Russian and Ukrainian pages keep
// Backspace, Ctrl and Shift. The unit symbols in paragraph 9 stay as on the English page, from cm
// to mi, while the two Cyrillic pages translate them; the order of the units is the same in all
// five.
constexpr const char* kGermanLines[] = {
    "Arealyx misst Fläche, Umfang, Höhe und Breite von Figuren auf gescannten Zeichnungen, "
    "Fotos und PDF-Plänen.",
    "",
    "1. Öffnen Sie ein Bild mit Datei > Offnen... (BMP, JPEG, PNG, TIFF, PNM oder PDF), ziehen "
    "Sie es auf das Fenster oder scannen Sie es mit Erwerben. Die Auflösung kommt aus der Datei; "
    "prüfen Sie sie in den Feldern Auflosung oben, denn jede Länge hängt von ihr ab.",
    "",
    "2. Füllen: Wählen Sie links den Pinsel und klicken Sie in eine geschlossene Kontur; die "
    "Figur nimmt die Füllfarbe an. Oberflache füllt die Fläche einer Farbe, Grenze füllt bis zur "
    "Stiftfarbe. Ein Rechtsklick macht eine Füllung wieder weiß. Sie können mehrere Figuren "
    "füllen.",
    "",
    "3. Klicken Sie oben im Fenster auf Berechnen: Fläche, Umfang, Höhe und Breite von allem in "
    "der Füllfarbe erscheinen unten in den Feldern. Ein Feld zeigt sechs Stellen; sein Tooltip "
    "enthält den ganzen Wert.",
    "",
    "4. Tools > Ergebnisse... listet jede Berechnung mit einer Zeile je Figur (Löcher, "
    "Schwerpunkt); Kopieren und Als CSV speichern geben sie weiter. Die Zeilen bleiben, bis Sie "
    "sie leeren, auch wenn ein anderes Bild oder eine andere Seite geöffnet wird.",
    "",
    "5. Tools > Figuren finden... findet die Figuren ohne Klicken: die geschlossenen Konturen "
    "einer Zeichnung oder volle Objekte (Blätter, Ausschnitte, Flecken), dunkler oder heller als "
    "das Papier. Die Schwelle wird automatisch gefunden; Objekte am Bildrand und Punkte unter der "
    "kleinsten Figur lassen sich auslassen. Berührende Objekte trennen zählt Samen und Blätter, "
    "die sich berühren, einzeln, mit einer dünnen Trennlinie dazwischen. Die Figuren werden "
    "sofort gefüllt und gemessen.",
    "",
    "6. Fotos: Ein schräg aufgenommenes Foto wird vor dem Messen entzerrt. Setzen Sie vier runde "
    "dunkle Marken an die Ecken eines Rechtecks bekannter Größe, legen Sie die Objekte dazwischen "
    "und wählen Sie Tools > Nach Passmarken entzerren...; oder legen Sie ein Quadrat bekannter "
    "Seitenlänge (dunkel, rot oder blau) daneben und wählen Sie Tools > Referenzquadrat... "
    "Prüfen Sie das Gefundene im Bild (oder klicken Sie es selbst an), geben Sie die Größe ein, "
    "und das Foto wird mit seiner wahren Auflösung entzerrt.",
    "",
    "7. PDF-Pläne: Beim Öffnen einer PDF-Datei fragt das Programm nach der Seite und der "
    "Auflösung; die Papiergröße der Seite ergibt die Auflösung genau. Die Ergebniszeilen nennen "
    "Datei und Seite.",
    "",
    "8. Polygone: Das Werkzeug Polygon links misst eine Fläche an ihren Ecken, ohne zu füllen. "
    "Klicken Sie die Ecken an; Doppelklick oder Enter schließt, Rücktaste nimmt die letzte Ecke "
    "zurück, Escape verwirft. Mit gedrückter Strg-Taste geschlossen ist ein Polygon eine "
    "Aussparung des umgebenden. Eine Ecke rastet an nahe Linien ein, außer mit Alt oder "
    "Umschalt. Fläche und Umfang stehen in der Statuszeile und im Ergebnisfenster.",
    "",
    "9. Einheiten und Zeichnungsmaßstab: Tools > Optionen... stellt die Einheit (cm, mm, in, m, "
    "km, ft, yd, mi) und die Flächeneinheit ein. Für einen maßstäblichen Plan geben Sie den "
    "Maßstab oben im Feld Maßstab ein (1:100, 1/100 oder 100, dann Enter): Längen und Flächen "
    "erscheinen dann in wirklicher Größe. Tools > Maßstab festlegen... nimmt die Auflösung von "
    "einer Linie bekannter Länge im Bild.",
    "",
    "10. Bearbeiten > Undo und Redo gehen durch Ihre Änderungen; Tools > Filter säubern einen "
    "Scan vor dem Füllen; Datei > Speichern... bewahrt das Bild mit seinen Füllungen.",
};

// Paragraph 1 lists the kinds of file OpenPictureFile has branches for, with PNM covering the PBM,
// PGM and PPM family, so a format added there calls for an edit in all five languages. The scale
// examples 1:100, 1/100 and 100 in paragraph 9 are three ways to type one scale and stay
// untranslated. Apostrophes need no escape in these literals, but a straight double quote would
// end the string; the Russian and Ukrainian pages put quoted names in « » instead.
constexpr const char* kFrenchLines[] = {
    "Arealyx mesure l'aire, le périmètre, la hauteur et la largeur des figures sur des dessins "
    "numérisés, des photos et des plans PDF.",
    "",
    "1. Ouvrez une image par Fichier > Ouvert... (BMP, JPEG, PNG, TIFF, PNM ou PDF), déposez-la "
    "sur la fenêtre ou numérisez-la avec Acquerir. La résolution vient du fichier ; vérifiez-la "
    "dans les champs Resolution en haut, car toute longueur en dépend.",
    "",
    "2. Remplir : choisissez le Pinceau à gauche et cliquez dans un contour fermé ; la figure "
    "prend la couleur de remplissage. Surface remplit la zone d'une couleur, La bordure remplit "
    "jusqu'à la couleur du stylo. Un clic droit rend un remplissage blanc. Vous pouvez remplir "
    "plusieurs figures.",
    "",
    "3. Cliquez sur Calculer en haut de la fenêtre : l'aire, le périmètre, la hauteur et la "
    "largeur de tout ce qui a la couleur de remplissage s'affichent dans les champs du bas. Un "
    "champ montre six chiffres ; son info-bulle contient la valeur entière.",
    "",
    "4. Outils > Résultats... liste chaque calcul avec une ligne par figure (trous, centre de "
    "gravité) ; Copier et Enregistrer en CSV les exportent. Les lignes restent jusqu'à ce que "
    "vous les effaciez, même quand une autre image ou page s'ouvre.",
    "",
    "5. Outils > Trouver les figures... trouve les figures sans clic : les contours fermés d'un "
    "dessin, ou des objets pleins (feuilles, découpes, taches) plus foncés ou plus clairs que le "
    "papier. Le seuil est trouvé automatiquement ; les objets au bord de l'image et les points "
    "plus petits que la plus petite figure peuvent être ignorés. Séparer les objets qui se "
    "touchent compte à part les graines et les feuilles qui se touchent, avec une fine ligne "
    "entre elles. Les figures sont remplies et mesurées aussitôt.",
    "",
    "6. Photos : une photo prise de biais est redressée avant d'être mesurée. Placez quatre "
    "repères ronds et foncés aux coins d'un rectangle de taille connue, les objets entre eux, "
    "puis choisissez Outils > Redresser d'après les repères... ; ou posez à côté un carré de "
    "côté connu (foncé, rouge ou bleu) et choisissez Outils > Carré de référence... Vérifiez "
    "ce qui a été trouvé sur l'image (ou cliquez-le vous-même), saisissez la taille, et la photo "
    "est redressée avec sa vraie résolution.",
    "",
    "7. Plans PDF : à l'ouverture d'un PDF, le programme demande la page et la résolution ; la "
    "taille de la page sur papier donne la résolution exactement. Les lignes de résultats "
    "nomment le fichier et la page.",
    "",
    "8. Polygones : l'outil Polygone à gauche mesure une aire par ses coins, sans remplir. "
    "Cliquez les coins ; double-clic ou Entrée ferme, Retour arrière reprend le dernier coin, "
    "Échap abandonne. Fermé avec Ctrl enfoncé, un polygone est une découpe de celui qui "
    "l'entoure. Un coin s'aimante à l'encre proche, sauf avec Alt ou Maj. Son aire et son "
    "périmètre s'affichent dans la barre d'état et dans la fenêtre des résultats.",
    "",
    "9. Unités et échelle du dessin : Outils > Options... règle l'unité (cm, mm, in, m, km, ft, "
    "yd, mi) et l'unité de surface. Pour un plan à l'échelle, saisissez l'échelle dans le champ "
    "Échelle en haut (1:100, 1/100 ou 100, puis Entrée) : longueurs et aires s'affichent alors "
    "en grandeur réelle. Outils > Définir l'échelle... prend la résolution d'une ligne de "
    "longueur connue tracée sur l'image.",
    "",
    "10. Modifier > Annuler et Refaire parcourent vos changements ; Outils > Les filtres "
    "nettoient une numérisation avant le remplissage ; Fichier > Enregistrer... garde l'image "
    "avec ses remplissages.",
};

// Takes the array by reference so that N is deduced from its declaration. A pointer parameter
// would lose the length, and the arrays have no null entry at the end to stop at. For the help
// pages N is 21, blank entries included, so a paragraph can be added to an array without a count
// to update.
template <std::size_t N> QStringList ToList(const char* const (&lines)[N])
{
    QStringList list;
    // Reserving makes room in one allocation but adds no entries, so the appends below start at
    // index 0; a resize here would leave N empty strings in front of the text. The cast is there
    // because Qt counts in signed qsizetype and N is unsigned.
    list.reserve(static_cast<qsizetype>(N));
    // The bytes are decoded as UTF-8, so the compiler has to store narrow literals in that
    // encoding. It matters for everything beyond ASCII: ä takes two bytes, and a Latin-1 reading
    // would show it as two wrong characters. The order of the entries is kept.
    for (const char* line : lines)
        list.append(QString::fromUtf8(line));
    return list;
}

} // namespace

// Gives the caption in the language of the page asked for, without looking at the system's or the
// program's own language: the German page is called Hilfe wherever it is shown.
QString HelpPageCaption(HelpPage page)
{
    // These captions are QStringLiterals, stored as UTF-16 when the program is built, so they need
    // no decoding step like the one the paragraphs go through in ToList.
    switch (page) {
    case HelpPage::English:
        return QStringLiteral("Help");
    case HelpPage::Russian:
        return QStringLiteral("Помощь");
    case HelpPage::Ukrainian:
        return QStringLiteral("Допомога");
    case HelpPage::German:
        return QStringLiteral("Hilfe");
    // French has no case of its own and is returned for any value not named above. With a default
    // present, compilers do not normally warn about an enumerator left out, so a newly added page
    // would be captioned Aide until it gets its own case here and in HelpLines.
    default:
        return QStringLiteral("Aide");
    }
}

// Decodes the chosen array again on each call and returns a list that belongs to the caller, who
// may change it without affecting the constants or a later call. Its length counts the blank
// entries too: 21 entries hold 11 paragraphs, the introduction and ten numbered ones.
QStringList HelpLines(HelpPage page)
{
    switch (page) {
    // Each case passes its array straight to ToList. Picking a pointer in the switch and
    // converting it once afterwards would not work, since the length is part of the array's type
    // and is lost in a pointer.
    case HelpPage::English:
        return ToList(kEnglishLines);
    case HelpPage::Russian:
        return ToList(kRussianLines);
    case HelpPage::Ukrainian:
        return ToList(kUkrainianLines);
    case HelpPage::German:
        return ToList(kGermanLines);
    // Must fall back to the same language as HelpPageCaption, or a page without a case would get
    // its caption in one language and its text in another.
    default:
        return ToList(kFrenchLines);
    }
}

// Returns the page as one string, for a caller that does not want to handle the lines itself.
QString HelpText(HelpPage page)
{
    // The newline goes between entries only, so 21 entries give 20 newlines and the text does not
    // end with one. A blank entry has a newline on either side, which leaves an empty line between
    // paragraphs: the English page runs from the introduction through two newlines to "1. Open a
    // picture".
    return HelpLines(page).join(u'\n');
}

// Takes no page, unlike the help functions, so the About texts stay the same whichever help
// language is chosen.
AboutTexts AboutBoxTexts()
{
    // The eight values are matched to the fields of AboutTexts by position. All of them are
    // QStrings, so the compiler would not notice two lines that changed places; a field added to
    // or moved in the struct has to be followed here. The menu caption is decoded as Latin-1, so
    // it must stay within that character set: an accented letter stored as UTF-8 would come out as
    // two characters.
    return AboutTexts{
        QStringLiteral("Arealyx"),
        QStringLiteral("Calculation area"),
        QStringLiteral("version 5.0"),
        QString::fromLatin1(kMakerMenuCaption),
        QStringLiteral("© Arealyx contributors"),
        QStringLiteral("Built with Qt for the desktop"),
        HomeUrl(),
        QStringLiteral("Contact: through the web page"),
    };
}

// AboutBoxTexts calls this function instead of using the macro itself, so the About box and any
// other caller show the same address.
QString HomeUrl()
{
    // The macro has to expand to a quoted string literal. QStringLiteral builds its data at
    // compile time and cannot take a pointer or a variable.
    return QStringLiteral(AREALYX_HOME_URL);
}

// Returns plain text, as HomeUrl does, and checks nothing about its form; a caller that needs a
// QUrl makes the conversion itself.
QString DonateUrl()
{
    return QStringLiteral(AREALYX_DONATE_URL);
}

} // namespace arealyx
