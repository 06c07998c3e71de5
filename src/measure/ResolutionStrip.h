#pragma once

#include <QObject>
#include <functional>

class QSlider;
class QSpinBox;
class QToolButton;
namespace arealyx {
class PictureDocument;
}

// The resolution strip: the two resolution fields show the document's resolution and set it,
// the calibration bar sets both, and the fields tell where their values came from.
class ResolutionStrip : public QObject {
    Q_OBJECT
public:
    ResolutionStrip(arealyx::PictureDocument& document, QSpinBox* fieldX, QSpinBox* fieldY,
                    QSlider* bar, QToolButton* barReset, std::function<QString()> langCode);

    // A field's value changed: the document takes both fields' values.
    void FieldsChanged();
    // The user stepped a field with its buttons, keys or wheel.
    void FieldStepped();
    // The calibration bar moved: both fields take its resolution.
    void BarMoved();
    // The bar's button puts the bar back to its middle.
    void ResetBar();
    // The fields' tool tip and warning colour, in the language of the moment.
    void ShowSource();

private:
    // The document's resolution changed: the fields follow.
    void Show();

    arealyx::PictureDocument& document_;
    QSpinBox* fieldX_;
    QSpinBox* fieldY_;
    QSlider* bar_;
    QToolButton* barReset_;
    std::function<QString()> langCode_;
};
