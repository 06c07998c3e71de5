#include "tools/PictureView.h"

#include "core/Rounding.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygonF>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

PictureView::PictureView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

namespace {

// The first picture pixel under displayed pixel `d`, and the one after the last, along a side of
// `source` picture pixels shown as `shown` pixels.
int SourceStart(int d, int source, int shown)
{
    return int(std::int64_t(d) * source / shown);
}

int SourceEnd(int d, int source, int shown)
{
    return int((std::int64_t(d + 1) * source + shown - 1) / shown);
}

// Each byte of `into` becomes the smaller of itself and the byte of `row` (vectorised).
void MinBytes(uchar* into, const uchar* row, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        into[i] = std::min(into[i], row[i]);
}

} // namespace

void PictureView::SetPicture(const QImage* picture)
{
    picture_ = picture;
    numbers_.clear();
    edges_.reset();
    SetZoom(zoom_);
}

QSize PictureView::DisplayedSize() const
{
    if (picture_ == nullptr) return {};
    return {arealyx::RoundInt(picture_->width() * zoom_),
            arealyx::RoundInt(picture_->height() * zoom_)};
}

void PictureView::SetZoom(double zoomFactor)
{
    zoom_ = zoomFactor > 0 ? zoomFactor : 1.0;
    if (picture_ != nullptr) setFixedSize(DisplayedSize());
    DropReduced();
    update();
}

void PictureView::DropReduced()
{
    reduced_ = QImage();
    tileReady_.clear();
    tilesAcross_ = 0;
}

void PictureView::PrepareReduced(const QRect& displayed)
{
    const QSize shown = DisplayedSize();
    const QRect wanted = displayed.intersected(QRect(QPoint(0, 0), shown));
    if (wanted.isEmpty()) return;
    if (reduced_.size() != shown) {
        // Memory is only touched where tiles are made: a corner seen at 80 % costs a corner.
        reduced_ = QImage(shown, QImage::Format_RGB32);
        tilesAcross_ = (shown.width() + kTile - 1) / kTile;
        tileReady_.assign(std::size_t(tilesAcross_) * ((shown.height() + kTile - 1) / kTile),
                          false);
    }
    for (int ty = wanted.top() / kTile; ty <= wanted.bottom() / kTile; ++ty) {
        for (int tx = wanted.left() / kTile; tx <= wanted.right() / kTile; ++tx) {
            const std::size_t index = std::size_t(ty) * tilesAcross_ + tx;
            if (tileReady_[index]) continue;
            Reduce(QRect(tx * kTile, ty * kTile, kTile, kTile));
            tileReady_[index] = true;
        }
    }
}

void PictureView::Reduce(const QRect& displayed)
{
    const QSize shown = reduced_.size();
    const QRect area = displayed.intersected(reduced_.rect());
    if (area.isEmpty()) return;
    const int sw = picture_->width();
    const int sh = picture_->height();
    const int sx0 = SourceStart(area.left(), sw, shown.width());
    const int sx1 = std::min(sw, SourceEnd(area.right(), sw, shown.width()));
    // Where each displayed column's picture pixels end, relative to sx0.
    std::vector<int> columnEnd(std::size_t(area.width()));
    for (int i = 0; i < area.width(); ++i)
        columnEnd[i] = std::min(sw, SourceEnd(area.left() + i, sw, shown.width())) - sx0;
    std::vector<uchar> darkest(std::size_t(sx1 - sx0) * 4);
    for (int dy = area.top(); dy <= area.bottom(); ++dy) {
        // Down the rows first, a byte at a time over the whole span; then across each column.
        const int sy0 = SourceStart(dy, sh, shown.height());
        const int sy1 = std::min(sh, SourceEnd(dy, sh, shown.height()));
        std::memcpy(darkest.data(), picture_->constScanLine(sy0) + sx0 * 4, darkest.size());
        for (int sy = sy0 + 1; sy < sy1; ++sy)
            MinBytes(darkest.data(), picture_->constScanLine(sy) + sx0 * 4, darkest.size());
        auto* out = reinterpret_cast<QRgb*>(reduced_.scanLine(dy)) + area.left();
        for (int i = 0; i < area.width(); ++i) {
            // Neighbouring columns may share a picture pixel when the ratio is not whole.
            const int column = SourceStart(area.left() + i, sw, shown.width()) - sx0;
            uchar b = 255, g = 255, r = 255;
            for (const uchar* p = darkest.data() + column * 4;
                 p < darkest.data() + columnEnd[i] * 4; p += 4) {
                b = std::min(b, p[0]);
                g = std::min(g, p[1]);
                r = std::min(r, p[2]);
            }
            out[i] = qRgb(r, g, b);
        }
    }
}

void PictureView::PictureChanged(const QRect& changed)
{
    if (picture_ == nullptr || picture_->isNull()) return;
    if (!numbers_.isEmpty() || edges_) {
        numbers_.clear();
        edges_.reset();
        update();
    }
    const QRect inPicture = changed.intersected(picture_->rect());
    if (inPicture.isEmpty()) return;
    if (inPicture == picture_->rect()) {
        // A whole new content (Undo, a filter): the reduced picture is made again as it is seen.
        DropReduced();
        update();
        return;
    }
    const QSize shown = DisplayedSize();
    // The displayed pixels whose picture pixels may include a changed one, and one more each side.
    const auto first = [](int p, int source, int size) {
        return std::max(0, int(std::int64_t(p) * size / source) - 1);
    };
    const auto last = [](int p, int source, int size) {
        return std::min(size - 1, int((std::int64_t(p + 1) * size + source - 1) / source));
    };
    const QRect displayed(QPoint(first(inPicture.left(), picture_->width(), shown.width()),
                                 first(inPicture.top(), picture_->height(), shown.height())),
                          QPoint(last(inPicture.right(), picture_->width(), shown.width()),
                                 last(inPicture.bottom(), picture_->height(), shown.height())));
    if (!reduced_.isNull()) {
        for (int ty = displayed.top() / kTile; ty <= displayed.bottom() / kTile; ++ty) {
            for (int tx = displayed.left() / kTile; tx <= displayed.right() / kTile; ++tx) {
                if (!tileReady_[std::size_t(ty) * tilesAcross_ + tx]) continue;
                Reduce(displayed.intersected(QRect(tx * kTile, ty * kTile, kTile, kTile)));
            }
        }
    }
    update(displayed.adjusted(-1, -1, 1, 1));
}

void PictureView::SetTint(std::shared_ptr<const std::vector<TintRun>> runs)
{
    tint_ = std::move(runs);
    update();
}

void PictureView::PaintRuns(QPainter& painter, const QRect& exposed,
                            const std::vector<TintRun>& runs, const QColor& colour,
                            double opacity) const
{
    // The runs go opaque into a layer of the exposed size, which is then laid over the picture
    // half transparent: reduced, several runs share a displayed pixel without darkening it more.
    QImage layer(exposed.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter tint(&layer);
    tint.translate(-exposed.topLeft());
    const int firstRow = static_cast<int>(std::floor(exposed.top() / zoom_));
    const int lastRow = static_cast<int>(std::ceil((exposed.bottom() + 1) / zoom_));
    const auto shownOf = [this](const TintRun& run) {
        const int left = static_cast<int>(std::floor(run.x1 * zoom_));
        const int top = static_cast<int>(std::floor(run.y * zoom_));
        const int right = std::max(left + 1, static_cast<int>(std::ceil((run.x2 + 1) * zoom_)));
        const int bottom = std::max(top + 1, static_cast<int>(std::ceil((run.y + 1) * zoom_)));
        return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    };
    const auto first = std::lower_bound(runs.begin(), runs.end(), firstRow,
                                        [](const TintRun& r, int y) { return r.y < y; });
    bool dividers = false;
    for (auto run = first; run != runs.end() && run->y <= lastRow; ++run) {
        dividers |= run->divider;
        const QRect shown = shownOf(*run);
        if (!run->divider && shown.intersects(exposed)) tint.fillRect(shown, colour);
    }
    tint.end();
    painter.save();
    painter.setOpacity(opacity);
    painter.drawImage(exposed.topLeft(), layer);
    painter.restore();
    if (!dividers) return;
    // Drawn last and whole: reduced, a one-pixel line would vanish in the tint around it.
    for (auto run = first; run != runs.end() && run->y <= lastRow; ++run) {
        const QRect shown = shownOf(*run);
        if (run->divider && shown.intersects(exposed)) painter.fillRect(shown, Qt::white);
    }
}

void PictureView::SetOverlayLine(std::optional<QLine> line)
{
    const QRect before = OverlayBounds();
    overlay_ = line;
    update(before.united(OverlayBounds()));
}

void PictureView::SetPolygons(QList<arealyx::PlacedPolygon> closed)
{
    polygons_ = std::move(closed);
    update();
}

void PictureView::SetOpenPolygon(QList<QPointF> vertices, std::optional<QPointF> pointer)
{
    openPolygon_ = std::move(vertices);
    rubberEnd_ = openPolygon_.isEmpty() ? std::nullopt : pointer;
    update();
}

void PictureView::PaintPolygons(QPainter& painter) const
{
    const auto shown = [this](const QList<QPointF>& vertices) {
        QPolygonF polygon;
        for (const QPointF& v : vertices)
            polygon << v * zoom_;
        return polygon;
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Black under white dashes reads on any drawing, as the scale line does; the light fill tells
    // a room (blue) from a cut-out (red) without hiding the lines under it.
    for (const arealyx::PlacedPolygon& polygon : polygons_) {
        const QPolygonF outline = shown(polygon.vertices);
        painter.setPen(Qt::NoPen);
        painter.setBrush(polygon.cutOut ? QColor(230, 40, 40, 60) : QColor(30, 110, 255, 60));
        painter.drawPolygon(outline);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(polygon.cutOut ? QColor(200, 0, 0) : QColor(0, 60, 200), 1.5));
        painter.drawPolygon(outline);
    }
    if (!openPolygon_.isEmpty()) {
        QPolygonF path = shown(openPolygon_);
        if (rubberEnd_) path << *rubberEnd_ * zoom_;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawPolyline(path);
        painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
        painter.drawPolyline(path);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::white);
        for (const QPointF& v : openPolygon_)
            painter.drawEllipse(v * zoom_, 2.5, 2.5);
    }
    painter.restore();
}

void PictureView::SetFigureNumbers(QList<QPointF> centres,
                                   std::shared_ptr<const arealyx::FigureEdges> edges)
{
    numbers_ = std::move(centres);
    edges_ = std::move(edges);
    update();
}

void PictureView::SetReferenceOverlay(ReferenceOverlay reference)
{
    reference_ = std::move(reference);
    update();
}

void PictureView::PaintReference(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    QPolygonF shown;
    for (const QPointF& p : reference_.points)
        shown << p * zoom_;
    // A dark line under a bright one reads on paper, ink and leaves alike.
    for (const QPen& pen : {QPen(QColor(0, 0, 0, 200), 4), QPen(QColor(255, 40, 200), 2)}) {
        painter.setPen(pen);
        if (shown.size() == 4) painter.drawPolygon(shown);
        if (!reference_.marks) continue;
        for (int k = 0; k < shown.size(); ++k) {
            const double radius =
                std::max(6.0, (k < reference_.radii.size() ? reference_.radii[k] : 0) * zoom_);
            const QPointF c = shown[k];
            painter.drawEllipse(c, radius, radius);
            painter.drawLine(c - QPointF(radius + 4, 0), c + QPointF(radius + 4, 0));
            painter.drawLine(c - QPointF(0, radius + 4), c + QPointF(0, radius + 4));
        }
    }
    painter.restore();
}

QFont PictureView::NumberFont() const
{
    QFont f = font();
    f.setBold(true);
    return f;
}

QRect PictureView::FigureNumberRect(int index) const
{
    return FigureNumberRect(index, QFontMetrics(NumberFont()));
}

QRect PictureView::FigureNumberRect(int index, const QFontMetrics& metrics) const
{
    const QString text = QString::number(index + 1);
    const QSize size(metrics.horizontalAdvance(text) + 6, metrics.height() + 2);
    const QPointF centre = numbers_.at(index) * zoom_;
    return QRect(QPoint(int(std::lround(centre.x() - size.width() / 2.0)),
                        int(std::lround(centre.y() - size.height() / 2.0))),
                 size);
}

QRect PictureView::OverlayBounds() const
{
    if (!overlay_) return {};
    const QPointF a = (QPointF(overlay_->p1()) + QPointF(0.5, 0.5)) * zoom_;
    const QPointF b = (QPointF(overlay_->p2()) + QPointF(0.5, 0.5)) * zoom_;
    // Wide enough for the pen and the end marks on both sides.
    return QRectF(a, b).normalized().toAlignedRect().adjusted(-6, -6, 6, 6);
}

void PictureView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect exposed = event->rect();
    if (picture_ == nullptr || picture_->isNull()) {
        painter.fillRect(exposed, palette().window());
        return;
    }
    // Only the picture pixels under the exposed rectangle are scaled, one source pixel wider on
    // each side so that partly covered pixels are drawn too.
    const int x0 = std::max(0, static_cast<int>(std::floor(exposed.left() / zoom_)));
    const int y0 = std::max(0, static_cast<int>(std::floor(exposed.top() / zoom_)));
    const int x1 =
        std::min(picture_->width(), static_cast<int>(std::ceil((exposed.right() + 1) / zoom_)) + 1);
    const int y1 = std::min(picture_->height(),
                            static_cast<int>(std::ceil((exposed.bottom() + 1) / zoom_)) + 1);
    if (x1 <= x0 || y1 <= y0) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setClipRect(exposed);
    if (zoom_ < 1) {
        const QRect shown = exposed.intersected(QRect(QPoint(0, 0), DisplayedSize()));
        PrepareReduced(shown);
        painter.drawImage(shown.topLeft(), reduced_, shown);
    } else {
        const QRectF target(x0 * zoom_, y0 * zoom_, (x1 - x0) * zoom_, (y1 - y0) * zoom_);
        painter.drawImage(target, *picture_, QRectF(x0, y0, x1 - x0, y1 - y0));
    }
    if (tint_) PaintRuns(painter, exposed, *tint_, QColor(255, 0, 160), 0.5);
    // The outline picture's colour, opaque: the edges read on the fill colour and the paper.
    if (edges_) PaintRuns(painter, exposed, edges_->runs, QColor(edges_->colour), 1.0);
    if (!reference_.points.isEmpty()) PaintReference(painter);
    if (!polygons_.isEmpty() || !openPolygon_.isEmpty()) PaintPolygons(painter);
    if (!numbers_.isEmpty()) {
        // Dark digits on a light label read on any drawing; the label keeps the zoom's size.
        const QFont font = NumberFont();
        const QFontMetrics metrics(font); // once a paint, not once a label
        painter.setFont(font);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(QColor(0, 0, 128), 1));
        painter.setBrush(QColor(255, 255, 224, 230));
        for (int i = 0; i < numbers_.size(); ++i) {
            const QRect label = FigureNumberRect(i, metrics);
            if (!label.intersects(exposed)) continue;
            painter.drawRoundedRect(QRectF(label).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
            painter.drawText(label, Qt::AlignCenter, QString::number(i + 1));
        }
        painter.setBrush(Qt::NoBrush);
    }
    if (overlay_) {
        // Black under white dashes reads on any drawing, dark or light.
        const QPointF a = (QPointF(overlay_->p1()) + QPointF(0.5, 0.5)) * zoom_;
        const QPointF b = (QPointF(overlay_->p2()) + QPointF(0.5, 0.5)) * zoom_;
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(a, b);
        painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
        painter.drawLine(a, b);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::white);
        for (const QPointF& end : {a, b})
            painter.drawEllipse(end, 3, 3);
    }
}

void PictureView::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown) {
        const QPoint p = event->position().toPoint();
        OnMouseDown(event->button(), event->buttons(), event->modifiers(), p.x(), p.y());
    }
}

std::optional<QPoint> PictureView::PointerPosition() const
{
    if (!pointerGlobal_) return std::nullopt;
    const QPoint local = mapFromGlobal(*pointerGlobal_).toPoint();
    if (!rect().contains(local)) return std::nullopt;
    return local;
}

void PictureView::leaveEvent(QEvent* event)
{
    pointerGlobal_.reset();
    QWidget::leaveEvent(event);
}

void PictureView::mouseMoveEvent(QMouseEvent* event)
{
    pointerGlobal_ = event->globalPosition();
    if (OnMouseMove) {
        const QPoint p = event->position().toPoint();
        OnMouseMove(Qt::NoButton, event->buttons(), event->modifiers(), p.x(), p.y());
    }
}

void PictureView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!OnMouseDoubleClick) {
        mousePressEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    OnMouseDoubleClick(event->button(), event->buttons(), event->modifiers(), p.x(), p.y());
}

void PictureView::mouseReleaseEvent(QMouseEvent* event)
{
    if (OnMouseUp) {
        const QPoint p = event->position().toPoint();
        OnMouseUp(event->button(), event->buttons(), event->modifiers(), p.x(), p.y());
    }
}

void PictureView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        if (OnZoomWheel) {
            // A wheel notch is 120; smooth wheels and touchpads send parts of one, summed to a
            // step.
            wheelRemainder_ += event->angleDelta().y();
            const int steps = wheelRemainder_ / QWheelEvent::DefaultDeltasPerStep;
            wheelRemainder_ -= steps * QWheelEvent::DefaultDeltasPerStep;
            if (steps != 0) OnZoomWheel(steps, event->position());
        }
        event->accept();
        return;
    }
    if (parentWidget() == nullptr) {
        event->ignore();
        return;
    }
    // The scroll area scrolls; Shift + wheel goes sideways as in other desktop programs, where
    // Qt's scroll area would page up and down instead.
    const bool sideways = event->modifiers() == Qt::ShiftModifier && event->angleDelta().x() == 0;
    QWheelEvent scroll(mapToParent(event->position()), event->globalPosition(),
                       sideways ? event->pixelDelta().transposed() : event->pixelDelta(),
                       sideways ? event->angleDelta().transposed() : event->angleDelta(),
                       event->buttons(), sideways ? Qt::NoModifier : event->modifiers(),
                       event->phase(), event->inverted(), event->source());
    QCoreApplication::sendEvent(parentWidget(), &scroll);
    event->setAccepted(scroll.isAccepted());
}
