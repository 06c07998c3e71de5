#pragma once

#include <QImage>
#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

namespace arealyx {

// What a pixel's darkness is read from. Luma suits dark ink and dark objects; the darkest of the
// three channels also sees light coloured objects (yellow, light green) on white or grey paper.
enum class InkMeasure { Luma, DarkestChannel };

// Which way objects differ from the paper: darker (ink, leaves on white paper) or lighter (coins on
// dark cloth). Lighter ones are found on the picture's negative, so every rule below is written
// once, for dark on light.
enum class ObjectTone { Darker, Lighter };

// Where paper ends and ink begins. A pixel is ink when its measure is below `value` scaled by the
// paper's local brightness over `referencePaper`, so light falling off across the page moves the
// boundary with it. A fixed threshold has no paper map and applies `value` everywhere.
struct InkThreshold {
    InkMeasure measure = InkMeasure::Luma;
    ObjectTone tone = ObjectTone::Darker; // Lighter: every level below is on the negative
    double value = 128;                   // 0 to 255, at the reference paper level
    bool automatic = false;               // found from the picture rather than given
    double paperLevel = 255; // the paper's and the ink's level the automatic value lies between
    double inkLevel = 0;
    // The paper's brightness on a coarse grid of tiles (row by row), for an automatic threshold.
    int tileSize = 0;
    int gridWidth = 0;
    int gridHeight = 0;
    std::vector<float> paper;
    double referencePaper = 255;
};

// One bit per pixel, rows padded to whole 64-bit words; bits past the row's end are 0.
struct BitMask {
    int width = 0;
    int height = 0;
    int words = 0; // per row
    std::vector<std::uint64_t> bits;

    BitMask() = default;
    BitMask(int w, int h)
        : width(w), height(h), words((w + 63) / 64), bits(std::size_t(words) * std::size_t(h), 0)
    {
    }
    std::uint64_t* Row(int y) { return bits.data() + std::ptrdiff_t(y) * words; }
    const std::uint64_t* Row(int y) const { return bits.data() + std::ptrdiff_t(y) * words; }
    bool Test(int x, int y) const { return (Row(y)[x >> 6] >> (x & 63)) & 1; }
};

// A pixel's measure in 1/256 of a level (0 to 65280): luma is 0.299 R + 0.587 G + 0.114 B.
int InkMeasureOf(unsigned rgb, InkMeasure measure);

// The tone of the objects when nobody says: the paper is what holds most of the band along the
// picture's border (a dark frame narrower than the band does not decide it), or, when the band is
// split, the larger of the two classes. Dark and light are split at Otsu's level of luma: the tone
// is the picture's, whatever threshold is then given.
ObjectTone ObjectToneOf(const QImage& pixels);

// The threshold in the picture's own luma, as the user gives and sees it.
double ShownThresholdValue(const InkThreshold& threshold);

// The threshold a person would draw: the paper's brightness is estimated tile by tile (tiles
// covered by an object take their neighbours' paper), the picture is levelled by it, Otsu's split
// separates paper from ink, and the boundary goes half-way between the paper's and the ink's most
// common levels, so antialiased and blurred edges give unbiased areas. It never comes closer to
// the paper than noise can reach, so a blank page has no ink. The measure is the one whose
// histogram separates into two classes better.
InkThreshold AutomaticThreshold(const QImage& pixels, ObjectTone tone = ObjectTone::Darker);

// Luma below `value` (0 to 255) is ink, everywhere on the picture; for lighter objects, luma
// above it.
InkThreshold FixedThreshold(int value, ObjectTone tone = ObjectTone::Darker);

// The ink pixels of the picture under the threshold. Once `stop` is set (from another thread) it
// gives up with the rows done so far: a mask only for throwing away.
BitMask InkMask(const QImage& pixels, const InkThreshold& threshold,
                const std::atomic<bool>* stop = nullptr);

} // namespace arealyx
