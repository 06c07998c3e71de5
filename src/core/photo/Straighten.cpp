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
    const std::size_t from = pixels.size() * 6 / 10,
                      to = std::max(from + 1, pixels.size() * 8 / 10);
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
    const QImage photo =
        input.format() == QImage::Format_RGB32 || input.format() == QImage::Format_ARGB32
            ? input
            : input.convertToFormat(QImage::Format_RGB32);
    // A buffer let go of by the picture before is reused: first writes to fresh memory cost more
    // than the resampling itself. The straightened picture is not the file's: its size is its own.
    const CountedPictureSize ownSize(size);
    QImage out =
        NewPicturePixels(size.width(), size.height(), QStringLiteral("straightened photo"));
    const int pw = photo.width(), ph = photo.height();
    const qsizetype stride = photo.bytesPerLine() / 4;
    const auto* base = reinterpret_cast<const std::uint32_t*>(photo.constBits());
    const auto& m = h.m;
    const std::uint32_t dx = pw > 1 ? 1 : 0;
    const qsizetype dy = ph > 1 ? stride : 0;
    // Photo positions in 1/65536 pixel, kept where the four taps stay inside the photo.
    const std::int64_t maxU = pw > 1 ? (std::int64_t(pw - 1) << 16) - 1 : 0;
    const std::int64_t maxV = ph > 1 ? (std::int64_t(ph - 1) << 16) - 1 : 0;
    auto fixedAt = [&](double x, double y, std::int64_t& u, std::int64_t& v) {
        const double w = m[6] * x + m[7] * y + m[8];
        // Photo pixel centres are at .5; a point at the horizon (w = 0) lands on the edge.
        const double px = (m[0] * x + m[1] * y + m[2]) / w - 0.5;
        const double py = (m[3] * x + m[4] * y + m[5]) / w - 0.5;
        u = px >= 0 ? std::min(std::int64_t(px * 65536), maxU) : 0;
        v = py >= 0 ? std::min(std::int64_t(py * 65536), maxV) : 0;
    };
    // Exact every kRun pixels and linear between: over so few pixels the perspective's curve
    // departs from its chord by far less than 1/256 pixel, and the inner loop needs no division.
    constexpr int kRun = 16;
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(out.scanLine(y));
        const double cy = y + 0.5;
        std::int64_t u0, v0;
        fixedAt(0.5, cy, u0, v0);
        for (int x0 = 0; x0 < size.width(); x0 += kRun) {
            const int n = std::min(kRun, size.width() - x0);
            std::int64_t u1, v1;
            fixedAt(x0 + n + 0.5, cy, u1, v1);
            const std::int64_t du = (u1 - u0) / n, dv = (v1 - v0) / n;
            std::int64_t u = u0, v = v0;
            // The next rows of the picture read the photo a few rows further on; a turned photo
            // is read aslant, where the hardware does not fetch ahead by itself.
            for (const qsizetype ahead : {qsizetype(4), qsizetype(5)}) {
                const qsizetype py = std::min<qsizetype>((v0 >> 16) + ahead, ph - 1);
                __builtin_prefetch(base + py * stride + (u0 >> 16));
                __builtin_prefetch(base + py * stride + (u1 >> 16));
            }
            for (int x = x0; x < x0 + n; ++x, u += du, v += dv) {
                const auto ix = qsizetype(u >> 16), iy = qsizetype(v >> 16);
                const auto fx = std::uint32_t((u >> 8) & 0xFF), fy = std::uint32_t((v >> 8) & 0xFF);
                const std::uint32_t* p = base + iy * stride + ix;
                const std::uint32_t* q = p + dy;
                const std::uint32_t w11 = (fx * fy) >> 8, w10 = fx - w11, w01 = fy - w11;
                const std::uint32_t w00 = 256 - fx - fy + w11;
                const std::uint32_t a = p[0], b = p[dx], c = q[0], d = q[dx];
                const std::uint32_t rb = ((a & 0xFF00FF) * w00 + (b & 0xFF00FF) * w10 +
                                          (c & 0xFF00FF) * w01 + (d & 0xFF00FF) * w11) >>
                                         8;
                const std::uint32_t g = ((a & 0xFF00) * w00 + (b & 0xFF00) * w10 +
                                         (c & 0xFF00) * w01 + (d & 0xFF00) * w11) >>
                                        8;
                row[x] = 0xFF000000u | (rb & 0xFF00FF) | (g & 0xFF00);
            }
            u0 = u1;
            v0 = v1;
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
    const auto toPicture =
        HomographyFromPoints(centres, {QPointF(0, 0), QPointF(w, 0), QPointF(w, h), QPointF(0, h)});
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
    const auto toPicture = HomographyFromPoints(
        corners, {shift.Map(QPointF(0, 0)), shift.Map(QPointF(side, 0)),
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
