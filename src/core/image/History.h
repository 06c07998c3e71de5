#pragma once

#include "core/image/Picture.h"

#include <QRect>
#include <QSize>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace arealyx {

// The undo history: a ring of ten snapshots of the picture with its position and the enabled
// states of the Undo and Redo commands. Recording after an undo appends at the end, so the
// snapshots after the position stay reachable by Redo.
//
// Every snapshot behaves as a full copy (size, pixel format, pixels), but it is stored as a grid
// of immutable, reference-counted tiles: a recording stores only the tiles that differ from every
// snapshot it could share with, and a tile of one colour holds no pixels at all. Tile memory comes
// from large blocks kept for the history's whole life, so a recording never takes fresh pages
// from the system a few kilobytes at a time.
//
// The history also keeps track of where the picture on screen was changed since it was last
// recorded or restored (NoteChange): a recording then compares only those tiles, and Undo and
// Redo write back only the tiles that differ from the screen. Whenever a change went unnoted (the
// picture was written after the last note), it compares or restores the whole picture instead.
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

    // Tells the history that `picture`, the one on screen, has just been changed inside `changed`
    // (recorded or not). Call it after each change: it vouches for every write made so far.
    void NoteChange(const Picture& picture, const QRect& changed);

    // Appends a snapshot of `picture`; does nothing while no history exists. Only the noted
    // tiles are compared when every change since the last recording or restore was noted.
    void RecordSnapshot(const Picture& picture);

    // The same after noting `changed`.
    void RecordSnapshot(const Picture& picture, const QRect& changed);

    // The Undo command: steps back and shows the snapshot at the new position in `target`,
    // reusing its buffer when the size matches. Does nothing while Undo is disabled. Returns
    // whether `target` was replaced.
    bool Undo(Picture& target);

    // The Redo command: steps forward when a recorded snapshot follows the position. Updates the
    // enabled states even when it does not move. Does nothing while Redo is disabled. Returns
    // whether `target` was replaced.
    bool Redo(Picture& target);

    // Drops every snapshot, as before the first picture: no history, both commands disabled.
    void Clear();

    // Whether `picture`, the one on screen, may differ from the picture as it was opened or last
    // saved. A new history starts unchanged; an undo back to that state is unchanged again, and
    // so is a recording that changed no pixel. A change written without a note counts as one.
    bool ChangedSinceSaved(const Picture& picture) const;
    // `picture`, the one on screen, has just been written to a file.
    void MarkSaved(const Picture& picture);

    bool HasHistory() const { return exists_; }
    int SnapshotCount() const { return count_; }
    int UndoPosition() const { return position_; }
    bool CanUndo() const { return undoEnabled_; }
    bool CanRedo() const { return redoEnabled_; }

    // A full copy of the snapshot in `slot` (0 to SnapshotCount() - 1), for inspection.
    Picture SnapshotPicture(int slot) const;

    // Bytes of pixel storage the snapshots use, each shared tile counted once.
    std::size_t BytesHeld() const;
    // Bytes of tile memory taken from the system, used or kept for later recordings.
    std::size_t PoolBytes() const;
    // Tiles the last Undo or Redo wrote into the picture (all of them after a full restore).
    int TilesLastRestored() const { return tilesRestored_; }

private:
    class TileArena;
    struct Tile;
    using TilePtr = std::shared_ptr<const Tile>;
    struct Snapshot {
        QSize size;
        PixelFormat format;
        std::vector<TilePtr> tiles; // row-major grid of kTileSize squares, cut at the edges
        // Snapshots of the same version hold the same pixels; a new content takes a new one.
        std::uint64_t version = 0;
    };

    void Record(const Picture& picture);
    Snapshot Capture(const Picture& picture, bool compareAll) const;
    TilePtr MatchingTile(std::size_t index, QSize size, const uchar* first, qsizetype stride) const;
    TilePtr MakeTile(const uchar* first, qsizetype stride, int width, int height) const;
    void Show(int slot, Picture& target);
    std::uint64_t VersionOf(const Snapshot& snapshot) const;
    bool ScreenKnown(const Picture& picture) const;
    void ScreenMatches(const Picture& picture);
    static void Restore(const Snapshot& snapshot, Picture& target);

    std::unique_ptr<TileArena> arena_; // first member: the tiles give their memory back to it
    bool exists_ = false;
    std::array<Snapshot, kSlotCount> slots_;
    // The snapshot last recorded or restored: what the picture on screen started from.
    Snapshot base_;
    // Tiles of base_'s grid changed on screen since then, valid while screenKey_ matches.
    std::vector<std::uint8_t> dirty_;
    bool screenKnown_ = false;
    qint64 screenKey_ = 0; // the picture's QImage::cacheKey() at the last note, record or restore
    int count_ = 0;
    int position_ = 0;
    bool undoEnabled_ = false;
    bool redoEnabled_ = false;
    int tilesRestored_ = 0;
    // What "changed since saved" is answered from: the version of the saved picture (0 when it
    // matched no snapshot: it held a change never recorded), whether the screen was changed
    // since base_ was recorded or restored, and a count of every change to the screen.
    std::uint64_t lastVersion_ = 0;
    std::uint64_t savedVersion_ = 0;
    bool changedSinceBase_ = false;
    std::uint64_t screenChanges_ = 0;
    std::uint64_t screenChangesAtSave_ = 0;
};

} // namespace arealyx
