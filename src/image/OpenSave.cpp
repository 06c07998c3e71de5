// File > Open and File > Save: pictures with their resolution.
#include "app/Unit1.h"
#include "core/FileNames.h"
#include "core/i18n/ShownTexts.h"
#include "core/image/PictureFile.h"
#include "core/measure/MeasureJob.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSpinBox>
#include <QToolButton>

namespace {

const QStringList kOpenFilters = {
    QStringLiteral("All (*.jpg;*.bmp;*.png;*.tif;*.tiff;*.pbm;*.pgm;*.ppm;*.pnm)"),
    QStringLiteral("JPEG Image File (*.jpg)"),
    QStringLiteral("Bitmaps (*.bmp)"),
    QStringLiteral("PNG Image File (*.png)"),
    QStringLiteral("TIFF Image File (*.tif;*.tiff)"),
    QStringLiteral("Portable Anymap (*.pbm;*.pgm;*.ppm;*.pnm)")};
const QString kSaveTitle = QStringLiteral("Save image");
const QStringList kSaveFilters = {QStringLiteral("JPEG Image File (*.jpg)"),
                                  QStringLiteral("Bitmaps (*.bmp)"),
                                  QStringLiteral("PNG Image File (*.png)")};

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

std::optional<TForm1::FileChoice> RunFileDialog(QWidget* parent, QFileDialog::AcceptMode mode,
                                                const QString& title, const QStringList& filters,
                                                TForm1::FileChoice& remembered)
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
    return TForm1::FileChoice{dialog.selectedFiles().constFirst(),
                              int(filters.indexOf(dialog.selectedNameFilter()))};
}

} // namespace

void TForm1::CreateFileDialogs()
{
    OpenDialog1 = [this] {
        return RunFileDialog(this, QFileDialog::AcceptOpen, QStringLiteral("Open image"),
                             kOpenFilters, lastOpen_);
    };
    SavePictureDialog1 = [this] {
        return RunFileDialog(this, QFileDialog::AcceptSave, kSaveTitle, kSaveFilters, lastSave_);
    };
}

void TForm1::btnOpenClick()
{
    if (!MaySetPictureAside()) return;
    const std::optional<FileChoice> choice = OpenDialog1();
    if (!choice) return;
    lastOpen_ = *choice;
    // The dialog shows a name that is not UTF-8 with U+FFFD; the file behind it is opened.
    OpenPictureFromPath(arealyx::PickedFileName(choice->path));
}

bool TForm1::OpenPictureFromPath(const QString& path)
{
    return RunCommand([&] {
        // Read and decode first: a file that fails changes nothing in the window.
        arealyx::OpenedPicture opened = arealyx::OpenWorkingPicture(path, State.AutoPosterize);

        State.ZoomPercent = 100;
        State.FileDpiX = opened.fileDpiX;
        State.FileDpiY = opened.fileDpiY;
        SpinEdit1->setValue(opened.dpiX);
        SpinEdit2->setValue(opened.dpiY);
        // The rulers follow the new zoom even when a value did not change.
        SpinEdit1Change();
        SpinEdit2Change();
        InstallOpenedPicture(std::move(opened.picture), QFileInfo(path).fileName());
        RecordResolutionSource(opened.source);
    });
}

void TForm1::mnuOpenClick()
{
    btnOpenClick();
}

void TForm1::btnSaveClick()
{
    QString path;
    for (;;) {
        const std::optional<FileChoice> choice = SavePictureDialog1();
        if (!choice) return;
        const arealyx::PictureFileFormat format = arealyx::SaveFormatForFilter(choice->filterIndex);
        path = arealyx::SaveFileNameFor(choice->path, format);
        lastSave_ = {path, choice->filterIndex};
        path = arealyx::PickedFileName(path);
        // The question names the file that will really be written, extension included; No goes
        // back to the dialog.
        if (!QFileInfo::exists(path)) break;
        const QString question =
            arealyx::MessageText(arealyx::ShownText::ReplaceFileQuestion, State.LangCode)
                .arg(QFileInfo(path).fileName());
        if (AskQuestion(kSaveTitle, question)) break;
    }
    if (!RunCommand([&] {
            arealyx::SavePictureFile(Picture1, path, State.FileDpiX, State.FileDpiY);
            History1.MarkSaved(Picture1);
        }))
        return;
    // The picture is now that file: the status line and the Results window name it.
    Picture1.name = QFileInfo(path).fileName();
    if (!doubtStatus_.isEmpty() && StatusText(0) == doubtStatus_)
        statusBeforeDoubt_ = Picture1.name;
    else
        SetStatusText(0, Picture1.name);
}

void TForm1::mnuSaveClick()
{
    btnSaveClick();
}

bool TForm1::MaySetPictureAside()
{
    if (!History1.ChangedSinceSaved(Picture1)) return true;
    using arealyx::ShownText;
    const QString question =
        Picture1.name.isEmpty()
            ? arealyx::MessageText(ShownText::SaveChangesUnnamedQuestion, State.LangCode)
            : arealyx::MessageText(ShownText::SaveChangesQuestion, State.LangCode)
                  .arg(Picture1.name);
    switch (AskSaveChanges(arealyx::MessageText(ShownText::SaveChangesTitle, State.LangCode),
                           question)) {
    case SaveChangesAnswer::DontSave:
        return true;
    case SaveChangesAnswer::Cancel:
        return false;
    case SaveChangesAnswer::Save:
        break;
    }
    // A save cancelled in its dialog or refused by the file system leaves the picture changed.
    btnSaveClick();
    return !History1.ChangedSinceSaved(Picture1);
}
