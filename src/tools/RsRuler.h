#pragma once

#include "core/Units.h"

#include <QColor>
#include <QWidget>

using arealyx::RulerUnit;

// A passive ruler along the top or the left edge of the picture: it paints what it is told
// (unit, scale, offset, hair line) and never looks at the picture itself.
class TRsRuler : public QWidget {
    Q_OBJECT
public:
    enum class Direction { Top, Left };

    explicit TRsRuler(Direction direction, QWidget* parent = nullptr);

    RulerUnit Units() const { return unit_; }
    void SetUnits(RulerUnit unit);

    // Percent: at scale s, p screen pixels read as p * 100 / s / (screen pixels per inch) inches.
    // Not rounded, so the numbering stays true far along a large picture. A scale of 0 or below
    // (or not a number) is ignored and the previous one kept.
    double Scale() const { return scale_; }
    void SetScale(double scale);

    // The value, in the ruler's unit, shown at the ruler's start.
    double Offset() const { return offset_; }
    void SetOffset(double offset);

    // Position of the marker line along the ruler, drawn in inverted colours; -1 shows none.
    int HairLinePos() const { return hairLinePos_; }
    void SetHairLinePos(int position);

    double ScreenPixelsPerInch() const { return screenPpi_; }
    void SetScreenPixelsPerInch(double ppi);

    // The value shown at pixel position p along the ruler.
    double Pos2Unit(double p) const;

    // The thickness of the rulers, unless their labels need more.
    static constexpr int kThickness = 24;
    // How thick a Left ruler must be for the labels of every value from 0 to `farthest` (in its
    // unit) to stand clear of its ticks, at its present scale; at least kThickness.
    int ThicknessFor(double farthest) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintScale(class QPainter& painter, int length, int thickness);
    double PixelsPerUnit() const;
    // The value between two numbered ticks, at least 40 (Top) or 30 (Left) pixels apart.
    double NumberingStep() const;

    Direction direction_;
    RulerUnit unit_ = RulerUnit::ruCenti;
    double scale_ = 100;
    double offset_ = 0;
    int hairLinePos_ = -1;
    double screenPpi_ = 96;
};

// The corner piece between the two rulers: shows the unit's name.
class TRsRulerCorner : public QWidget {
    Q_OBJECT
public:
    explicit TRsRulerCorner(QWidget* parent = nullptr);

    RulerUnit Units() const { return unit_; }
    void SetUnits(RulerUnit unit);
    QColor FontColor() const { return fontColor_; }
    void SetFontColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RulerUnit unit_ = RulerUnit::ruCenti;
    QColor fontColor_ = Qt::black;
};
