/*
 * Answers the tools' questions from the window's live state and passes their requests on to the
 * scroll area, the picture view and two callbacks. No answer is cached: the getters read the
 * shared state or the button at the moment of the call, so a change in the window counts from the
 * next question on.
 */
#include "app/WindowToolContext.h"

#include "settings/WorkspaceState.h"
#include "tools/PictureView.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>

WindowToolContext::WindowToolContext(arealyx::PictureDocument& document,
                                     const WorkspaceState& state,
                                     const QAbstractButton* fillByBorder, QScrollArea* scrollBox,
                                     PictureView* view, std::function<void(int percent)> applyZoom,
                                     std::function<void(const QString& note)> showFillNote)
    : document_(document), state_(state), fillByBorder_(fillByBorder), scrollBox_(scrollBox),
      view_(view), applyZoom_(std::move(applyZoom)), showFillNote_(std::move(showFillNote))
{
}

void WindowToolContext::ReportFill(std::optional<arealyx::FillDoubt> doubt,
                                   std::int64_t paintedPixels)
{
    // The callback runs without a doubt too, with an empty note, so it also learns that the latest
    // fill has nothing to report.
    showFillNote_(doubt ? arealyx::FillDoubtText(*doubt, paintedPixels, state_.LangCode)
                        : QString());
}

arealyx::Color WindowToolContext::PenColor() const
{
    return state_.CurPenColor;
}

arealyx::Color WindowToolContext::FillColor() const
{
    return state_.CurFillColor;
}

int WindowToolContext::PenWidth() const
{
    return state_.CurPenWidth;
}

arealyx::FillType WindowToolContext::FillMode() const
{
    // The button itself is the record of the mode; it is not read from state_.
    return fillByBorder_->isChecked() ? arealyx::FillType::Border : arealyx::FillType::Surface;
}

double WindowToolContext::Zoom() const
{
    return state_.ZoomFactor();
}

int WindowToolContext::ZoomPercent() const
{
    return state_.ZoomPercent;
}

void WindowToolContext::ScrollBy(QPoint displayed)
{
    QScrollBar* horizontal = scrollBox_->horizontalScrollBar();
    QScrollBar* vertical = scrollBox_->verticalScrollBar();
    // QScrollBar keeps the value within its range, so a step past the end stops there.
    horizontal->setValue(horizontal->value() + displayed.x());
    vertical->setValue(vertical->value() + displayed.y());
}

void WindowToolContext::ShowOverlayLine(std::optional<QLine> line)
{
    view_->SetOverlayLine(line);
}

void WindowToolContext::ShowOpenPolygon(QList<QPointF> vertices, std::optional<QPointF> pointer)
{
    // The list came by value, so moving it leaves the caller's own untouched.
    view_->SetOpenPolygon(std::move(vertices), pointer);
}
