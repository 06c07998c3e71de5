#include "core/image/History.h"

#include "core/UserError.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <utility>

namespace arealyx {

namespace {

// Spare tile buffers kept between recordings: 4 MiB, about what one local edit touches.
constexpr std::size_t kSpareTiles = 64;

int TileCount(int length)
{
    return (length + History::kTileSize - 1) / History::kTileSize;
}

} // namespace

// Pixels of one tile, rows packed without padding. Never changed once made.
struct History::Tile {
    int width = 0;
    int height = 0;
    std::unique_ptr<QRgb[]> pixels;

    std::size_t bytes() const { return std::size_t(width) * std::size_t(height) * sizeof(QRgb); }
};

History::History() = default;
History::~History() = default;

void History::ResetHistory(const Picture& picture)
{
    count_ = 0;
    position_ = 0;
    undoEnabled_ = false;
    redoEnabled_ = false;
    // The old tiles become the new picture's buffers: a fresh picture-sized allocation costs far
    // more here than copying into memory already in use.
    base_ = {};
    for (Snapshot& slot : slots_)
        Recycle(slot);
    exists_ = true;
    RecordSnapshot(picture);
    spare_.clear();
}

void History::RecordSnapshot(const Picture& picture)
{
    Record(picture, nullptr);
}

void History::RecordSnapshot(const Picture& picture, const QRect& changed)
{
    Record(picture, &changed);
}

void History::Record(const Picture& picture, const QRect* changed)
{
    if (!exists_) return;
    Snapshot snapshot = Capture(picture, changed);
    base_ = snapshot;
    if (count_ < kSlotCount) {
        slots_[count_] = std::move(snapshot);
    } else {
        // Drop the oldest: the ring moves down one slot and the new snapshot takes the last.
        Recycle(slots_[0]);
        std::rotate(slots_.begin(), slots_.begin() + 1, slots_.end());
        slots_[kSlotCount - 1] = std::move(snapshot);
        count_ = kSlotCount - 1;
        // Keep what the next local edit is likely to need, no more.
        if (spare_.size() > kSpareTiles) spare_.resize(kSpareTiles);
    }
    if (count_ > 0) undoEnabled_ = true;
    ++count_;
    if (position_ < kSlotCount) ++position_;
}

bool History::Undo(Picture& target)
{
    if (!exists_ || !undoEnabled_) return false;
    bool shown = false;
    if (position_ > 0) {
        // Right after a recording the position is one past the snapshot on screen.
        const int next = position_ < count_ ? position_ - 1 : position_ - 2;
        if (next >= 0) {
            Show(next, target);
            position_ = next;
            shown = true;
        }
    }
    if (position_ == 0) undoEnabled_ = false;
    redoEnabled_ = position_ < count_;
    return shown;
}

bool History::Redo(Picture& target)
{
    if (!exists_ || !redoEnabled_) return false;
    bool shown = false;
    if (position_ + 1 < count_) {
        Show(position_ + 1, target);
        ++position_;
        shown = true;
    }
    if (position_ > 0) undoEnabled_ = true;
    redoEnabled_ = position_ < count_ - 1;
    return shown;
}

void History::Clear()
{
    slots_ = {};
    base_ = {};
    spare_.clear();
    exists_ = false;
    count_ = 0;
    position_ = 0;
    undoEnabled_ = false;
    redoEnabled_ = false;
}

Picture History::SnapshotPicture(int slot) const
{
    Picture picture;
    if (slot >= 0 && slot < count_) Restore(slots_[slot], picture);
    return picture;
}

std::size_t History::BytesHeld() const
{
    std::unordered_set<const Tile*> seen;
    std::size_t bytes = 0;
    auto add = [&](const Snapshot& snapshot) {
        for (const TilePtr& tile : snapshot.tiles)
            if (seen.insert(tile.get()).second) bytes += tile->bytes();
    };
    for (int slot = 0; slot < count_; ++slot)
        add(slots_[slot]);
    add(base_);
    return bytes + spare_.size() * kTileSize * kTileSize * sizeof(QRgb);
}

void History::Recycle(Snapshot& snapshot)
{
    for (TilePtr& tile : snapshot.tiles)
        if (tile.use_count() == 1 && tile->width == kTileSize && tile->height == kTileSize)
            spare_.push_back(std::move(tile->pixels));
    snapshot = {};
}

History::Snapshot History::Capture(const Picture& source, const QRect* changed)
{
    QImage converted;
    const QImage* image = &source.pixels;
    if (!image->isNull() && image->format() != QImage::Format_RGB32) {
        converted = image->convertToFormat(QImage::Format_RGB32);
        image = &converted;
    }

    Snapshot snapshot;
    snapshot.size = image->isNull() ? QSize(0, 0) : image->size();
    snapshot.format = source.format;
    const int width = snapshot.size.width();
    const int height = snapshot.size.height();
    const int columns = TileCount(width);
    const int rows = TileCount(height);
    snapshot.tiles.reserve(std::size_t(columns) * std::size_t(rows));

    const bool canShare = base_.size == snapshot.size && !base_.tiles.empty();
    const QRect whole(0, 0, width, height);
    const QRect dirty = changed ? changed->intersected(whole) : whole;
    const uchar* bits = image->constBits();
    const qsizetype stride = image->bytesPerLine();

    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int x = column * kTileSize;
            const int y = row * kTileSize;
            const int w = std::min(kTileSize, width - x);
            const int h = std::min(kTileSize, height - y);
            const std::size_t rowBytes = std::size_t(w) * sizeof(QRgb);
            const uchar* first = bits + y * stride + x * qsizetype(sizeof(QRgb));

            if (canShare) {
                const TilePtr& old = base_.tiles[snapshot.tiles.size()];
                bool same = !dirty.intersects(QRect(x, y, w, h));
                if (!same) {
                    same = true;
                    for (int line = 0; line < h && same; ++line)
                        same = std::memcmp(old->pixels.get() + std::size_t(line) * w,
                                           first + line * stride, rowBytes) == 0;
                }
                if (same) {
                    snapshot.tiles.push_back(old);
                    continue;
                }
            }

            auto tile = std::make_shared<Tile>();
            tile->width = w;
            tile->height = h;
            if (w == kTileSize && h == kTileSize && !spare_.empty()) {
                tile->pixels = std::move(spare_.back());
                spare_.pop_back();
            } else {
                tile->pixels = std::make_unique_for_overwrite<QRgb[]>(std::size_t(w) * h);
            }
            for (int line = 0; line < h; ++line)
                std::memcpy(tile->pixels.get() + std::size_t(line) * w, first + line * stride,
                            rowBytes);
            snapshot.tiles.push_back(std::move(tile));
        }
    }
    return snapshot;
}

void History::Show(int slot, Picture& target)
{
    Restore(slots_[slot], target);
    base_ = slots_[slot];
}

void History::Restore(const Snapshot& snapshot, Picture& target)
{
    if (snapshot.size.isEmpty()) {
        target.pixels = QImage();
        target.format = snapshot.format;
        return;
    }
    // Reuse the picture's own buffer when it fits; a shared one would be copied just to be
    // overwritten, so it gets a fresh buffer instead.
    if (target.pixels.size() != snapshot.size || target.pixels.format() != QImage::Format_RGB32 ||
        !target.pixels.isDetached()) {
        QImage fresh(snapshot.size, QImage::Format_RGB32);
        if (fresh.isNull())
            throw UserError(QStringLiteral("Not enough memory to restore the picture."));
        target.pixels = std::move(fresh);
    }
    target.format = snapshot.format;

    uchar* bits = target.pixels.bits();
    const qsizetype stride = target.pixels.bytesPerLine();
    const int columns = TileCount(snapshot.size.width());
    for (std::size_t index = 0; index < snapshot.tiles.size(); ++index) {
        const Tile& tile = *snapshot.tiles[index];
        const int x = int(index % columns) * kTileSize;
        const int y = int(index / columns) * kTileSize;
        uchar* first = bits + y * stride + x * qsizetype(sizeof(QRgb));
        const std::size_t rowBytes = std::size_t(tile.width) * sizeof(QRgb);
        for (int line = 0; line < tile.height; ++line)
            std::memcpy(first + line * stride, tile.pixels.get() + std::size_t(line) * tile.width,
                        rowBytes);
    }
}

} // namespace arealyx
