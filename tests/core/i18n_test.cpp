/*
 * Checks the program's text tables in five languages: main-window elements, other shown texts,
 * counted sentences, help pages and the about box. Most tests come as a pair: a _data slot fills a
 * table, and the slot of the same name runs once per row, reading the columns with QFETCH.
 * Languages are addressed by an index from 0 or by a three-letter code, and each list of five
 * texts follows the same order: eng, rus, ukr, ger, fra. The tests share no state and need no
 * order among themselves. Expected wording is mostly spelled out here, so rewording a tested text
 * means changing its row too.
 */
#include "core/i18n/HelpTexts.h"
#include "core/i18n/Languages.h"
#include "core/i18n/MainTexts.h"
#include "core/i18n/ShownTexts.h"

#include <QSet>
#include <QTest>

using namespace arealyx;

// addColumn and QFETCH pass cells through Qt's meta-type system, which has to know these enums.
// The macro specialises a global Qt template, so it stands outside any namespace, and the enum
// names resolve through the using directive above.
Q_DECLARE_METATYPE(MainTextProperty)
Q_DECLARE_METATYPE(ShownText)
Q_DECLARE_METATYPE(HelpPage)

class I18nTest : public QObject {
    Q_OBJECT
private slots:
    // A code is matched whole: neither case nor surrounding blanks are forgiven, and an empty code
    // is no language.
    void languageIndex_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("index"); // -1: not recognised
        QTest::newRow("eng") << "eng" << 0;
        QTest::newRow("rus") << "rus" << 1;
        QTest::newRow("ukr") << "ukr" << 2;
        QTest::newRow("ger") << "ger" << 3;
        QTest::newRow("fra") << "fra" << 4;
        QTest::newRow("capitals") << "ENG" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("blank after") << "eng " << -1;
        // ISO 639-2 has two codes for German, ger and deu; only ger is accepted, with no aliasing
        // between them.
        QTest::newRow("deu") << "deu" << -1;
    }
    void languageIndex()
    {
        QFETCH(QString, code);
        QFETCH(int, index);
        // Valid indexes start at 0, so -1 can stand for an empty optional without hiding a real
        // result.
        QCOMPARE(LanguageIndex(code).value_or(-1), index);
    }

    // Five languages over a sample of the main window's elements.
    void mainTexts_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<MainTextProperty>("property");
        // One text per language, in index order. The test reads kLanguageCount entries, so a
        // shorter list would be indexed past its end.
        QTest::addColumn<QStringList>("texts");
        // A column of its own because it can't be derived from the five texts: for btnOpen it
        // equals the Russian one, for the title it equals none of them.
        QTest::addColumn<QString>("builtIn");
        using P = MainTextProperty;
        QTest::newRow("btnOpen") << "btnOpen" << P::Caption
                                 << QStringList{"Open", "Открыть", "Відкрити", "Offnen", "Ouvert"}
                                 << "Открыть";
        QTest::newRow("title") << "Form1" << P::WindowTitle
                               << QStringList{"Arealyx (Calculation area) v5.0 by Tarvelo",
                                              "Arealyx (Вычисление площади) v5.0 by Tarvelo",
                                              "Arealyx (Обчислення площі) v5.0 від Tarvelo",
                                              "Arealyx (Berechnung Bereich) v5.0 von Tarvelo",
                                              "Arealyx (Calcul de l'aire) v5.0 par Tarvelo"}
                               << "Вычисление площади v5.0";
        QTest::newRow("mnuFra") << "mnuFra" << P::Caption
                                << QStringList{"French", "Французский", "Французька", "Franzosisch",
                                               "Francais"}
                                << "Французский";
        QTest::newRow("mnuSelect")
            << "mnuSelect" << P::Caption
            << QStringList{"Select source...", "Выбрать источник...", "Выбрати джерело...",
                           "Quelle wahlen...", "Selectionner la source..."}
            << "Выбрать источник...";
        // The built-in text is the English one here, while most rows have a Russian one.
        QTest::newRow("mnuBlackWhite")
            << "mnuBlackWhite" << P::Caption
            << QStringList{"Black and White", "Черно-белое", "Чорно-біле", "Schwarz und Wei?",
                           "Noir et Blanc"}
            << "Black and White";
        // The built-in text has no trailing dots, though the Russian text at index 1 does; the
        // comparison is exact, so the two can't be merged.
        QTest::newRow("mnuOptions") << "mnuOptions" << P::Caption
                                    << QStringList{"Options...", "Настройки...", "Налаштування...",
                                                   "Optionen...", "Options..."}
                                    << "Настройки";
        QTest::newRow("mnuDonate") << "mnuDonate" << P::Caption
                                   << QStringList{"Donate", "Поддержать проект",
                                                  "Підтримати проект", "Spenden", "Faire un don"}
                                   << "Поддержать проект";
        QTest::newRow("btnPen") << "btnPen" << P::Hint
                                << QStringList{"Pen", "Карандаш", "Олівець", "Stift", "Stylo"}
                                << "Карандаш";
        QTest::newRow("PenColor") << "PenColor" << P::Hint
                                  << QStringList{"Pen and border color", "Цвет карандаша и границы",
                                                 "Колір олівця та межі", "Stift und Rahmenfarbe",
                                                 "Stylo et la couleur de la bordure"}
                                  << "Цвет карандаша";
        QTest::newRow("status") << "StatusBar1" << P::StatusPanel
                                << QStringList{"Position:", "Позиция:", "Позиція:", "Position:",
                                               "Position:"}
                                << "Позиция:";
    }
    void mainTexts()
    {
        QFETCH(QString, objectName);
        QFETCH(MainTextProperty, property);
        QFETCH(QStringList, texts);
        QFETCH(QString, builtIn);
        // The lookup needs both the object name and the property. QVERIFY leaves the test on a
        // null row, so the dereferences below are not reached.
        const MainTextRow* row = FindMainText(objectName, property);
        QVERIFY(row);
        for (int language = 0; language < kLanguageCount; ++language)
            QCOMPARE(MainText(*row, language), texts[language]);
        // Comparing optionals keeps a missing built-in text apart from an empty one: a row without
        // any fails here.
        QCOMPARE(MainBuiltInText(*row), std::optional<QString>(builtIn));
    }

    void menuBarWidth()
    {
        // Sized by kLanguageCount: if a language is added without a width here, the array still
        // compiles, the new entry is 0, and the comparison fails unless the width really is 0.
        const int expected[kLanguageCount] = {130, 227, 227, 180, 170};
        for (int language = 0; language < kLanguageCount; ++language)
            QCOMPARE(MenuBarWidth(language), expected[language]);
        // The width also has a row in the main table, under the tool bar's name. It is the one row
        // here expected to have no built-in text.
        const MainTextRow* row = FindMainText(u"ToolBar1", MainTextProperty::MenuBarWidth);
        QVERIFY(row);
        QCOMPARE(MainBuiltInText(*row), std::nullopt);
    }

    // Every element once, every text present, and the menu bar's width last.
    void mainTableShape()
    {
        const auto rows = MainTexts();
        // An exact count, so adding or removing an element means updating this number.
        QCOMPARE(rows.size(), std::size_t(57));
        QSet<QString> seen;
        for (const MainTextRow& row : rows) {
            const QString name = QString::fromLatin1(row.objectName);
            // Uniqueness is by object name alone, stricter than the lookup's key of name and
            // property: an element can't have one row for its caption and another for its hint.
            QVERIFY2(!seen.contains(name), qPrintable(name));
            seen.insert(name);
            // The null test comes first, so a missing text is not dereferenced. The width row goes
            // through this loop as well and needs non-empty texts too.
            for (const char* text : row.texts)
                QVERIFY(text && *text);
        }
        QCOMPARE(rows.back().property, MainTextProperty::MenuBarWidth);
        // The count alone would not notice one element replaced by another; for these names the
        // set does.
        for (const char* name :
             {"mnuHelpD", "mnuEdit", "mnuUndo", "mnuScan", "btnSave", "mnuPosterize", "btnBrush",
              "BrushColor", "btnBorder", "mnuScale", "mnuResults"})
            QVERIFY2(seen.contains(QString::fromLatin1(name)), name);
    }

    void shownTexts_data()
    {
        QTest::addColumn<ShownText>("id");
        QTest::addColumn<QStringList>("texts");
        // Null and empty differ: QString() means that no built-in text exists, whereas "" would
        // expect one that is present but empty.
        QTest::addColumn<QString>("builtIn"); // null: none
        using S = ShownText;
        QTest::newRow("options title")
            << S::OptionsTitle
            << QStringList{"Options", "Настройки", "Налаштування", "Optionen", "Options"}
            << "Options";
        QTest::newRow("unit label")
            << S::UnitLabelCaption
            << QStringList{"Units", "Единицы", "Одиниці", "Einheit", "L'unite de mesure"}
            << "Единицы";
        QTest::newRow("about title") << S::AboutTitle
                                     << QStringList{"About", "О программе", "Про програму",
                                                    "Uber das Programm", "Sur le programme"}
                                     << "О программе";
        QTest::newRow("help title")
            << S::HelpTitle << QStringList{"Help", "Помощь", "Допомога", "Helfen", "Aide"}
            << "Help";
        QTest::newRow("please wait")
            << S::PleaseWait
            << QStringList{"Please wait...", "Подождите, пожалуйста...", "Будь ласка, зачекайте...",
                           "Bitte warten...", "S'il vous plait attendre..."}
            << "Подождите пожалуйтста...";
        QTest::newRow("calculating")
            << S::CalculatingStatus
            << QStringList{"Calculating...", "Вычисление...", "Розрахунок...", "Berechnung...",
                           "Le calcul de..."}
            << QString();
        QTest::newRow("no scanner")
            << S::NoScannerMessage
            << QStringList{"Device is not detected.", "Устройство не обнаружено.",
                           "Пристрій не знайдено.", "Gerat nicht erkannt.",
                           "L'appareil n'est pas detecte."}
            << QString();
        QTest::newRow("error title")
            << S::ErrorTitle << QStringList{"Error", "Ошибка", "Помилка", "Fehler", "Erreur"}
            << QString();
        QTest::newRow("resolution") << S::ResolutionNotPositiveMessage
                                    << QStringList{"The resolution must be greater than 0 dpi.",
                                                   "Разрешение должно быть больше 0 dpi.",
                                                   "Роздільність має бути більшою за 0 dpi.",
                                                   "Die Auflosung muss grosser als 0 dpi sein.",
                                                   "La resolution doit etre superieure a 0 dpi."}
                                    << QString();
        QTest::newRow("results save")
            << S::ResultsSaveButton
            << QStringList{"Save as CSV...", "Сохранить как CSV...", "Зберегти як CSV...",
                           "Als CSV speichern...", "Enregistrer en CSV..."}
            << QString();
        // The text is compared as a pattern, with %1 and the line break still in it; the lookup
        // itself fills in nothing.
        QTest::newRow("replace file")
            << S::ReplaceFileQuestion
            << QStringList{"%1 already exists.\nDo you want to replace it?",
                           "%1 уже существует.\nЗаменить его?", "%1 вже існує.\nЗамінити його?",
                           "%1 existiert bereits.\nMöchten Sie die Datei ersetzen?",
                           "%1 existe déjà.\nVoulez-vous le remplacer ?"}
            << QString();
    }
    void shownTexts()
    {
        QFETCH(ShownText, id);
        QFETCH(QStringList, texts);
        QFETCH(QString, builtIn);
        // The code comes from kLanguages at the same index as the expected text, so this also
        // checks that the language list keeps the order of the texts.
        for (int language = 0; language < kLanguageCount; ++language)
            QCOMPARE(LocalizedText(id, QString::fromLatin1(kLanguages[language].code)),
                     std::optional<QString>(texts[language]));
        for (const QString unknown : {"ENG", "", "Rus", "en"}) {
            QCOMPARE(LocalizedText(id, unknown), std::nullopt);
            // A message box falls back to English rather than hiding a failure.
            QCOMPARE(MessageText(id, unknown), texts[0]);
        }
        // A recognised code has to give its own language: without this line, a MessageText that
        // returned English every time would pass.
        QCOMPARE(MessageText(id, QStringLiteral("ger")), texts[3]);
        // Tests isNull rather than isEmpty, to match the null convention of the builtIn column.
        const auto expectedBuiltIn =
            builtIn.isNull() ? std::nullopt : std::optional<QString>(builtIn);
        QCOMPARE(ShownBuiltInText(id), expectedBuiltIn);
    }

    // "1 figure found", never "1 figures": the singular where the language says it (French also
    // for none); Russian and Ukrainian count after a colon, one text for all.
    void countedText_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("eng 1") << "eng" << 1 << "1 figure found, 0 at the edge";
        QTest::newRow("eng 2") << "eng" << 2 << "2 figures found, 0 at the edge";
        QTest::newRow("eng 0") << "eng" << 0 << "0 figures found, 0 at the edge";
        QTest::newRow("ger 1") << "ger" << 1 << "1 Figur gefunden, 0 am Rand";
        QTest::newRow("ger 5") << "ger" << 5 << "5 Figuren gefunden, 0 am Rand";
        QTest::newRow("fra 0") << "fra" << 0 << "0 figure trouvée, 0 au bord";
        QTest::newRow("fra 1") << "fra" << 1 << "1 figure trouvée, 0 au bord";
        QTest::newRow("fra 2") << "fra" << 2 << "2 figures trouvées, 0 au bord";
        QTest::newRow("rus 1") << "rus" << 1 << "Найдено фигур: 1, у края: 0";
        // In Ukrainian 21 would take the singular, as 1 does; after the colon the wording stays
        // the same.
        QTest::newRow("ukr 21") << "ukr" << 21 << "Знайдено фігур: 21, біля краю: 0";
        // An unrecognised code takes the English text together with the English rule for the
        // singular.
        QTest::newRow("unrecognised 1") << "xyz" << 1 << "1 figure found, 0 at the edge";
    }
    void countedText()
    {
        QFETCH(QString, code);
        QFETCH(int, count);
        QFETCH(QString, text);
        // The count passed in only selects the pattern; the numbers go in through the two arg
        // calls, lowest placeholder first. For eng and 1 the singular pattern gets 1, then 0,
        // giving "1 figure found, 0 at the edge".
        QCOMPARE(CountedText(ShownText::FindCount, ShownText::FindCountOne, count, code)
                     .arg(count)
                     .arg(0),
                 text);
    }

    // Unlike LanguageIndex, this lookup always yields a page: a code it doesn't recognise,
    // capitals included, opens the English one.
    void frontHelpPage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<HelpPage>("page");
        QTest::newRow("eng") << "eng" << HelpPage::English;
        QTest::newRow("rus") << "rus" << HelpPage::Russian;
        QTest::newRow("ukr") << "ukr" << HelpPage::Ukrainian;
        QTest::newRow("ger") << "ger" << HelpPage::German;
        QTest::newRow("fra") << "fra" << HelpPage::French;
        QTest::newRow("RUS") << "RUS" << HelpPage::English;
        QTest::newRow("empty") << "" << HelpPage::English;
    }
    void frontHelpPage()
    {
        QFETCH(QString, code);
        QFETCH(HelpPage, page);
        QCOMPARE(FrontHelpPage(code), page);
    }

    // Each language's page covers the window's commands by the names its menus and buttons show
    // in that language, and says where Calculate is: at the top.
    void helpPages_data()
    {
        QTest::addColumn<HelpPage>("page");
        QTest::addColumn<QString>("caption");
        // A whole phrase per language, since the word order differs: German names the place before
        // the command.
        QTest::addColumn<QString>("calculateAtTop");
        QTest::newRow("eng") << HelpPage::English << "Help"
                             << "Calculate at the top";
        QTest::newRow("rus") << HelpPage::Russian << "Помощь"
                             << "Вычислить вверху";
        QTest::newRow("ukr") << HelpPage::Ukrainian << "Допомога"
                             << "Обчислити вгорі";
        // The page caption is separate from the HelpTitle text: German has Hilfe here and Helfen
        // there.
        QTest::newRow("ger") << HelpPage::German << "Hilfe"
                             << "oben im Fenster auf Berechnen";
        QTest::newRow("fra") << HelpPage::French << "Aide"
                             << "Calculer en haut";
    }
    void helpPages()
    {
        QFETCH(HelpPage, page);
        QFETCH(QString, caption);
        QFETCH(QString, calculateAtTop);
        // Relies on the HelpPage values being numbered like the language indexes: German must be 3
        // to be checked against the German captions.
        const int language = static_cast<int>(page);
        const QString text = HelpText(page);
        QCOMPARE(text, HelpLines(page).join('\n'));
        QCOMPARE(HelpPageCaption(page), caption);
        QVERIFY(text.contains(calculateAtTop));
        // Captions are read from the main table, not repeated here, so renaming a command without
        // updating the help fails. The whole caption must occur, dots included: the English page
        // needs "Options...", not just "Options".
        for (const char* name : {"btnCalc", "mnuOpen", "mnuFind", "mnuStraightenMarks",
                                 "mnuReferenceSquare", "mnuResults", "mnuOptions", "mnuScale",
                                 "mnuSave", "mnuUndo", "mnuRedo", "mnuFilters"}) {
            const MainTextRow* row =
                FindMainText(QString::fromLatin1(name), MainTextProperty::Caption);
            QVERIFY2(row != nullptr, name);
            QVERIFY2(text.contains(MainText(*row, language)), name);
        }
        const QString code = QString::fromLatin1(kLanguages[std::size_t(language)].code);
        // The code comes from kLanguages, so the lookup is expected to succeed; the optional is
        // dereferenced without a check.
        for (ShownText id : {ShownText::MapScaleCaption, ShownText::PolygonTitle})
            QVERIFY2(text.contains(*LocalizedText(id, code)), qPrintable(*LocalizedText(id, code)));
        // These strings are the same in all five languages, so one list serves each page.
        for (const char* topic : {"PDF", "1:100", "CSV"})
            QVERIFY2(text.contains(QLatin1String(topic)), topic);
    }

    void aboutBox()
    {
        const AboutTexts about = AboutBoxTexts();
        QCOMPARE(about.product, "Arealyx");
        QCOMPARE(about.subtitle, "Calculation area");
        QCOMPARE(about.version, "version 5.0");
        QCOMPARE(about.maker, "Tarvelo");
        // Compared with HomeUrl() instead of a literal, which ties the about box to the same
        // address. The checks below cover only the scheme and that the two addresses differ.
        QCOMPARE(about.webAddress, HomeUrl());
        QVERIFY(HomeUrl().startsWith("https://"));
        QVERIFY(DonateUrl().startsWith("https://"));
        QVERIFY(HomeUrl() != DonateUrl());
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(I18nTest)
#include "i18n_test.moc"
