#pragma once

// The random session tester's model of the window: everything stated the plainest way, full
// copies and naive loops, so that it is right by reading it.

#include <QImage>
#include <QList>
#include <QPoint>
#include <QQueue>
#include <QString>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace model {

// Nearest integer, halves to the even neighbour (the default rounding mode).
inline int Round(double v)
{
    return int(std::nearbyint(v));
}

// The program's colour layout: red in the low byte.
inline std::uint32_t ColourOf(QRgb rgb)
{
    return std::uint32_t(qRed(rgb)) | std::uint32_t(qGreen(rgb)) << 8 |
           std::uint32_t(qBlue(rgb)) << 16;
}

inline QRgb RgbOf(std::uint32_t colour)
{
    return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

inline std::uint32_t ColourAt(const QImage& picture, int x, int y)
{
    return ColourOf(picture.pixel(x, y));
}

// Paints every pixel 4-connected to the seed that `inside` accepts (the seed included) with
// `colour`. A seed outside the picture or not accepted paints nothing.
template <typename Inside>
void Flood(QImage& picture, QPoint seed, std::uint32_t colour, Inside inside)
{
    if (!picture.rect().contains(seed) || !inside(ColourAt(picture, seed.x(), seed.y()))) return;
    std::vector<char> seen(std::size_t(picture.width()) * picture.height(), 0);
    auto mark = [&](QPoint p) -> char& {
        return seen[std::size_t(p.y()) * picture.width() + p.x()];
    };
    QQueue<QPoint> queue;
    queue.enqueue(seed);
    mark(seed) = 1;
    QList<QPoint> region;
    while (!queue.isEmpty()) {
        const QPoint p = queue.dequeue();
        region << p;
        for (QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint n = p + d;
            if (!picture.rect().contains(n) || mark(n)) continue;
            if (!inside(ColourAt(picture, n.x(), n.y()))) continue;
            mark(n) = 1;
            queue.enqueue(n);
        }
    }
    for (QPoint p : region)
        picture.setPixel(p, RgbOf(colour));
}

// Fill by colour: the seed pixel's region of its own colour.
inline void FillSurface(QImage& picture, QPoint seed, std::uint32_t colour)
{
    if (!picture.rect().contains(seed)) return;
    const std::uint32_t target = ColourAt(picture, seed.x(), seed.y());
    Flood(picture, seed, colour, [target](std::uint32_t c) { return c == target; });
}

// Fill by border: everything reachable without crossing the border colour.
inline void FillBorder(QImage& picture, QPoint seed, std::uint32_t colour, std::uint32_t border)
{
    Flood(picture, seed, colour, [border](std::uint32_t c) { return c != border; });
}

inline void Posterize(QImage& picture)
{
    auto level = [](int v) { return std::min(255, 64 * Round(v / 64.0)); };
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            picture.setPixel(x, y, qRgb(level(qRed(p)), level(qGreen(p)), level(qBlue(p))));
        }
}

inline void BlackWhite(QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            const bool white = 30 * qRed(p) + 59 * qGreen(p) + 11 * qBlue(p) > 10050;
            picture.setPixel(x, y, white ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        }
}

// Area, perimeter, height and width as Calculate shows them.
struct Results {
    double area = 0, perimeter = 0, height = 0, width = 0;
};

inline Results Measure(const QImage& picture, std::uint32_t fill, int unit, int dx, int dy)
{
    const std::uint32_t white = 0xFFFFFF;
    auto at = [&](int x, int y) {
        return picture.rect().contains(x, y) ? ColourAt(picture, x, y) : white;
    };
    long long n = 0, e = 0;
    int top = 0, bottom = 0, left = 0, right = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            if (at(x, y) != fill) continue;
            if (n == 0) {
                top = bottom = y;
                left = right = x;
            }
            ++n;
            if (at(x + 1, y) != fill || at(x - 1, y) != fill || at(x, y - 1) != fill ||
                at(x, y + 1) != fill)
                ++e;
            bottom = y;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    Results cm{n * 6.4516 / (double(dx) * dy), e * 2.54 / dx, (bottom - top) * 2.54 / dy,
               (right - left) * 2.54 / dx};
    switch (unit) {
    case 0:
        return cm;
    case 1:
        return {cm.area * 100, cm.perimeter * 10, cm.height * 10, cm.width * 10};
    case 2:
        return {n / (double(dx) * dy), double(e) / dx, double(bottom - top) / dy,
                double(right - left) / dx};
    default:
        return {};
    }
}

// The undo history: ten full copies in a ring, with the enabled states of Undo and Redo set by
// exactly the steps the history is defined by (they are not derived from the position).
struct History {
    bool exists = false;
    QList<QImage> snapshots; // snapshots[i] is slot i; always SnapshotCount entries
    int count = 0;
    int position = 0;
    bool undo = false;
    bool redo = false;

    void Reset(const QImage& picture)
    {
        exists = true;
        snapshots.clear();
        count = position = 0;
        undo = redo = false;
        Record(picture);
    }
    void Record(const QImage& picture)
    {
        if (!exists) return;
        if (count < 10) {
            snapshots.append(picture);
        } else {
            snapshots.removeFirst();
            snapshots.append(picture);
            count = 9;
        }
        if (count > 0) undo = true;
        ++count;
        if (position < 10) ++position;
    }
    // Returns the picture now on screen, or nothing when it stays.
    std::optional<QImage> Undo()
    {
        std::optional<QImage> shown;
        if (position > 0) {
            position -= position < count ? 1 : 2;
            shown = snapshots[position];
        }
        if (position == 0) undo = false;
        redo = position < count;
        return shown;
    }
    std::optional<QImage> Redo()
    {
        std::optional<QImage> shown;
        if (position + 1 < count) {
            ++position;
            shown = snapshots[position];
        }
        if (position > 0) undo = true;
        redo = position < count - 1;
        return shown;
    }
};

} // namespace model
