#include "core/photo/Straighten.h"

#include "core/Rounding.h"
#include "core/UserError.h"
#include "core/i18n/ShownTexts.h"
#include "core/image/PictureMemory.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace arealyx {

namespace {

double Length(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

[[noreturn]] void CannotStraighten()
{
    throw UserError(MessageText(ShownText::CannotStraightenMessage, QStringLiteral("eng")));
}

// The paper's colour among the picture's pixels inside `area` (on a grid of every `step`-th
// pixel): the mean of the lighter pixels (from 60 to 80 % by luma), so the leaves, marks and ink
// on the sheet do not count unless they cover most of it.
QRgb PaperColour(const QImage& picture, const QPainterPath& area, int step = 1)
{
    std::vector<std::pair<int, QRgb>> pixels;
    const QRect box = area.boundingRect().toAlignedRect().intersected(picture.rect());
    for (int y = box.top(); y <= box.bottom(); y += step) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = box.left(); x <= box.right(); x += step)
            if (area.contains(QPointF(x + 0.5, y + 0.5))) pixels.push_back({qGray(row[x]), row[x]});
    }
    if (pixels.empty()) return qRgb(255, 255, 255);
    std::sort(pixels.begin(), pixels.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::size_t from = pixels.size() * 6 / 10, to = std::max(from + 1, pixels.size() * 8 / 10);
    double r = 0, g = 0, b = 0;
    for (std::size_t i = from; i < to; ++i) {
        r += qRed(pixels[i].second);
        g += qGreen(pixels[i].second);
        b += qBlue(pixels[i].second);
    }
    const double n = double(to - from);
    return qRgb(int(std::lround(r / n)), int(std::lround(g / n)), int(std::lround(b / n)));
}

QSize PictureSize(double width, double height)
{
    if (!(width >= 1 && height >= 1) || width * height > double(kMaxPicturePixels))
        CannotStraighten();
    return QSize(int(width), int(height));
}

} // namespace

int KeptDetailDpi(const std::array<QPointF, 4>& c, double widthInches, double heightInches)
{
    const bool wide = widthInches >= heightInches;
    const double pixels = wide ? std::max(Length(c[0], c[1]), Length(c[3], c[2]))
                               : std::max(Length(c[0], c[3]), Length(c[1], c[2]));
    return std::max(1, RoundInt(pixels / std::max(widthInches, heightInches)));
}

QImage Resample(const QImage& input, const Homography& h, QSize size)
{
    const QImage photo = input.format() == QImage::Format_RGB32 ||
                                 input.format() == QImage::Format_ARGB32
                             ? input
                             : input.convertToFormat(QImage::Format_RGB32);
    QImage out(size, QImage::Format_RGB32);
    if (out.isNull()) return out;
    const int pw = photo.width(), ph = photo.height();
    const qsizetype stride = photo.bytesPerLine() / 4;
    const auto* base = reinterpret_cast<const std::uint32_t*>(photo.constBits());
    const auto& m = h.m;
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(out.scanLine(y));
        const double cy = y + 0.5;
        // The numerators and the denominator grow linearly along a row.
        double X = m[0] * 0.5 + m[1] * cy + m[2];
        double Y = m[3] * 0.5 + m[4] * cy + m[5];
        double W = m[6] * 0.5 + m[7] * cy + m[8];
        for (int x = 0; x < size.width(); ++x, X += m[0], Y += m[3], W += m[6]) {
            // Photo pixel centres are at .5: shift so the four taps are whole indices.
            // Written so a point at the horizon (a division by 0) lands on the edge too.
            const double u = X / W - 0.5, v = Y / W - 0.5;
            const double sx = u >= 0 ? std::min(u, pw - 1.0) : 0.0;
            const double sy = v >= 0 ? std::min(v, ph - 1.0) : 0.0;
            const int ix = std::min(int(sx), pw - 2 < 0 ? 0 : pw - 2);
            const int iy = std::min(int(sy), ph - 2 < 0 ? 0 : ph - 2);
            const std::uint32_t fx = std::uint32_t((sx - ix) * 256 + 0.5);
            const std::uint32_t fy = std::uint32_t((sy - iy) * 256 + 0.5);
            const std::uint32_t* p = base + iy * stride + ix;
            const std::uint32_t dx = pw > 1 ? 1 : 0;
            const std::uint32_t* q = ph > 1 ? p + stride : p;
            const std::uint32_t w11 = (fx * fy) >> 8, w10 = fx - w11, w01 = fy - w11;
            const std::uint32_t w00 = 256 - fx - fy + w11;
            const std::uint32_t a = p[0], b = p[dx], c = q[0], d = q[dx];
            const std::uint32_t rb = ((a & 0xFF00FF) * w00 + (b & 0xFF00FF) * w10 +
                                      (c & 0xFF00FF) * w01 + (d & 0xFF00FF) * w11) >>
                                     8;
            const std::uint32_t g = ((a & 0xFF00) * w00 + (b & 0xFF00) * w10 + (c & 0xFF00) * w01 +
                                     (d & 0xFF00) * w11) >>
                                    8;
            row[x] = 0xFF000000u | (rb & 0xFF00FF) | (g & 0xFF00);
        }
    }
    return out;
}

StraightenedPhoto StraightenFromMarks(const QImage& photo, const std::array<QPointF, 4>& centres,
                                      const std::array<double, 4>& radii, double widthInches,
                                      double heightInches)
{
    StraightenedPhoto s;
    s.dpi = KeptDetailDpi(centres, widthInches, heightInches);
    const double w = widthInches * s.dpi, h = heightInches * s.dpi;
    const auto toPicture = HomographyFromPoints(
        centres, {QPointF(0, 0), QPointF(w, 0), QPointF(w, h), QPointF(0, h)});
    const auto toPhoto = toPicture ? Inverse(*toPicture) : std::nullopt;
    if (!toPhoto) CannotStraighten();
    s.fromPhoto = *toPicture;
    s.pixels = Resample(photo, *toPhoto, PictureSize(std::round(w), std::round(h)));
    if (s.pixels.isNull()) CannotStraighten();
    // Each mark's quarter inside the rectangle takes the sheet's paper colour: a leaf may fill
    // all the paper near a mark.
    QPainterPath whole;
    whole.addRect(QRectF(s.pixels.rect()));
    const QColor paper(PaperColour(s.pixels, whole, std::max(1, s.pixels.width() / 200)));
    QPainter painter(&s.pixels);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (std::size_t k = 0; k < 4; ++k) {
        const QPointF at = toPicture->Map(centres[k]);
        // The mark's own radius and its blurred rim; a leaf lying against it loses no more. The
        // photo's disc of the mark's mean radius reaches at least as far as the mark's edge.
        double r = 0;
        for (const QPointF step : {QPointF(1, 0), QPointF(0, 1), QPointF(-1, 0), QPointF(0, -1)})
            r = std::max(r, Length(at, toPicture->Map(centres[k] + step * radii[k])));
        r += 2.5;
        painter.setBrush(paper);
        painter.drawEllipse(at, r, r);
    }
    return s;
}

StraightenedPhoto StraightenFromSquare(const QImage& photo, const std::array<QPointF, 4>& corners,
                                       double sideInches)
{
    StraightenedPhoto s;
    s.dpi = KeptDetailDpi(corners, sideInches, sideInches);
    const double side = sideInches * s.dpi;
    const auto unit = HomographyFromPoints(
        corners, {QPointF(0, 0), QPointF(side, 0), QPointF(side, side), QPointF(0, side)});
    if (!unit) CannotStraighten();
    // The whole photo, moved so its straightened image starts at the picture's corner.
    const QPointF centre = (corners[0] + corners[1] + corners[2] + corners[3]) / 4;
    const double sign = unit->Depth(centre) > 0 ? 1 : -1;
    double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
    for (const QPointF p : {QPointF(0, 0), QPointF(photo.width(), 0),
                            QPointF(photo.width(), photo.height()), QPointF(0, photo.height())}) {
        if (sign * unit->Depth(p) <= 0) CannotStraighten();
        const QPointF q = unit->Map(p);
        left = std::min(left, q.x());
        top = std::min(top, q.y());
        right = std::max(right, q.x());
        bottom = std::max(bottom, q.y());
    }
    // Beyond a few times the photo's own size the far side is all stretched blur.
    if ((right - left) * (bottom - top) > 4.0 * photo.width() * photo.height()) CannotStraighten();
    Homography shift;
    shift.m = {1, 0, -std::floor(left), 0, 1, -std::floor(top), 0, 0, 1};
    const auto toPicture =
        HomographyFromPoints(corners, {shift.Map(QPointF(0, 0)), shift.Map(QPointF(side, 0)),
                                       shift.Map(QPointF(side, side)), shift.Map(QPointF(0, side))});
    const auto toPhoto = toPicture ? Inverse(*toPicture) : std::nullopt;
    if (!toPhoto) CannotStraighten();
    s.fromPhoto = *toPicture;
    QPolygonF square;
    for (const QPointF& c : corners)
        square << toPicture->Map(c);
    QPainterPath inner, outer;
    inner.addPolygon(square);
    inner.closeSubpath();
    // The square grown by a tenth of its side on each side, for the paper around it.
    const QPointF mid = square.boundingRect().center();
    QPolygonF grown, painted;
    for (const QPointF& c : square) {
        grown << mid + (c - mid) * 1.4;
        painted << mid + (c - mid) * 1.08 + (c - mid) / Length(c, mid) * 2;
    }
    outer.addPolygon(grown);
    outer.closeSubpath();
    QPainterPath paint;
    paint.addPolygon(painted);
    paint.closeSubpath();
    s.pixels = Resample(photo, *toPhoto,
                        PictureSize(std::ceil(right) - std::floor(left) + 1,
                                    std::ceil(bottom) - std::floor(top) + 1));
    if (s.pixels.isNull()) CannotStraighten();
    const QRgb paper = PaperColour(s.pixels, outer.subtracted(paint));
    QPainter painter(&s.pixels);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(paper));
    painter.drawPath(paint);
    return s;
}

} // namespace arealyx
