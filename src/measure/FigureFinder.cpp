#include "measure/FigureFinder.h"

#include "core/Units.h"
#include "core/document/PictureDocument.h"
#include "dialogs/WaitCursor.h"
#include "measure/TFindForm.h"
#include "measure/WindowUnits.h"
#include "settings/WorkspaceState.h"
#include "tools/PictureView.h"

#include <QTimer>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

// Picture pixels per square of the area unit at this resolution and drawing scale.
std::shared_ptr<const std::vector<PictureView::TintRun>> TintOf(const arealyx::FoundFigures& found)
{
    auto runs = std::make_shared<std::vector<PictureView::TintRun>>();
    runs->reserve(found.spans.size() + found.dividers.size());
    for (const arealyx::FoundSpan& span : found.spans)
        runs->push_back({span.y, span.x1, span.x2});
    for (const arealyx::FoundSpan& span : found.dividers)
        runs->push_back({span.y, span.x1, span.x2, true});
    std::stable_sort(runs->begin(), runs->end(),
                     [](const auto& a, const auto& b) { return a.y < b.y; });
    return runs;
}

} // namespace

FigureFinder::FigureFinder(QWidget* window, arealyx::PictureDocument& document, PictureView* view,
                           const Prompts& prompts, const WorkspaceState& state)
    : QObject(window), window_(window), document_(document), view_(view), prompts_(prompts),
      state_(state)
{
}

arealyx::FindOptions FigureFinder::OptionsOf(const TFindForm& form) const
{
    return arealyx::FindOptionsFor({form.Kind(), form.Threshold(), form.Objects(),
                                    form.ExcludeEdge(), form.Split(), form.MinimumAsked()},
                                   arealyx::WindowResultScale(state_, document_));
}

void FigureFinder::Find()
{
    if (document_.isNull()) return;
    const arealyx::ResultScale scale = arealyx::WindowResultScale(state_, document_);
    const double minimum =
        double(arealyx::DefaultMinimumFigurePixels(scale.dpiX, scale.dpiY)) * scale.PixelArea();
    TFindForm form(scale.AreaLabel(), minimum, state_.LangCode, window_);

    // The last answers' figures; each change of an answer finds them again once the events
    // queued with it are handled, so a dragged slider does not queue a find for every step.
    arealyx::FoundFigures found;
    bool pending = false;
    // Read once: the picture as decoded, with the user's strokes, not its posterized copy.
    QImage pixels;
    {
        const WaitCursor wait;
        pixels = document_.DetectionPixels();
    }
    const auto update = [&] {
        pending = false;
        prompts_.RunCommand([&] {
            found = arealyx::FindFigures(pixels, OptionsOf(form));
            form.ShowFound(found);
            view_->SetTint(TintOf(found));
        });
    };
    connect(&form, &TFindForm::OptionsChanged, &form, [&] {
        if (std::exchange(pending, true)) return;
        // Found already when OK came first, and then not again over the painted picture.
        QTimer::singleShot(0, &form, [&] {
            if (pending) update();
        });
    });
    update();
    const bool accepted = form.exec() == QDialog::Accepted;
    // The answers of the moment, even if a change is still queued; the tint goes after it.
    if (accepted && pending) update();
    view_->SetTint(nullptr);
    if (!accepted) return;
    const bool done = prompts_.RunCommand([&] {
        if (found.spans.empty() && found.dividers.empty()) return;
        arealyx::PictureEdit edit(document_);
        const QRect painted = arealyx::PaintFoundFigures(edit.Pixels(), found, state_.CurFillColor);
        // Noted even when empty: the paint went through the pixels, and the history must know
        // it changed none. Figures painted already are no undo step.
        edit.Note(painted);
        if (painted.isEmpty()) return;
        edit.Commit();
    });
    if (done) emit painted();
}
