#pragma once

#include <QImage>

namespace arealyx {

// Every rule reads and paints pictures as 32-bit RGB words, one per pixel; these make a picture
// so, copying it only when its format is another.

// ARGB32 holds the same words with an alpha byte: a rule that reads only the colour channels can
// take it as it is instead of copying the whole picture.
enum class Argb32 { Convert, TakeAsIs };

inline bool IsRgb32(const QImage& image, Argb32 argb = Argb32::Convert)
{
    return image.format() == QImage::Format_RGB32 ||
           (argb == Argb32::TakeAsIs && image.format() == QImage::Format_ARGB32);
}

// The picture itself (shared, not copied) when it already is 32-bit RGB, else a converted copy.
inline QImage InRgb32(const QImage& image, Argb32 argb = Argb32::Convert)
{
    return IsRgb32(image, argb) ? image : image.convertToFormat(QImage::Format_RGB32);
}

// Converts the picture in place unless it already is 32-bit RGB; returns whether it converted.
inline bool MakeRgb32(QImage& image, Argb32 argb = Argb32::Convert)
{
    if (IsRgb32(image, argb)) return false;
    image.convertTo(QImage::Format_RGB32);
    return true;
}

} // namespace arealyx
