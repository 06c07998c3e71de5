#pragma once

#include "core/detect/FindFigures.h"
#include "core/i18n/ShownTexts.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QTimer;
class QPushButton;
class QRadioButton;
class QSlider;

// Find figures' questions: which kind of figure, whether objects are darker or lighter than the
// paper (or found out), the ink threshold (the automatic one, or one set with the slider), the
// smallest figure in the unit squared, whether objects at the picture's edge count, and whether
// touching objects are counted apart. It says how many figures the current answers find, and
// how many they leave out as too small.
class TFindForm : public QDialog {
    Q_OBJECT
public:
    TFindForm(const QString& areaUnit, double minimum, const QString& langCode,
              QWidget* parent = nullptr);

    arealyx::FigureKind Kind() const;
    // None while the tone is found from the picture.
    std::optional<arealyx::ObjectTone> Objects() const;
    // None while the automatic threshold is used.
    std::optional<int> Threshold() const;
    double Minimum() const;
    // The smallest figure the user typed; nullopt while the field shows the size it opened with,
    // which stands for the default size exactly (the field rounds it to four decimals).
    std::optional<double> MinimumAsked() const;
    bool ExcludeEdge() const;
    // Touching objects counted apart; objects only.
    bool Split() const;
    // What the current answers find: the count, and the automatic threshold's value.
    void ShowFound(const arealyx::FoundFigures& found);
    // A find under way: the progress line and its Stop button show once it has run a moment.
    void StartFinding();
    void ShowProgress(int percent);
    // The find ended; stopped, the form says the preview is of the answers before.
    void EndFinding(bool stopped);
    bool Finding() const;

    QRadioButton* rbEnclosed = nullptr;
    QRadioButton* rbObjects = nullptr;
    QComboBox* cbObjectTone = nullptr; // automatic, darker, lighter
    QCheckBox* cbAutomatic = nullptr;
    QSlider* sldThreshold = nullptr;
    QLabel* labThreshold = nullptr;
    QDoubleSpinBox* edMinimum = nullptr;
    QCheckBox* cbExcludeEdge = nullptr;
    QCheckBox* cbSplit = nullptr;
    QLabel* labFound = nullptr;
    QLabel* labLeftOut = nullptr;      // hidden while nothing is left out for its size
    QProgressBar* pbFinding = nullptr; // with StopButton, shown while a long find runs
    QPushButton* StopButton = nullptr;
    QLabel* labStopped = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

signals:
    void OptionsChanged();
    void StopAsked();

private:
    QString Text(arealyx::ShownText id) const;

    QString langCode_;
    double minimumShown_ = 0; // the smallest figure as the field first showed it
    QTimer* progressDelay_ = nullptr;
    bool finding_ = false;
};
