#pragma once

#include <QLabel>

// A panel of the status line: as wide as its text asks, never narrower than `minimumWidth`.
// Where the window leaves it less room the text is shortened with an ellipsis (at `elide`) and
// read whole in the tool tip; text() always holds it whole.
class StatusPanel : public QLabel {
    Q_OBJECT
public:
    // A `steady` panel only ever grows, so a read-out that changes as the pointer moves never
    // shifts the panels after it.
    StatusPanel(int minimumWidth, Qt::TextElideMode elide, bool steady, QWidget* parent);

    void SetText(const QString& text);
    // Whether the panel shows its text cut now.
    bool IsElided() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    int Height() const;
    int TextRoom() const;
    int WidthFor(const QString& text) const;

    int minimumWidth_;
    Qt::TextElideMode elide_;
    bool steady_;
    int widest_ = 0;
};
