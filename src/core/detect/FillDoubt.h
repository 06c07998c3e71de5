#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QString>
#include <cstdint>
#include <optional>

namespace arealyx {

// Why a fill just made is probably not the figure the user meant.
enum class FillDoubt {
    // It stopped at colour steps inside an object (a photographed leaf posterized into a mosaic):
    // it covers under half of the object a Find figures would give there.
    PartOfObject,
    // It reached every edge of the picture or covers nearly all of it: the contour is open, or
    // the object turned the paper's colour.
    WholePicture,
    // It painted a handful of pixels, fewer than the smallest figure found by itself.
    FewPixels,
};

// What a fill can tell about itself. It was made from `seed`, whose colour was `seedBefore`, and
// painted `paintedPixels` pixels inside `painted` of `pixels` (the picture after the fill).
// nullopt for a fill that may well be the user's figure, a clean fill of a closed contour among
// them. Looks at the picture around the fill only as far as the object it lies in reaches, on a
// grid of at most a quarter of a million samples, so a click stays quick on a large scan.
std::optional<FillDoubt> JudgeFill(const QImage& pixels, QPoint seed, QRgb seedBefore,
                                   const QRect& painted, std::int64_t paintedPixels, int dpiX,
                                   int dpiY);

// The status line's words for the doubt, in the language `langCode`; `paintedPixels` as above.
QString FillDoubtText(FillDoubt doubt, std::int64_t paintedPixels, const QString& langCode);

} // namespace arealyx
