#include "core/image/PictureMemory.h"

#include "core/UserError.h"

#include <cstdlib>
#include <sys/mman.h>

namespace arealyx {

void CheckPictureSize(std::int64_t width, std::int64_t height, const QString& fileName)
{
    if (width <= 0 || height <= 0)
        throw UserError(QStringLiteral("\u201C%1\u201D holds a picture of no size (%2 \u00D7 %3 "
                                       "pixels).")
                            .arg(fileName)
                            .arg(width)
                            .arg(height));
    if (width > kMaxPicturePixels / height)
        throw UserError(QStringLiteral("\u201C%1\u201D holds a picture of %2 \u00D7 %3 pixels; the "
                                       "largest picture Arealyx can hold has %4 pixels (%5 MB in "
                                       "memory).")
                            .arg(fileName)
                            .arg(width)
                            .arg(height)
                            .arg(kMaxPicturePixels)
                            .arg(kMaxPicturePixels * 4 / (1024 * 1024)));
}

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

// A big picture in 2 MB pages: the first write to fresh memory costs a page fault per page, and
// 4 KB pages make that most of the time of an open (about 0.4 s for A4 at 600 dpi here).
QImage NewHugePageImage(int width, int height)
{
    const std::size_t stride = std::size_t(width) * 4;
    const std::size_t bytes =
        (stride * std::size_t(height) + kHugePage - 1) / kHugePage * kHugePage;
    void* memory = nullptr;
    if (posix_memalign(&memory, kHugePage, bytes) != 0) return {};
    madvise(memory, bytes, MADV_HUGEPAGE); // only advice: without it the pages are small
    QImage image(
        static_cast<uchar*>(memory), width, height, static_cast<qsizetype>(stride),
        QImage::Format_RGB32, [](void* data) { std::free(data); }, memory);
    if (image.isNull()) std::free(memory);
    return image;
}

} // namespace

QImage NewPicturePixels(int width, int height, const QString& fileName)
{
    CheckPictureSize(width, height, fileName);
    QImage image;
    if (std::int64_t(width) * height * 4 >= std::int64_t(8 * kHugePage))
        image = NewHugePageImage(width, height);
    if (image.isNull()) image = QImage(width, height, QImage::Format_RGB32);
    if (image.isNull())
        throw UserError(QStringLiteral("Not enough memory to hold the picture of \u201C%1\u201D "
                                       "(%2 \u00D7 %3 pixels).")
                            .arg(fileName)
                            .arg(width)
                            .arg(height));
    return image;
}

} // namespace arealyx
