#pragma once

#include <QImage>
#include <QLine>
#include <QList>
#include <QPointF>
#include <QWidget>
#include <functional>
#include <optional>

class QFontMetrics;

// Shows the working picture scaled by the zoom factor with nearest-neighbour scaling, painting only
// the exposed part so a 35-megapixel scan scrolls smoothly. Mouse events leave it in displayed
// pixels.
class PictureView : public QWidget {
    Q_OBJECT
public:
    using MouseHandler =
        std::function<void(Qt::MouseButton, Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y)>;

    explicit PictureView(QWidget* parent = nullptr);

    // The view draws this picture and never owns or changes it; null shows nothing.
    void SetPicture(const QImage* picture);
    const QImage* Picture() const { return picture_; }

    // Sizes the view to round(width x zoom) by round(height x zoom) and repaints it.
    void SetZoom(double zoomFactor);
    double Zoom() const { return zoom_; }

    // A line shown over the picture without ever touching its pixels (Set scale's rubber band),
    // in picture pixels from centre to centre; nullopt shows none.
    void SetOverlayLine(std::optional<QLine> line);
    std::optional<QLine> OverlayLine() const { return overlay_; }

    // Numbers 1, 2, ... shown at these picture points (the figures' centroids, in picture pixels
    // from the top-left corner), drawn over the picture and never into it. Handing the picture
    // again means its pixels changed, so it removes them.
    void SetFigureNumbers(QList<QPointF> centres);
    const QList<QPointF>& FigureNumbers() const { return numbers_; }
    // Where number `index` (from 0) is drawn, in the view's pixels.
    QRect FigureNumberRect(int index) const;

    MouseHandler OnMouseDown;
    MouseHandler OnMouseMove;
    MouseHandler OnMouseUp;
    // Ctrl + wheel: whole steps (positive away from the user) at a point in displayed pixels.
    // Other wheel events go to the scroll area around the view, Shift + wheel turned sideways.
    std::function<void(int steps, QPointF displayed)> OnZoomWheel;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    const QImage* picture_ = nullptr;
    QRect OverlayBounds() const;
    QFont NumberFont() const;
    QRect FigureNumberRect(int index, const QFontMetrics& metrics) const;

    double zoom_ = 1.0;
    std::optional<QLine> overlay_;
    QList<QPointF> numbers_;
    int wheelRemainder_ = 0; // the part of a step that touchpads deliver in eighths
};
