/*
 * Draws one page of a PDF as an RGB32 picture through Poppler, or tells its size and page count
 * without drawing. CheckPdfPage and RenderPdfPage both go through OpenDocument and then CheckPage,
 * so a page is refused for the same reasons in the same order; ReadPdfPageInfo and PdfPages need
 * no resolution and go from OpenDocument to PageOf. Sizes stay in points of 1/72 inch until
 * PdfPagePixels turns them into pixels. During a drawing Poppler keeps asking ShouldStopDrawing,
 * which notes the reason for a stop in a DrawingWatch that RenderPdfPage reads once the renderer
 * has returned.
 */
#include "core/pdf/PdfPage.h"

#include "core/UserError.h"
#include "core/image/FileMessages.h"
#include "core/image/PictureMemory.h"

#include <poppler-qt6.h>

#include <QFileInfo>
#include <QVariant>
#include <chrono>
#include <cmath>
#include <mutex>

namespace arealyx {

namespace {

// Poppler reports every flaw of a damaged file on stderr; the user gets one message from us.
void SilencePoppler()
{
    // Poppler keeps one error function for the whole process, so it is set a single time, even
    // when several threads open documents at once.
    static std::once_flag once;
    std::call_once(once, [] {
        Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
    });
}

// Returns a document that loaded and needs no password, or throws with a message of its own for
// each reason. The caller owns it and must keep it alive for as long as it uses a page taken from
// it.
std::unique_ptr<Poppler::Document> OpenDocument(const QString& path)
{
    SilencePoppler();
    const QString name = DisplayName(path);
    const QFileInfo info(path);
    if (!info.exists()) throw UserError(QStringLiteral("\u201C%1\u201D does not exist.").arg(name));
    // A pipe or a device would block the first read until some writer appears, or never end.
    if (!info.isFile())
        throw UserError(QStringLiteral("\u201C%1\u201D is not a regular file, so it cannot be "
                                       "opened as a picture.")
                            .arg(name));
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document)
        throw UserError(QStringLiteral("\u201C%1\u201D is not a readable PDF file: it is damaged "
                                       "or not a PDF at all.")
                            .arg(name));
    // A locked document still loads, so the null test above does not catch it.
    if (document->isLocked())
        throw UserError(QStringLiteral("\u201C%1\u201D is locked with a password; Arealyx opens "
                                       "only PDF files that open without one.")
                            .arg(name));
    return document;
}

// For the message about a page that is too large: 595 x 842 points come out as 210 × 297 mm.
QString MillimetreSize(QSizeF points)
{
    const auto mm = [](double pt) { return QString::number(pt * 25.4 / 72, 'f', 0); };
    return QStringLiteral("%1 \u00D7 %2 mm").arg(mm(points.width()), mm(points.height()));
}

// Compares by dividing the limit by the height rather than multiplying the sides. The tests for
// zero must come first, since the height is the divisor; a page with a side of no pixels therefore
// counts as not fitting.
bool FitsAt(QSizeF points, int dpi)
{
    const QSize pixels = PdfPagePixels(points, dpi);
    return pixels.width() > 0 && pixels.height() > 0 &&
           std::int64_t(pixels.width()) <= kMaxPicturePixels / pixels.height();
}

} // namespace

// At 300 dpi a page of 595 x 842 points gives 2479.17 x 3508.33, rounded to 2479 x 3508 pixels.
QSize PdfPagePixels(QSizeF sizePoints, int dpi)
{
    const auto side = [dpi](double points) {
        const double pixels = std::round(points * dpi / 72);
        // Written as a negation so that NaN ends here along with the negative sizes; converting it
        // to int would be undefined.
        if (!(pixels >= 0)) return 0;
        // Far beyond any picture the program holds, yet still an int: refused as too large.
        return int(std::min(pixels, 1e9));
    };
    return {side(sizePoints.width()), side(sizePoints.height())};
}

// The picture has about area * (dpi / 72)² pixels, and solving that for dpi gives the estimate.
// The answer may lie below kMinPdfDpi, which CheckPage tells apart when it words its message.
int LargestPdfDpiThatFits(QSizeF sizePoints)
{
    const double area = sizePoints.width() * sizePoints.height();
    if (!(area > 0) || !std::isfinite(area)) return 0;
    // The estimate from the area, then stepped until the rounded sides agree.
    int dpi = int(
        std::min<double>(kMaxPdfDpi, std::floor(72 * std::sqrt(double(kMaxPicturePixels) / area))));
    dpi = std::max(dpi, 0);
    // Sides that both round up can exceed the limit although the exact area does not, so the
    // estimate may be too high.
    while (dpi > 0 && !FitsAt(sizePoints, dpi))
        --dpi;
    // Sides that round down can leave room for one more step. The range is tested first, so the
    // result never passes kMaxPdfDpi.
    while (dpi < kMaxPdfDpi && FitsAt(sizePoints, dpi + 1))
        ++dpi;
    return dpi;
}

namespace {

// The page asked for, its number checked against the document's and its size read.
std::unique_ptr<Poppler::Page> PageOf(const Poppler::Document& document, int page,
                                      const QString& name, PdfPageInfo& info)
{
    info.pageCount = document.numPages();
    info.page = page;
    // Told apart before the page number is checked, so that an empty document is not reported as
    // lacking one particular page.
    if (info.pageCount <= 0)
        throw UserError(QStringLiteral("\u201C%1\u201D has no pages.").arg(name));
    if (page < 1 || page > info.pageCount)
        throw UserError(QStringLiteral("\u201C%1\u201D has %2 page(s); there is no page %3.")
                            .arg(name)
                            .arg(info.pageCount)
                            .arg(page));
    // Poppler counts pages from 0, the callers from 1: page 1 is index 0.
    std::unique_ptr<Poppler::Page> p = document.page(page - 1);
    if (!p)
        throw UserError(
            QStringLiteral("Page %1 of \u201C%2\u201D cannot be read.").arg(page).arg(name));
    info.sizePoints = p->pageSizeF();
    // The negated comparisons refuse NaN as well as zero and negative sides; infinity is greater
    // than 0 and needs its own test.
    if (!(info.sizePoints.width() > 0) || !(info.sizePoints.height() > 0) ||
        !std::isfinite(info.sizePoints.width()) || !std::isfinite(info.sizePoints.height()))
        throw UserError(
            QStringLiteral("Page %1 of \u201C%2\u201D has no usable size.").arg(page).arg(name));
    return p;
}

} // namespace

PdfPageInfo ReadPdfPageInfo(const QString& path, int page)
{
    const std::unique_ptr<Poppler::Document> document = OpenDocument(path);
    PdfPageInfo info;
    // The page returned is dropped at once; what is wanted is the count and size written to info.
    PageOf(*document, page, DisplayName(path), info);
    return info;
}

PdfPages::PdfPages(const QString& path) : document_(OpenDocument(path)), name_(DisplayName(path))
{
    // Read once and kept, so Count() does not have to ask the document again.
    count_ = document_->numPages();
    if (count_ <= 0) throw UserError(QStringLiteral("\u201C%1\u201D has no pages.").arg(name_));
}

// Defined here because the header only declares Poppler::Document, and destroying the unique_ptr
// needs the complete type.
PdfPages::~PdfPages() = default;

// Loads the page anew at each call and keeps nothing of it. A number outside 1 to Count() throws,
// as PageOf checks it.
QSizeF PdfPages::SizePoints(int page) const
{
    PdfPageInfo info;
    PageOf(*document_, page, name_, info);
    return info.sizePoints;
}

namespace {

// The page asked for, with every check made before drawing: the resolution in range, the page
// there and with a size, and its picture one the program can hold.
std::unique_ptr<Poppler::Page> CheckPage(const Poppler::Document& document, const QString& path,
                                         const PdfPageRequest& request, CheckedPdfPage& checked)
{
    const QString name = DisplayName(path);
    // The request is judged by itself first, before a page is loaded for it.
    if (request.dpi < kMinPdfDpi || request.dpi > kMaxPdfDpi)
        throw UserError(QStringLiteral("A PDF page is drawn at %1 to %2 dpi, not at %3 dpi.")
                            .arg(kMinPdfDpi)
                            .arg(kMaxPdfDpi)
                            .arg(request.dpi));
    PdfPageInfo& info = checked.info;
    std::unique_ptr<Poppler::Page> page = PageOf(document, request.page, name, info);
    const QSize pixels = checked.pixels = PdfPagePixels(info.sizePoints, request.dpi);
    // A side can be positive in points and still round to nothing: 0.4 points at 72 dpi is 0
    // pixels. This must come before FitsAt, which also says no to such a page and would have it
    // reported as too large.
    if (pixels.width() <= 0 || pixels.height() <= 0)
        throw UserError(QStringLiteral("Page %1 of \u201C%2\u201D has no usable size.")
                            .arg(request.page)
                            .arg(name));
    // Refused before Poppler takes any memory for it, with the way out.
    if (!FitsAt(info.sizePoints, request.dpi)) {
        // A resolution below kMinPdfDpi is no way out, as the check above would refuse it, so the
        // message then names the minimum instead.
        const int fits = LargestPdfDpiThatFits(info.sizePoints);
        const QString head = QStringLiteral("Page %1 of \u201C%2\u201D (%3) at %4 dpi would be "
                                            "%5 \u00D7 %6 pixels, more than Arealyx can hold; ")
                                 .arg(request.page)
                                 .arg(name, MillimetreSize(info.sizePoints))
                                 .arg(request.dpi)
                                 .arg(pixels.width())
                                 .arg(pixels.height());
        throw UserError(
            head + (fits >= kMinPdfDpi
                        ? QStringLiteral("the largest resolution that fits is %1 dpi.").arg(fits)
                        : QStringLiteral("it does not fit even at %1 dpi.").arg(kMinPdfDpi)));
    }
    CheckPictureSize(pixels.width(), pixels.height(), name);
    return page;
}

// What the renderer's abort question reads: the deadline and the caller's cancel flag.
struct DrawingWatch {
    // On the steady clock, so that setting the system time neither shortens nor lengthens a
    // drawing.
    std::chrono::steady_clock::time_point deadline;
    // Belongs to the caller and must outlive the drawing; null means that only the deadline can
    // stop it.
    const std::atomic<bool>* cancel = nullptr;
    // The two reasons are set by the abort question and not cleared, so they still hold after the
    // renderer returns.
    bool timedOut = false;
    bool cancelled = false;
};

// Poppler hands back the closure given to renderToImage: the address of the watch as a quintptr,
// so both ends must use that same type. One call may set both reasons; RenderPdfPage looks at the
// cancellation first.
bool ShouldStopDrawing(const QVariant& closure)
{
    auto* watch = reinterpret_cast<DrawingWatch*>(closure.value<quintptr>());
    if (watch->cancel != nullptr && watch->cancel->load()) watch->cancelled = true;
    if (std::chrono::steady_clock::now() >= watch->deadline) watch->timedOut = true;
    return watch->cancelled || watch->timedOut;
}

} // namespace

// Keeps nothing for a later RenderPdfPage, which opens the file and makes every check again.
CheckedPdfPage CheckPdfPage(const QString& path, const PdfPageRequest& request)
{
    const std::unique_ptr<Poppler::Document> document = OpenDocument(path);
    CheckedPdfPage checked;
    CheckPage(*document, path, request, checked);
    return checked;
}

RenderedPdfPage RenderPdfPage(const QString& path, const PdfPageRequest& request)
{
    const QString name = DisplayName(path);
    const std::unique_ptr<Poppler::Document> document = OpenDocument(path);
    CheckedPdfPage checked;
    // Declared after the document, so it is destroyed before the document it belongs to.
    const std::unique_ptr<Poppler::Page> page = CheckPage(*document, path, request, checked);
    RenderedPdfPage rendered;
    rendered.info = checked.info;

    // These settings belong to the document rather than the page, and have to be in place before
    // renderToImage.
    document->setRenderBackend(Poppler::Document::SplashBackend);
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    document->setPaperColor(Qt::white);
    DrawingWatch watch;
    // The time starts here, so opening and checking the file do not count. A limit of zero or less
    // is taken as one second.
    watch.deadline = std::chrono::steady_clock::now() +
                     std::chrono::seconds(std::max(1, request.timeLimitSeconds));
    watch.cancel = request.cancel;
    // Asked once before drawing, so a request already cancelled never reaches the renderer.
    if (watch.cancel != nullptr && watch.cancel->load()) watch.cancelled = true;
    // The four -1 values ask for the whole page, and Rotate0 adds no turn to the page's own. The
    // two null callbacks are those for partial updates. The closure points at the local watch,
    // which is sound because the call returns only when drawing has ended.
    QImage image =
        watch.cancelled
            ? QImage()
            : page->renderToImage(request.dpi, request.dpi, -1, -1, -1, -1, Poppler::Page::Rotate0,
                                  nullptr, nullptr, ShouldStopDrawing,
                                  QVariant::fromValue(reinterpret_cast<quintptr>(&watch)));
    // The reasons are read before the image, so whatever a stopped drawing returned is dropped. A
    // cancellation that comes after the renderer's last question goes unnoticed and the finished
    // page is returned.
    if (watch.cancelled)
        throw PdfDrawingStopped(QStringLiteral("Drawing page %1 of \u201C%2\u201D was cancelled.")
                                    .arg(request.page)
                                    .arg(name),
                                true);
    if (watch.timedOut)
        throw PdfDrawingStopped(
            QStringLiteral("Page %1 of \u201C%2\u201D was still being drawn after %3 s and was "
                           "stopped: it asks for more work than a page should (a damaged or "
                           "hostile file, or an extremely detailed page).")
                .arg(request.page)
                .arg(name)
                .arg(request.timeLimitSeconds),
            false);
    if (image.isNull())
        throw UserError(QStringLiteral("Page %1 of \u201C%2\u201D could not be drawn: the file "
                                       "is damaged or memory is short.")
                            .arg(request.page)
                            .arg(name));
    // The renderer may round a side the other way; what it drew is held to the same limit.
    CheckPictureSize(image.width(), image.height(), name);
    // Callers are promised RGB32, so any other format the renderer chose is converted in place.
    if (image.format() != QImage::Format_RGB32) image.convertTo(QImage::Format_RGB32);
    rendered.picture.pixels = std::move(image);
    // Three channels of 8 bits carry the colour; the fourth byte of an RGB32 pixel holds none.
    rendered.picture.format.bitsPerPixel = 24;
    return rendered;
}

} // namespace arealyx
