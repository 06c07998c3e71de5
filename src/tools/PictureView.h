#pragma once

#include "core/measure/Polygon.h"

#include <QImage>
#include <QLine>
#include <QList>
#include <QPointF>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QFontMetrics;

// Shows the working picture scaled by the zoom factor, painting only the exposed part so a
// 35-megapixel scan scrolls smoothly. Enlarged, each picture pixel becomes a square; reduced,
// each displayed pixel shows the darkest value of every colour over the picture pixels it
// covers, so a one-pixel contour stays whole at 10 %. The reduced picture is kept and only the
// changed part of it is made again. Mouse events leave it in displayed pixels.
class PictureView : public QWidget {
    Q_OBJECT
public:
    using MouseHandler =
        std::function<void(Qt::MouseButton, Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y)>;

    explicit PictureView(QWidget* parent = nullptr);

    // The view draws this picture and never owns or changes it; null shows nothing.
    void SetPicture(const QImage* picture);
    const QImage* Picture() const { return picture_; }

    // The picture's pixels changed inside `changed` (picture pixels): repaints that part, and
    // removes the figure numbers as handing the picture again does.
    void PictureChanged(const QRect& changed);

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

    // Polygons drawn over the picture, never into it, vertices in picture pixel coordinates:
    // the closed ones outlined and lightly filled (a cut-out in another colour), the one being
    // placed as its sides so far and a rubber line from its last vertex to `pointer`.
    void SetPolygons(QList<arealyx::PlacedPolygon> closed);
    const QList<arealyx::PlacedPolygon>& Polygons() const { return polygons_; }
    void SetOpenPolygon(QList<QPointF> vertices, std::optional<QPointF> pointer);
    const QList<QPointF>& OpenPolygon() const { return openPolygon_; }
    std::optional<QPointF> RubberEnd() const { return rubberEnd_; }

    // Pixels shown tinted over the picture, never in it (what Find figures would paint): runs
    // of row y from column x1 to x2 inclusive, in picture pixels, sorted by row; null for none.
    // A divider run (a line between split objects) is shown opaque, so it stays visible.
    struct TintRun {
        int y;
        int x1;
        int x2;
        bool divider = false;
    };
    void SetTint(std::shared_ptr<const std::vector<TintRun>> runs);
    bool HasTint() const { return tint_ != nullptr; }

    // A photo's reference shown for the user to confirm, over the picture and never in it: its
    // points in photo pixels (centres at .5); marks are drawn as circled crosses (radius in photo
    // pixels), a square's corners only as its outline; four points are joined into a
    // quadrilateral. An empty reference shows nothing.
    struct ReferenceOverlay {
        QList<QPointF> points;
        QList<double> radii;
        bool marks = true;
    };
    void SetReferenceOverlay(ReferenceOverlay reference);
    const ReferenceOverlay& Reference() const { return reference_; }

    // The pointer's place over the view, in its pixels, while it is over the picture.
    std::optional<QPoint> PointerPosition() const;

    MouseHandler OnMouseDown;
    MouseHandler OnMouseMove;
    MouseHandler OnMouseUp;
    // The second press of a double click; without a handler it is a press like any other.
    MouseHandler OnMouseDoubleClick;
    // Ctrl + wheel: whole steps (positive away from the user) at a point in displayed pixels.
    // Other wheel events go to the scroll area around the view, Shift + wheel turned sideways.
    std::function<void(int steps, QPointF displayed)> OnZoomWheel;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    const QImage* picture_ = nullptr;
    QRect OverlayBounds() const;
    QFont NumberFont() const;
    QRect FigureNumberRect(int index, const QFontMetrics& metrics) const;
    QSize DisplayedSize() const;
    void DropReduced();
    // Makes the reduced picture's pixels under `displayed` ready, tile by tile.
    void PrepareReduced(const QRect& displayed);
    // Computes the reduced picture's pixels in `displayed` from the picture.
    void Reduce(const QRect& displayed);

    double zoom_ = 1.0;
    std::optional<QLine> overlay_;
    QList<QPointF> numbers_;
    QList<arealyx::PlacedPolygon> polygons_;
    QList<QPointF> openPolygon_;
    std::optional<QPointF> rubberEnd_;
    void PaintPolygons(QPainter& painter) const;
    std::shared_ptr<const std::vector<TintRun>> tint_;
    ReferenceOverlay reference_;
    void PaintReference(QPainter& painter) const;
    void PaintTint(QPainter& painter, const QRect& exposed) const;
    int wheelRemainder_ = 0; // the part of a step that touchpads deliver in eighths
    // Below 100 %: the picture as shown, made tile by tile when first painted.
    QImage reduced_;
    std::vector<bool> tileReady_;
    int tilesAcross_ = 0;
    static constexpr int kTile = 256;
    std::optional<QPointF> pointerGlobal_; // where the pointer was last seen over the view
};
