/*
 * Builds a small fixed-size window that one label fills completely. Text and SetText go straight
 * to that label, so the message is stored nowhere else.
 */
#include "dialogs/TDeskForm.h"

#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

TDeskForm::TDeskForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("DeskForm"));
    setFixedSize(375, 53);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    panel_ = new QLabel(QStringLiteral("Подождите пожалуйтста..."), this);
    panel_->setObjectName(QStringLiteral("Panel1"));
    panel_->setAlignment(Qt::AlignCenter);
    panel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    QFont font(QStringLiteral("Times New Roman"), 20);
    font.setStyleHint(QFont::Serif);
    font.setBold(true);
    font.setItalic(true);
    panel_->setFont(font);
    QPalette colours = panel_->palette();
    colours.setColor(QPalette::WindowText, QColor(94, 94, 176));
    panel_->setPalette(colours);
    layout->addWidget(panel_);
    // Subtracting the window's own centre turns the middle of the free desktop area into a
    // top-left corner: 187 left and 26 up for 375 by 53. This relies on the size having been fixed
    // above.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

QString TDeskForm::Text() const
{
    return panel_->text();
}

void TDeskForm::SetText(const QString& text)
{
    panel_->setText(text);
}
