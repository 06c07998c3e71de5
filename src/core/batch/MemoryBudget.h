#pragma once

#include "core/measure/Figures.h"

#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>

namespace arealyx {

// Whether a file that may need `cost` bytes can start while `running` files hold `inUse` bytes of
// the `budget`: when it fits in what is left, or when nothing else runs, so a file larger than the
// whole budget is still tried, alone.
bool MayStart(std::int64_t cost, std::int64_t inUse, int running, std::int64_t budget);

// The most one file of that size may hold while it is measured: opening it (PeakBytesFor), or
// its 32-bit picture with the figure analysis (FigureAnalysisBytes) or, when it finds the
// figures, with the search (FindFiguresBytes), whichever is more. 0 for a size that is refused
// before anything is allocated.
std::int64_t MeasureBytesFor(QSize size, FigureDetail detail, bool findsFigures = false);

// The most finding the figures of a picture of `pixels` pixels may hold beside the picture: its
// masks of a bit a pixel, and the runs, regions and spans of the labelling at their worst, a
// checkerboard of one-pixel squares, where every other pixel is a run and a region of its own.
std::int64_t FindFiguresBytes(std::int64_t pixels);

// A memory size such as "4G", "512M", "900k" or "1048576": bytes, or kibi-, mebi-, gibi- or
// tebibytes with K, M, G or T in either letter case. nullopt for anything else, 0 included.
std::optional<std::int64_t> ParseMemorySize(const QString& text);

// Half of the memory the system reports available now (MemAvailable in /proc/meminfo), else half
// of the physical memory: room for the batch with a margin for everything else on the machine.
std::int64_t DefaultMemoryBudget();

} // namespace arealyx
