#pragma once

#include "core/measure/KnownLength.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Set scale's question: how long the drawn line really is. It opens with the line's length at
// the current resolution and shows, as the length changes, the resolution it gives, the rounding
// to whole dpi and which field it sets.
class TScaleForm : public QDialog {
    Q_OBJECT
public:
    // mapScale: the picture's drawing scale N, offered in the dialog's scale field.
    TScaleForm(const arealyx::ScaleLine& line, int unitIndex, const QString& langCode,
               double mapScale = 1, QWidget* parent = nullptr);

    // The typed length in its unit at the typed drawing scale (1 while the field holds none).
    arealyx::KnownLength Answer() const;
    // The drawing scale typed, N of 1:N; nullopt when the field holds no scale.
    std::optional<double> MapScale() const;

    QDoubleSpinBox* LengthEdit = nullptr;
    QComboBox* UnitBox = nullptr;
    QLineEdit* MapScaleEdit = nullptr;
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
