#pragma once

// Phone photos of a sheet of known geometry: a scene drawn in millimetres on the sheet's plane,
// seen through a pinhole camera at a chosen tilt and turn, antialiased by supersampling, then
// blurred, lit unevenly, noised and JPEG-compressed as asked.

#include <QBuffer>
#include <QImage>
#include <QPointF>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace arealyx::photofixtures {

inline constexpr double kPi = std::numbers::pi;

struct Ellipse {
    QPointF centre; // mm from the top-left mark's centre, x right, y down
    double a = 0, b = 0, angleDeg = 0;
    double holeRadius = 0; // a round hole in the middle
    // Above 0: how far its measured area may be off, instead of the test's own tolerance.
    double areaTolerance = 0;

    double Area() const { return kPi * (a * b - holeRadius * holeRadius); }
    double HoleArea() const { return kPi * holeRadius * holeRadius; }
    bool Contains(QPointF p) const
    {
        const double t = angleDeg * kPi / 180, c = std::cos(t), s = std::sin(t);
        const QPointF d = p - centre;
        const double u = (d.x() * c + d.y() * s) / a, v = (-d.x() * s + d.y() * c) / b;
        if (u * u + v * v > 1) return false;
        return d.x() * d.x() + d.y() * d.y() >= holeRadius * holeRadius;
    }
};

// A round dark dot of its own size (a speck, a seed, a dot of a pattern), mm.
struct Dot {
    QPointF centre;
    double radius = 1;
};

// A straight stroke of a pen or an edge of tape, mm.
struct Stroke {
    QPointF from, to;
    double width = 0.5;

    bool Covers(QPointF p) const
    {
        const QPointF d = to - from, e = p - from;
        const double length2 = d.x() * d.x() + d.y() * d.y();
        const double t =
            length2 > 0 ? std::clamp((e.x() * d.x() + e.y() * d.y()) / length2, 0.0, 1.0) : 0.0;
        const QPointF off = e - t * d;
        return off.x() * off.x() + off.y() * off.y() <= width * width / 4;
    }
};

struct Scene {
    double widthMm = 180, heightMm = 140; // between the marks' centres
    double markRadiusMm = 5;
    bool marks = true;
    int missingMark = -1;        // 0 to 3: that mark is not drawn
    double sheetMarginMm = 0;    // above 0: a dark table beyond this margin around the marks
    std::vector<QPointF> decoys; // dots like a mark, mm
    std::vector<Dot> dots;       // dots of other sizes, drawn as ink
    std::vector<Ellipse> leaves;
    std::vector<Ellipse> flankLeaves; // drawn as leaves, but partly beyond the marks: not measured
    std::vector<Stroke> writing;      // dark pen strokes on the sheet
    std::vector<Stroke> tape;         // pale translucent strips laid over everything
    std::vector<Ellipse> glare;       // bright patches of reflected light, strongest in the middle
    // A square of this side (mm) with its top-left corner at squareAt, instead of marks.
    double squareMm = 0;
    QPointF squareAt;
    QRgb squareColour = qRgb(20, 20, 20);

    std::array<QPointF, 4> MarkCentres() const
    {
        return {QPointF(0, 0), QPointF(widthMm, 0), QPointF(widthMm, heightMm),
                QPointF(0, heightMm)};
    }
    std::array<QPointF, 4> SquareCorners() const
    {
        return {squareAt, squareAt + QPointF(squareMm, 0), squareAt + QPointF(squareMm, squareMm),
                squareAt + QPointF(0, squareMm)};
    }

    QRgb At(QPointF p) const
    {
        QRgb c = Beneath(p);
        for (const Stroke& t : tape)
            if (t.Covers(p)) c = Mix(c, qRgb(205, 205, 200), 0.3);
        for (const Ellipse& g : glare) {
            const double t = g.angleDeg * kPi / 180, cs = std::cos(t), sn = std::sin(t);
            const QPointF d = p - g.centre;
            const double u = (d.x() * cs + d.y() * sn) / g.a, v = (-d.x() * sn + d.y() * cs) / g.b;
            if (u * u + v * v < 1) c = Mix(c, qRgb(255, 255, 255), 0.9 * (1 - (u * u + v * v)));
        }
        return c;
    }

    static QRgb Mix(QRgb a, QRgb b, double t)
    {
        auto mix = [&](int x, int y) { return int(std::lround(x + (y - x) * t)); };
        return qRgb(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)));
    }

    QRgb Beneath(QPointF p) const
    {
        const QRgb paper = qRgb(235, 232, 222), ink = qRgb(25, 25, 28), leaf = qRgb(60, 112, 45);
        if (sheetMarginMm > 0 &&
            (p.x() < -sheetMarginMm || p.y() < -sheetMarginMm || p.x() > widthMm + sheetMarginMm ||
             p.y() > heightMm + sheetMarginMm))
            return qRgb(55, 42, 33);
        auto inDisc = [&](QPointF c) {
            const QPointF d = p - c;
            return d.x() * d.x() + d.y() * d.y() <= markRadiusMm * markRadiusMm;
        };
        if (marks) {
            const auto centres = MarkCentres();
            for (int k = 0; k < 4; ++k)
                if (k != missingMark && inDisc(centres[std::size_t(k)])) return ink;
        }
        for (const QPointF& d : decoys)
            if (inDisc(d)) return ink;
        for (const Dot& d : dots) {
            const QPointF e = p - d.centre;
            if (e.x() * e.x() + e.y() * e.y() <= d.radius * d.radius) return ink;
        }
        if (squareMm > 0 && p.x() >= squareAt.x() && p.y() >= squareAt.y() &&
            p.x() <= squareAt.x() + squareMm && p.y() <= squareAt.y() + squareMm)
            return squareColour;
        for (const Ellipse& e : leaves)
            if (e.Contains(p)) return leaf;
        for (const Ellipse& e : flankLeaves)
            if (e.Contains(p)) return leaf;
        for (const Stroke& s : writing)
            if (s.Covers(p)) return qRgb(30, 35, 80);
        return paper;
    }
};

// The four leaves every scene holds (6 to 9 cm^2 and one of 3 cm^2, one with a hole).
inline std::vector<Ellipse> Leaves()
{
    return {{QPointF(50, 45), 25, 12, 30, 4},
            {QPointF(130, 40), 18, 10, -20, 0},
            {QPointF(60, 110), 14, 7, 0, 0},
            {QPointF(125, 95), 22, 12, 70, 0}};
}

struct Camera {
    double tiltDeg = 0; // about the picture's horizontal axis
    double yawDeg = 0;  // about its vertical axis
    double turnDeg = 0; // in the picture's plane
    int width = 1600, height = 1200;
    double focal = 1500;      // pixels
    double viewMm = 200;      // the scene's extent that fills about 1000 pixels seen square-on
    QPointF centreMm{90, 70}; // the point of the sheet on the optical axis
};

// Sheet millimetres to photo pixels (pixel edges at whole numbers).
inline QTransform SheetToPhoto(const Camera& c)
{
    const double t = c.tiltDeg * kPi / 180, y = c.yawDeg * kPi / 180, r = c.turnDeg * kPi / 180;
    // R = Rz(turn) * Rx(tilt) * Ry(yaw), applied to points of the plane z = 0.
    const double Rx[3][3] = {
        {1, 0, 0}, {0, std::cos(t), -std::sin(t)}, {0, std::sin(t), std::cos(t)}};
    const double Ry[3][3] = {
        {std::cos(y), 0, std::sin(y)}, {0, 1, 0}, {-std::sin(y), 0, std::cos(y)}};
    const double Rz[3][3] = {
        {std::cos(r), -std::sin(r), 0}, {std::sin(r), std::cos(r), 0}, {0, 0, 1}};
    double A[3][3] = {}, R[3][3] = {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                A[i][j] += Rx[i][k] * Ry[k][j];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                R[i][j] += Rz[i][k] * A[k][j];
    const double distance = c.focal * c.viewMm / 1000;
    // Columns: X, Y, and the sheet point on the axis moved to the distance.
    const double cx = c.width / 2.0, cy = c.height / 2.0;
    double H[3][3];
    for (int i = 0; i < 3; ++i) {
        const double tx =
            -(R[i][0] * c.centreMm.x() + R[i][1] * c.centreMm.y()) + (i == 2 ? distance : 0);
        H[i][0] = R[i][0];
        H[i][1] = R[i][1];
        H[i][2] = tx;
    }
    // K = [[f, 0, cx], [0, f, cy], [0, 0, 1]] times [r1 r2 t].
    double P[3][3];
    for (int j = 0; j < 3; ++j) {
        P[0][j] = c.focal * H[0][j] + cx * H[2][j];
        P[1][j] = c.focal * H[1][j] + cy * H[2][j];
        P[2][j] = H[2][j];
    }
    return QTransform(P[0][0], P[1][0], P[2][0], P[0][1], P[1][1], P[2][1], P[0][2], P[1][2],
                      P[2][2]);
}

struct Effects {
    bool blur = false;
    double noise = 0;    // standard deviation in levels
    double gradient = 0; // light falling off by this share across the photo
    int jpegQuality = 0; // above 0: a JPEG round trip at this quality
};

inline QImage Photograph(const Scene& scene, const Camera& camera, const Effects& effects = {})
{
    const QTransform toSheet = SheetToPhoto(camera).inverted();
    QImage photo(camera.width, camera.height, QImage::Format_RGB32);
    constexpr int kSub = 3;
    for (int y = 0; y < camera.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < camera.width; ++x) {
            int r = 0, g = 0, b = 0;
            for (int j = 0; j < kSub; ++j)
                for (int i = 0; i < kSub; ++i) {
                    const QRgb c =
                        scene.At(toSheet.map(QPointF(x + (i + 0.5) / kSub, y + (j + 0.5) / kSub)));
                    r += qRed(c);
                    g += qGreen(c);
                    b += qBlue(c);
                }
            row[x] = qRgb(r / (kSub * kSub), g / (kSub * kSub), b / (kSub * kSub));
        }
    }
    if (effects.blur) {
        const QImage sharp = photo;
        for (int y = 1; y + 1 < photo.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
            for (int x = 1; x + 1 < photo.width(); ++x) {
                int s[3] = {};
                for (int dy = -1; dy <= 1; ++dy) {
                    const auto* src = reinterpret_cast<const QRgb*>(sharp.constScanLine(y + dy));
                    for (int dx = -1; dx <= 1; ++dx) {
                        // 1 2 1 weights: a Gaussian of about 0.7 pixels.
                        const int w = (dx ? 1 : 2) * (dy ? 1 : 2);
                        s[0] += w * qRed(src[x + dx]);
                        s[1] += w * qGreen(src[x + dx]);
                        s[2] += w * qBlue(src[x + dx]);
                    }
                }
                row[x] = qRgb(s[0] / 16, s[1] / 16, s[2] / 16);
            }
        }
    }
    if (effects.noise > 0 || effects.gradient > 0) {
        std::mt19937 random(12345);
        std::normal_distribution<double> grain(0, effects.noise > 0 ? effects.noise : 1e-9);
        for (int y = 0; y < photo.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
            for (int x = 0; x < photo.width(); ++x) {
                const double light = 1 - effects.gradient * (x + 0.5 * y) / (1.5 * photo.width());
                auto level = [&](int v) {
                    return std::clamp(int(std::lround(v * light + grain(random))), 0, 255);
                };
                row[x] = qRgb(level(qRed(row[x])), level(qGreen(row[x])), level(qBlue(row[x])));
            }
        }
    }
    if (effects.jpegQuality > 0) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        photo.save(&buffer, "JPG", effects.jpegQuality);
        photo = QImage::fromData(bytes, "JPG").convertToFormat(QImage::Format_RGB32);
    }
    return photo;
}

} // namespace arealyx::photofixtures
