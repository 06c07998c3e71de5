// The PDF page reader on hostile bytes: it refuses with a message, or gives the page count and a
// page size from which the picture's size, the render limit and the drawn picture all agree.
#include "FuzzTargets.h"
#include "MemoryFile.h"

#include "core/UserError.h"
#include "core/file/DeclaredSize.h"
#include "core/image/PictureMemory.h"
#include "core/pdf/PdfPage.h"

#include <new>

namespace arealyx::fuzz {

void FuzzPdf(const std::uint8_t* data, std::size_t size)
{
    const MemoryFile file(data, size);
    PdfPageInfo info;
    try {
        info = ReadPdfPageInfo(file.path(), 1);
    } catch (const UserError&) {
        return;
    }
    Require(info.pageCount >= 1 && info.page == 1);
    Require(info.sizePoints.width() > 0 && info.sizePoints.height() > 0);
    // A page the document lacks is refused, never read.
    try {
        ReadPdfPageInfo(file.path(), info.pageCount + 1);
        Require(false);
    } catch (const UserError&) {
    }
    const int largest = LargestPdfDpiThatFits(info.sizePoints);
    Require(largest >= 0 && largest <= kMaxPdfDpi);
    if (largest > 0) {
        const QSize fits = PdfPagePixels(info.sizePoints, largest);
        Require(std::int64_t(fits.width()) * fits.height() <= kMaxPicturePixels);
    }
    // Drawn at the lowest resolution, and only a page of up to 4 megapixels there: the fuzzer
    // looks for faults, not for large pictures (the size guard is checked above without drawing).
    const PdfPageRequest request{1, kMinPdfDpi};
    const auto declared = ReadDeclaredSize(file.path(), PictureFileFormat::Pdf);
    if (declared && std::int64_t(declared->width()) * declared->height() > (1 << 22)) return;
    try {
        const RenderedPdfPage page = RenderPdfPage(file.path(), request);
        Require(largest >= kMinPdfDpi);
        Require(page.picture.pixels.format() == QImage::Format_RGB32);
        Require(declared.has_value());
        Require(std::int64_t(page.picture.width()) * page.picture.height() <=
                std::int64_t(declared->width() + 1) * (declared->height() + 1));
    } catch (const UserError&) {
    } catch (const std::bad_alloc&) {
    }
}

} // namespace arealyx::fuzz
