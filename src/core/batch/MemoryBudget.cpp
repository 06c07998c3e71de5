#include "core/batch/MemoryBudget.h"

#include "core/file/DeclaredSize.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <limits>
#include <unistd.h>

namespace arealyx {

bool MayStart(std::int64_t cost, std::int64_t inUse, int running, std::int64_t budget)
{
    return running == 0 || cost <= budget - inUse;
}

std::int64_t MeasureBytesFor(QSize size, FigureDetail detail, bool findsFigures)
{
    const std::int64_t opening = PeakBytesFor(size);
    if (opening == 0) return 0;
    const std::int64_t pixels = std::int64_t(size.width()) * size.height();
    // The search's labels are let go of before the figures are analysed.
    const std::int64_t work =
        std::max(FigureAnalysisBytes(pixels, detail), findsFigures ? FindFiguresBytes(pixels) : 0);
    return std::max(opening, 4 * pixels + work);
}

std::int64_t FindFiguresBytes(std::int64_t pixels)
{
    // Per pixel: the ink, closed, hole and border masks, a bit each (1 byte for all); the paper's
    // and the objects' runs, 16 bytes for every other pixel each (16); the objects' regions, 16
    // bytes for every other pixel (8), with their union-find labels (4); the spans to paint, 12
    // bytes for every other pixel (6); and room for the lists' growth by doubling (5).
    return 40 * pixels;
}

std::optional<std::int64_t> ParseMemorySize(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,15})([KkMmGgTt]?)$"));
    const auto m = form.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const std::int64_t number = m.captured(1).toLongLong();
    const QString unit = m.captured(2).toUpper();
    const int shift = unit.isEmpty() ? 0 : 10 * (int(QStringLiteral("KMGT").indexOf(unit)) + 1);
    if (number == 0 || number > (std::numeric_limits<std::int64_t>::max() >> shift))
        return std::nullopt;
    return number << shift;
}

std::int64_t DefaultMemoryBudget()
{
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (meminfo.open(QIODevice::ReadOnly)) {
        static const QRegularExpression available(QStringLiteral("^MemAvailable:\\s+(\\d+) kB"),
                                                  QRegularExpression::MultilineOption);
        if (const auto m = available.match(QString::fromLatin1(meminfo.readAll())); m.hasMatch())
            return m.captured(1).toLongLong() * 1024 / 2;
    }
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) return std::int64_t(pages) * pageSize / 2;
    return std::int64_t(1) << 31;
}

} // namespace arealyx
