#pragma once

#include <QImage>
#include <QPointF>
#include <QString>
#include <array>

namespace arealyx {

// The four marks at the corners of the reference rectangle, in photo pixels (pixel centres at
// .5): top left, top right, bottom right, bottom left as the photo shows them, so the first side
// is the one nearer to horizontal.
struct FoundMarks {
    bool found = false;
    std::array<QPointF, 4> centres;
    std::array<double, 4> radii{}; // each mark's own radius in photo pixels
    int roundMarks = 0;            // round dark marks seen, whether or not they made a rectangle
};

// Finds four round dark marks whose centres are the corners of a rectangle whose sides are in
// the ratio widthOverHeight (the side nearer to horizontal first). A mark is judged by its shape
// (an ellipse, filled, clear of other ink around it), the four together by their geometry (similar
// sizes, a convex quadrilateral with corners near right angles, no other mark inside), never by a
// size range. Centres are the ink-weighted centroids over each mark at the photo's full
// resolution, then moved to where the circle's centre projects.
FoundMarks FindReferenceMarks(const QImage& photo, double widthOverHeight);

// Why no marks were found, in one line of the language of langCode; sizeText names the
// rectangle ("17 × 17 cm").
QString MarksNotFoundText(const FoundMarks& marks, const QString& sizeText,
                          const QString& langCode);

} // namespace arealyx
