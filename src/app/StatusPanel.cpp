#include "app/StatusPanel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

namespace {

// The line's own breaks and tabs would hide the rest of a one-line panel.
QString OneLine(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
}

} // namespace

StatusPanel::StatusPanel(int minimumWidth, Qt::TextElideMode elide, bool steady, QWidget* parent)
    : QLabel(parent), minimumWidth_(minimumWidth), elide_(elide), steady_(steady)
{
    setMinimumWidth(minimumWidth);
    setIndent(3);
}

void StatusPanel::SetText(const QString& text)
{
    if (text == this->text()) return;
    setText(text);
    if (steady_) widest_ = std::max(widest_, WidthFor(text));
    updateGeometry();
    update();
}

int StatusPanel::WidthFor(const QString& text) const
{
    // The text, the frame on both sides and the indent on both, so the last letter keeps a gap.
    return fontMetrics().horizontalAdvance(OneLine(text)) + 2 * frameWidth() + 2 * indent() + 2;
}

int StatusPanel::Height() const
{
    // One line whole, descenders and underscores included.
    return fontMetrics().height() + 2 * frameWidth() + 2;
}

int StatusPanel::TextRoom() const
{
    return std::max(0, contentsRect().width() - 2 * indent());
}

bool StatusPanel::IsElided() const
{
    return fontMetrics().horizontalAdvance(OneLine(text())) > TextRoom();
}

QSize StatusPanel::sizeHint() const
{
    const int wanted = steady_ ? std::max(widest_, WidthFor(text())) : WidthFor(text());
    return {std::max(minimumWidth_, wanted), Height()};
}

QSize StatusPanel::minimumSizeHint() const
{
    // A steady panel keeps its width; the others give way before the window does.
    return {steady_ ? sizeHint().width() : minimumWidth_, Height()};
}

void StatusPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room = contentsRect().adjusted(indent(), 0, -indent(), 0);
    const QString shown = fontMetrics().elidedText(OneLine(text()), elide_, room.width());
    style()->drawItemText(&painter, room, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(),
                          shown, foregroundRole());
}

bool StatusPanel::event(QEvent* event)
{
    // A cut text is read whole in the tool tip, unless the panel has one of its own.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (IsElided())
            QToolTip::showText(help->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}
