#pragma once

#include <QObject>
#include <functional>

class QComboBox;
class QLabel;
struct WorkspaceState;
namespace arealyx {
class PictureDocument;
}

// The drawing scale field beside the resolution: it shows the picture's scale 1:N and sets it
// from what the user types or picks, offering the scale last used one click away.
class MapScaleField : public QObject {
    Q_OBJECT
public:
    MapScaleField(arealyx::PictureDocument& document, QComboBox* field, QLabel* caption,
                  WorkspaceState& state, std::function<QString()> langCode);

    // Typed or picked text: "1:100", "1/100" or "100" sets the picture's scale and, unless 1:1,
    // is remembered as the last used; anything else turns the field amber, says why in its tip and
    // changes nothing. Returns whether the text was taken.
    bool Enter(const QString& text);
    // The caption and tip in the language of the moment.
    void SetLanguage();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The document's scale changed (or a new picture came at 1:1): the field follows.
    void Show();
    void Offer();
    void Warn(const QString& rejected);

    arealyx::PictureDocument& document_;
    QComboBox* field_;
    QLabel* caption_;
    WorkspaceState& state_;
    std::function<QString()> langCode_;
    QString rejected_; // the text refused last, while the field still holds it
};
