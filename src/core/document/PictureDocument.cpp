#include "core/document/PictureDocument.h"

#include <QFileInfo>
#include <utility>

namespace arealyx {

PictureDocument::PictureDocument(QObject* parent) : QObject(parent) {}

PictureDocument::~PictureDocument() = default;

void PictureDocument::Install(Picture picture, const PictureOrigin& origin)
{
    emit aboutToInstall();
    picture_ = std::move(picture);
    history_.ResetHistory(picture_);
    origin_ = origin;
    dpiX_ = origin.dpiX;
    dpiY_ = origin.dpiY;
    source_ = origin.source;
    const bool scaleWas = mapScale_ != 1;
    mapScale_ = 1;
    fileDpiX_ = origin.fileDpiX;
    fileDpiY_ = origin.fileDpiY;
    path_ = origin.path;
    name_ = origin.path.isEmpty() ? QString() : QFileInfo(origin.path).fileName();
    figureCentres_.clear();
    const bool hadPolygons = !polygons_.isEmpty();
    polygons_.clear();
    emit pictureInstalled();
    emit resolutionChanged();
    if (scaleWas) emit mapScaleChanged();
    emit historyChanged();
    emit figuresChanged();
    if (hadPolygons) emit polygonsChanged();
}

void PictureDocument::SetMapScale(double n)
{
    if (!(n >= 1) || n == mapScale_) return;
    mapScale_ = n;
    emit mapScaleChanged();
}

void PictureDocument::SetResolution(int dpiX, int dpiY)
{
    if (dpiX == dpiX_ && dpiY == dpiY_) return;
    dpiX_ = dpiX;
    dpiY_ = dpiY;
    emit resolutionChanged();
}

void PictureDocument::SetResolutionSource(ResolutionSource source)
{
    source_ = source;
    // Announced even when it stays: the user set the values again, which ends a warning.
    emit resolutionChanged();
}

void PictureDocument::SavedAs(const QString& path)
{
    history_.MarkSaved(picture_);
    path_ = path;
    name_ = QFileInfo(path).fileName();
    emit nameChanged();
}

bool PictureDocument::Undo()
{
    const bool replaced = history_.Undo(picture_);
    if (replaced) PixelsChanged(picture_.pixels.rect());
    emit historyChanged();
    return replaced;
}

bool PictureDocument::Redo()
{
    const bool replaced = history_.Redo(picture_);
    if (replaced) PixelsChanged(picture_.pixels.rect());
    emit historyChanged();
    return replaced;
}

void PictureDocument::ClearHistory()
{
    history_.Clear();
    emit historyChanged();
}

void PictureDocument::SetFigureCentres(QList<QPointF> centres)
{
    figureCentres_ = std::move(centres);
    emit figuresChanged();
}

void PictureDocument::AddPolygon(PlacedPolygon polygon)
{
    polygons_.append(std::move(polygon));
    emit polygonsChanged();
}

void PictureDocument::RemovePolygon(qsizetype index)
{
    if (index < 0 || index >= polygons_.size()) return;
    polygons_.removeAt(index);
    emit polygonsChanged();
}

void PictureDocument::ClearPolygons()
{
    if (polygons_.isEmpty()) return;
    polygons_.clear();
    emit polygonsChanged();
}

void PictureDocument::PixelsChanged(const QRect& changed)
{
    if (changed.isEmpty()) return;
    if (!figureCentres_.isEmpty()) {
        figureCentres_.clear();
        emit figuresChanged();
    }
    // A polygon traced over the old pixels may no longer match what is drawn.
    ClearPolygons();
    emit contentsChanged(changed);
}

PictureEdit::PictureEdit(PictureDocument& document) : document_(document) {}

PictureEdit::~PictureEdit() = default;

void PictureEdit::Note(const QRect& changed)
{
    document_.history_.NoteChange(document_.picture_, changed);
    document_.PixelsChanged(changed.intersected(document_.picture_.pixels.rect()));
}

void PictureEdit::NoteAll(const QList<QRect>& changed)
{
    // Noted even when empty: the edit went through every pixel and may have changed none.
    document_.history_.NoteChange(document_.picture_, QRect());
    QRect bounds;
    for (const QRect& rect : changed) {
        document_.history_.NoteChange(document_.picture_, rect);
        bounds |= rect;
    }
    document_.PixelsChanged(bounds.intersected(document_.picture_.pixels.rect()));
}

void PictureEdit::Commit()
{
    if (committed_) return;
    committed_ = true;
    struct Announce {
        PictureDocument& document;
        ~Announce() { emit document.historyChanged(); }
    } announce{document_};
    document_.history_.RecordSnapshot(document_.picture_);
}

} // namespace arealyx
