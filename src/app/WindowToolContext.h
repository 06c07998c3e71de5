#pragma once

#include "tools/ToolContext.h"

class TForm1;

// The tools' view of the main window: the facade that hands them what they may use.
class WindowToolContext : public ToolContext {
public:
    explicit WindowToolContext(TForm1& form) : form_(form) {}

    arealyx::PictureDocument& Document() override;
    arealyx::Color PenColor() const override;
    arealyx::Color FillColor() const override;
    int PenWidth() const override;
    arealyx::FillType FillMode() const override;
    double Zoom() const override;
    int ZoomPercent() const override;
    void ApplyZoom(int percent) override;
    void ScrollBy(QPoint displayed) override;
    void ShowOverlayLine(std::optional<QLine> line) override;

private:
    TForm1& form_;
};
