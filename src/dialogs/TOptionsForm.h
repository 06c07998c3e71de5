#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// The options window: automatic posterizing, the measurement unit and the area unit. It only shows
// and collects the values; the main window reads them back after OK.
class TOptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TOptionsForm(QWidget* parent = nullptr);

    QCheckBox* cbAutoPost = nullptr;
    QLabel* labUnit = nullptr;
    QComboBox* ComboBox1 = nullptr;
    // The area unit: the unit squared first, then the units of their own; each item's data is
    // the unit's name as the settings file keeps it.
    QLabel* labAreaUnit = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QPushButton* BitBtn1 = nullptr; // OK
    QPushButton* BitBtn2 = nullptr; // Cancel

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The captions are set per language after construction: fit them before the window shows.
    void showEvent(QShowEvent* event) override;
};
