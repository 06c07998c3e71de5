// File > Select source and File > Acquire: a page from a scanner becomes the working picture.
#include "app/Unit1.h"
#include "core/i18n/ShownTexts.h"
#include "core/image/BmpFile.h"
#include "core/image/Filters.h"
#include "core/scan/SaneScanner.h"
#include "core/scan/ScanMessages.h"
#include "scan/TSourceForm.h"

#include <QAction>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QLineEdit>
#include <QProgressDialog>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWindow>
#include <QtConcurrent>
#include <atomic>

// The scanner library may take seconds to find devices or to scan: that runs on a worker thread
// while the window is disabled and keeps painting; the window's thread sleeps in its event loop
// meanwhile. A close meanwhile cancels a scan and closes the window at once; the command then
// waits for the worker, which stops at its next read, and writes nothing into the closed window.
// The program's event loop ends with the window, as after any close.
template <typename Result>
Result TForm1::WhileScannerWorks(std::function<Result()> work, QProgressDialog* progress)
{
    QFutureWatcher<Result> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<Result>::finished, &loop, &QEventLoop::quit);
    setEnabled(false);
    scannerBusy_ = true;
    watcher.setFuture(QtConcurrent::run(std::move(work)));
    scannerProgress_ = progress;
    if (progress != nullptr) progress->show();
    if (!watcher.isFinished()) loop.exec();
    if (progress != nullptr) progress->hide();
    scannerProgress_ = nullptr;
    scannerBusy_ = false;
    setEnabled(true);
    // Taken last: a failure the worker hands back must not leave the window disabled.
    return watcher.result();
}

bool TForm1::StopScannerForClose()
{
    if (!scannerBusy_) return false;
    if (scanCancelled_) *scanCancelled_ = true;
    if (scannerProgress_ != nullptr) scannerProgress_->hide();
    return true;
}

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
    RunCommand([&] {
        if (!arealyx::SaneScanner::ManagerPresent()) {
            ShowMessage(QStringLiteral("Scanner Error"),
                        QStringLiteral("Unable to load the scanner library (%1)")
                            .arg(arealyx::SaneScanner::LibraryName()));
            return;
        }
        const QList<arealyx::ScanSource> sources = WhileScannerWorks<QList<arealyx::ScanSource>>(
            [] { return arealyx::SaneScanner::Sources(); });
        if (closed_) return;
        if (const std::optional<QString> chosen = SelectSourceDialog(sources, scanSource_))
            scanSource_ = *chosen;
    });
}

void TForm1::mnuScanClick()
{
    RunCommand([&] {
        using arealyx::ShownText;
        const auto error = [this](ShownText message) {
            ShowMessage(arealyx::MessageText(ShownText::ErrorTitle, State.LangCode),
                        arealyx::MessageText(message, State.LangCode));
        };
        if (!arealyx::SaneScanner::ManagerPresent()) {
            error(ShownText::NoScannerMessage);
            return;
        }
        if (!MaySetPictureAside()) return;

        // The page passes through "temp.bmp" in a private folder of its own, removed when the
        // command ends: the current folder may be unwritable or hold a file of the user's by that
        // name.
        const QTemporaryDir folder;
        if (!folder.isValid()) {
            error(ShownText::ScanFailedMessage);
            return;
        }
        const QString tempFile = folder.filePath(QStringLiteral("temp.bmp"));
        scanCancelled_ = std::make_shared<std::atomic_bool>(false);
        const auto cancelled = scanCancelled_;
        // The window is disabled during the scan and would disable a child with it: the progress
        // window stands on its own, above the window, so its Cancel button stays live.
        QProgressDialog progress(QStringLiteral("Scanning..."), QStringLiteral("Cancel"), 0, 0);
        progress.setWindowTitle(QStringLiteral("Acquire"));
        progress.setMinimumDuration(0);
        if (QWindow* own = window()->windowHandle()) {
            progress.winId();
            progress.windowHandle()->setTransientParent(own);
        }
        connect(&progress, &QProgressDialog::canceled, this, [cancelled] { *cancelled = true; });
        const QString source = scanSource_;
        auto failure = std::make_shared<arealyx::AcquireFailure>();
        const arealyx::AcquireResult result = WhileScannerWorks<arealyx::AcquireResult>(
            [source, tempFile, cancelled, failure] {
                return arealyx::SaneScanner::AcquireToBmpFile(
                    source, tempFile, [cancelled] { return cancelled->load(); }, failure.get());
            },
            &progress);
        scanCancelled_.reset();
        if (closed_) return;
        if (result != arealyx::AcquireResult::Written) {
            ShowMessage(
                arealyx::MessageText(ShownText::ErrorTitle, State.LangCode),
                arealyx::ScanFailedText(result, *failure, cancelled->load(), State.LangCode));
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
        if (const auto status =
                arealyx::LocalizedText(ShownText::ScannedImageStatus, State.LangCode))
            SetStatusText(0, *status);
        RecordResolutionSource(arealyx::ResolutionSource::Scanner);
    });
}

void TForm1::btnScanClick()
{
    mnuScanClick();
}
