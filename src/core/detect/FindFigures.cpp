/*
 * Finds figures by turning the picture into a mask of ink bits, labelling its connected regions
 * and gathering the runs of those that qualify into spans; painting is a separate pass over these
 * spans. Enclosed figures are paper regions taken from the mask as it is, while objects are ink
 * regions labelled after broken rims are sealed and pinholes filled, and may then be cut at their
 * necks. A labelling that was cancelled comes back empty, so the Step after it must run before its
 * result is used: it throws instead of letting an empty find pass for an answer.
 */
#include "core/detect/FindFigures.h"

#include "core/Rgb32.h"
#include "core/detect/MaskRegions.h"
#include "core/detect/SplitObjects.h"

#include <algorithm>
#include <cmath>

namespace arealyx {
namespace {

// Between passes: gives up once cancelled, and tells how far the find has gone.
void Step(const FindOptions& options, int percent)
{
    // Relaxed order is enough, because neither the flag nor the percentage vouches for other data
    // shared between the threads.
    if (options.cancel != nullptr && options.cancel->load(std::memory_order_relaxed))
        throw FindStopped();
    if (options.progress != nullptr) options.progress->store(percent, std::memory_order_relaxed);
}

// Relies on the runs being in row order, as LabelRegions leaves them: the spans then need no
// sorting. `keep` holds one entry for each region.
FoundFigures Collect(const MaskRegions& labelled, const std::vector<char>& keep)
{
    FoundFigures found;
    for (std::size_t r = 0; r < labelled.regions.size(); ++r)
        if (keep[r]) {
            ++found.count;
            found.touchingEdge += labelled.regions[r].touchesEdge;
        }
    int left = 0, right = -1, top = 0, bottom = -1;
    for (const MaskRun& run : labelled.runs) {
        if (!keep[std::size_t(run.region)]) continue;
        // The first kept run fixes the top for good, since later runs never lie higher; for the
        // same reason the last one kept gives the bottom.
        if (found.spans.empty()) {
            left = run.x1;
            right = run.x2;
            top = run.y;
        }
        found.spans.push_back({run.y, run.x1, run.x2});
        left = std::min(left, run.x1);
        right = std::max(right, run.x2);
        bottom = run.y;
    }
    if (!found.spans.empty()) found.bounds = QRect(QPoint(left, top), QPoint(right, bottom));
    return found;
}

// The kept objects split at their necks: each split object's runs give way to its pieces' runs.
FoundFigures CollectSplit(const MaskRegions& objects, const std::vector<char>& keep,
                          const FindOptions& options, const BitMask& ink)
{
    // The runs grouped by object, each group still in row order.
    std::vector<std::size_t> first(objects.regions.size() + 1, 0);
    // Counting one place further on makes first[r] the start of object r's runs and first[r + 1]
    // their end once summed. Runs of objects 0, 1, 0 count as 0, 2, 1 and sum to 0, 2, 3.
    for (const MaskRun& run : objects.runs)
        ++first[std::size_t(run.region) + 1];
    for (std::size_t r = 1; r < first.size(); ++r)
        first[r] += first[r - 1];
    std::vector<MaskRun> grouped(objects.runs.size());
    // A copy that moves on as runs are placed; `first` itself must stay intact for the slices
    // taken below.
    std::vector<std::size_t> next(first.begin(), first.end() - 1);
    for (const MaskRun& run : objects.runs)
        grouped[next[std::size_t(run.region)]++] = run;

    SplitSettings settings;
    // Only the ratio counts, as SplitObject divides both sizes by the smaller. At 600 x 300 dpi a
    // step down weighs twice a step across.
    if (options.dpiX > 0 && options.dpiY > 0) {
        settings.pixelWidth = 1.0 / options.dpiX;
        settings.pixelHeight = 1.0 / options.dpiY;
    }
    settings.minimumPixels = options.minimumPixels;
    settings.cancel = options.cancel;
    SplitWorkspace workspace;
    FoundFigures found;
    const std::size_t regions = objects.regions.size();
    for (std::size_t r = 0; r < regions; ++r) {
        if (!keep[r]) continue;
        // The split takes most of the time: it runs the bar from 60 to 95 %.
        Step(options, 60 + int(35 * r / regions));
        // Never empty, because a region only comes into being with its first run, so front() and
        // back() are valid. They give the top and bottom rows; the columns need the loop.
        const std::span<const MaskRun> runs(grouped.data() + first[r], first[r + 1] - first[r]);
        int left = runs.front().x1, right = runs.front().x2;
        for (const MaskRun& run : runs) {
            left = std::min(left, run.x1);
            right = std::max(right, run.x2);
        }
        const QRect box(QPoint(left, runs.front().y), QPoint(right, runs.back().y));
        const SplitResult split = SplitObject(runs, ink, box, settings, workspace);
        // A cancelled split leaves the object whole: not a result to keep.
        Step(options, 60 + int(35 * r / regions));
        // SplitObject returns early without any runs when the object stays whole, so the object's
        // own runs are used.
        if (split.pieces <= 1) {
            ++found.count;
            found.touchingEdge += objects.regions[r].touchesEdge;
            for (const MaskRun& run : runs)
                found.spans.push_back({run.y, run.x1, run.x2});
            continue;
        }
        found.count += split.pieces;
        // Counted by piece: an object at the edge cut in three, with one piece reaching the edge,
        // adds one.
        found.touchingEdge +=
            int(std::count(split.touchesEdge.begin(), split.touchesEdge.end(), 1));
        for (const MaskRun& run : split.runs)
            found.spans.push_back({run.y, run.x1, run.x2});
        for (const MaskRun& run : split.dividers)
            found.dividers.push_back({run.y, run.x1, run.x2});
    }
    // Each object starts again at its own top row, so the joined list has to be sorted back into
    // row order. Within a row the spans stay grouped by object, not sorted by column.
    const auto byRow = [](const FoundSpan& a, const FoundSpan& b) { return a.y < b.y; };
    std::stable_sort(found.spans.begin(), found.spans.end(), byRow);
    std::stable_sort(found.dividers.begin(), found.dividers.end(), byRow);
    for (const FoundSpan& s : found.spans)
        found.bounds |= QRect(s.x1, s.y, s.x2 - s.x1 + 1, 1);
    return found;
}

// Every paper region off the edge: what a click inside each one would fill on a clean drawing.
FoundFigures FindEnclosed(const BitMask& ink, std::int64_t minimumPixels,
                          const FindOptions& options)
{
    // With four neighbours paper cannot slip between two ink pixels that meet only at a corner, so
    // a thin diagonal line still encloses.
    const MaskRegions paper = LabelRegions(ink, false, Connectivity::Four, options.cancel);
    Step(options, 80);
    std::vector<char> keep(paper.regions.size());
    int small = 0;
    for (std::size_t r = 0; r < keep.size(); ++r) {
        const MaskRegion& region = paper.regions[r];
        // A region at the edge is neither kept nor counted as small: it is not enclosed, whatever
        // its size.
        keep[r] = !region.touchesEdge && region.pixels >= minimumPixels;
        small += !region.touchesEdge && region.pixels < minimumPixels;
    }
    FoundFigures found = Collect(paper, keep);
    found.leftOutForSize = small;
    return found;
}

// Takes its own copy of the ink and changes it in a fixed order: rims are sealed first, so that
// the holes they close can be measured, then pinholes are filled, and only then are objects
// labelled and sized. Their pixel counts therefore include what was sealed and filled.
FoundFigures FindObjects(BitMask ink, const FindOptions& options)
{
    // The split measures its distances on the ink as thresholded.
    const BitMask thresholded = options.split ? ink : BitMask();
    // A hole is judged on the ink closed by one pixel, so a rim broken by a partly covered pixel
    // or two still holds it; only the pixels that seal such a rim are added to the object, so
    // outlines elsewhere keep their exact edge.
    BitMask closed = Erode3x3(Dilate3x3(ink));
    for (std::size_t i = 0; i < closed.bits.size(); ++i)
        closed.bits[i] |= ink.bits[i];
    Step(options, 30);
    // In a line one pixel thick, a gap at columns 5 and 6 is closed, as the ink at 4 and 7 grows
    // over both. A gap of three keeps its middle column clear, and the erosion opens it again.
    const MaskRegions closedPaper =
        LabelRegions(closed, false, Connectivity::Eight, options.cancel);
    Step(options, 40);
    BitMask holes(ink.width, ink.height);
    PaintRuns(holes, closedPaper,
              [&](int r) { return !closedPaper.regions[std::size_t(r)].touchesEdge; });
    const BitMask nearHoles = Dilate3x3(holes);
    // Every pixel around a hole, corners included, is set in `closed`, so adding those beside it
    // leaves the hole no way out, not even diagonally.
    for (std::size_t i = 0; i < ink.bits.size(); ++i)
        ink.bits[i] |= closed.bits[i] & nearHoles.bits[i];
    Step(options, 45);

    // Pinholes are noise inside the object, not eaten area.
    const MaskRegions paper = LabelRegions(ink, false, Connectivity::Eight, options.cancel);
    Step(options, 50);
    // Labelled afresh because the sealing has changed which paper is shut in. A hole of exactly
    // minimumHolePixels stays open, so a minimum of 1 fills none.
    PaintRuns(ink, paper, [&](int r) {
        const MaskRegion& region = paper.regions[std::size_t(r)];
        return !region.touchesEdge && region.pixels < options.minimumHolePixels;
    });

    const MaskRegions objects = LabelRegions(ink, true, Connectivity::Four, options.cancel);
    Step(options, 60);
    std::vector<char> keep(objects.regions.size());
    int leftOut = 0, small = 0;
    for (std::size_t r = 0; r < keep.size(); ++r) {
        const MaskRegion& region = objects.regions[r];
        const bool bigEnough = region.pixels >= options.minimumPixels;
        // The two counts never overlap: an object that is too small counts as small even when it
        // also touches an excluded edge.
        keep[r] = bigEnough && !(options.excludeEdge && region.touchesEdge);
        leftOut += bigEnough && options.excludeEdge && region.touchesEdge;
        small += !bigEnough;
    }
    FoundFigures found =
        options.split ? CollectSplit(objects, keep, options, thresholded) : Collect(objects, keep);
    found.leftOutAtEdge = leftOut;
    found.leftOutForSize = small;
    return found;
}

} // namespace

std::int64_t DefaultMinimumFigurePixels(int dpiX, int dpiY)
{
    // At 300 x 300 dpi this is 139.5 pixels, rounded up to 140. A resolution of 0 gives 0, which
    // the next line raises to 1.
    const double pixels = kDefaultMinimumFigureMm2 * (dpiX / 25.4) * (dpiY / 25.4);
    return std::max<std::int64_t>(1, std::llround(std::ceil(pixels)));
}

void SetMinimumFigure(FindOptions& options, std::int64_t minimumPixels, int dpiX, int dpiY)
{
    options.minimumPixels = minimumPixels;
    // At 300 dpi a smallest figure of 1000 pixels still fills only holes under 140, so real holes
    // survive; one of 50 lowers the hole limit to 50.
    options.minimumHolePixels = std::min(minimumPixels, DefaultMinimumFigurePixels(dpiX, dpiY));
}

FoundFigures FindFigures(const QImage& pixels, const FindOptions& options)
{
    Step(options, 0);
    ObjectTone tone = ObjectTone::Darker;
    // Enclosed figures keep the darker tone even when options.objects is set.
    if (options.kind == FigureKind::Objects)
        tone = options.objects ? *options.objects : ObjectToneOf(pixels);
    const InkThreshold threshold = options.threshold ? FixedThreshold(*options.threshold, tone)
                                                     : AutomaticThreshold(pixels, tone);
    Step(options, 10);
    BitMask ink = InkMask(pixels, threshold, options.cancel);
    Step(options, 20);
    const std::int64_t minimumPixels = std::max<std::int64_t>(1, options.minimumPixels);
    FoundFigures found;
    if (options.kind == FigureKind::Enclosed) {
        found = FindEnclosed(ink, minimumPixels, options);
    } else {
        FindOptions o = options;
        o.minimumPixels = minimumPixels;
        found = FindObjects(std::move(ink), o);
    }
    // Can still throw: a cancel that arrives during the last pass discards the finished result.
    Step(options, 100);
    found.kind = options.kind;
    found.threshold = threshold;
    return found;
}

// Spans are clipped to the picture, so a find made on a larger one cannot write outside the rows.
QRect PaintFoundFigures(QImage& pixels, const FoundFigures& found, Color fill)
{
    if ((found.spans.empty() && found.dividers.empty()) || pixels.isNull()) return {};
    MakeRgb32(pixels, Argb32::TakeAsIs);
    const QRgb paint = ColorToRgb(fill);
    const QRect inside = pixels.rect();
    QRect changed;
    for (const FoundSpan& s : found.spans) {
        if (s.y < 0 || s.y >= inside.height()) continue;
        const int x1 = std::max(0, s.x1);
        const int x2 = std::min(inside.width() - 1, s.x2);
        if (x1 > x2) continue;
        auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(s.y));
        // Only pixels of another colour change: a figure painted already is no change.
        int first = x1;
        while (first <= x2 && row[first] == paint)
            ++first;
        if (first > x2) continue;
        int last = x2;
        // Needs no lower bound, as row[first] is known to differ from the paint and stops it.
        while (row[last] == paint)
            --last;
        std::fill(row + first, row + last + 1, paint);
        changed |= QRect(first, s.y, last - first + 1, 1);
    }
    // Flips red, green and blue but leaves alpha, so it can never equal the paint: 0xFFFF0000
    // becomes 0xFF00FFFF. A second painting with the same fill therefore leaves these pixels
    // alone.
    const QRgb apart = paint ^ 0x00FFFFFF;
    for (const FoundSpan& s : found.dividers) {
        if (s.y < 0 || s.y >= inside.height()) continue;
        auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(s.y));
        for (int x = std::max(0, s.x1); x <= std::min(inside.width() - 1, s.x2); ++x)
            if (row[x] == paint) {
                row[x] = apart;
                changed |= QRect(x, s.y, 1, 1);
            }
    }
    return changed;
}

} // namespace arealyx
