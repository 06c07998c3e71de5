#pragma once

#include "app/Unit1.h"
#include "core/image/PictureFile.h"

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QList>
#include <QPainter>
#include <QSpinBox>
#include <QStringList>

// A white picture with black rectangle outlines, the shape of a scanned drawing.
inline arealyx::Picture DrawingWithFrames(QSize size, std::initializer_list<QRect> frames)
{
    arealyx::Picture picture;
    picture.pixels = QImage(size, QImage::Format_RGB32);
    picture.pixels.fill(Qt::white);
    QPainter painter(&picture.pixels);
    painter.setPen(QPen(Qt::black, 1));
    for (const QRect& frame : frames)
        painter.drawRect(frame);
    painter.end();
    picture.format.bitsPerPixel = 24;
    return picture;
}

// Installs a picture as opening a BMP file with this resolution in its header would.
inline void InstallForTest(TForm1& form, arealyx::Picture picture, int dpi)
{
    arealyx::PictureOrigin origin;
    origin.resolution.dpiX = origin.resolution.dpiY = origin.resolution.fileDpiX =
        origin.resolution.fileDpiY = dpi;
    origin.resolution.source = arealyx::ResolutionSource::BmpHeader;
    origin.path = QStringLiteral("test.bmp");
    form.Document->Install(std::move(picture), origin);
}

// Writes into the picture as a tool does, in one edit that notes the whole picture; recorded as
// an undo step unless `record` is false.
template <typename Write> void EditPicture(TForm1& form, Write&& write, bool record = true)
{
    arealyx::PictureEdit edit(*form.Document);
    write(edit.Pixels());
    edit.Note(edit.Pixels().rect());
    if (record) edit.Commit();
}

// Gives the window a past worth keeping: two recorded edits of the installed picture (at least
// 10 x 10), the last one undone so that both Undo and Redo have work, results from a calculation
// and a resolution typed by hand. Returns the pictures Undo and Redo go through: before the
// edits, on screen, and the undone edit.
inline QList<QImage> GiveHistoryAndResults(TForm1& form)
{
    QList<QImage> pictures{form.Document->picture().pixels.copy()};
    EditPicture(form, [](QImage& pixels) {
        for (int x = 2; x < 6; ++x)
            pixels.setPixel(x, 3, qRgb(0, 255, 0)); // the fill colour, to measure
    });
    pictures << form.Document->picture().pixels.copy();
    EditPicture(form, [](QImage& pixels) { pixels.setPixel(8, 8, qRgb(255, 0, 0)); });
    pictures << form.Document->picture().pixels.copy();
    form.mnuUndoClick();
    form.btnCalcClick();
    form.SpinEdit1->setValue(222);
    return pictures;
}

// Everything a failed command must leave as it was, besides the pixels, in words a failing
// comparison shows.
inline QStringList DescribeWindow(const TForm1& form)
{
    const arealyx::History& history = form.Document->history();
    return {
        QStringLiteral("fields %1 x %2 dpi")
            .arg(form.SpinEdit1->value())
            .arg(form.SpinEdit2->value()),
        QStringLiteral("file %1 x %2 dpi")
            .arg(form.Document->FileDpiX())
            .arg(form.Document->FileDpiY()),
        QStringLiteral("results %1 | %2 | %3 | %4")
            .arg(form.Edit1->text(), form.Edit2->text(), form.Edit3->text(), form.Edit4->text()),
        QStringLiteral("undo %1, redo %2")
            .arg(form.mnuUndo->isEnabled())
            .arg(form.mnuRedo->isEnabled()),
        QStringLiteral("history %1 snapshots at %2, undo %3, redo %4")
            .arg(history.SnapshotCount())
            .arg(history.UndoPosition())
            .arg(history.CanUndo())
            .arg(history.CanRedo()),
        QStringLiteral("status %1").arg(form.StatusText(0)),
        QStringLiteral("zoom %1").arg(form.State.ZoomPercent)};
}

// The picture on screen is the middle one of GiveHistoryAndResults, and Undo and Redo still lead
// to the other two.
inline bool HistoryLeadsThrough(TForm1& form, const QList<QImage>& pictures)
{
    if (form.Document->picture().pixels != pictures[1]) return false;
    form.mnuUndoClick();
    const bool undone = form.Document->picture().pixels == pictures[0];
    form.mnuRedoClick();
    form.mnuRedoClick();
    return undone && form.Document->picture().pixels == pictures[2];
}
