#include "app/WindowToolContext.h"

#include "app/Unit1.h"
#include "tools/PictureView.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

arealyx::PictureDocument& WindowToolContext::Document()
{
    return *form_.Document;
}

arealyx::Color WindowToolContext::PenColor() const
{
    return form_.State.CurPenColor;
}

arealyx::Color WindowToolContext::FillColor() const
{
    return form_.State.CurFillColor;
}

int WindowToolContext::PenWidth() const
{
    return form_.State.CurPenWidth;
}

arealyx::FillType WindowToolContext::FillMode() const
{
    return form_.btnBorder->isChecked() ? arealyx::FillType::Border : arealyx::FillType::Surface;
}

double WindowToolContext::Zoom() const
{
    return form_.State.ZoomFactor();
}

int WindowToolContext::ZoomPercent() const
{
    return form_.State.ZoomPercent;
}

void WindowToolContext::ApplyZoom(int percent)
{
    form_.ApplyZoom(percent);
}

void WindowToolContext::ScrollBy(QPoint displayed)
{
    QScrollBar* horizontal = form_.ScrollBox1->horizontalScrollBar();
    QScrollBar* vertical = form_.ScrollBox1->verticalScrollBar();
    horizontal->setValue(horizontal->value() + displayed.x());
    vertical->setValue(vertical->value() + displayed.y());
}

void WindowToolContext::ShowOverlayLine(std::optional<QLine> line)
{
    form_.Image1->SetOverlayLine(line);
}
