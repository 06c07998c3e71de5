#pragma once

#include <QSpinBox>

// An integer spin edit that cannot be typed into and has no bounds in practice: the arrows and the
// Up/Down/Page Up/Page Down keys step by 1, and the value may go to 0 and below. The mouse wheel
// changes it only while it has the focus, so a wheel turned over the tool bar changes nothing.
class TSpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget* parent = nullptr);

    // Every step the user makes (buttons, keys, wheel); a value set from code raises only
    // valueChanged.
    void stepBy(int steps) override;

signals:
    void Stepped();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};
