#include "core/i18n/HelpTexts.h"

namespace arealyx {

namespace {

// Trailing blanks belong to the texts: the lines are shown exactly as stored.
constexpr const char* kEnglishLines[] = {
    "Arealyx program is designed to calculate the area of figures of any shape. ",
    "For this purpose we need to draw any freeform figure (contour) and scan it.",
    "",
    "Then we open the resulting image using the program Arealyx and select ",
    "the desired area with the left mouse button inside the figure of interest.",
    "",
    "Herewith region inside the figure will change color.",
    "",
    "After clicking on \"Calculate area\" at the bottom of the window will ",
    "shows value area of the selected shape.",
    "",
    "To deselect you should press the right mouse button and the area inside ",
    "the figure turns white again.",
    "",
    "The program also allows you to calculate the total area of several figures.",
    "",
    "The program Arealyx does not require installation, it has a small size and ",
    "isn't demanding of computer resources.",
};

constexpr const char* kRussianLines[] = {
    "Программа Arealyx предназначена для вычисления площади фигур ",
    "любой формы. Для этого необходимо на листе бумаги нарисовать ",
    "любую фигуру (контур) произвольной формы и отсканировать его. ",
    "Полученное изображение открываем программой Arealyx и ",
    "выделяем нужную площадь щелчком левой кнопки мыши внутри ",
    "интересующей фигуры. При этом область внутри фигуры изменит ",
    "цвет. ",
    "После нажатия на кнопку «Вычислить площадь» в нижней части ",
    "окна программы появится значение площади выделенной фигуры. ",
    "Отмена выделения осуществляется нажатием правой кнопки мыши, ",
    "при этом область внутри фигуры опять становится белой. ",
    "Также программа позволяет вычислять общую площадь нескольких ",
    "фигур.",
    "  Программа Arealyx не требует инсталляции, имеет небольшой ",
    "размер и не требовательна к ресурсам компьютера",
};

template <std::size_t N> QStringList ToList(const char* const (&lines)[N])
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(N));
    for (const char* line : lines)
        list.append(QString::fromUtf8(line));
    return list;
}

} // namespace

QString HelpPageCaption(HelpPage page)
{
    return page == HelpPage::English ? QStringLiteral("Help") : QStringLiteral("Помощь");
}

QStringList HelpLines(HelpPage page)
{
    return page == HelpPage::English ? ToList(kEnglishLines) : ToList(kRussianLines);
}

QString HelpText(HelpPage page)
{
    return HelpLines(page).join(u'\n');
}

AboutTexts AboutBoxTexts()
{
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

QString HomeUrl()
{
    return QStringLiteral(AREALYX_HOME_URL);
}

QString DonateUrl()
{
    return QStringLiteral(AREALYX_DONATE_URL);
}

} // namespace arealyx
