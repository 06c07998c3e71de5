#include "measure/FigureFinder.h"

#include "core/ErrorMessage.h"
#include "core/Units.h"
#include "core/document/PictureDocument.h"
#include "dialogs/WaitCursor.h"
#include "measure/TFindForm.h"
#include "measure/WindowUnits.h"
#include "settings/WorkspaceState.h"
#include "tools/PictureView.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtConcurrent>
#include <algorithm>
#include <atomic>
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

// What a find on the worker hands back.
struct Searched {
    std::shared_ptr<arealyx::FoundFigures> found; // null when stopped or failed
    std::shared_ptr<const std::vector<PictureView::TintRun>> tint;
    QString error;
};

// Shared with the worker, which may outlive the dialog by the moment it takes to see the flag.
struct SearchFlags {
    std::atomic<bool> cancel = false;
    std::atomic<int> progress = 0;
};

// A find under way: the count of the answers it is for, its flags, and the watcher that brings
// its result back to this thread.
struct Search {
    int answers = 0;
    std::shared_ptr<SearchFlags> flags = std::make_shared<SearchFlags>();
    QFutureWatcher<Searched> watcher;
};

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

    // Read once: the picture as decoded, with the user's strokes, not its posterized copy.
    QImage pixels;
    {
        const WaitCursor wait;
        pixels = document_.DetectionPixels();
    }
    // Each change of an answer counts; the preview shown is of the answers counted then. A find
    // runs on a worker, so a large page never freezes the window: a change stops the running
    // find and starts its own, and Stop keeps the preview of the answers before.
    int answers = 0;
    int shownAnswers = -1;
    int stoppedAnswers = -1;
    arealyx::FoundFigures found;
    bool acceptWhenFound = false;
    std::shared_ptr<Search> search;
    QTimer progress;
    progress.setInterval(100);
    connect(&progress, &QTimer::timeout, &form, [&] {
        if (search) form.ShowProgress(search->flags->progress.load());
    });
    const auto stop = [&] {
        if (!search) return;
        search->flags->cancel = true;
        search->watcher.disconnect();
        search.reset();
        progress.stop();
    };
    const auto start = [&] {
        stop();
        auto next = std::make_shared<Search>();
        next->answers = answers;
        arealyx::FindOptions options = OptionsOf(form);
        options.cancel = &next->flags->cancel;
        options.progress = &next->flags->progress;
        connect(&next->watcher, &QFutureWatcher<Searched>::finished, &form, [&] {
            const Searched result = search->watcher.result();
            const int made = search->answers;
            // Let go once the watcher's signal is over.
            QTimer::singleShot(0, &form, [done = std::move(search)] {});
            progress.stop();
            form.EndFinding(false);
            if (!result.found) {
                acceptWhenFound = false;
                if (!result.error.isEmpty()) form.labFound->setText(result.error);
                return;
            }
            found = std::move(*result.found);
            shownAnswers = made;
            form.ShowFound(found);
            view_->SetTint(result.tint);
            if (acceptWhenFound && shownAnswers == answers) form.accept();
        });
        // The worker holds the search to the end, so a stopped one still has its flag.
        next->watcher.setFuture(QtConcurrent::run([pixels, options, flags = next->flags] {
            Searched result;
            try {
                result.found =
                    std::make_shared<arealyx::FoundFigures>(arealyx::FindFigures(pixels, options));
                result.tint = TintOf(*result.found);
            } catch (const arealyx::FindStopped&) {
                result.found.reset();
            } catch (...) {
                result.found.reset();
                result.error = arealyx::CurrentErrorMessage();
            }
            return result;
        }));
        search = std::move(next);
        form.StartFinding();
        progress.start();
    };
    connect(&form, &TFindForm::OptionsChanged, &form, [&] {
        ++answers;
        // After the events queued with it, so a dragged slider starts one find, not one a step.
        QTimer::singleShot(0, &form, [&, asked = answers] {
            if (asked == answers && shownAnswers != answers && stoppedAnswers != answers &&
                !(search && search->answers == answers))
                start();
        });
    });
    connect(&form, &TFindForm::StopAsked, &form, [&] {
        // A find still queued for these answers is stopped as well.
        stoppedAnswers = answers;
        stop();
        acceptWhenFound = false;
        form.EndFinding(true);
    });
    // OK takes the figures of the answers shown; while they are still being found it waits for
    // them, with the progress line and Stop.
    form.OkButton->disconnect();
    connect(form.OkButton, &QPushButton::clicked, &form, [&] {
        if (shownAnswers == answers) {
            form.accept();
            return;
        }
        acceptWhenFound = true;
        if (!(search && search->answers == answers)) start();
    });
    start();
    // A small picture opens with its count: the first find is waited for a moment.
    {
        QEventLoop wait;
        connect(&search->watcher, &QFutureWatcher<Searched>::finished, &wait, &QEventLoop::quit);
        QTimer::singleShot(300, &wait, &QEventLoop::quit);
        if (!search->watcher.isFinished()) wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    const bool accepted = form.exec() == QDialog::Accepted;
    stop();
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
