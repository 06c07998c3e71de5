/*
 * Builds a fixed-size about box: a tab page with a white panel of pictures and texts at pixel
 * positions, and an OK button below. The constructor does all the setup. Afterwards an event
 * filter on the web address turns a left click into Label7Click, which passes the address to the
 * opener given at construction. The widgets belong to their Qt parents; the public pointers only
 * refer to them.
 */
#include "dialogs/TAboutForm.h"

#include "core/i18n/HelpTexts.h"
#include "core/i18n/ShownTexts.h"
#include "dialogs/DialogParts.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QColor kProductColour(54, 54, 112);

// Leaves position and size to the caller, which moves the label and fits its size once the fonts
// are final.
QLabel* Text(QWidget* parent, const char* name, const QString& text, int pixelHeight, bool bold)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("DejaVu Sans"));
    // In pixels, not points, because the labels sit at pixel positions and must not grow with the
    // screen's resolution setting.
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, kProductColour);
    label->setPalette(colours);
    return label;
}

QLabel* Picture(QWidget* parent, const char* name, const QPixmap& pixmap, const QRect& geometry)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setPixmap(pixmap);
    label->setGeometry(geometry);
    return label;
}

} // namespace

TAboutForm::TAboutForm(UrlOpener openUrl, QWidget* parent)
    : QDialog(parent), openUrl_(std::move(openUrl))
{
    setObjectName(QStringLiteral("AboutForm"));
    UseDialogLook(this);
    // Dereferenced without a test, so AboutTitle must have a built-in text.
    const QString title = *arealyx::ShownBuiltInText(arealyx::ShownText::AboutTitle);
    setWindowTitle(title);
    setFixedSize(338, 298);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(8, 8, 321, 249);
    // Made without a parent; addTab hands it to the tab widget.
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    PageControl1->addTab(TabSheet3, title);

    auto* panel = new QFrame(TabSheet3);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Without this the panel would not paint the white set in its palette.
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    Panel1 = panel;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* fill = new QVBoxLayout(TabSheet3);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(Panel1);

    const arealyx::AboutTexts texts = arealyx::AboutBoxTexts();
    Image3 = Picture(Panel1, "Image3", MakerEmblem(99, 89), QRect(8, 8, 99, 89));
    Image2 = Picture(Panel1, "Image2", MakerWordMark(195, 43), QRect(112, 8, 195, 43));
    Label3 = Text(Panel1, "Label3", texts.product, 32, true);
    QFont product(QStringLiteral("Arial Black"));
    // Steers the choice to a sans-serif face where Arial Black is not installed.
    product.setStyleHint(QFont::SansSerif);
    product.setPixelSize(32);
    product.setBold(true);
    Label3->setFont(product);
    Label3->move(120, 56);
    Label8 = Text(Panel1, "Label8", texts.subtitle, 19, true);
    Label8->move(120, 104);
    Image1 = Picture(Panel1, "Image1", ProgramIcon(72), QRect(16, 124, 72, 72));
    Label4 = Text(Panel1, "Label4", texts.version, 11, true);
    Label4->move(120, 128);
    Label5 = Text(Panel1, "Label5", texts.notice, 11, false);
    Label5->move(120, 142);
    Label6 = Text(Panel1, "Label6", texts.maker, 11, false);
    Label6->move(120, 156);
    Label9 = Text(Panel1, "Label9", texts.place, 11, false);
    Label9->move(120, 170);
    Label7 = Text(Panel1, "Label7", texts.webAddress, 11, false);
    QFont link = Label7->font();
    link.setUnderline(true);
    Label7->setFont(link);
    QPalette purple = Label7->palette();
    purple.setColor(QPalette::WindowText, QColor(128, 0, 128));
    Label7->setPalette(purple);
    Label7->setCursor(Qt::PointingHandCursor);
    Label7->move(120, 184);
    // A QLabel has no clicked signal for plain text, so its mouse events are watched here.
    Label7->installEventFilter(this);
    Label10 = Text(Panel1, "Label10", texts.contact, 11, false);
    Label10->move(120, 200);
    // Runs after the fonts are set, since the size depends on them; the top left corners set by
    // move() stay.
    for (QLabel* label : {Label3, Label8, Label4, Label5, Label6, Label9, Label7, Label10})
        label->adjustSize();

    // The tab widget ends at 8 + 249 = 257, so the button at 264 clears it and ends at 289 of the
    // 298 available.
    btnOK = CloseButton(this, QRect(240, 264, 90, 25));
    // Comes after setFixedSize, whose size the centring uses.
    CentreOnScreen(this);
}

void TAboutForm::Label7Click()
{
    // Calling an empty std::function would throw, so without an opener the click does nothing.
    if (openUrl_) openUrl_(QUrl(arealyx::HomeUrl()));
}

bool TAboutForm::eventFilter(QObject* watched, QEvent* event)
{
    // A label that took the press also gets the release when the pointer has left it. The test on
    // the position lets the user drag off the address to cancel. Other events go on to QDialog.
    if (watched == Label7 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        Label7->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        Label7Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
