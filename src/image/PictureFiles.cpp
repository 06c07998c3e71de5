#include "image/PictureFiles.h"

#include "core/FileNames.h"
#include "core/document/PictureDocument.h"
#include "core/i18n/ShownTexts.h"
#include "core/image/PictureFile.h"
#include "core/measure/MeasureJob.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/WaitCursor.h"
#include "image/TPdfPageForm.h"
#include "measure/WindowUnits.h"
#include "settings/WorkspaceState.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMimeData>
#include <QUrl>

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
        dialog.setDirectory(QFileInfo(remembered.path).absolutePath());
        dialog.selectFile(QFileInfo(remembered.path).fileName());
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
            const WaitCursor wait;
            decoded = arealyx::DecodedSource::FromFile(path, *request);
            opened = arealyx::OpenPictureFile(path, *request);
            pdfPage_ = request->page;
        } else {
            decoded = arealyx::DecodedSource::FromFile(path);
            opened = arealyx::OpenPictureFile(path);
        }
        // Detection reads the file again rather than the posterized pixels.
        if (!arealyx::PosterizeOnOpening(opened.picture, state_.AutoPosterize)) decoded = {};
        arealyx::PictureOrigin origin;
        origin.kind = arealyx::PictureOrigin::Kind::File;
        origin.dpiX = opened.dpiX;
        origin.dpiY = opened.dpiY;
        origin.source = opened.source;
        origin.fileDpiX = opened.fileDpiX;
        origin.fileDpiY = opened.fileDpiY;
        origin.path = path;
        if (IsPdf(path)) origin.pdfPage = pdfPage_;
        document_.Install(std::move(opened.picture), origin, std::move(decoded));
        emit this->opened();
    });
    return done && chosen;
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
    // A page still named by its PDF is offered a picture's name beside it: the PDF stays as it is.
    if (IsPdf(document_.Path())) {
        const QFileInfo pdf(document_.Path());
        lastSave_ = {pdf.dir().filePath(
                         QStringLiteral("%1-page%2.png").arg(pdf.completeBaseName()).arg(pdfPage_)),
                     kPdfPageSaveFilter};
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
