// File > Select source and File > Acquire: a page from a scanner becomes the working picture.
#include "app/Unit1.h"
#include "core/i18n/ShownTexts.h"
#include "core/image/BmpFile.h"
#include "core/image/Filters.h"
#include "core/scan/SaneScanner.h"
#include "scan/TSourceForm.h"

#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QLineEdit>
#include <QProgressDialog>
#include <QSpinBox>
#include <QToolButton>
#include <QtConcurrent>
#include <atomic>

namespace {

// The scanner library may take seconds to find devices or to scan: that runs on a worker thread
// while the window is disabled and keeps painting.
template <typename Result>
Result WhileDisabled(QWidget* window, std::function<Result()> work,
                     QProgressDialog* progress = nullptr)
{
    QFutureWatcher<Result> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<Result>::finished, &loop, &QEventLoop::quit);
    window->setEnabled(false);
    watcher.setFuture(QtConcurrent::run(std::move(work)));
    if (progress != nullptr) progress->show();
    if (!watcher.isFinished()) loop.exec();
    window->setEnabled(true);
    return watcher.result();
}

} // namespace

void TForm1::ConnectScanCommands()
{
    SelectSourceDialog = [this](const QList<arealyx::ScanSource>& sources,
                                const QString& current) -> std::optional<QString> {
        TSourceForm dialog(sources, current, this);
        if (dialog.exec() != QDialog::Accepted || dialog.Chosen().isEmpty()) return std::nullopt;
        return dialog.Chosen();
    };
    connect(mnuSelect, &QAction::triggered, this, &TForm1::mnuSelectClick);
    connect(mnuScan, &QAction::triggered, this, &TForm1::mnuScanClick);
    connect(btnScan, &QToolButton::clicked, this, &TForm1::btnScanClick);
}

void TForm1::mnuSelectClick()
{
    if (!arealyx::SaneScanner::ManagerPresent()) {
        ShowMessage(QStringLiteral("Scanner Error"),
                    QStringLiteral("Unable to load the scanner library (%1)")
                        .arg(arealyx::SaneScanner::LibraryName()));
        return;
    }
    const QList<arealyx::ScanSource> sources = WhileDisabled<QList<arealyx::ScanSource>>(
        this, [] { return arealyx::SaneScanner::Sources(); });
    if (const std::optional<QString> chosen = SelectSourceDialog(sources, scanSource_))
        scanSource_ = *chosen;
}

void TForm1::mnuScanClick()
{
    using arealyx::ShownText;
    const auto error = [this](ShownText message) {
        const auto title = arealyx::LocalizedText(ShownText::ErrorTitle, State.LangCode);
        const auto text = arealyx::LocalizedText(message, State.LangCode);
        if (title && text) ShowMessage(*title, *text);
    };
    if (!arealyx::SaneScanner::ManagerPresent()) {
        error(ShownText::NoScannerMessage);
        return;
    }

    // The page goes through "temp.bmp" in the current folder, overwritten by every scan.
    const QString tempFile = QDir::current().filePath(QStringLiteral("temp.bmp"));
    auto cancelled = std::make_shared<std::atomic_bool>(false);
    QProgressDialog progress(QStringLiteral("Scanning..."), QStringLiteral("Cancel"), 0, 0, this);
    progress.setWindowTitle(QStringLiteral("Acquire"));
    progress.setMinimumDuration(0);
    connect(&progress, &QProgressDialog::canceled, this, [cancelled] { *cancelled = true; });
    const QString source = scanSource_;
    const arealyx::AcquireResult result = WhileDisabled<arealyx::AcquireResult>(
        this,
        [source, tempFile, cancelled] {
            return arealyx::SaneScanner::AcquireToBmpFile(
                source, tempFile, [cancelled] { return cancelled->load(); });
        },
        &progress);
    progress.hide();
    if (result != arealyx::AcquireResult::Written) {
        error(ShownText::ScanFailedMessage);
        return;
    }

    // Read everything back before the window changes, so a bad file leaves it as it was.
    const arealyx::Resolution resolution = arealyx::ReadBmpResolution(tempFile);
    arealyx::Picture scanned = arealyx::ReadBmpPicture(tempFile);

    State.FileDpiX = resolution.dpiX;
    State.FileDpiY = resolution.dpiY;
    State.ZoomPercent = 100;
    SpinEdit1->setValue(State.FileDpiX);
    SpinEdit2->setValue(State.FileDpiY);
    SpinEdit1Change();
    SpinEdit2Change();

    // A colour scan is always quantised, whatever the automatic posterize option says.
    if (scanned.format.bitsPerPixel == 24)
        arealyx::Posterize(scanned.pixels, arealyx::kPosterizeStep);
    *State.ScanBitmap = scanned.pixels;
    InstallPicture(std::move(scanned));
    Edit1->clear();
    if (const auto status = arealyx::LocalizedText(ShownText::ScannedImageStatus, State.LangCode))
        SetStatusText(0, *status);
    RecordResolutionSource(arealyx::ResolutionSource::Scanner);
}

void TForm1::btnScanClick()
{
    mnuScanClick();
}
