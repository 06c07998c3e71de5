#pragma once

#include "core/file/OpenFile.h"

#include <QPointF>
#include <QString>
#include <vector>

namespace arealyx {

// What straightens a photo: four marks at the corners of a width x height rectangle (width is the
// side nearer to horizontal in the photo), or one square of side `width`, in a measurement unit
// (UnitIndex: 0 cm, 1 mm, 2 in).
struct PhotoReference {
    enum class Kind { Marks, Square };
    Kind kind = Kind::Marks;
    double width = 0;
    double height = 0;
    int unitIndex = 0;

    double WidthInches() const;
    double HeightInches() const;
    // "17 × 17 cm", "4 cm" as the messages name it.
    QString SizeText() const;
};

// Where the reference lies in the straightened picture, for a person to check it was the
// reference: the marks' centres and radii, or the square's corners.
struct ReferenceOutline {
    struct Mark {
        QPointF centre;
        double radius = 0;
    };
    std::vector<Mark> marks;
    std::vector<QPointF> square;
};

// Finds the reference on the opened photo and puts the straightened picture in its place: the
// picture, its resolution both as the fields' and as the file's (saving writes what was
// measured), and the source (reference marks or reference square). The photo is read at full
// quality, before any posterizing. Throws UserError saying what was missing; the opened picture
// is then left as it was. Returns where the reference lies in the straightened picture.
ReferenceOutline StraightenOpened(OpenedPicture& opened, const PhotoReference& reference);

} // namespace arealyx
