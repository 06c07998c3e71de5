/*
 * Draws outlines, polygons, the reference, numbers and a caption over a measured picture. The fill
 * becomes rows of bits, 64 pixels to a word, so a whole word's edge pixels come from a few shifts
 * and ANDs. DrawOverlay writes the outlines straight into the pixels first and then lets a
 * QPainter add the rest on top. FigureEdgesOf takes the same edge bits without widening and hands
 * them on as runs. OverlayOfResult gathers the content from a result and uses up its picture.
 */
#include "core/job/Overlay.h"

#include "core/i18n/ShownTexts.h"
#include "core/job/ResultsCsv.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace arealyx {

namespace {

using Word = std::uint64_t;
constexpr int kWordBits = 64;

// One bit a pixel, row by row; bits past the picture's width stay 0.
class BitRows {
public:
    // Rounds the width up to whole words: 64 pixels take one word, 65 take two.
    BitRows(int width, int height)
        : words_((width + kWordBits - 1) / kWordBits),
          bits_(std::size_t(words_) * std::size_t(height), 0)
    {
    }
    int Words() const { return words_; }
    // The row is not checked, so y must lie from 0 to height - 1.
    Word* Row(int y) { return bits_.data() + std::size_t(y) * std::size_t(words_); }
    const Word* Row(int y) const { return bits_.data() + std::size_t(y) * std::size_t(words_); }

private:
    // Must stay declared before bits_, whose size is computed from it.
    int words_;
    std::vector<Word> bits_;
};

// Bit x of the result is bit x - k of `row` (k > 0), or x + k (k < 0); 0 from beyond the ends.
void Shifted(const Word* row, int words, int k, Word* out)
{
    // The shift splits into whole words and leftover bits: k = 70 moves one word and 6 bits. `out`
    // must not be `row`, because a shift to higher bits still reads the words before the one it
    // has just written.
    const int whole = std::abs(k) / kWordBits;
    const int part = std::abs(k) % kWordBits;
    for (int i = 0; i < words; ++i) {
        const int from = k > 0 ? i - whole : i + whole;
        const auto at = [&](int j) { return j >= 0 && j < words ? row[j] : Word(0); };
        // A case of its own, since shifting a 64-bit word by 64 is undefined.
        if (part == 0) {
            out[i] = at(from);
        } else if (k > 0) {
            // The low bits come from the neighbouring word: with k = 1, bit 63 of word i - 1
            // becomes bit 0 of word i.
            out[i] = (at(from) << part) | (at(from - 1) >> (kWordBits - part));
        } else {
            out[i] = (at(from) >> part) | (at(from + 1) << (kWordBits - part));
        }
    }
}

BitRows FillBits(const QImage& picture, Color fillColor)
{
    // Only the low 24 bits are compared, so a pixel's alpha byte never matters.
    const std::uint32_t target = ColorToRgb(fillColor) & 0x00FFFFFF;
    const int width = picture.width();
    BitRows fill(width, picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        // Reads 32 bits a pixel, so the picture must already be in a 32-bit format.
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
        Word* row = fill.Row(y);
        // A word at a time without a branch: the comparisons of a word's pixels go in together.
        for (int x0 = 0; x0 < width; x0 += kWordBits) {
            // The last word may be short: at a width of 100 it takes 36 pixels and its bits 36 to
            // 63 stay 0.
            const int n = std::min(kWordBits, width - x0);
            Word bits = 0;
            for (int b = 0; b < n; ++b)
                bits |= Word((pixels[x0 + b] & 0x00FFFFFF) == target) << b;
            row[x0 / kWordBits] = bits;
        }
    }
    return fill;
}

// The fill pixels with a pixel of another colour (or the picture's edge) on one of their four
// sides, widened by `reach` pixels along the row.
BitRows EdgeBits(const BitRows& fill, int height, int reach)
{
    const int words = fill.Words();
    // Sized in whole words, so widening can set bits past the picture's width; whoever reads the
    // rows has to stop at the real width.
    BitRows edges(words * kWordBits, height);
    const auto n = static_cast<std::size_t>(words);
    std::vector<Word> left(n), right(n), shifted(n);
    // Stands in for the rows above the first and below the last, which makes fill on the picture's
    // border an edge.
    const std::vector<Word> none(n, 0);
    for (int y = 0; y < height; ++y) {
        const Word* row = fill.Row(y);
        const Word* up = y > 0 ? fill.Row(y - 1) : none.data();
        const Word* down = y + 1 < height ? fill.Row(y + 1) : none.data();
        // Bit x of `left` now tells whether pixel x - 1 is fill, and bit x of `right` whether
        // pixel x + 1 is.
        Shifted(row, words, 1, left.data());
        Shifted(row, words, -1, right.data());
        Word* out = edges.Row(y);
        // A fill pixel drops out only when all four neighbours are fill too. Of a 3 by 3 square on
        // its own, the eight outer pixels stay and the centre goes.
        for (int i = 0; i < words; ++i)
            out[i] = row[i] & ~(left[i] & right[i] & up[i] & down[i]);
        // Widening shifts this copy, not the row being written. Shifting the growing row would
        // spread too far: a reach of 2 would end up 3 pixels to each side.
        const std::vector<Word> edge(out, out + words);
        for (int k = 1; k <= reach; ++k)
            for (int sign : {1, -1}) {
                Shifted(edge.data(), words, sign * k, shifted.data());
                for (int i = 0; i < words; ++i)
                    out[i] |= shifted[i];
            }
    }
    return edges;
}

// Every pixel within `reach` rows of a widened edge pixel takes the colour: a square pen of
// 2 * reach + 1 pixels run along every edge of the fill, holes' edges included.
void PaintEdges(QImage& picture, const BitRows& edges, int reach, QRgb colour)
{
    const int words = edges.Words();
    const int width = picture.width();
    std::vector<Word> row(static_cast<std::size_t>(words));
    for (int y = 0; y < picture.height(); ++y) {
        // EdgeBits has already widened along the row, so only the rows above and below are joined
        // here. Both steps need the same reach for the pen to be square.
        std::fill(row.begin(), row.end(), Word(0));
        // The rows are clamped to the picture, so the pen is cut off at the top and bottom.
        for (int d = std::max(0, y - reach); d <= std::min(picture.height() - 1, y + reach); ++d) {
            const Word* from = edges.Row(d);
            for (int i = 0; i < words; ++i)
                row[std::size_t(i)] |= from[i];
        }
        auto* pixels = reinterpret_cast<std::uint32_t*>(picture.scanLine(y));
        for (int i = 0; i < words; ++i)
            for (Word w = row[std::size_t(i)]; w != 0; w &= w - 1) {
                // The lowest set bit gives the column, and the loop then clears it, so the work
                // follows the number of painted pixels. Bit 5 of word 1 is column 69.
                const int x = i * kWordBits + std::countr_zero(w);
                if (x < width) pixels[x] = colour;
            }
    }
}

QFont OverlayFont(int pixels)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    // Qt accepts only pixel sizes above 0.
    font.setPixelSize(std::max(1, pixels));
    font.setBold(true);
    return font;
}

// Text with a light rim, so it reads on the figure, the paper and the outline alike.
void DrawHaloText(QPainter& painter, const QPointF& centre, const QString& text, int pixels)
{
    const QFont font = OverlayFont(pixels);
    const QFontMetricsF metrics(font);
    // The box is measured from the start of the baseline. Subtracting its centre puts the middle
    // of the visible glyphs on `centre`, not the middle of the line height.
    const QRectF box = metrics.tightBoundingRect(text);
    QPainterPath path;
    path.addText(centre - box.center(), font, text);
    // The rim goes first: the stroke covers both sides of each contour, and the black fill then
    // takes back the inner half. At 20 pixels the pen is 4 wide, leaving about 2 pixels of white
    // outside.
    painter.strokePath(path, QPen(Qt::white, std::max(2.0, pixels / 5.0), Qt::SolidLine,
                                  Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(path, Qt::black);
}

const QRgb kPolygonColour = qRgb(0, 90, 255);
const QRgb kReferenceColour = qRgb(255, 140, 0);

void DrawPolygons(QPainter& painter, const QList<PlacedPolygon>& polygons, int width)
{
    for (const PlacedPolygon& polygon : polygons) {
        QPen pen(QColor(kPolygonColour), width, polygon.cutOut ? Qt::DashLine : Qt::SolidLine);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        // No brush, so the measured pixels inside the polygon stay visible.
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(QPolygonF(polygon.vertices));
    }
}

void DrawReference(QPainter& painter, const ReferenceOutline& reference, int width)
{
    painter.setPen(QPen(QColor(kReferenceColour), width));
    painter.setBrush(Qt::NoBrush);
    // A circle a little wider than the mark, so the mark itself stays in view.
    for (const ReferenceOutline::Mark& mark : reference.marks)
        painter.drawEllipse(mark.centre, mark.radius * 1.5 + width, mark.radius * 1.5 + width);
    // Anything but four corners draws no square.
    if (reference.square.size() == 4) {
        const QPolygonF square(QList<QPointF>(reference.square.begin(), reference.square.end()));
        painter.drawPolygon(square);
        // The mean of the corners is the circle's centre. Its radius follows the farthest corner,
        // so a square seen at an angle still lies inside: with that corner 10 away and a line
        // width of 3, the radius is 16.
        const QPointF centre = (square[0] + square[1] + square[2] + square[3]) / 4;
        double radius = 0;
        for (const QPointF& corner : square)
            radius = std::max(radius, QLineF(centre, corner).length());
        painter.drawEllipse(centre, radius * 1.3 + width, radius * 1.3 + width);
    }
}

// One line along the bottom on a light band, made smaller when the picture is too narrow for it.
void DrawCaption(QPainter& painter, QSize size, const QString& caption, int pixels)
{
    if (caption.isEmpty()) return;
    const double margin = pixels * 0.4;
    const double room = size.width() - 2 * margin;
    const double wide = QFontMetricsF(OverlayFont(pixels)).horizontalAdvance(caption);
    // Text width grows roughly in step with its size, so one scaling is enough: 20 pixels with a
    // line of 1000 and room for 500 become 10. The size stops at 6 even where the line would need
    // less. The margin keeps the size first asked for.
    if (wide > room && room > 0) pixels = std::max(6, int(pixels * room / wide));
    const QFont font = OverlayFont(pixels);
    const QFontMetricsF metrics(font);
    const double band = metrics.height() + 2 * margin;
    painter.fillRect(QRectF(0, size.height() - band, size.width(), band),
                     QColor(255, 255, 255, 215));
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The position is the baseline, so the descent is kept free above the lower margin.
    painter.drawText(QPointF(margin, size.height() - margin - metrics.descent()), caption);
}

} // namespace

FigureEdges FigureEdgesOf(const QImage& picture, Color fillColor)
{
    FigureEdges found;
    // Set before the null check, so a null picture still returns the colour, with no runs.
    found.colour = OverlayOutlineColour(fillColor);
    std::vector<PixelRun>& runs = found.runs;
    if (picture.isNull()) return found;
    const QImage pixels =
        picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
            ? picture
            : picture.convertToFormat(QImage::Format_RGB32);
    // A reach of 0 keeps just the edge pixels themselves.
    const BitRows edges = EdgeBits(FillBits(pixels, fillColor), pixels.height(), 0);
    const int width = pixels.width();
    const int words = edges.Words();
    for (int y = 0; y < pixels.height(); ++y) {
        const Word* row = edges.Row(y);
        AppendEdgeRuns(row, words, width, y, runs);
    }
    return found;
}

// Picks the choice farthest from the fill by squared RGB distance. For (0, 255, 0) magenta scores
// 195075 against 130050 for red and for blue. For a magenta fill red and blue tie, and max_element
// keeps the first, red.
QRgb OverlayOutlineColour(Color fillColor)
{
    const QRgb fill = ColorToRgb(fillColor);
    const auto distance = [fill](QRgb c) {
        const int r = qRed(c) - qRed(fill), g = qGreen(c) - qGreen(fill),
                  b = qBlue(c) - qBlue(fill);
        return r * r + g * g + b * b;
    };
    const std::array<QRgb, 3> choices = {qRgb(255, 0, 255), qRgb(255, 0, 0), qRgb(0, 0, 255)};
    return *std::max_element(choices.begin(), choices.end(),
                             [&](QRgb a, QRgb b) { return distance(a) < distance(b); });
}

// A longer side of 3000 gives 2 * 2 + 1 = 5 pixels; one of 700 rounds to 0 and gives 1.
int OverlayLineWidth(QSize size)
{
    // Odd, so the pen runs centred on the edge pixels.
    return 2 * int(std::lround(std::max(size.width(), size.height()) / 1500.0)) + 1;
}

int OverlayTextPixels(QSize size)
{
    // A longer side of 4000 gives 57; one of 700 would give 10 and is raised to 12.
    return std::max(12, std::max(size.width(), size.height()) / 70);
}

void DrawOverlay(QImage& picture, const OverlayContent& content)
{
    const QSize size = picture.size();
    if (size.isEmpty()) return;
    const int width = OverlayLineWidth(size);
    const int reach = width / 2;
    {
        // The edges are complete before the first pixel is painted, so the outline colour cannot
        // change what counts as fill. The block frees the bits before the painter opens.
        const BitRows fill = FillBits(picture, content.fillColor);
        PaintEdges(picture, EdgeBits(fill, size.height(), reach), reach,
                   OverlayOutlineColour(content.fillColor));
    }
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawPolygons(painter, content.polygons, width);
    DrawReference(painter, content.reference, width);
    // Numbers come after the lines so that no outline crosses them, and the caption's band covers
    // whatever reaches the bottom.
    const int text = OverlayTextPixels(size);
    for (const NumberedCentre& numbered : content.numbers)
        DrawHaloText(painter, numbered.centre, QString::number(numbered.number), text);
    DrawCaption(painter, size, content.caption, std::max(10, text * 2 / 3));
}

QList<NumberedCentre> NumberedCentres(const MeasureJobResult& result, double minArea)
{
    QList<NumberedCentre> numbers;
    ForEachFigureAtLeast(result, minArea, [&](const NumberedFigure& numbered, const Figure& f) {
        // The number comes from the walk over the figures, not from the place in this list.
        numbers.push_back({numbered.number, QPointF(f.CentroidX, f.CentroidY)});
    });
    return numbers;
}

QString OverlayCaption(const QString& file, const MeasureJobResult& r, int figures,
                       const QString& langCode)
{
    const QString dpi =
        r.resolution.dpiX == r.resolution.dpiY
            ? QString::number(r.resolution.dpiX)
            : QStringLiteral("%1 \u00D7 %2").arg(r.resolution.dpiX).arg(r.resolution.dpiY);
    // The count is filled in here, so the caption receives a finished phrase.
    const QString found =
        CountedText(ShownText::OverlayFigures, ShownText::OverlayFiguresOne, figures, langCode)
            .arg(figures);
    QString how = MessageText(ShownText::OverlayFillColour, langCode);
    // A result of finding figures names its threshold, rounded to a whole number, instead of the
    // fill colour.
    if (r.found) {
        const InkThreshold& t = r.found->threshold;
        how = MessageText(t.automatic ? ShownText::OverlayAutomaticThreshold
                                      : ShownText::OverlayThreshold,
                          langCode)
                  .arg(std::lround(t.value));
    }
    // One call: a "%1" in the file's name is never taken for a place.
    return MessageText(ShownText::OverlayCaption, langCode)
        .arg(file, dpi, ResolutionSourceName(r.resolution.source), LengthLabelOf(r), found, how);
}

QImage OverlayOfResult(MeasureJobResult& result, const QString& file,
                       const QList<PlacedPolygon>& polygons, Color fillColor, double minArea,
                       const QString& langCode)
{
    // The picture is moved out, so this works once for each result; its other members are still
    // read below.
    QImage picture = std::move(result.picture);
    // FillBits and PaintEdges work on 32-bit pixels in place.
    if (picture.format() != QImage::Format_RGB32)
        picture = std::move(picture).convertToFormat(QImage::Format_RGB32);
    OverlayContent content;
    content.fillColor = fillColor;
    content.numbers = NumberedCentres(result, minArea);
    content.polygons = polygons;
    content.reference = result.reference;
    // Counts the figures that received a number, so those below minArea are not in the caption's
    // count.
    content.caption = OverlayCaption(file, result, int(content.numbers.size()), langCode);
    DrawOverlay(picture, content);
    return picture;
}

} // namespace arealyx
