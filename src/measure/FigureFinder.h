#pragma once

#include "core/detect/FindFigures.h"
#include "dialogs/Prompts.h"

#include <QObject>
#include <functional>

class PictureView;
class TFindForm;
class QWidget;
struct WorkspaceState;
namespace arealyx {
class PictureDocument;
}

// Tools > Find figures: every figure of the picture found at once and painted with the fill
// colour as one undo step. While the dialog is open the view tints what would be painted,
// following every answer; Cancel leaves the picture as it was.
class FigureFinder : public QObject {
    Q_OBJECT
public:
    FigureFinder(QWidget* window, arealyx::PictureDocument& document, PictureView* view,
                 const Prompts& prompts, const WorkspaceState& state);

    void Find();

signals:
    // The figures were painted: the window measures them.
    void painted();

private:
    arealyx::FindOptions OptionsOf(const TFindForm& form) const;

    QWidget* window_;
    arealyx::PictureDocument& document_;
    PictureView* view_;
    const Prompts& prompts_;
    const WorkspaceState& state_;
};
