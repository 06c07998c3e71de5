#pragma once

#include "core/image/Picture.h"

#include <QRect>
#include <QSize>

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace arealyx {

// The undo history: a ring of ten snapshots of the picture with its position and the enabled
// states of the Undo and Redo commands. Recording after an undo appends at the end, so the
// snapshots after the position stay reachable by Redo.
//
// Every snapshot behaves as a full copy (size, pixel format, pixels), but it is stored as a grid
// of immutable, reference-counted tiles: a recording copies only the tiles that differ from the
// snapshot last recorded or restored and shares the rest, so ten local edits of a large scan cost
// little more than one picture.
class History {
public:
    static constexpr int kSlotCount = 10;
    static constexpr int kTileSize = 128; // pixels along each side of a tile

    History();
    ~History();
    History(const History&) = delete;
    History& operator=(const History&) = delete;

    // Starts a new history whose first snapshot is `picture`; Undo and Redo are disabled.
    void ResetHistory(const Picture& picture);

    // Appends a snapshot of `picture`; does nothing while no history exists.
    void RecordSnapshot(const Picture& picture);

    // The same, with `changed` covering every pixel that may differ from the picture as it was
    // last recorded or restored (by ResetHistory, RecordSnapshot, Undo or Redo): tiles outside it
    // are shared without being compared. Any other change (size, unrecorded edits) must be
    // included, or the plain overload used.
    void RecordSnapshot(const Picture& picture, const QRect& changed);

    // The Undo command: steps back and copies the snapshot at the new position into `target`,
    // reusing its buffer when the size matches. Does nothing while Undo is disabled. Returns
    // whether `target` was replaced.
    bool Undo(Picture& target);

    // The Redo command: steps forward when a recorded snapshot follows the position. Updates the
    // enabled states even when it does not move. Does nothing while Redo is disabled. Returns
    // whether `target` was replaced.
    bool Redo(Picture& target);

    // Drops every snapshot, as before the first picture: no history, both commands disabled.
    void Clear();

    bool HasHistory() const { return exists_; }
    int SnapshotCount() const { return count_; }
    int UndoPosition() const { return position_; }
    bool CanUndo() const { return undoEnabled_; }
    bool CanRedo() const { return redoEnabled_; }

    // A full copy of the snapshot in `slot` (0 to SnapshotCount() - 1), for inspection.
    Picture SnapshotPicture(int slot) const;

    // Bytes of pixel storage the history holds (each shared tile counted once, spare ones too).
    std::size_t BytesHeld() const;

private:
    struct Tile;
    using TilePtr = std::shared_ptr<Tile>; // never changed once made, only recycled
    struct Snapshot {
        QSize size;
        PixelFormat format;
        std::vector<TilePtr> tiles; // row-major grid of kTileSize squares, cut at the edges
    };

    void Record(const Picture& picture, const QRect* changed);
    Snapshot Capture(const Picture& picture, const QRect* changed);
    void Recycle(Snapshot& snapshot);
    void Show(int slot, Picture& target);
    static void Restore(const Snapshot& snapshot, Picture& target);

    bool exists_ = false;
    std::array<Snapshot, kSlotCount> slots_;
    // The snapshot last recorded or restored: what the picture on screen started from.
    Snapshot base_;
    // Buffers of dropped full-size tiles, reused before fresh memory is touched.
    std::vector<std::unique_ptr<QRgb[]>> spare_;
    int count_ = 0;
    int position_ = 0;
    bool undoEnabled_ = false;
    bool redoEnabled_ = false;
};

} // namespace arealyx
