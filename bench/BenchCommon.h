#pragma once

// Shared fixtures of the picture benchmarks: an A4 600-dpi scan and the memcpy baseline.

#include <benchmark/benchmark.h>

#include "core/Color.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <vector>

namespace arealyx::bench {

inline constexpr int kWidth = 4960; // A4 at 600 dpi
inline constexpr int kHeight = 7016;

// Paper-grey noise with dark strokes every few hundred pixels, like a scanned drawing.
inline QImage MakeScan()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    std::uint32_t state = 0x9E3779B9u;
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        const bool strokeRow = y % 301 < 4;
        for (int x = 0; x < kWidth; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const bool stroke = strokeRow || x % 257 < 4;
            const std::uint32_t base = stroke ? 40 : 200;
            const std::uint32_t r = base + (state & 31);
            const std::uint32_t g = base + ((state >> 8) & 31);
            const std::uint32_t b = base + ((state >> 16) & 31);
            row[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    return image;
}

// CPU time of this thread: other builds share the machine, and waiting for them is not our cost.
using Instant = double;

inline Instant Now()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

inline double Seconds(Instant since)
{
    return Now() - since;
}

// Median time of a memcpy of `bytes` between two buffers that were already written once.
inline double MemcpySeconds(std::size_t bytes)
{
    std::vector<std::uint8_t> from(bytes, 1), to(bytes, 2);
    std::vector<double> runs;
    for (int run = 0; run < 7; ++run) {
        const auto start = Now();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        runs.push_back(Seconds(start));
    }
    std::nth_element(runs.begin(), runs.begin() + runs.size() / 2, runs.end());
    return runs[runs.size() / 2];
}

inline std::size_t PictureBytes(const QImage& image)
{
    return std::size_t(image.sizeInBytes());
}

// Sets the case's time per iteration, as a multiple of the memcpy of the picture.
inline void ReportRatio(benchmark::State& state, double totalSeconds, double memcpySeconds)
{
    const double perIteration =
        totalSeconds / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["memcpy_ms"] = memcpySeconds * 1e3;
    state.counters["x_memcpy"] = perIteration / memcpySeconds;
}

inline void BaselineMemcpy(benchmark::State& state)
{
    const std::size_t bytes = std::size_t(kWidth) * kHeight * 4;
    std::vector<std::uint8_t> from(bytes, 1), to(bytes, 2);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(bytes));
}

// 200 figures in a 10 x 20 grid of the page: ellipses, every third with a hole painted with
// `hole`, every seventh a rotated square, about a third of the page in all.
inline void DrawFiguresGrid(QPainter& painter, const QBrush& figure, const QBrush& hole)
{
    const int cellW = kWidth / 10;
    const int cellH = kHeight / 20;
    for (int i = 0; i < 200; ++i) {
        const QPointF centre((i % 10 + 0.5) * cellW, (i / 10 + 0.5) * cellH);
        painter.setBrush(figure);
        if (i % 7 == 0) {
            painter.save();
            painter.translate(centre);
            painter.rotate(10 + i);
            painter.drawRect(QRectF(-100, -100, 200, 200));
            painter.restore();
            continue;
        }
        painter.drawEllipse(centre, 0.4 * cellW, 0.4 * cellH);
        if (i % 3 == 0) {
            painter.setBrush(hole);
            painter.drawEllipse(centre, 0.15 * cellW, 0.15 * cellH);
        }
    }
}

// The grid's 200 figures in lime on white.
inline const QImage& FiguresPage()
{
    static const QImage page = [] {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(ColorToRgb(kWhite));
        QPainter painter(&image);
        painter.setPen(Qt::NoPen);
        DrawFiguresGrid(painter, QColor(ColorToRgb(kLime)), QColor(ColorToRgb(kWhite)));
        return image;
    }();
    return page;
}

} // namespace arealyx::bench
