/*
 * Declares the adapter between the tools' abstract interface and the parts of the main window.
 * Questions are answered from a const state, while changes go out through widgets and callbacks.
 */
#pragma once

#include "tools/ToolContext.h"

#include <functional>

// Declarations are enough, as the class holds just pointers and references to these types.
class PictureView;
class QAbstractButton;
class QScrollArea;
struct WorkspaceState;

// The tools' view of the main window: the facade that hands them what they may use and nothing
// else of it.
class WindowToolContext : public ToolContext {
public:
    WindowToolContext(arealyx::PictureDocument& document, const WorkspaceState& state,
                      const QAbstractButton* fillByBorder, QScrollArea* scrollBox,
                      PictureView* view, std::function<void(int percent)> applyZoom,
                      std::function<void(const QString& note)> showFillNote);

    arealyx::PictureDocument& Document() override { return document_; }
    arealyx::Color PenColor() const override;
    arealyx::Color FillColor() const override;
    int PenWidth() const override;
    arealyx::FillType FillMode() const override;
    double Zoom() const override;
    int ZoomPercent() const override;
    void ApplyZoom(int percent) override { applyZoom_(percent); }
    void ScrollBy(QPoint displayed) override;
    void ShowOverlayLine(std::optional<QLine> line) override;
    void ShowOpenPolygon(QList<QPointF> vertices, std::optional<QPointF> pointer) override;
    void ReportFill(std::optional<arealyx::FillDoubt> doubt, std::int64_t paintedPixels) override;

private:
    // Borrowed, like the state and the widgets below: all of them must outlive this object.
    arealyx::PictureDocument& document_;
    const WorkspaceState& state_;
    const QAbstractButton* fillByBorder_;
    QScrollArea* scrollBox_;
    PictureView* view_;
    // Called without a check, and an empty std::function throws when called, so the constructor
    // needs a real one.
    std::function<void(int percent)> applyZoom_;
    std::function<void(const QString& note)> showFillNote_;
};
