#include "scan/Scanning.h"

#include "core/document/PictureDocument.h"
#include "core/i18n/ShownTexts.h"
#include "core/image/BmpFile.h"
#include "core/image/Filters.h"
#include "core/scan/SaneScanner.h"
#include "core/scan/ScanMessages.h"
#include "scan/TSourceForm.h"
#include "settings/WorkspaceState.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QWindow>
#include <QtConcurrent>
#include <atomic>

// The scanner library may take seconds to find devices or to scan: that runs on a worker thread
// while the window is disabled and keeps painting; the window's thread sleeps in its event loop
// meanwhile. A close meanwhile cancels a scan and closes the window at once; the command then
// waits for the worker, which stops at its next read, and writes nothing into the closed window.
// The program's event loop ends with the window, as after any close.
template <typename Result>
Result Scanning::WhileScannerWorks(std::function<Result()> work, QProgressDialog* progress)
{
    QFutureWatcher<Result> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<Result>::finished, &loop, &QEventLoop::quit);
    window_->setEnabled(false);
    busy_ = true;
    watcher.setFuture(QtConcurrent::run(std::move(work)));
    progress_ = progress;
    if (progress != nullptr) progress->show();
    if (!watcher.isFinished()) loop.exec();
    if (progress != nullptr) progress->hide();
    progress_ = nullptr;
    busy_ = false;
    window_->setEnabled(true);
    // Taken last: a failure the worker hands back must not leave the window disabled.
    return watcher.result();
}

Scanning::Scanning(QWidget* window, arealyx::PictureDocument& document, const Prompts& prompts,
                   const WorkspaceState& state)
    : QObject(window), window_(window), document_(document), prompts_(prompts), state_(state)
{
}

bool Scanning::StopForClose()
{
    if (!busy_) return false;
    closing_ = true;
    if (cancelled_) *cancelled_ = true;
    if (progress_ != nullptr) progress_->hide();
    return true;
}

std::optional<QString> Scanning::RunSourceDialog(const QList<arealyx::ScanSource>& sources,
                                                 const QString& current)
{
    TSourceForm dialog(sources, current, window_);
    if (dialog.exec() != QDialog::Accepted || dialog.Chosen().isEmpty()) return std::nullopt;
    return dialog.Chosen();
}

void Scanning::SelectSource()
{
    prompts_.RunCommand([&] {
        if (!arealyx::SaneScanner::ManagerPresent()) {
            prompts_.ShowMessage(QStringLiteral("Scanner Error"),
                                 QStringLiteral("Unable to load the scanner library (%1)")
                                     .arg(arealyx::SaneScanner::LibraryName()));
            return;
        }
        const QList<arealyx::ScanSource> sources = WhileScannerWorks<QList<arealyx::ScanSource>>(
            [] { return arealyx::SaneScanner::Sources(); });
        if (closing_) return;
        if (const std::optional<QString> chosen = SourceDialog(sources, source_)) source_ = *chosen;
    });
}

void Scanning::Acquire()
{
    prompts_.RunCommand([&] {
        using arealyx::ShownText;
        const auto error = [this](ShownText message) {
            prompts_.ShowMessage(arealyx::MessageText(ShownText::ErrorTitle, state_.LangCode),
                                 arealyx::MessageText(message, state_.LangCode));
        };
        if (!arealyx::SaneScanner::ManagerPresent()) {
            error(ShownText::NoScannerMessage);
            return;
        }
        if (!AskBeforeReplacing()) return;

        // The page passes through "temp.bmp" in a private folder of its own, removed when the
        // command ends: the current folder may be unwritable or hold a file of the user's by that
        // name.
        const QTemporaryDir folder;
        if (!folder.isValid()) {
            error(ShownText::ScanFailedMessage);
            return;
        }
        const QString tempFile = folder.filePath(QStringLiteral("temp.bmp"));
        cancelled_ = std::make_shared<std::atomic_bool>(false);
        const auto cancelled = cancelled_;
        // The window is disabled during the scan and would disable a child with it: the progress
        // window stands on its own, above the window, so its Cancel button stays live.
        QProgressDialog progress(QStringLiteral("Scanning..."), QStringLiteral("Cancel"), 0, 0);
        progress.setWindowTitle(QStringLiteral("Acquire"));
        progress.setMinimumDuration(0);
        if (QWindow* own = window_->window()->windowHandle()) {
            progress.winId();
            progress.windowHandle()->setTransientParent(own);
        }
        connect(&progress, &QProgressDialog::canceled, this, [cancelled] { *cancelled = true; });
        const QString source = source_;
        auto failure = std::make_shared<arealyx::AcquireFailure>();
        const arealyx::AcquireResult result = WhileScannerWorks<arealyx::AcquireResult>(
            [source, tempFile, cancelled, failure] {
                return arealyx::SaneScanner::AcquireToBmpFile(
                    source, tempFile, [cancelled] { return cancelled->load(); }, failure.get());
            },
            &progress);
        cancelled_.reset();
        if (closing_) return;
        if (result != arealyx::AcquireResult::Written) {
            prompts_.ShowMessage(
                arealyx::MessageText(ShownText::ErrorTitle, state_.LangCode),
                arealyx::ScanFailedText(result, *failure, cancelled->load(), state_.LangCode));
            return;
        }

        // Read everything back before the window changes, so a bad file leaves it as it was.
        const arealyx::Resolution resolution = arealyx::ReadBmpResolution(tempFile);
        arealyx::Picture scanned = arealyx::ReadBmpPicture(tempFile);

        // A colour scan is always quantised, whatever the automatic posterize option says.
        // Detection reads the scan as the scanner gave it, held since no file gives it back.
        arealyx::DecodedSource decoded;
        if (scanned.format.bitsPerPixel == 24) {
            const arealyx::Picture asScanned = scanned;
            if (!arealyx::Posterize(scanned.pixels, arealyx::kPosterizeStep).isEmpty())
                decoded = arealyx::DecodedSource::Kept(asScanned);
        }
        arealyx::PictureOrigin origin;
        origin.kind = arealyx::PictureOrigin::Kind::Scan;
        origin.resolution.dpiX = origin.resolution.fileDpiX = resolution.dpiX;
        origin.resolution.dpiY = origin.resolution.fileDpiY = resolution.dpiY;
        origin.resolution.source = arealyx::ResolutionSource::Scanner;
        document_.Install(std::move(scanned), origin, std::move(decoded));
        emit this->scanned();
    });
}
