#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// The options window: automatic posterizing and the measurement unit. It only shows and collects
// the values; the main window reads them back after OK.
class TOptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TOptionsForm(QWidget* parent = nullptr);

    QCheckBox* cbAutoPost = nullptr;
    QLabel* labUnit = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // OK
    QPushButton* BitBtn2 = nullptr; // Cancel

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The captions are set per language after construction: fit them before the window shows.
    void showEvent(QShowEvent* event) override;
};
