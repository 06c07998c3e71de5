#pragma once

#include <QColor>
#include <QWidget>

// A 25 x 25 colour swatch: the pen swatch shows its colour as a 6-pixel outline around a
// face-coloured square, the brush swatch as its filled interior with a grey outline.
class ColorSwatch : public QWidget {
    Q_OBJECT
public:
    enum class Look { Outline, Filled };

    ColorSwatch(Look look, QWidget* parent = nullptr);

    QColor Color() const { return color_; }
    void SetColor(const QColor& color);

signals:
    // Any mouse button opens the colour dialog.
    void MouseDown(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Look look_;
    QColor color_ = Qt::black;
};
