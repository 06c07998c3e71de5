#pragma once

#include "core/photo/MarkCentre.h"
#include "core/photo/PhotoReference.h"
#include "dialogs/Prompts.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <array>
#include <optional>

class PictureView;
class TStraightenForm;
class QWidget;
struct WorkspaceState;
namespace arealyx {
class PictureDocument;
}

// Tools > Straighten from marks and Tools > Reference square: the reference is found on the
// photo and shown on the view for the user to confirm; when it is not found, or is wrong, the
// user clicks the marks (or inside the square) while the dialog stays open, each click taken to
// the mark's centre. OK puts the straightened picture in the photo's place as one undo step;
// Cancel leaves everything as it was. The sizes typed are kept for the next time.
class PhotoStraightening : public QObject {
    Q_OBJECT
public:
    PhotoStraightening(QWidget* window, arealyx::PictureDocument& document, PictureView* view,
                       const Prompts& prompts, const WorkspaceState& state);

    // Runs the dialog until it closes; the window goes on taking events meanwhile.
    void Straighten(arealyx::PhotoReference::Kind kind);
    // The open dialog, or null.
    TStraightenForm* Form() const { return form_; }

signals:
    void straightened();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Find();
    void Clicked(QPointF at);
    void ShowReference();
    // The four marks' centres and radii in reading order, refined together; nullopt until four.
    std::optional<arealyx::MarkCentres> Centres() const;
    void Apply();

    QWidget* window_;
    arealyx::PictureDocument& document_;
    PictureView* view_;
    const Prompts& prompts_;
    const WorkspaceState& state_;
    TStraightenForm* form_ = nullptr; // while the dialog is open
    QImage photo_;                    // the photo as decoded, what the finders read meanwhile
    arealyx::PhotoReference::Kind kind_ = arealyx::PhotoReference::Kind::Marks;
    // The marks so far, each where a click or the finder put it.
    QList<arealyx::MarkWindow> marks_;
    // The marks as found, exact while untouched, and the width over height they were found for.
    std::optional<arealyx::MarkCentres> found_;
    double foundRatio_ = 0;
    std::optional<std::array<QPointF, 4>> square_;
    arealyx::PhotoReference marksSize_{arealyx::PhotoReference::Kind::Marks, 17, 17, 0};
    arealyx::PhotoReference squareSize_{arealyx::PhotoReference::Kind::Square, 4, 4, 0};
};
