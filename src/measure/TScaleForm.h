#pragma once

#include "core/measure/KnownLength.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

// Set scale's question: how long the drawn line really is. It opens with the line's length at
// the current resolution and shows, as the length changes, the resolution it gives, the rounding
// to whole dpi and which field it sets.
class TScaleForm : public QDialog {
    Q_OBJECT
public:
    TScaleForm(const arealyx::ScaleLine& line, int unitIndex, const QString& langCode,
               QWidget* parent = nullptr);

    arealyx::KnownLength Answer() const;

    QDoubleSpinBox* LengthEdit = nullptr;
    QComboBox* UnitBox = nullptr;
    QLabel* LineLabel = nullptr;
    QLabel* AxisLabel = nullptr;
    QLabel* ResultLabel = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    void UpdateResult();

    arealyx::ScaleLine line_;
    QString langCode_;
};
