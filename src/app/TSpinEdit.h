#pragma once

#include <QSpinBox>

// An integer spin edit that cannot be typed into and has no bounds in practice: the arrows and the
// Up/Down keys step by 1, and the value may go to 0 and below.
class TSpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget* parent = nullptr);
};
