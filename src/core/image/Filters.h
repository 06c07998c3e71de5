#pragma once

#include "core/image/Picture.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QRgb>

namespace arealyx {

// The step every caller of Posterize uses: five levels per channel.
inline constexpr int kPosterizeStep = 64;

// The filters report what they changed in blocks of this many pixels along each side (cut at
// the picture's edges); neighbouring changed blocks of one band of rows come as one rectangle.
inline constexpr int kChangeBlock = 128;
using ChangedRects = QList<QRect>;

// Replaces every red, green and blue byte v by step * round(v / step) (halves to even), clamped
// to 255. Converts `pixels` to Format_RGB32 first if it is in another format. A step below 1 is
// refused with UserError.
ChangedRects Posterize(QImage& pixels, int step);

// The 16-colour palette of the posterize rule, in index order (black, maroon, ..., white).
const QList<QRgb>& Palette16();

// Maps every pixel to the nearest colour of Palette16() and makes the picture a 4-bit palette
// picture with that palette.
ChangedRects ConvertToPalette16(Picture& picture);

// The posterize rule: more than 8 bits per pixel -> Posterize with step 64 (the format is kept);
// 8 bits or fewer -> ConvertToPalette16; 4 bits per pixel is left unchanged. No picture, no change.
ChangedRects ApplyPosterizeRule(Picture& picture);

// The posterize step of the window's Open: the posterize rule when autoPosterize is 1 (the
// settings' value); any other value leaves the picture as read. Returns whether a pixel changed.
bool PosterizeOnOpening(Picture& picture, int autoPosterize);

// Each pixel becomes white when 30 R + 59 G + 11 B > 10050, else black. Whatever the picture
// held, it becomes a 24-bit picture without palette (the rule is defined on 24-bit pixels).
ChangedRects BlackWhite(Picture& picture);

// What detection reads: the decoded picture where `shown` is only its posterized copy, and
// `shown` wherever the user changed it since (a stroke that closes a contour or parts two leaves,
// a fill, a filter). `decoded` is the picture the posterize rule was applied to, with its own
// pixel format; a picture of another size than `shown` gives `shown` itself.
QImage DetectionPixels(Picture decoded, const QImage& shown);

} // namespace arealyx
