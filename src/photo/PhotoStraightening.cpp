/*
 * Straightens a photo from a reference seen in it, either four marks or a square, and installs the
 * result as a new picture. Straighten opens a modeless dialog and waits in its own event loop;
 * meanwhile Find searches the pixels, and the event filter turns left clicks on the view into
 * calls of Clicked. Both leave their findings in marks_, found_ and square_, from which
 * ShowReference draws the overlay and tells the dialog whether the reference is complete. Once the
 * dialog is accepted, Apply works from the same findings and the same photo_ before Straighten
 * clears them.
 */
#include "photo/PhotoStraightening.h"

#include "core/document/PictureDocument.h"
#include "core/i18n/ShownTexts.h"
#include "core/image/Filters.h"
#include "core/photo/PickedReference.h"
#include "core/photo/ReferenceMarks.h"
#include "core/photo/ReferenceSquare.h"
#include "core/photo/Straighten.h"
#include "dialogs/WaitCursor.h"
#include "photo/TStraightenForm.h"
#include "settings/WorkspaceState.h"
#include "tools/PictureView.h"

#include <QEventLoop>
#include <QLabel>
#include <QMouseEvent>
#include <cmath>

using arealyx::MarkWindow;
using arealyx::PhotoReference;
using arealyx::ShownText;

namespace {

// The typed proportions, which the mark search and the refining take; a height of zero gives 1
// instead of a division by zero.
double WidthOverHeight(const PhotoReference& reference)
{
    return reference.HeightInches() > 0 ? reference.WidthInches() / reference.HeightInches() : 1;
}

} // namespace

PhotoStraightening::PhotoStraightening(QWidget* window, arealyx::PictureDocument& document,
                                       PictureView* view, const Prompts& prompts,
                                       const WorkspaceState& state)
    : QObject(window), window_(window), document_(document), view_(view), prompts_(prompts),
      state_(state)
{
    view_->installEventFilter(this);
}

// Returns once the dialog is finished. The nested loop lets commands arrive meanwhile, so a second
// call finds form_ set and just brings the open dialog forward, whichever kind it asks for.
void PhotoStraightening::Straighten(PhotoReference::Kind kind)
{
    if (document_.isNull()) return;
    if (form_) {
        form_->raise();
        form_->activateWindow();
        return;
    }
    kind_ = kind;
    const bool marks = kind == PhotoReference::Kind::Marks;
    if (marksSize_.unitIndex == 0 && squareSize_.unitIndex == 0 && state_.UnitIndex != 0) {
        // Until the user types one, the sizes start in the window's unit.
        marksSize_.unitIndex = squareSize_.unitIndex = state_.UnitIndex;
    }
    TStraightenForm form(marks ? marksSize_ : squareSize_, state_.LangCode, window_);
    // form_ points at a local, so it has to be cleared before this method returns; the other
    // methods take a null form_ to mean that no dialog is open.
    form_ = &form;
    marks_.clear();
    found_.reset();
    square_.reset();
    connect(&form, &TStraightenForm::FindAgain, this, &PhotoStraightening::Find);
    connect(&form, &TStraightenForm::PickByHand, this, [this] {
        marks_.clear();
        found_.reset();
        square_.reset();
        ShowReference();
    });
    connect(&form, &TStraightenForm::SizeChanged, this, &PhotoStraightening::ShowReference);
    // Another picture, or the photo changed under the dialog: what was found no longer holds.
    const auto end = [&form] { form.reject(); };
    const auto installed =
        connect(&document_, &arealyx::PictureDocument::aboutToInstall, &form, end);
    const auto changed =
        connect(&document_, &arealyx::PictureDocument::contentsChanged, &form, end);
    {
        const WaitCursor wait;
        // Taken once, so that the search, the clicks and the final straightening all work on the
        // same pixels.
        photo_ = document_.DetectionPixels();
    }
    Find();
    // Modeless, so the view takes the clicks on the marks while it is open.
    QEventLoop loop;
    connect(&form, &QDialog::finished, &loop, &QEventLoop::quit);
    form.setWindowModality(Qt::NonModal);
    form.show();
    loop.exec();
    // Cut before Apply, so that a document signal raised while the straightened picture is
    // installed no longer reaches the form.
    disconnect(installed);
    disconnect(changed);
    view_->SetReferenceOverlay({});
    // The size is kept on Cancel too, so the next dialog of this kind opens with it. It must be
    // stored before Apply, which reads it from marksSize_ or squareSize_.
    const PhotoReference typed = form.Reference();
    (marks ? marksSize_ : squareSize_) = typed;
    const bool accepted = form.result() == QDialog::Accepted;
    // Runs while form_, photo_ and the findings are still set: Centres gives nothing without a
    // form.
    if (accepted) Apply();
    form_ = nullptr;
    photo_ = QImage();
    marks_.clear();
    found_.reset();
    square_.reset();
}

void PhotoStraightening::Find()
{
    if (!form_) return;
    const QImage& photo = photo_;
    const QString lang = state_.LangCode;
    // Each search starts from nothing, so marks set by hand are dropped and a failed search leaves
    // the reference empty.
    marks_.clear();
    found_.reset();
    square_.reset();
    prompts_.RunCommand([&] {
        if (kind_ == PhotoReference::Kind::Marks) {
            const PhotoReference reference = form_->Reference();
            const double ratio = WidthOverHeight(reference);
            // The size in the dialog may still be the last one typed, not this sheet's: the
            // marks are shown to be confirmed and straightened with the size typed at OK.
            const arealyx::FoundMarks found = arealyx::FindReferenceMarks(photo, ratio, 1.6);
            if (found.found) {
                // found_ keeps the search's own centres, while marks_ gets a window for each, to
                // refine from if a mark or the proportions change later. Where MarkUnderClick sees
                // no mark, a circle of the found radius stands in.
                arealyx::MarkCentres exact{found.centres, found.radii};
                for (std::size_t k = 0; k < 4; ++k) {
                    const auto window = arealyx::MarkUnderClick(photo, found.centres[k]);
                    marks_ << (window ? *window
                                      : MarkWindow{found.centres[k], found.radii[k], found.radii[k],
                                                   0});
                }
                found_ = exact;
                foundRatio_ = ratio;
                ShowReference();
                form_->SetStatus(arealyx::MessageText(ShownText::StraightenMarksFound, lang));
            } else {
                ShowReference();
                form_->SetStatus(
                    arealyx::MarksNotFoundText(found, reference.SizeText(), lang) +
                    QLatin1Char(' ') +
                    arealyx::MessageText(ShownText::StraightenClickMarks, lang).arg(0));
            }
        } else {
            const arealyx::FoundSquare found = arealyx::FindReferenceSquare(photo);
            if (found.found) square_ = found.corners;
            ShowReference();
            form_->SetStatus(
                found.found ? arealyx::MessageText(ShownText::StraightenSquareFound, lang)
                            : arealyx::MessageText(ShownText::SquareNotFoundMessage, lang) +
                                  QLatin1Char(' ') +
                                  arealyx::MessageText(ShownText::StraightenClickSquare, lang));
        }
    });
}

// Gives centres only for a set of four. The search's own result holds while the typed proportions
// are unchanged: found at 10 by 10, it still serves 20 by 20, but 20 by 10 has the ratio 2 and
// refines marks_ again. Marks set by hand lie in the order clicked, so they are put in reading
// order first, and a set without one gives nullopt.
std::optional<arealyx::MarkCentres> PhotoStraightening::Centres() const
{
    if (marks_.size() != 4 || !form_) return std::nullopt;
    const double ratio = WidthOverHeight(form_->Reference());
    if (found_ && ratio == foundRatio_) return found_;
    const auto ordered = arealyx::InReadingOrder({marks_[0], marks_[1], marks_[2], marks_[3]});
    if (!ordered) return std::nullopt;
    return arealyx::RefineMarkCentres(photo_, *ordered, ratio);
}

// Redraws the overlay after a search, a click or a new size. With nothing found it sends an empty
// overlay, which replaces the earlier drawing.
void PhotoStraightening::ShowReference()
{
    if (!form_) return;
    PictureView::ReferenceOverlay overlay;
    bool complete = false;
    if (kind_ == PhotoReference::Kind::Marks) {
        overlay.marks = true;
        if (const auto centres = Centres()) {
            for (std::size_t k = 0; k < 4; ++k) {
                overlay.points << centres->centres[k];
                overlay.radii << centres->radii[k];
            }
            complete = true;
        } else {
            for (const MarkWindow& mark : marks_) {
                overlay.points << mark.centre;
                // The radius of a circle with the ellipse's area: half axes 9 and 4 give 6.
                overlay.radii << std::sqrt(mark.major * mark.minor);
            }
        }
    } else if (square_) {
        overlay.marks = false;
        overlay.points = {(*square_)[0], (*square_)[1], (*square_)[2], (*square_)[3]};
        complete = true;
    }
    view_->SetReferenceOverlay(overlay);
    form_->SetComplete(complete);
}

// The point is in picture pixels. A click that hits nothing leaves the earlier square or marks in
// place and changes just the status.
void PhotoStraightening::Clicked(QPointF at)
{
    const QImage& photo = photo_;
    const QString lang = state_.LangCode;
    prompts_.RunCommand([&] {
        if (kind_ == PhotoReference::Kind::Square) {
            const auto corners = arealyx::SquareUnderClick(photo, at);
            if (corners) square_ = corners;
            ShowReference();
            form_->SetStatus(arealyx::MessageText(corners ? ShownText::StraightenSquareFound
                                                          : ShownText::StraightenNoSquareThere,
                                                  lang));
            return;
        }
        const auto mark = arealyx::MarkUnderClick(photo, at);
        if (!mark) {
            form_->SetStatus(arealyx::MessageText(ShownText::StraightenNoMarkThere, lang));
            return;
        }
        found_.reset(); // a mark set by hand: all four are refined together again
        if (marks_.size() < 4) {
            marks_ << *mark;
        } else {
            // Four placed already: the click corrects the nearest.
            int nearest = 0;
            for (int k = 1; k < 4; ++k)
                if (std::hypot(marks_[k].centre.x() - at.x(), marks_[k].centre.y() - at.y()) <
                    std::hypot(marks_[nearest].centre.x() - at.x(),
                               marks_[nearest].centre.y() - at.y()))
                    nearest = k;
            marks_[nearest] = *mark;
        }
        ShowReference();
        // Four marks that cannot be put in reading order still get the request to click, with 4 as
        // the count.
        form_->SetStatus(
            marks_.size() == 4 && Centres()
                ? arealyx::MessageText(ShownText::StraightenMarksPlaced, lang)
                : arealyx::MessageText(ShownText::StraightenClickMarks, lang).arg(marks_.size()));
    });
}

bool PhotoStraightening::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != view_ || !form_) return QObject::eventFilter(watched, event);
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return QObject::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return QObject::eventFilter(watched, event);
    // While the dialog is open a left click on the picture points at the reference; the tools
    // never see it.
    if (type == QEvent::MouseButtonPress) Clicked(mouse->position() / view_->Zoom());
    return true;
}

void PhotoStraightening::Apply()
{
    bool installed = false;
    prompts_.RunCommand([&] {
        const PhotoReference reference =
            kind_ == PhotoReference::Kind::Marks ? marksSize_ : squareSize_;
        const QImage& photo = photo_;
        arealyx::StraightenedPhoto straightened;
        arealyx::PictureOrigin origin;
        if (kind_ == PhotoReference::Kind::Marks) {
            const auto centres = Centres();
            if (!centres) return;
            straightened =
                arealyx::StraightenFromMarks(photo, centres->centres, centres->radii,
                                             reference.WidthInches(), reference.HeightInches());
            origin.resolution.source = arealyx::ResolutionSource::ReferenceMarks;
        } else {
            if (!square_) return;
            // One side is enough for a square, so the height is not used here.
            straightened = arealyx::StraightenFromSquare(photo, *square_, reference.WidthInches());
            origin.resolution.source = arealyx::ResolutionSource::ReferenceSquare;
        }
        // One dpi serves both axes and is recorded as the file's resolution too.
        origin.resolution.dpiX = origin.resolution.dpiY = origin.resolution.fileDpiX =
            origin.resolution.fileDpiY = straightened.dpi;
        arealyx::Picture picture;
        picture.pixels = std::move(straightened.pixels);
        // As a photo opened straight: posterized for the view and the fill as the options say,
        // kept as straightened for detection.
        arealyx::DecodedSource decoded = arealyx::DecodedSource::Kept(picture);
        // decoded is taken from the picture above, before this call can alter it; when the call
        // returns false, an empty one is installed instead.
        if (!arealyx::PosterizeOnOpening(picture, state_.AutoPosterize)) decoded = {};
        document_.InstallAsStep(std::move(picture), origin, std::move(decoded));
        installed = true;
    });
    // Emitted after the command has ended, and not at all when the work returned early for want of
    // a complete reference.
    if (installed) emit straightened();
}
