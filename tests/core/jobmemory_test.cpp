// What one file's measurement really takes from the heap at its peak, against what the batch's
// memory budget counts for it before it starts. Every allocation of this program is counted.
#include "core/batch/MemoryBudget.h"
#include "core/job/MeasureJob.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

std::atomic<std::int64_t> gHeld{0};
std::atomic<std::int64_t> gPeak{0};

void* Take(std::size_t size)
{
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    const std::int64_t held = gHeld += std::int64_t(malloc_usable_size(p));
    for (std::int64_t peak = gPeak.load(); held > peak && !gPeak.compare_exchange_weak(peak, held);)
        ;
    return p;
}

void Give(void* p) noexcept
{
    if (p == nullptr) return;
    gHeld -= std::int64_t(malloc_usable_size(p));
    std::free(p);
}

} // namespace

void* operator new(std::size_t size)
{
    return Take(size);
}
void* operator new[](std::size_t size)
{
    return Take(size);
}
void operator delete(void* p) noexcept
{
    Give(p);
}
void operator delete[](void* p) noexcept
{
    Give(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    Give(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    Give(p);
}

using namespace arealyx;

class JobMemoryTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // A binary PGM of one-pixel black and white squares: every other pixel a figure of its own,
    // the most runs, regions and figures a picture of that size can have.
    QString Checkerboard(int side)
    {
        QByteArray bytes =
            "P5\n" + QByteArray::number(side) + " " + QByteArray::number(side) + "\n255\n";
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                bytes += char((x + y) % 2 == 0 ? 0 : 255);
        const QString path = dir_.filePath(QStringLiteral("board%1.pgm").arg(side));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
        return path;
    }

private slots:
    // Finding the objects of the checkerboard, each a figure, then measuring them (with or
    // without a record of each): the heap at its peak, above what it held before, stays within
    // the file's estimate.
    void findStaysWithinTheEstimate_data()
    {
        QTest::addColumn<bool>("everyFigure");
        QTest::newRow("totals only") << false;
        QTest::newRow("every figure") << true;
    }
    void findStaysWithinTheEstimate()
    {
        QFETCH(bool, everyFigure);
        const int side = 512;
        const QString path = Checkerboard(side);
        QVERIFY(!path.isEmpty());
        MeasureJob job;
        job.autoPosterize = 0;
        job.find = FigureKind::Objects;
        job.minimumArea = 0;
        job.threshold = 128;
        job.analyzeFigures = true;
        job.everyFigure = everyFigure;

        const std::int64_t before = gHeld.load();
        gPeak = before;
        std::int64_t figures = 0;
        {
            const MeasureJobResult r = RunMeasureJob(path, job);
            figures = r.found ? r.found->count : 0;
        }
        const std::int64_t peak = gPeak.load() - before;
        QCOMPARE(figures, std::int64_t(side) * side / 2);
        const std::int64_t estimate = MeasureBytesFor(
            QSize(side, side), everyFigure ? FigureDetail::EveryFigure : FigureDetail::TotalsOnly,
            true);
        QVERIFY2(
            peak <= estimate,
            qPrintable(QStringLiteral("peak %1 bytes, estimate %2 bytes").arg(peak).arg(estimate)));
    }
};

QTEST_GUILESS_MAIN(JobMemoryTest)
#include "jobmemory_test.moc"
