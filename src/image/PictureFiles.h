#pragma once

#include "core/file/OpenFile.h"
#include "core/image/PictureFile.h"
#include "core/pdf/PdfPage.h"
#include "dialogs/Prompts.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QMimeData;
class QWidget;
struct WorkspaceState;
namespace arealyx {
class PictureDocument;
}

// File > Open and File > Save, the file arguments and drops: pictures come from files into the
// document and go back with their resolution; a changed picture is asked about before it is set
// aside.
class PictureFiles : public QObject {
    Q_OBJECT
public:
    struct FileChoice {
        QString path;
        int filterIndex = 0; // the chosen entry of the dialog's filter list
    };
    enum class SaveChangesAnswer { Save, DontSave, Cancel };

    PictureFiles(QWidget* window, arealyx::PictureDocument& document, const Prompts& prompts,
                 const WorkspaceState& state);

    // The dialogs as the user sees them; the window puts them behind its replaceable ones.
    std::optional<FileChoice> RunOpenDialog();
    std::optional<FileChoice> RunSaveDialog();
    SaveChangesAnswer RunSaveChangesQuestion(const QString& title, const QString& text);
    // The page chooser of a PDF; none when the user cancelled.
    std::optional<arealyx::PdfPageRequest> RunPdfPageDialog(const arealyx::PdfPages& pages);
    // What the commands ask through: the window's replaceable dialogs.
    std::function<std::optional<FileChoice>()> OpenDialog;
    std::function<std::optional<FileChoice>()> SaveDialog;
    std::function<SaveChangesAnswer(const QString& title, const QString& text)> AskSaveChanges;
    std::function<std::optional<arealyx::PdfPageRequest>(const arealyx::PdfPages& pages)>
        PdfPageDialog;

    // Open: asks about a changed picture, then the dialog, then opens the chosen file.
    void Open();
    // Opens without the dialog, with the same messages: for the file argument and a drop. A PDF
    // asks which page and at what resolution first. Returns false when the file did not open (or
    // the page chooser was cancelled); a file that fails changes nothing.
    bool OpenPath(const QString& path);
    // The program's file arguments at start: the first opens; the text returned, for stderr,
    // names those left unopened (empty when there were none).
    QString OpenStartFiles(const QStringList& paths);
    // A drag's first local picture file, or empty.
    static QString DroppedPicture(const QMimeData* data);
    // A dropped file opens once the drop has ended, after the question about changes.
    void OpenDropped(const QString& path);
    // Save: the dialog, the question before replacing a file, then the file. The dialog offers
    // the picture's own file with its format's entry (a TIFF or PNM as a PNG beside it); a page
    // of a PDF is offered as a PNG beside the PDF, never as the PDF itself. The extension typed
    // decides the format when it is one the program writes; a name without one gets the entry's.
    void Save();
    // Before the picture is closed or replaced: when it changed since it was opened or saved,
    // asks whether to save it; Save runs the Save command. Returns false when the command must
    // stop: the user cancelled, or the save did not happen.
    bool MaySetAside();

    // Where the open dialog last was: the results are saved beside it.
    QString LastOpenPath() const { return lastOpen_.path; }

    // While a PDF page is being drawn, a close stops the drawing and lets the window close at
    // once (the picture was asked about before the page was chosen); returns whether it did.
    bool StopForClose();

    // A page still being drawn after this long is stopped and the picture stays as it was.
    int PdfTimeLimitSeconds = arealyx::kDefaultPdfTimeLimitSeconds;

signals:
    // A file became the picture.
    void opened();

private:
    // Draws the page on a worker thread while the window waits, disabled, behind a progress
    // window with Cancel (Ctrl+Q there closes the window). None when cancelled or closed; throws
    // UserError when the page cannot be drawn or runs past the time limit.
    std::optional<arealyx::OpenedPicture> DrawPdfPage(const QString& path,
                                                      arealyx::PdfPageRequest request);

    QWidget* window_;
    arealyx::PictureDocument& document_;
    const Prompts& prompts_;
    const WorkspaceState& state_;
    // What the open and save dialogs remember between uses.
    FileChoice lastOpen_;
    FileChoice lastSave_;
    // The resolution the last PDF page was drawn at: the next one starts there.
    int lastPdfDpi_ = arealyx::kDefaultPdfDpi;
    // The page of the PDF last opened, for the name a save offers.
    int pdfPage_ = 1;
    // While a page is drawn: its cancel flag and progress window; and whether a close came.
    std::shared_ptr<std::atomic<bool>> drawingCancelled_;
    QWidget* drawingProgress_ = nullptr;
    bool closing_ = false;
};
