#pragma once

#include <QImage>
#include <QPointF>
#include <QString>
#include <array>

namespace arealyx {

// The four marks at the corners of the reference rectangle, in photo pixels (pixel centres at
// .5): top left, top right, bottom right, bottom left as the photo shows them, so the first side
// is the one nearer to horizontal.
// The rectangle's sides' ratio, unprojected, as far off the one typed as a lens's distortion and
// a principal point off the photo's middle leave it.
inline constexpr double kMarksRatioTolerance = 1.2;

// Why the marks were refused, when they were.
enum class MarksRefusal {
    None,
    TooFew,      // under four round dark marks
    NoRectangle, // no four of them make a picture of the rectangle
    OnlyThree,   // three make three corners of it; the fourth corner has no mark
    TooSteep,    // four make it, seen too steeply to straighten well
    SizesDiffer, // four make it, but of sizes no one printed mark takes in that perspective
    TooLarge,    // four make it, but marks so large for it are no reference (seeds, dots)
    Pattern,     // the marks that make it repeat in a regular pattern
    Ambiguous,   // several rectangles fit as well
};

struct FoundMarks {
    bool found = false;
    MarksRefusal refusal = MarksRefusal::None;
    std::array<QPointF, 4> centres;
    std::array<double, 4> radii{}; // each mark's own radius in photo pixels
    int roundMarks = 0;            // round dark marks seen, whether or not they made a rectangle
};

// Finds four round dark marks whose centres are the corners of a rectangle whose sides are in
// the ratio widthOverHeight (the side nearer to horizontal first). A mark is judged by its shape
// (an ellipse, filled, clear of other ink around it), the four together by the rectangle they
// make seen through a camera: unprojected, right angles and the sides' ratio; each mark's size
// against the rectangle's own scale where it lies (so the near mark may be many times the far
// one), the marks small beside the rectangle, and the rectangle no part of a regular pattern nor
// one of several that fit. Never a size range in pixels. Centres are the ink-weighted centroids
// over each mark at the photo's full resolution, then moved to where the circle's centre projects.
// ratioTolerance: how far the unprojected sides' ratio may be from widthOverHeight, either way.
FoundMarks FindReferenceMarks(const QImage& photo, double widthOverHeight,
                              double ratioTolerance = kMarksRatioTolerance);

// Why no marks were found, in one line of the language of langCode; sizeText names the
// rectangle ("17 × 17 cm").
QString MarksNotFoundText(const FoundMarks& marks, const QString& sizeText,
                          const QString& langCode);

} // namespace arealyx
