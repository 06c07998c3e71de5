#include "core/image/History.h"

#include "core/Rgb32.h"
#include "core/UserError.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>
#include <unordered_set>
#include <utility>

namespace arealyx {

namespace {

constexpr std::size_t kTileBytes = std::size_t(History::kTileSize) * History::kTileSize * 4;
constexpr std::size_t kHugePage = std::size_t(2) << 20;
// 512 tiles: a quarter of an A4 600-dpi picture per block, in 2 MB pages.
constexpr std::size_t kBlockBytes = std::size_t(32) << 20;
constexpr std::size_t kTilesPerBlock = kBlockBytes / kTileBytes;

int TileCount(int length)
{
    return (length + History::kTileSize - 1) / History::kTileSize;
}

// Whether `count` pixels all equal `colour`; written without an early exit so it vectorises.
bool AllEqual(const QRgb* pixels, int count, QRgb colour)
{
    QRgb difference = 0;
    for (int i = 0; i < count; ++i)
        difference |= pixels[i] ^ colour;
    return difference == 0;
}

const QRgb* RowAt(const uchar* first, qsizetype stride, int line)
{
    return reinterpret_cast<const QRgb*>(first + line * stride);
}

} // namespace

// Tile memory in large blocks of 2 MB pages, kept until the history ends: once touched, a block
// is reused by every later recording, so the first write to fresh memory happens once per block
// instead of once per 4 KB page of every tile.
class History::TileArena {
public:
    TileArena() = default;
    TileArena(const TileArena&) = delete;
    TileArena& operator=(const TileArena&) = delete;
    ~TileArena()
    {
        for (void* block : blocks_)
            munmap(block, kBlockBytes);
    }

    QRgb* Take()
    {
        if (free_.empty()) Grow();
        QRgb* pixels = free_.back();
        free_.pop_back();
        return pixels;
    }

    // Never allocates: the free list has room for every tile of every block.
    void Give(QRgb* pixels) noexcept { free_.push_back(pixels); }

    std::size_t Bytes() const { return blocks_.size() * kBlockBytes; }

private:
    void Grow()
    {
        blocks_.reserve(blocks_.size() + 1);
        free_.reserve((blocks_.size() + 1) * kTilesPerBlock);
        void* raw = mmap(nullptr, kBlockBytes + kHugePage, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED)
            throw UserError(QStringLiteral("Not enough memory to keep this step for Undo."));
        // Aligned to a large page, so the kernel can back the block with large pages.
        const auto address = reinterpret_cast<std::uintptr_t>(raw);
        const std::uintptr_t start = (address + kHugePage - 1) & ~(kHugePage - 1);
        const std::size_t head = start - address;
        if (head > 0) munmap(raw, head);
        if (kHugePage - head > 0)
            munmap(reinterpret_cast<void*>(start + kBlockBytes), kHugePage - head);
        auto* block = reinterpret_cast<uchar*>(start);
        madvise(block, kBlockBytes, MADV_HUGEPAGE); // only advice: without it the pages are small
        blocks_.push_back(block);
        for (std::size_t i = kTilesPerBlock; i-- > 0;)
            free_.push_back(reinterpret_cast<QRgb*>(block + i * kTileBytes));
    }

    std::vector<void*> blocks_;
    std::vector<QRgb*> free_;
};

// Pixels of one tile, rows packed without padding, or one colour for all. Never changed once
// made.
struct History::Tile {
    int width = 0;
    int height = 0;
    QRgb solid = 0;         // the colour of every pixel when `pixels` is null
    QRgb* pixels = nullptr; // from `arena`, given back when the last snapshot lets go
    TileArena* arena = nullptr;

    Tile() = default;
    Tile(const Tile&) = delete;
    Tile& operator=(const Tile&) = delete;
    ~Tile()
    {
        if (pixels != nullptr) arena->Give(pixels);
    }

    std::size_t bytes() const { return pixels != nullptr ? kTileBytes : 0; }

    bool Equals(const uchar* first, qsizetype stride) const
    {
        const std::size_t rowBytes = std::size_t(width) * sizeof(QRgb);
        for (int line = 0; line < height; ++line) {
            const QRgb* row = RowAt(first, stride, line);
            const bool same = pixels != nullptr ? std::memcmp(pixels + std::size_t(line) * width,
                                                              row, rowBytes) == 0
                                                : AllEqual(row, width, solid);
            if (!same) return false;
        }
        return true;
    }

    bool SameAs(const Tile& other) const
    {
        return this == &other ||
               (pixels == nullptr && other.pixels == nullptr && solid == other.solid);
    }

    void WriteTo(uchar* first, qsizetype stride) const
    {
        for (int line = 0; line < height; ++line) {
            auto* row = reinterpret_cast<QRgb*>(first + line * stride);
            if (pixels != nullptr)
                std::memcpy(row, pixels + std::size_t(line) * width,
                            std::size_t(width) * sizeof(QRgb));
            else
                std::fill(row, row + width, solid);
        }
    }
};

History::History() : arena_(std::make_unique<TileArena>()) {}
History::~History() = default;

void History::ResetHistory(const Picture& picture)
{
    count_ = 0;
    position_ = 0;
    undoEnabled_ = false;
    redoEnabled_ = false;
    // The old tiles go back to the pool, where the new picture's tiles come from.
    base_ = {};
    slots_ = {};
    dirty_.clear();
    screenKnown_ = false;
    exists_ = true;
    changedSinceBase_ = false;
    RecordSnapshot(picture);
    // The picture as it arrived is the one to compare with until it is saved.
    savedVersion_ = base_.version;
    screenChangesAtSave_ = screenChanges_;
}

void History::NoteChange(const Picture& picture, const QRect& changed)
{
    if (!exists_) return;
    if (!changed.isEmpty()) {
        changedSinceBase_ = true;
        ++screenChanges_;
    }
    if (!screenKnown_) return;
    if (picture.pixels.size() != base_.size || dirty_.size() != base_.tiles.size()) {
        screenKnown_ = false;
        return;
    }
    const QRect rect = changed.intersected(QRect(QPoint(0, 0), base_.size));
    if (!rect.isEmpty()) {
        const int columns = TileCount(base_.size.width());
        for (int row = rect.top() / kTileSize; row <= rect.bottom() / kTileSize; ++row)
            for (int column = rect.left() / kTileSize; column <= rect.right() / kTileSize; ++column)
                dirty_[std::size_t(row) * columns + column] = 1;
    }
    screenKey_ = picture.pixels.cacheKey();
}

void History::RecordSnapshot(const Picture& picture)
{
    Record(picture);
}

void History::RecordSnapshot(const Picture& picture, const QRect& changed)
{
    NoteChange(picture, changed);
    Record(picture);
}

void History::Record(const Picture& picture)
{
    if (!exists_) return;
    // Everything that can fail comes first, so a failure leaves the history as it was.
    Snapshot snapshot = Capture(picture, !ScreenKnown(picture));
    snapshot.version = VersionOf(snapshot);
    if (snapshot.version == 0) snapshot.version = ++lastVersion_;
    // The saved picture held a change never recorded: nothing changed since, so this is it.
    if (savedVersion_ == 0 && screenChanges_ == screenChangesAtSave_ && ScreenKnown(picture))
        savedVersion_ = snapshot.version;
    Snapshot base = snapshot;
    std::vector<std::uint8_t> clean(snapshot.tiles.size(), 0);

    if (count_ < kSlotCount) {
        slots_[count_] = std::move(snapshot);
    } else {
        // Drop the oldest: the ring moves down one slot and the new snapshot takes the last.
        slots_[0] = {};
        std::rotate(slots_.begin(), slots_.begin() + 1, slots_.end());
        slots_[kSlotCount - 1] = std::move(snapshot);
        count_ = kSlotCount - 1;
    }
    if (count_ > 0) undoEnabled_ = true;
    ++count_;
    if (position_ < kSlotCount) ++position_;
    base_ = std::move(base);
    dirty_.swap(clean);
    changedSinceBase_ = false;
    ScreenMatches(picture);
}

std::uint64_t History::VersionOf(const Snapshot& snapshot) const
{
    // A recording that changed nothing shares every tile with a snapshot already kept.
    const auto same = [&snapshot](const Snapshot& other) {
        if (other.version == 0 || other.size != snapshot.size ||
            other.format.bitsPerPixel != snapshot.format.bitsPerPixel ||
            other.format.palette != snapshot.format.palette ||
            other.tiles.size() != snapshot.tiles.size())
            return false;
        for (std::size_t i = 0; i < snapshot.tiles.size(); ++i)
            if (!snapshot.tiles[i]->SameAs(*other.tiles[i])) return false;
        return true;
    };
    if (same(base_)) return base_.version;
    for (int slot = count_ - 1; slot >= 0; --slot)
        if (same(slots_[slot])) return slots_[slot].version;
    return 0;
}

bool History::ChangedSinceSaved(const Picture& picture) const
{
    if (!exists_) return false;
    if (!ScreenKnown(picture)) return true;
    if (savedVersion_ == 0) return screenChanges_ != screenChangesAtSave_;
    return changedSinceBase_ || base_.version != savedVersion_;
}

void History::MarkSaved(const Picture& picture)
{
    if (!exists_) return;
    savedVersion_ = changedSinceBase_ || !ScreenKnown(picture) ? 0 : base_.version;
    screenChangesAtSave_ = screenChanges_;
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
    arena_ = std::make_unique<TileArena>(); // after the tiles: they give their memory back first
    dirty_.clear();
    screenKnown_ = false;
    exists_ = false;
    count_ = 0;
    position_ = 0;
    undoEnabled_ = false;
    redoEnabled_ = false;
    savedVersion_ = 0;
    changedSinceBase_ = false;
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
    return bytes;
}

std::size_t History::PoolBytes() const
{
    return arena_->Bytes();
}

bool History::ScreenKnown(const Picture& picture) const
{
    return screenKnown_ && picture.pixels.cacheKey() == screenKey_ &&
           picture.pixels.size() == base_.size && picture.pixels.format() == QImage::Format_RGB32 &&
           dirty_.size() == base_.tiles.size();
}

void History::ScreenMatches(const Picture& picture)
{
    screenKnown_ = !picture.pixels.isNull() && picture.pixels.format() == QImage::Format_RGB32;
    screenKey_ = picture.pixels.cacheKey();
}

History::Snapshot History::Capture(const Picture& source, bool compareAll) const
{
    const QImage image = InRgb32(source.pixels);

    Snapshot snapshot;
    snapshot.size = image.isNull() ? QSize(0, 0) : image.size();
    snapshot.format = source.format;
    const int width = snapshot.size.width();
    const int height = snapshot.size.height();
    const int columns = TileCount(width);
    const int rows = TileCount(height);
    snapshot.tiles.reserve(std::size_t(columns) * std::size_t(rows));

    const bool onBase = !compareAll && base_.size == snapshot.size;
    const uchar* bits = image.constBits();
    const qsizetype stride = image.bytesPerLine();

    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const std::size_t index = snapshot.tiles.size();
            if (onBase && dirty_[index] == 0) {
                snapshot.tiles.push_back(base_.tiles[index]);
                continue;
            }
            const int x = column * kTileSize;
            const int y = row * kTileSize;
            const uchar* first = bits + y * stride + x * qsizetype(sizeof(QRgb));
            TilePtr tile = MatchingTile(index, snapshot.size, first, stride);
            if (!tile)
                tile = MakeTile(first, stride, std::min(kTileSize, width - x),
                                std::min(kTileSize, height - y));
            snapshot.tiles.push_back(std::move(tile));
        }
    }
    return snapshot;
}

History::TilePtr History::MatchingTile(std::size_t index, QSize size, const uchar* first,
                                       qsizetype stride) const
{
    // Base first, then the ring from the newest: a fill after an undo often gives back a tile
    // of the snapshot just left.
    std::array<const Tile*, kSlotCount + 1> tried{};
    int triedCount = 0;
    auto match = [&](const Snapshot& snapshot) -> TilePtr {
        if (snapshot.size != size || index >= snapshot.tiles.size()) return nullptr;
        const TilePtr& tile = snapshot.tiles[index];
        const auto end = tried.begin() + triedCount;
        if (std::find_if(tried.begin(), end, [&](const Tile* t) { return t->SameAs(*tile); }) !=
            end)
            return nullptr;
        tried[triedCount++] = tile.get();
        return tile->Equals(first, stride) ? tile : nullptr;
    };
    if (TilePtr tile = match(base_)) return tile;
    for (int slot = count_ - 1; slot >= 0; --slot)
        if (TilePtr tile = match(slots_[slot])) return tile;
    return nullptr;
}

History::TilePtr History::MakeTile(const uchar* first, qsizetype stride, int width,
                                   int height) const
{
    auto tile = std::make_shared<Tile>();
    tile->width = width;
    tile->height = height;
    // Paper is mostly one colour after posterizing: such a tile needs no pixels of its own.
    const QRgb colour = *RowAt(first, stride, 0);
    bool solid = true;
    for (int line = 0; line < height && solid; ++line)
        solid = AllEqual(RowAt(first, stride, line), width, colour);
    if (solid) {
        tile->solid = colour;
        return tile;
    }
    tile->pixels = arena_->Take();
    tile->arena = arena_.get();
    const std::size_t rowBytes = std::size_t(width) * sizeof(QRgb);
    for (int line = 0; line < height; ++line)
        std::memcpy(tile->pixels + std::size_t(line) * width, RowAt(first, stride, line), rowBytes);
    return tile;
}

void History::Show(int slot, Picture& target)
{
    const Snapshot& next = slots_[slot];
    Snapshot base = next;
    std::vector<std::uint8_t> clean(next.tiles.size(), 0);
    if (ScreenKnown(target) && next.size == base_.size && target.pixels.isDetached()) {
        // Only the tiles that differ from the screen: those changed since the last record or
        // restore, and those the two snapshots do not share.
        uchar* bits = target.pixels.bits();
        const qsizetype stride = target.pixels.bytesPerLine();
        const int columns = TileCount(next.size.width());
        int written = 0;
        for (std::size_t index = 0; index < next.tiles.size(); ++index) {
            const Tile& tile = *next.tiles[index];
            if (dirty_[index] == 0 && tile.SameAs(*base_.tiles[index])) continue;
            const int x = int(index % columns) * kTileSize;
            const int y = int(index / columns) * kTileSize;
            tile.WriteTo(bits + y * stride + x * qsizetype(sizeof(QRgb)), stride);
            ++written;
        }
        target.format = next.format;
        tilesRestored_ = written;
    } else {
        Restore(next, target);
        tilesRestored_ = int(next.tiles.size());
    }
    base_ = std::move(base);
    dirty_.swap(clean);
    changedSinceBase_ = false;
    ++screenChanges_;
    ScreenMatches(target);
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
        const int x = int(index % columns) * kTileSize;
        const int y = int(index / columns) * kTileSize;
        snapshot.tiles[index]->WriteTo(bits + y * stride + x * qsizetype(sizeof(QRgb)), stride);
    }
}

} // namespace arealyx
