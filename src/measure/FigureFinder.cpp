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
double PixelsPerSquareUnit(const arealyx::ResultUnits& units, int dpiX, int dpiY)
{
    if (const std::optional<int> plain = arealyx::PlainUnitIndex(units)) {
        const double perInch = arealyx::UnitFromIndex(*plain)->perInch;
        return (dpiX / perInch) * (dpiY / perInch);
    }
    return double(dpiX) * dpiY / units.AreaPerSquareInch();
}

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
    arealyx::FindOptions options;
    options.kind = form.Kind();
    options.threshold = form.Threshold();
    options.objects = form.Objects();
    const double perSquare = PixelsPerSquareUnit(arealyx::WindowResultUnits(state_, document_),
                                                 document_.DpiX(), document_.DpiY());
    arealyx::SetMinimumFigure(
        options,
        std::max<std::int64_t>(1, std::llround(std::ceil(form.Minimum() * perSquare - 1e-9))),
        document_.DpiX(), document_.DpiY());
    options.excludeEdge = form.ExcludeEdge();
    options.split = form.Split();
    options.dpiX = document_.DpiX();
    options.dpiY = document_.DpiY();
    return options;
}

void FigureFinder::Find()
{
    if (document_.isNull()) return;
    const int dpiX = document_.DpiX();
    const int dpiY = document_.DpiY();
    const arealyx::ResultUnits units = arealyx::WindowResultUnits(state_, document_);
    const QString areaUnit = units.AreaLabel();
    const double perSquare = PixelsPerSquareUnit(units, dpiX, dpiY);
    const double minimum =
        perSquare > 0 ? arealyx::DefaultMinimumFigurePixels(dpiX, dpiY) / perSquare : 0;
    TFindForm form(areaUnit, minimum, state_.LangCode, window_);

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
