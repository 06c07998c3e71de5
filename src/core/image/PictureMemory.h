#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>

namespace arealyx {

// The largest picture the program holds: 2^28 pixels, 1 GB in 32-bit memory (16384 x 16384, or
// A0 at 400 dpi). Larger ones are refused with a message before anything is allocated.
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t(1) << 28;

// Throws UserError naming the file, the size and the limit when width x height cannot be held, or
// when it has more pixels than the size counted on this thread (CountedPictureSize). Every reader
// calls it with the size its decoder found, before any pixel memory is taken.
void CheckPictureSize(std::int64_t width, std::int64_t height, const QString& fileName);

// While one lives, pictures opened on its thread may have no more pixels than `counted`, the size
// a memory budget read from the file's header before letting it start (none found: no pixels at
// all). A file whose decoder finds a larger picture than its header showed is refused instead of
// taking memory the budget never gave it. Scopes nest; the innermost counts.
class CountedPictureSize {
public:
    explicit CountedPictureSize(std::optional<QSize> counted);
    ~CountedPictureSize();
    CountedPictureSize(const CountedPictureSize&) = delete;
    CountedPictureSize& operator=(const CountedPictureSize&) = delete;

    const std::optional<QSize>& counted() const { return counted_; }

private:
    std::optional<QSize> counted_;
    const CountedPictureSize* outer_;
};

// A new Format_RGB32 image of that size; throws UserError when the size is refused or memory is
// short. Its contents are undefined until written: a big one may reuse the buffer of a picture
// of the same size that was let go of, so every pixel must be written before it is shown.
QImage NewPicturePixels(int width, int height, const QString& fileName);

// The last big picture buffer let go of is kept for the next picture of the same size. A batch
// that shares memory among files drops it when it holds more than `room` bytes; returns the
// bytes it still holds.
std::int64_t TrimSparePicture(std::int64_t room);

} // namespace arealyx
