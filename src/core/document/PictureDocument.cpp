/*
 * Keeps a picture, its undo history and what was found or placed on it in step, and signals the
 * views. An edit notes its rectangles, which reach the history and then PixelsChanged, and Commit
 * records one snapshot. Undo and Redo let the history replace picture_, then StepShown tells a
 * plain pixel change from a move to another era. eras_ and decoded_ run in parallel, indexed by
 * era_, while slotEra_ maps each history slot to its era.
 */
#include "core/document/PictureDocument.h"

#include "core/Units.h"
#include "core/image/Filters.h"

#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace arealyx {

PictureDocument::PictureDocument(QObject* parent) : QObject(parent) {}

PictureDocument::~PictureDocument() = default;

// The members are all replaced before pictureInstalled goes out, so a listener that reads the
// document back sees only the new picture. polygonsLeaving and aboutToInstall come first, while
// the old picture and name still stand.
void PictureDocument::Install(Picture picture, const PictureOrigin& origin, DecodedSource decoded)
{
    PolygonsLeave();
    emit aboutToInstall();
    picture_ = std::move(picture);
    history_.ResetHistory(picture_);
    origin_ = origin;
    resolution_ = origin.resolution;
    const bool scaleWas = mapScale_ != 1;
    mapScale_ = 1;
    path_ = origin.path;
    name_ = origin.path.isEmpty() ? QString() : QFileInfo(origin.path).fileName();
    pdfPage_ = origin.pdfPage;
    figureCentres_.clear();
    figureEdges_.reset();
    // Eras start over with one entry, number 0, and every slot points to it.
    eras_.assign(1, CurrentEra());
    decoded_.assign(1, std::move(decoded));
    era_ = 0;
    slotEra_.fill(0);
    const bool hadPolygons = !polygons_.isEmpty();
    polygons_.clear();
    emit pictureInstalled();
    emit resolutionChanged();
    if (scaleWas) emit mapScaleChanged();
    emit historyChanged();
    emit figuresChanged();
    if (hadPolygons) emit polygonsChanged();
}

void PictureDocument::InstallAsStep(Picture picture, const PictureOrigin& origin,
                                    DecodedSource decoded)
{
    // With no picture to step back to, this is a plain install, but under the document's present
    // path instead of origin's.
    if (isNull()) {
        PictureOrigin first = origin;
        first.path = path_;
        Install(std::move(picture), first, std::move(decoded));
        return;
    }
    emit aboutToInstall();
    // Recorded first: a recording that fails leaves the photo and its history as they were.
    const int countBefore = history_.SnapshotCount();
    history_.RecordSnapshot(picture, picture.pixels.rect());
    // The era being left takes its present resolution and scale here, before they are overwritten
    // below, so Undo can bring them back.
    eras_[std::size_t(era_)] = CurrentEra();
    picture_ = std::move(picture);
    resolution_ = origin.resolution;
    const bool scaleWas = mapScale_ != 1;
    mapScale_ = 1;
    eras_.push_back(CurrentEra());
    decoded_.push_back(std::move(decoded));
    era_ = int(eras_.size()) - 1;
    // Must follow the change of era_, since the new snapshot's slot is given the value era_ has
    // now.
    NoteRecorded(countBefore);
    figureCentres_.clear();
    figureEdges_.reset();
    PolygonsLeave();
    ClearPolygons(); // traced over the photo, they mean nothing on the straightened picture
    emit pictureInstalled();
    emit resolutionChanged();
    if (scaleWas) emit mapScaleChanged();
    emit historyChanged();
    emit figuresChanged();
}

QImage PictureDocument::DetectionPixels() const
{
    if (era_ < 0 || std::size_t(era_) >= decoded_.size() || decoded_[std::size_t(era_)].isNull())
        return picture_.pixels;
    std::optional<Picture> decoded = decoded_[std::size_t(era_)].Load();
    if (!decoded) return picture_.pixels;
    // Qualified, because inside this member the plain name would find the member itself.
    return arealyx::DetectionPixels(std::move(*decoded), picture_.pixels);
}

std::size_t PictureDocument::DecodedBytesHeld() const
{
    std::size_t bytes = 0;
    for (const DecodedSource& source : decoded_)
        bytes += source.BytesHeld();
    return bytes;
}

PictureDocument::Era PictureDocument::CurrentEra() const
{
    return {resolution_, mapScale_};
}

void PictureDocument::NoteRecorded(int countBefore)
{
    const int count = history_.SnapshotCount();
    // Going from 2 snapshots to 3 writes slot 2, the newest. With every slot taken the count
    // cannot grow, so the eras shift down with their snapshots and the last slot takes the new
    // one.
    if (count > countBefore) {
        slotEra_[std::size_t(count - 1)] = era_;
    } else if (countBefore == History::kSlotCount) {
        // The oldest snapshot went: the ring moved down one slot.
        std::rotate(slotEra_.begin(), slotEra_.begin() + 1, slotEra_.end());
        slotEra_[History::kSlotCount - 1] = era_;
    }
}

// Relies on the history having moved already: UndoPosition then names the slot now shown. A false
// return leaves resolution and scale alone, and StepShown treats the step as an ordinary pixel
// change.
bool PictureDocument::EnterSnapshotEra()
{
    const int slot = history_.UndoPosition();
    if (slot < 0 || slot >= History::kSlotCount) return false;
    const int era = slotEra_[std::size_t(slot)];
    if (era == era_ || era < 0 || era >= int(eras_.size())) return false;
    // What the user set on this side since is what Redo or Undo brings back to it.
    eras_[std::size_t(era_)] = CurrentEra();
    era_ = era;
    const Era& next = eras_[std::size_t(era)];
    resolution_ = next.resolution;
    mapScale_ = next.mapScale;
    return true;
}

void PictureDocument::StepShown(bool replaced)
{
    if (replaced && EnterSnapshotEra()) {
        // Another picture, perhaps of another size, with its own resolution.
        figureCentres_.clear();
        figureEdges_.reset();
        ClearPolygons();
        emit pictureInstalled();
        emit resolutionChanged();
        emit mapScaleChanged();
        emit historyChanged();
        emit figuresChanged();
        return;
    }
    // Within one era the step does not say which pixels differ, so the whole picture is announced.
    if (replaced) PixelsChanged(picture_.pixels.rect());
    emit historyChanged();
}

void PictureDocument::SetMapScale(double n)
{
    // A value that is no valid scale is ignored without a signal, and the old scale stays.
    if (!IsMapScale(n) || n == mapScale_) return;
    mapScale_ = n;
    emit mapScaleChanged();
}

void PictureDocument::SetResolution(int dpiX, int dpiY)
{
    if (dpiX == resolution_.dpiX && dpiY == resolution_.dpiY) return;
    resolution_.dpiX = dpiX;
    resolution_.dpiY = dpiY;
    emit resolutionChanged();
}

void PictureDocument::SetResolutionSource(ResolutionSource source)
{
    resolution_.source = source;
    // Announced even when it stays: the user set the values again, which ends a warning.
    emit resolutionChanged();
}

void PictureDocument::SavedAs(const QString& path)
{
    // Marks the current pixels as the saved state. origin_ is left alone, so Origin still tells
    // how the picture was installed, even after path_ and pdfPage_ change.
    history_.MarkSaved(picture_);
    path_ = path;
    name_ = QFileInfo(path).fileName();
    pdfPage_ = 0;
    emit nameChanged();
}

bool PictureDocument::Undo()
{
    const bool replaced = history_.Undo(picture_);
    StepShown(replaced);
    return replaced;
}

bool PictureDocument::Redo()
{
    const bool replaced = history_.Redo(picture_);
    StepShown(replaced);
    return replaced;
}

void PictureDocument::ClearHistory()
{
    history_.Clear();
    emit historyChanged();
}

void PictureDocument::SetFigureCentres(QList<QPointF> centres,
                                       std::shared_ptr<const arealyx::FigureEdges> edges)
{
    figureCentres_ = std::move(centres);
    // Replaced together with the centres, so a call without edges also drops those of the previous
    // search.
    figureEdges_ = std::move(edges);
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

void PictureDocument::PolygonsLeave()
{
    if (!polygons_.isEmpty()) emit polygonsLeaving();
}

void PictureDocument::ClearPolygons()
{
    if (polygons_.isEmpty()) return;
    polygons_.clear();
    emit polygonsChanged();
}

// Overlays go before contentsChanged, so a view repainting on that signal no longer finds figures
// or polygons of the old pixels. An empty rectangle means no pixel changed, and everything stays.
void PictureDocument::PixelsChanged(const QRect& changed)
{
    if (changed.isEmpty()) return;
    if (!figureCentres_.isEmpty()) {
        figureCentres_.clear();
        figureEdges_.reset();
        emit figuresChanged();
    }
    // A polygon traced over the old pixels may no longer match what is drawn.
    PolygonsLeave();
    ClearPolygons();
    emit contentsChanged(changed);
}

PictureEdit::PictureEdit(PictureDocument& document) : document_(document) {}

PictureEdit::~PictureEdit() = default;

void PictureEdit::Note(const QRect& changed)
{
    document_.history_.NoteChange(document_.picture_, changed);
    // The history gets the rectangle as given, the views only the part inside the picture; one
    // wholly outside becomes empty and announces nothing.
    document_.PixelsChanged(changed.intersected(document_.picture_.pixels.rect()));
}

void PictureEdit::NoteAll(const QList<QRect>& changed)
{
    // Noted even when empty: the edit went through every pixel and may have changed none.
    document_.history_.NoteChange(document_.picture_, QRect());
    QRect bounds;
    for (const QRect& rect : changed) {
        document_.history_.NoteChange(document_.picture_, rect);
        // The union may cover untouched pixels: 10 by 10 squares at (0,0) and (90,90) are
        // announced as one 100 by 100 area. With no rectangles it stays null, and PixelsChanged
        // returns at once.
        bounds |= rect;
    }
    document_.PixelsChanged(bounds.intersected(document_.picture_.pixels.rect()));
}

void PictureEdit::Commit()
{
    if (committed_) return;
    // Set before recording, so an edit whose recording threw is not recorded by a second call.
    committed_ = true;
    // The destructor sends historyChanged on every way out, also when RecordSnapshot throws. On
    // success it runs after NoteRecorded, so listeners find the slot's era already set.
    struct Announce {
        PictureDocument& document;
        ~Announce() { emit document.historyChanged(); }
    } announce{document_};
    const int countBefore = document_.history_.SnapshotCount();
    document_.history_.RecordSnapshot(document_.picture_);
    document_.NoteRecorded(countBefore);
}

} // namespace arealyx
