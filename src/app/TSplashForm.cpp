/*
 * Draws a banner in code and shows it in a frameless window during start-up. ShowPainted has to
 * come first: it notes the time and handles events until eventFilter sees the banner's paint
 * event. KeepUpFor counts from that noted time, so work done between the two calls shortens the
 * wait.
 */
#include "app/TSplashForm.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace {

// The banner: the product name over a ruled sheet with a filled figure, drawn for this program.
QPixmap Banner()
{
    QPixmap banner(535, 120);
    QPainter p(&banner);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 535, 120);
    sky.setColorAt(0, QColor(64, 64, 140));
    sky.setColorAt(1, QColor(120, 120, 190));
    p.fillRect(banner.rect(), sky);
    p.setPen(QColor(255, 255, 255, 60));
    for (int x = 0; x < 535; x += 12)
        p.drawLine(x, 0, x, 120);
    for (int y = 0; y < 120; y += 12)
        p.drawLine(0, y, 535, y);
    QPainterPath leaf;
    leaf.moveTo(420, 95);
    leaf.cubicTo(380, 60, 430, 15, 500, 20);
    leaf.cubicTo(505, 70, 470, 100, 420, 95);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(0, 255, 0));
    p.drawPath(leaf);
    QFont title(QStringLiteral("DejaVu Sans"), 34, QFont::Bold);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(24, 10, 380, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Arealyx"));
    QFont subtitle(QStringLiteral("DejaVu Sans"), 11);
    p.setFont(subtitle);
    p.drawText(QRect(26, 64, 380, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Area of figures on scanned drawings"));
    return banner;
}

} // namespace

TSplashForm::TSplashForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SplashForm"));
    setFixedSize(544, 128);
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(0, 0, 544, 128);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(2);
    panel->setAutoFillBackground(true);
    QPalette face = panel->palette();
    face.setColor(QPalette::Window, QColor(167, 167, 212));
    panel->setPalette(face);

    auto* picture = new QLabel(panel);
    picture->setObjectName(QStringLiteral("Image1"));
    // Leaves 4 pixels of the panel showing, 5 on the right, which keeps its 2-pixel frame in view.
    picture->setGeometry(4, 4, 535, 120);
    picture->setPixmap(Banner());
    // Without this filter painted_ would stay false and ShowPainted would wait its full second.
    picture->installEventFilter(this);

    // Created after the picture, so it is stacked above it.
    auto* loading = new QLabel(QStringLiteral("Loading..."), panel);
    loading->setObjectName(QStringLiteral("Label1"));
    loading->setGeometry(6, 108, 539, 16);
    loading->setAlignment(Qt::AlignCenter);
    loading->setAttribute(Qt::WA_TranslucentBackground);
    QPalette text = loading->palette();
    text.setColor(QPalette::WindowText, Qt::white);
    loading->setPalette(text);

    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TSplashForm::ShowPainted()
{
    shownAt_ = QDateTime::currentMSecsSinceEpoch();
    show();
    raise();
    while (!painted_ && QDateTime::currentMSecsSinceEpoch() - shownAt_ < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void TSplashForm::KeepUpFor(int milliseconds)
{
    // Shown at 1000 and asked for 1500 ms, a call at 1800 waits 700 more. Had ShowPainted not run,
    // shownAt_ would be 0 and the call would return at once.
    const qint64 left = shownAt_ + milliseconds - QDateTime::currentMSecsSinceEpoch();
    if (left <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(int(left), &loop, &QEventLoop::quit);
    loop.exec();
}

bool TSplashForm::eventFilter(QObject* watched, QEvent* event)
{
    // The banner covers the whole window, so its painting is the window's.
    if (event->type() == QEvent::Paint) painted_ = true;
    // The filter runs before the label gets the event, so it must let the event through for the
    // banner to be drawn.
    return QWidget::eventFilter(watched, event);
}
