#pragma once

#include <QImage>
#include <QString>
#include <cstdint>

namespace arealyx {

// The largest picture the program holds: 2^28 pixels, 1 GB in 32-bit memory (16384 x 16384, or
// A0 at 400 dpi). Larger ones are refused with a message before anything is allocated.
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t(1) << 28;

// Throws UserError naming the file, the size and the limit when width x height cannot be held.
void CheckPictureSize(std::int64_t width, std::int64_t height, const QString& fileName);

// A new Format_RGB32 image of that size; throws UserError when the size is refused or memory is
// short. Its contents are undefined until written: a big one may reuse the buffer of a picture
// of the same size that was let go of, so every pixel must be written before it is shown.
QImage NewPicturePixels(int width, int height, const QString& fileName);

// The last big picture buffer let go of is kept for the next picture of the same size. A batch
// that shares memory among files drops it when it holds more than `room` bytes; returns the
// bytes it still holds.
std::int64_t TrimSparePicture(std::int64_t room);

} // namespace arealyx
