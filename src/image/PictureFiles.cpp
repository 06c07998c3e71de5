#include "image/PictureFiles.h"

#include "core/FileNames.h"
#include "core/document/PictureDocument.h"
#include "core/file/OpenFile.h"
#include "core/i18n/ShownTexts.h"
#include "core/image/Filters.h"
#include "core/image/PictureFile.h"
#include "dialogs/MessageBoxes.h"
#include "image/TPdfPageForm.h"
#include "measure/WindowUnits.h"
#include "settings/WorkspaceState.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFutureWatcher>
#include <QMimeData>
#include <QProgressDialog>
#include <QShortcut>
#include <QUrl>
#include <QWindow>
#include <QtConcurrent>

namespace {

const QStringList kOpenFilters = {
    QStringLiteral("All (*.jpg;*.bmp;*.png;*.tif;*.tiff;*.pbm;*.pgm;*.ppm;*.pnm;*.pdf)"),
    QStringLiteral("JPEG Image File (*.jpg)"),
    QStringLiteral("Bitmaps (*.bmp)"),
    QStringLiteral("PNG Image File (*.png)"),
    QStringLiteral("TIFF Image File (*.tif;*.tiff)"),
    QStringLiteral("Portable Anymap (*.pbm;*.pgm;*.ppm;*.pnm)"),
    QStringLiteral("PDF documents (*.pdf)")};
const QString kSaveTitle = QStringLiteral("Save image");
const QStringList kSaveFilters = {QStringLiteral("JPEG Image File (*.jpg)"),
                                  QStringLiteral("Bitmaps (*.bmp)"),
                                  QStringLiteral("PNG Image File (*.png)")};
// A page of a PDF is saved as PNG unless the user picks otherwise: lossless, so a plan's thin
// lines stay as sharp as they were drawn, and it keeps the resolution.
constexpr int kPdfPageSaveFilter = 2;

bool IsPdf(const QString& path)
{
    return arealyx::PictureFileFormatOf(path) == arealyx::PictureFileFormat::Pdf;
}

// What the worker that draws a page hands back: the picture, or why there is none.
struct DrawnPage {
    std::optional<arealyx::OpenedPicture> opened;
    QString error;
};

// Qt splits a filter's patterns at blanks only, and scans come as .JPG as often as .jpg: the
// dialog's list is steered by the patterns of the entry, in any letter case.
QStringList PatternsOf(const QString& filter)
{
    QStringList patterns;
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    const QString inside = filter.mid(open + 1).chopped(1);
    for (const QString& pattern : inside.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QString anyCase;
        for (QChar c : pattern)
            anyCase +=
                c.isLetter() ? QStringLiteral("[%1%2]").arg(c.toLower(), c.toUpper()) : QString(c);
        patterns << anyCase;
    }
    return patterns;
}

std::optional<PictureFiles::FileChoice> RunFileDialog(QWidget* parent, QFileDialog::AcceptMode mode,
                                                      const QString& title,
                                                      const QStringList& filters,
                                                      PictureFiles::FileChoice& remembered)
{
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ReadOnly, false);
    // The save asks itself, about the name it will write once the extension is added.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(filters);
    auto steer = [&dialog](const QString& chosen) {
        if (auto* model = dialog.findChild<QFileSystemModel*>())
            model->setNameFilters(PatternsOf(chosen));
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, steer);
    const int entry = std::clamp(remembered.filterIndex, 0, int(filters.size()) - 1);
    dialog.selectNameFilter(filters.at(entry));
    steer(filters.at(entry));
    if (!remembered.path.isEmpty()) {
        const QFileInfo last(remembered.path);
        dialog.setDirectory(last.absolutePath());
        if (!last.fileName().isEmpty()) dialog.selectFile(last.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return PictureFiles::FileChoice{dialog.selectedFiles().constFirst(),
                                    int(filters.indexOf(dialog.selectedNameFilter()))};
}

} // namespace

PictureFiles::PictureFiles(QWidget* window, arealyx::PictureDocument& document,
                           const Prompts& prompts, const WorkspaceState& state)
    : QObject(window), window_(window), document_(document), prompts_(prompts), state_(state)
{
    PdfPageDialog = [this](const arealyx::PdfPages& pages) { return RunPdfPageDialog(pages); };
}

std::optional<arealyx::PdfPageRequest>
PictureFiles::RunPdfPageDialog(const arealyx::PdfPages& pages)
{
    TPdfPageForm form(pages, arealyx::WindowResultUnits(state_, document_).length, lastPdfDpi_,
                      state_.LangCode, window_);
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    return form.Request();
}

std::optional<PictureFiles::FileChoice> PictureFiles::RunOpenDialog()
{
    return RunFileDialog(window_, QFileDialog::AcceptOpen, QStringLiteral("Open image"),
                         kOpenFilters, lastOpen_);
}

std::optional<PictureFiles::FileChoice> PictureFiles::RunSaveDialog()
{
    return RunFileDialog(window_, QFileDialog::AcceptSave, kSaveTitle, kSaveFilters, lastSave_);
}

PictureFiles::SaveChangesAnswer PictureFiles::RunSaveChangesQuestion(const QString& title,
                                                                     const QString& text)
{
    using arealyx::ShownText;
    const auto caption = [this](ShownText text) {
        return arealyx::MessageText(text, state_.LangCode);
    };
    switch (AskSaveDontSaveCancel(window_, title, text, caption(ShownText::SaveChangesSave),
                                  caption(ShownText::SaveChangesDontSave),
                                  caption(ShownText::SaveChangesCancel))) {
    case 0:
        return SaveChangesAnswer::Save;
    case 1:
        return SaveChangesAnswer::DontSave;
    default:
        return SaveChangesAnswer::Cancel;
    }
}

void PictureFiles::Open()
{
    if (!MaySetAside()) return;
    const std::optional<FileChoice> choice = OpenDialog();
    if (!choice) return;
    lastOpen_ = *choice;
    // The dialog shows a name that is not UTF-8 with U+FFFD; the file behind it is opened.
    OpenPath(arealyx::PickedFileName(choice->path));
}

bool PictureFiles::OpenPath(const QString& path)
{
    bool chosen = true;
    const bool done = prompts_.RunCommand([&] {
        // Read and decode first: a file that fails changes nothing in the window.
        arealyx::OpenedPicture opened;
        // Noted before the read, so a file changed meanwhile is never taken for this one.
        arealyx::DecodedSource decoded;
        if (IsPdf(path)) {
            std::optional<arealyx::PdfPageRequest> request;
            {
                const arealyx::PdfPages pages(path);
                request = PdfPageDialog(pages);
            }
            if (!request) {
                chosen = false;
                return;
            }
            lastPdfDpi_ = request->dpi;
            decoded = arealyx::DecodedSource::FromFile(path, *request);
            std::optional<arealyx::OpenedPicture> drawn = DrawPdfPage(path, *request);
            if (!drawn) {
                chosen = false;
                return;
            }
            opened = std::move(*drawn);
            pdfPage_ = request->page;
        } else {
            decoded = arealyx::DecodedSource::FromFile(path);
            opened = arealyx::OpenPictureFile(path);
        }
        // Detection reads the file again rather than the posterized pixels.
        if (!arealyx::PosterizeOnOpening(opened.picture, state_.AutoPosterize)) decoded = {};
        arealyx::PictureOrigin origin;
        origin.kind = arealyx::PictureOrigin::Kind::File;
        origin.resolution = opened.resolution;
        origin.path = path;
        if (IsPdf(path)) origin.pdfPage = pdfPage_;
        document_.Install(std::move(opened.picture), origin, std::move(decoded));
        emit this->opened();
    });
    return done && chosen;
}

std::optional<arealyx::OpenedPicture> PictureFiles::DrawPdfPage(const QString& path,
                                                                arealyx::PdfPageRequest request)
{
    const auto cancelled = std::make_shared<std::atomic<bool>>(false);
    request.cancel = cancelled.get();
    request.timeLimitSeconds = PdfTimeLimitSeconds;
    // The window is disabled meanwhile and would disable a child with it: the progress window
    // stands on its own, above the window, so its Cancel button stays live.
    QProgressDialog progress(
        arealyx::MessageText(arealyx::ShownText::PdfDrawingProgress, state_.LangCode)
            .arg(request.page)
            .arg(request.dpi),
        arealyx::MessageText(arealyx::ShownText::SaveChangesCancel, state_.LangCode), 0, 0);
    progress.setObjectName(QStringLiteral("PdfDrawingProgress"));
    progress.setWindowTitle(
        arealyx::MessageText(arealyx::ShownText::PdfPageTitle, state_.LangCode));
    progress.setMinimumDuration(0);
    // Wide enough for its title, which the window manager would cut short.
    progress.setMinimumWidth(progress.fontMetrics().averageCharWidth() * 40);
    if (QWindow* own = window_->window()->windowHandle()) {
        progress.winId();
        progress.windowHandle()->setTransientParent(own);
    }
    connect(&progress, &QProgressDialog::canceled, this, [cancelled] { *cancelled = true; });
    // The window's Exit is out of reach while it is disabled: its key works here as well.
    auto* quit = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Q")), &progress);
    quit->setContext(Qt::ApplicationShortcut);
    connect(quit, &QShortcut::activated, this, [this] { window_->window()->close(); });

    const int autoPosterize = state_.AutoPosterize;
    QFutureWatcher<DrawnPage> watcher;
    QEventLoop loop;
    connect(&watcher, &QFutureWatcher<DrawnPage>::finished, &loop, &QEventLoop::quit);
    window_->setEnabled(false);
    drawingCancelled_ = cancelled;
    drawingProgress_ = &progress;
    closing_ = false;
    watcher.setFuture(QtConcurrent::run([path, request, autoPosterize] {
        DrawnPage page;
        try {
            page.opened = arealyx::OpenPictureFile(path, request);
            arealyx::PosterizeOnOpening(page.opened->picture, autoPosterize);
        } catch (const arealyx::PdfDrawingStopped& stopped) {
            page.opened.reset();
            if (!stopped.cancelled()) page.error = stopped.message();
        } catch (const arealyx::UserError& error) {
            page.opened.reset();
            page.error = error.message();
        } catch (const std::bad_alloc&) {
            page.opened.reset();
            page.error = QStringLiteral("Not enough memory for this page at this resolution.");
        }
        return page;
    }));
    progress.show();
    if (!watcher.isFinished()) loop.exec();
    progress.hide();
    drawingProgress_ = nullptr;
    drawingCancelled_.reset();
    window_->setEnabled(true);
    DrawnPage page = watcher.result();
    if (closing_ || cancelled->load()) return std::nullopt;
    if (!page.error.isEmpty()) throw arealyx::UserError(page.error);
    return std::move(page.opened);
}

bool PictureFiles::StopForClose()
{
    if (!drawingCancelled_) return false;
    closing_ = true;
    *drawingCancelled_ = true;
    if (drawingProgress_ != nullptr) drawingProgress_->hide();
    return true;
}

QString PictureFiles::OpenStartFiles(const QStringList& paths)
{
    if (paths.isEmpty()) return {};
    OpenPath(arealyx::OpenableFileName(paths.constFirst()));
    if (paths.size() == 1) return {};
    QStringList notOpened;
    for (const QString& path : paths.mid(1))
        notOpened << arealyx::MessageFileName(path);
    return QStringLiteral("arealyx: opens one file at a time; opened %1, not %2")
        .arg(arealyx::MessageFileName(paths.constFirst()), notOpened.join(QStringLiteral(", ")));
}

QString PictureFiles::DroppedPicture(const QMimeData* data)
{
    // The first local file whose extension names a picture file the program opens.
    if (data == nullptr || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls()) {
        const QString path = url.toLocalFile();
        if (!path.isEmpty() && arealyx::PictureFileFormatOf(path) && QFileInfo(path).isFile())
            return path;
    }
    return {};
}

void PictureFiles::OpenDropped(const QString& path)
{
    lastOpen_.path = path; // the open dialog starts where the dropped file lies
    // After the drop has ended: a message box must not hold the file manager's drag.
    QMetaObject::invokeMethod(
        this,
        [this, path] {
            if (MaySetAside()) OpenPath(path);
        },
        Qt::QueuedConnection);
}

void PictureFiles::Save()
{
    // The dialog offers the picture shown: its own file in its own format, whatever was saved
    // before. A page still named by its PDF is offered a picture's name beside it: the PDF stays
    // as it is.
    if (IsPdf(document_.Path())) {
        const QFileInfo pdf(document_.Path());
        lastSave_ = {pdf.dir().filePath(
                         QStringLiteral("%1-page%2.png").arg(pdf.completeBaseName()).arg(pdfPage_)),
                     kPdfPageSaveFilter};
    } else if (const QString offered = arealyx::SaveProposalFor(document_.Path());
               !offered.isEmpty()) {
        lastSave_ = {offered,
                     arealyx::SaveFilterForFormat(arealyx::PictureFileFormatOf(offered).value_or(
                         arealyx::PictureFileFormat::Png))};
    } else if (!lastSave_.path.isEmpty()) {
        // A scan never saved: the folder and the format of the last save, no name.
        lastSave_.path = QFileInfo(lastSave_.path).absolutePath() + QLatin1Char('/');
    }
    QString path;
    for (;;) {
        const std::optional<FileChoice> choice = SaveDialog();
        if (!choice) return;
        const arealyx::PictureFileFormat format = arealyx::SaveFormatForFilter(choice->filterIndex);
        path = arealyx::SaveFileNameFor(choice->path, format);
        lastSave_ = {path, choice->filterIndex};
        path = arealyx::PickedFileName(path);
        // The question names the file that will really be written, extension included; No goes
        // back to the dialog.
        if (!QFileInfo::exists(path)) break;
        const QString question =
            arealyx::MessageText(arealyx::ShownText::ReplaceFileQuestion, state_.LangCode)
                .arg(arealyx::MessageFileName(QFileInfo(path).fileName()));
        if (prompts_.AskQuestion(kSaveTitle, question)) break;
    }
    // The picture is then that file: the status line and the Results window name it.
    prompts_.RunCommand([&] {
        arealyx::SavePictureFile(document_.picture(), path, document_.FileDpiX(),
                                 document_.FileDpiY());
        document_.SavedAs(path);
    });
}

bool PictureFiles::MaySetAside()
{
    if (!document_.ChangedSinceSaved()) return true;
    using arealyx::ShownText;
    const QString question =
        document_.Name().isEmpty()
            ? arealyx::MessageText(ShownText::SaveChangesUnnamedQuestion, state_.LangCode)
            : arealyx::MessageText(ShownText::SaveChangesQuestion, state_.LangCode)
                  .arg(arealyx::MessageFileName(document_.Name()));
    switch (AskSaveChanges(arealyx::MessageText(ShownText::SaveChangesTitle, state_.LangCode),
                           question)) {
    case SaveChangesAnswer::DontSave:
        return true;
    case SaveChangesAnswer::Cancel:
        return false;
    case SaveChangesAnswer::Save:
        break;
    }
    // A save cancelled in its dialog or refused by the file system leaves the picture changed.
    Save();
    return !document_.ChangedSinceSaved();
}
