/*
 * Paints the scales along the picture's edges and the unit name in the corner between them. The
 * setters only store a value and ask for a repaint; each paint works everything out afresh from
 * unit, scale, offset and marker. PixelsPerUnit leads to NumberingStep, which spaces the numbers
 * both in PaintScale and in ThicknessFor, so the labels measured follow the same step as those
 * drawn. Pos2Unit goes the other way, from a pixel to a value.
 */
#include "tools/RsRuler.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace {

const QColor kScaleColor(255, 255, 225); // tool-tip background

// Picks the numbering step (in the ruler's unit) so that numbers stand at least minPixels apart.
double NumberStep(double pixelsPerUnit, double minPixels)
{
    // 1, 2, 5 times a power of ten: a mile on a paper plan and a kilometre at 1:2500 both need
    // steps far from 1.
    for (int power = -9; power <= 9; ++power)
        for (double mantissa : {1.0, 2.0, 5.0}) {
            const double step = mantissa * std::pow(10.0, power);
            // Steps are tried in rising order, so the first one wide enough is the finest: at 37.8
            // pixels per unit and a minimum of 40, step 1 falls short and 2 gives 75.6.
            if (step * pixelsPerUnit >= minPixels) return step;
        }
    // Reached when even the largest step is too narrow; it must stay above 0, since callers divide
    // by it.
    return 5e9;
}

QString NumberText(double value)
{
    // Keeps a negative zero or a rounding remainder from showing as the label.
    if (std::abs(value) < 1e-9) value = 0;
    return QString::number(value, 'g', 6);
}

} // namespace

TRsRuler::TRsRuler(Direction direction, QWidget* parent) : QWidget(parent), direction_(direction)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(7);
    setFont(f);
    screenPpi_ = logicalDpiX() > 0 ? logicalDpiX() : 96;
    // Qt no longer clears the background, so paintEvent has to fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TRsRuler::SetUnits(RulerUnit unit)
{
    unit_ = unit;
    update();
}

void TRsRuler::SetScale(double scale)
{
    // Negated because NaN fails every comparison: scale <= 0 would let it through.
    if (!(scale > 0)) return;
    scale_ = scale;
    update();
}

void TRsRuler::SetOffset(double offset)
{
    offset_ = offset;
    update();
}

void TRsRuler::SetHairLinePos(int position)
{
    if (position == hairLinePos_) return;
    hairLinePos_ = position;
    update();
}

void TRsRuler::SetScreenPixelsPerInch(double ppi)
{
    if (ppi > 0) screenPpi_ = ppi;
    update();
}

double TRsRuler::NumberingStep() const
{
    return NumberStep(PixelsPerUnit(), direction_ == Direction::Top ? 40 : 30);
}

double TRsRuler::PixelsPerUnit() const
{
    return scale_ / 100.0 * screenPpi_ / arealyx::RulerUnitPerInch(unit_);
}

int TRsRuler::ThicknessFor(double farthest) const
{
    // The longest label is the last one or the one before it (the other may lack the decimals),
    // or the step itself where the labels are all fractions.
    const double step = NumberingStep();
    // The last multiple of the step not beyond farthest: 29.7 with step 2 gives 28, and 26 is
    // measured beside it.
    const double last = std::floor(std::max(0.0, farthest) / step) * step;
    const QFontMetrics metrics(font());
    int widest = 0;
    for (double value : {last, std::max(0.0, last - step), step})
        widest = std::max(widest, metrics.horizontalAdvance(NumberText(value)));
    // A label starts one pixel in and keeps two clear of the short ticks, a quarter of the
    // thickness long from the far edge.
    int thickness = kThickness;
    // A widest label of 20 needs 23 pixels; 30 leaves 30 - 1 - 7 = 22, so the loop stops at 31.
    while (1 + widest + 2 > thickness - 1 - thickness / 4)
        ++thickness;
    return thickness;
}

double TRsRuler::Pos2Unit(double p) const
{
    return offset_ + arealyx::RulerLength(p, scale_, screenPpi_, unit_);
}

QSize TRsRuler::sizeHint() const
{
    return direction_ == Direction::Top ? QSize(200, kThickness) : QSize(kThickness, 200);
}

void TRsRuler::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kScaleColor);
    const bool top = direction_ == Direction::Top;
    PaintScale(painter, top ? width() : height(), top ? height() : width());
}

void TRsRuler::PaintScale(QPainter& painter, int length, int thickness)
{
    const bool top = direction_ == Direction::Top;
    // Maps (along the ruler, across it) to widget coordinates; ticks grow from the picture's edge.
    auto at = [top](int along, int across) {
        return top ? QPoint(along, across) : QPoint(across, along);
    };

    const double pixelsPerUnit = PixelsPerUnit();
    const double numberStep = NumberingStep();
    const double mantissa = numberStep / std::pow(10.0, std::floor(std::log10(numberStep)));
    // Steps of 1, 2 and 5 are cut into tenths, halves and ones: 10, 4 and 5 parts. The limits lie
    // between the mantissas, so rounding in the division does no harm.
    const int minorPerNumber = mantissa < 1.5 ? 10 : (mantissa < 3 ? 4 : 5);
    const double minorStep = numberStep / minorPerNumber;

    painter.setPen(QColor(0, 0, 0));
    painter.drawLine(at(0, thickness - 1), at(length, thickness - 1));

    const QFontMetrics metrics(font());
    // Whole indices keep rounding errors from adding up along the ruler. Rounding outwards
    // includes the tick just before the start, whose label may reach into view.
    const long long firstIndex = static_cast<long long>(std::floor(offset_ / minorStep));
    const long long lastIndex = static_cast<long long>(std::ceil(Pos2Unit(length) / minorStep));
    for (long long index = firstIndex; index <= lastIndex; ++index) {
        const double value = index * minorStep;
        const int along = static_cast<int>(std::lround((value - offset_) * pixelsPerUnit));
        const bool numbered = index % minorPerNumber == 0;
        // Five parts have no middle tick, so only 10 and 4 get a half-length one.
        const bool half = minorPerNumber % 2 == 0 && index % (minorPerNumber / 2) == 0;
        const int tick = numbered ? thickness - 2 : (half ? thickness / 2 : thickness / 4);
        painter.drawLine(at(along, thickness - 1 - tick), at(along, thickness - 1));
        if (numbered) {
            const QString text = NumberText(value);
            if (top)
                painter.drawText(along + 2, metrics.ascent(), text);
            else
                painter.drawText(1, along + metrics.ascent() + 1, text);
        }
    }

    // Any negative place hides the marker, as when the pointer lies before the scrolled-in part.
    if (hairLinePos_ >= 0) {
        // White XORed with what is beneath inverts it, so this must come after the ticks and
        // numbers.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(QColor(255, 255, 255));
        painter.drawLine(at(hairLinePos_, 0), at(hairLinePos_, thickness - 1));
    }
}

TRsRulerCorner::TRsRulerCorner(QWidget* parent) : QWidget(parent)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(7);
    setFont(f);
}

void TRsRulerCorner::SetUnits(RulerUnit unit)
{
    unit_ = unit;
    update();
}

void TRsRulerCorner::SetFontColor(const QColor& color)
{
    fontColor_ = color;
    update();
}

void TRsRulerCorner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kScaleColor);
    painter.setPen(QColor(0, 0, 0));
    painter.drawLine(width() - 1, 0, width() - 1, height());
    painter.drawLine(0, height() - 1, width(), height() - 1);
    painter.setPen(fontColor_);
    // Indexed by the unit's enumerator value, so the order must match RulerUnit and a new unit
    // needs its name here.
    static const char* const names[] = {"cm", "mm", "in", "m", "km", "ft", "yd", "mi"};
    painter.drawText(rect(), Qt::AlignCenter, QString::fromLatin1(names[static_cast<int>(unit_)]));
}
