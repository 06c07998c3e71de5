#pragma once

#include "core/document/DecodedSource.h"
#include "core/draw/FigureEdges.h"
#include "core/image/History.h"
#include "core/image/Picture.h"
#include "core/image/ResolutionOrigin.h"
#include "core/measure/Polygon.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace arealyx {

// Where a picture came from, as the one install path takes it: the resolution to use and where
// it came from, what the file itself said (saving writes that back), and its file.
struct PictureOrigin {
    enum class Kind { File, Scan };
    Kind kind = Kind::File;
    PictureResolution resolution; // in use from now on, and what came with the file
    QString path;                 // the file opened; empty for a scan
    int pdfPage = 0;              // the page of a PDF file (from 1); 0 for any other picture
};

class PictureEdit;

// The picture the window works on and everything that belongs to it: its pixels, its undo
// history, the resolution in use with where it came from and the file's own, its file, and the
// figures last found on it. Every change is announced, so the views listen instead of each
// writer repainting them by hand; pixels change only through an edit (PictureEdit), Undo, Redo or
// a new picture.
class PictureDocument : public QObject {
    Q_OBJECT
public:
    explicit PictureDocument(QObject* parent = nullptr);
    ~PictureDocument() override;

    const Picture& picture() const { return picture_; }
    const History& history() const { return history_; }
    bool isNull() const { return picture_.isNull(); }

    // The one way a new picture arrives (a file, a scan, ...): a new history, its resolution,
    // no figures. Announces pictureInstalled, then resolutionChanged and historyChanged. `decoded`
    // gives the picture as decoded when `picture` is its posterized copy.
    void Install(Picture picture, const PictureOrigin& origin, DecodedSource decoded = {});
    // A new picture made from the one shown (a straightened photo), as one undo step back to it:
    // the history goes on, the file stays, the resolution and its source are origin's (its path
    // and kind are not used). Undo and Redo across the step bring back each side's resolution,
    // source and drawing scale, and announce pictureInstalled as a new picture would. A
    // recording that runs out of memory throws and changes nothing.
    void InstallAsStep(Picture picture, const PictureOrigin& origin, DecodedSource decoded = {});

    // The pixels finding figures, marks and squares read: the picture as decoded, with every
    // change the user made since it was installed (see arealyx::DetectionPixels); the pixels
    // shown when the decoded picture is the same or can no longer be had. Costs a pass over the
    // picture, and a read of its file when it came from one: take it once per command.
    QImage DetectionPixels() const;
    // Bytes the decoded pictures of the history take in memory.
    std::size_t DecodedBytesHeld() const;

    // Where the picture came from, as it was installed.
    const PictureOrigin& Origin() const { return origin_; }

    // The resolution in use (what the resolution fields show) and where it came from.
    const PictureResolution& resolution() const { return resolution_; }
    int DpiX() const { return resolution_.dpiX; }
    int DpiY() const { return resolution_.dpiY; }
    ResolutionSource Source() const { return resolution_.source; }
    // The values change; where they came from stays (a typed value keeps the file's origin).
    void SetResolution(int dpiX, int dpiY);
    void SetResolutionSource(ResolutionSource source);
    // The drawing's scale 1:N (IsMapScale, N below 1 for an enlarged detail): one unit on the
    // paper is N in the world. A new picture
    // starts at 1:1.
    double MapScale() const { return mapScale_; }
    void SetMapScale(double n);
    // What the file said, written back by Save; 0 when it said nothing.
    int FileDpiX() const { return resolution_.fileDpiX; }
    int FileDpiY() const { return resolution_.fileDpiY; }

    // The picture's file and its name without the folder, as results name the picture; both
    // empty for a scan never saved.
    QString Path() const { return path_; }
    QString Name() const { return name_; }
    // The page of the PDF file the picture was drawn from (from 1); 0 for any other picture, and
    // once it is saved as a picture file.
    int PdfPage() const { return pdfPage_; }
    // The picture was just written to `path`: it is now that file, unchanged since saved.
    void SavedAs(const QString& path);
    bool ChangedSinceSaved() const { return history_.ChangedSinceSaved(picture_); }

    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    // Step through the history; return whether the pixels were replaced.
    bool Undo();
    bool Redo();
    // Forgets the history when the window closes.
    void ClearHistory();

    // The figures last found on the picture, by their centres in picture pixels in reading
    // order, and the pixels along their edges (null when not asked for); any change to the pixels
    // takes them away, since their numbers would lie.
    const QList<QPointF>& FigureCentres() const { return figureCentres_; }
    const std::shared_ptr<const arealyx::FigureEdges>& FigureEdges() const { return figureEdges_; }
    void SetFigureCentres(QList<QPointF> centres,
                          std::shared_ptr<const arealyx::FigureEdges> edges = nullptr);

    // The polygons placed on the picture, cut-outs among them, in the order they were closed.
    // They are drawn over the pixels, never into them, so placing one is no undo step; like the
    // figures, any change to the pixels or a new picture takes them away.
    const QList<PlacedPolygon>& Polygons() const { return polygons_; }
    void AddPolygon(PlacedPolygon polygon);
    void RemovePolygon(qsizetype index);
    void ClearPolygons();

signals:
    // A new picture is about to replace the one shown: what is drawn over it ends now.
    void aboutToInstall();
    // A new picture, perhaps of another size: everything shown of the old one goes.
    void pictureInstalled();
    // Pixels inside `changed` (picture pixels) are new.
    void contentsChanged(const QRect& changed);
    void resolutionChanged();
    void mapScaleChanged();
    // Undo and Redo may have become possible or impossible.
    void historyChanged();
    // The picture was saved, perhaps under another name (a new picture says pictureInstalled).
    void nameChanged();
    void figuresChanged();
    void polygonsChanged();
    // The polygons are about to go with the picture they were traced on (a new picture, a change
    // to the pixels), not by the user's hand; the name is still the old picture's.
    void polygonsLeaving();

private:
    friend class PictureEdit;
    void PixelsChanged(const QRect& changed);
    // What belongs to the picture besides its pixels and is brought back by Undo and Redo across
    // InstallAsStep; each snapshot belongs to one era.
    struct Era {
        PictureResolution resolution;
        double mapScale = 1;
    };
    Era CurrentEra() const;
    // The history just recorded one snapshot, having held `countBefore`: it belongs to this era.
    void NoteRecorded(int countBefore);
    // Says polygonsLeaving when there are polygons to go, before they do.
    void PolygonsLeave();
    // Undo or Redo showed another snapshot: returns whether it belongs to another era, taking
    // that era's values.
    bool EnterSnapshotEra();
    // Announces what Undo or Redo changed.
    void StepShown(bool replaced);

    Picture picture_;
    History history_;
    PictureOrigin origin_;
    PictureResolution resolution_;
    double mapScale_ = 1;
    QString path_;
    QString name_;
    QList<QPointF> figureCentres_;
    std::shared_ptr<const arealyx::FigureEdges> figureEdges_;
    std::vector<Era> eras_;
    std::vector<DecodedSource> decoded_; // each era's picture as decoded
    std::array<int, History::kSlotCount> slotEra_{};
    int era_ = 0;
    QList<PlacedPolygon> polygons_;
    int pdfPage_ = 0;
};

// One change to the picture's pixels, from the first write to the one undo step it records: the
// writer notes each rectangle it touched and commits once. Noting tells the history and the
// views; Commit records the snapshot. An edit dropped without Commit (a drag cut short) records
// nothing, and what it wrote stays noted.
class PictureEdit {
public:
    explicit PictureEdit(PictureDocument& document);
    ~PictureEdit();
    PictureEdit(const PictureEdit&) = delete;
    PictureEdit& operator=(const PictureEdit&) = delete;

    QImage& Pixels() { return document_.picture_.pixels; }
    // The pixels with their format, for the filters that change both.
    Picture& EditedPicture() { return document_.picture_; }
    // Pixels inside `changed` were written; an empty rectangle says the edit went through the
    // pixels and changed none.
    void Note(const QRect& changed);
    // The whole picture may have changed, written elsewhere (a filter): noted rectangle by
    // rectangle, announced once.
    void NoteAll(const QList<QRect>& changed);
    // Records the edit as one undo step. A recording that runs out of memory throws, and leaves
    // the history as it was.
    void Commit();

private:
    PictureDocument& document_;
    bool committed_ = false;
};

} // namespace arealyx
