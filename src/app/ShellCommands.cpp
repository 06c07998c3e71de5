// Wires the shell's menu items, the scroll box's resize and the replaceable platform calls.
#include "app/Unit1.h"
#include "dialogs/DialogParts.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Runs a function after each resize of the watched widget, once the widget has settled its
// scroll ranges for the new size.
class ResizeWatcher : public QObject {
public:
    ResizeWatcher(std::function<void()> onResize, QObject* parent)
        : QObject(parent), onResize_(std::move(onResize))
    {
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            QMetaObject::invokeMethod(this, onResize_, Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void()> onResize_;
};

} // namespace

void TForm1::ConnectShellCommands()
{
    // The result is not examined: with no browser nothing happens.
    OpenUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };

    mnuTarvelo->setIcon(QIcon(MakerEmblem(16, 16)));

    connect(mnuEng, &QAction::triggered, this, &TForm1::mnuEngClick);
    connect(mnuRus, &QAction::triggered, this, &TForm1::mnuRusClick);
    connect(mnuUkr, &QAction::triggered, this, &TForm1::mnuUkrClick);
    connect(mnuGer, &QAction::triggered, this, &TForm1::mnuGerClick);
    connect(mnuFra, &QAction::triggered, this, &TForm1::mnuFraClick);
    connect(mnuOptions, &QAction::triggered, this, &TForm1::mnuOptionsClick);
    connect(mnuHelpD, &QAction::triggered, this, &TForm1::mnuHelpDClick);
    connect(mnuTarvelo, &QAction::triggered, this, &TForm1::mnuTarveloClick);
    connect(mnuDonate, &QAction::triggered, this, &TForm1::mnuDonateClick);
    connect(mnuAbout, &QAction::triggered, this, &TForm1::mnuAboutClick);

    ScrollBox1->installEventFilter(
        new ResizeWatcher([this] { ScrollBox1ConstrainedResize(); }, this));
    // The rulers' numbering follows every scroll at once: scroll bars, the hand tool, a zoom that
    // narrows the range, the scroll home of a newly opened picture.
    connect(ScrollBox1->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &TForm1::UpdateRulerOffsets);
    connect(ScrollBox1->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &TForm1::UpdateRulerOffsets);
}
