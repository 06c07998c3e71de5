#pragma once

#include "core/photo/PhotoReference.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

// The questions of a straightening: the marks' distances apart (width x height; an empty
// height is a square pattern) or the square's side, and the unit. It says what was found or
// what to click; it stays open while the user clicks on the picture.
class TStraightenForm : public QDialog {
    Q_OBJECT
public:
    TStraightenForm(const arealyx::PhotoReference& start, const QString& langCode,
                    QWidget* parent = nullptr);

    // The reference as typed: kind, width, height (the width for a square pattern), unit.
    arealyx::PhotoReference Reference() const;
    void SetStatus(const QString& text);
    // OK waits for a whole reference on the picture and a size.
    void SetComplete(bool complete);

    QLabel* labStatus = nullptr;
    QDoubleSpinBox* edWidth = nullptr;
    QDoubleSpinBox* edHeight = nullptr; // none for a square
    QComboBox* cbUnit = nullptr;
    QPushButton* btnFindAgain = nullptr;
    QPushButton* btnPickByHand = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

signals:
    void SizeChanged();
    void FindAgain();
    void PickByHand();

private:
    void UpdateOk();
    arealyx::PhotoReference::Kind kind_;
    bool complete_ = false;
};
