#include "core/detect/FillDoubt.h"

#include "core/detect/FindFigures.h"
#include "core/detect/Threshold.h"
#include "core/i18n/ShownTexts.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace arealyx {
namespace {

constexpr double kWholeShare = 0.9;  // of the picture's pixels
constexpr double kObjectShare = 0.5; // of the object the fill lies in
constexpr double kMostSamples = 2.5e5;

// The object around the fill on a grid of `step` pixels over `crop`: its samples, and whether
// it reaches the crop's edge where the picture goes on; nullopt when the seed's colour was paper
// there, or the crop holds no paper to tell ink from.
struct Around {
    std::int64_t samples = 0;
    bool cut = false;
};

std::optional<Around> ObjectAround(const QImage& pixels, const QRect& crop, int step, QPoint seed,
                                   QRgb seedBefore, QRgb fill)
{
    const int w = (crop.width() + step - 1) / step;
    const int h = (crop.height() + step - 1) / step;
    QImage grid(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        const auto* row =
            reinterpret_cast<const QRgb*>(pixels.constScanLine(crop.top() + y * step));
        auto* out = reinterpret_cast<QRgb*>(grid.scanLine(y));
        for (int x = 0; x < w; ++x)
            out[x] = row[crop.left() + x * step];
    }
    const InkThreshold threshold = AutomaticThreshold(grid);
    const BitMask ink = InkMask(grid, threshold);
    if (std::none_of(ink.bits.begin(), ink.bits.end(), [](std::uint64_t b) { return b != 0; }))
        return Around{0, true}; // all one colour here: look wider
    if (InkMeasureOf(seedBefore, threshold.measure) >= threshold.value * 256) return std::nullopt;

    // The fill's own pixels belong to the object whatever their colour reads as.
    const auto inside = [&](int x, int y) {
        return ink.Test(x, y) || (reinterpret_cast<const QRgb*>(grid.constScanLine(y))[x] &
                                  0xFFFFFFu) == (fill & 0xFFFFFFu);
    };
    const int sx = std::clamp((seed.x() - crop.left()) / step, 0, w - 1);
    const int sy = std::clamp((seed.y() - crop.top()) / step, 0, h - 1);
    Around around;
    std::vector<std::uint8_t> seen(std::size_t(w) * std::size_t(h), 0);
    std::vector<QPoint> stack{{sx, sy}};
    seen[std::size_t(sy) * w + sx] = 1;
    const QRect whole = pixels.rect();
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        ++around.samples;
        if ((p.x() == 0 && crop.left() > whole.left()) ||
            (p.y() == 0 && crop.top() > whole.top()) ||
            (p.x() == w - 1 && crop.right() < whole.right()) ||
            (p.y() == h - 1 && crop.bottom() < whole.bottom()))
            around.cut = true;
        for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint q = p + d;
            if (q.x() < 0 || q.y() < 0 || q.x() >= w || q.y() >= h) continue;
            std::uint8_t& s = seen[std::size_t(q.y()) * w + q.x()];
            if (s || !inside(q.x(), q.y())) continue;
            s = 1;
            stack.push_back(q);
        }
    }
    return around;
}

} // namespace

std::optional<FillDoubt> JudgeFill(const QImage& pixels, QPoint seed, QRgb seedBefore,
                                   const QRect& painted, std::int64_t paintedPixels, int dpiX,
                                   int dpiY)
{
    if (paintedPixels <= 0 || painted.isEmpty() || !pixels.rect().contains(seed))
        return std::nullopt;
    const QRect whole = pixels.rect();
    const double total = double(whole.width()) * whole.height();
    if (painted == whole || paintedPixels >= kWholeShare * total) return FillDoubt::WholePicture;

    const QRgb fill = reinterpret_cast<const QRgb*>(pixels.constScanLine(seed.y()))[seed.x()];
    // Around the fill first, wider while the object it lies in runs on past what was looked at.
    int margin = std::max({16, painted.width(), painted.height()});
    for (;;) {
        const QRect crop = painted.adjusted(-margin, -margin, margin, margin) & whole;
        const int step = std::max(
            1, int(std::ceil(std::sqrt(double(crop.width()) * crop.height() / kMostSamples))));
        const std::optional<Around> around =
            ObjectAround(pixels, crop, step, seed, seedBefore, fill);
        if (!around) break;
        if (around->cut && crop != whole) {
            margin *= 2;
            continue;
        }
        const double objectPixels = double(around->samples) * step * step;
        if (around->samples > 0 && paintedPixels < kObjectShare * objectPixels)
            return FillDoubt::PartOfObject;
        break;
    }
    if (paintedPixels < DefaultMinimumFigurePixels(dpiX, dpiY)) return FillDoubt::FewPixels;
    return std::nullopt;
}

QString FillDoubtText(FillDoubt doubt, std::int64_t paintedPixels, const QString& langCode)
{
    switch (doubt) {
    case FillDoubt::PartOfObject:
        return MessageText(ShownText::FillPartOfObjectStatus, langCode);
    case FillDoubt::WholePicture:
        return MessageText(ShownText::FillWholePictureStatus, langCode);
    case FillDoubt::FewPixels:
        return MessageText(ShownText::FillFewPixelsStatus, langCode).arg(paintedPixels);
    }
    return {};
}

} // namespace arealyx
