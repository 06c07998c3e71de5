/*
 * Decides whether a picture's size is acceptable and hands out the 32-bit pixel memory for it. A
 * request first passes the size check, which includes the limit set by the innermost
 * CountedPictureSize on the thread. Big pictures then get a block aligned for 2 MB pages; smaller
 * ones, and big ones whose block could not be had, get an ordinary QImage. When the last QImage
 * sharing a big block goes, the block moves to a single spare slot, shared by all threads behind a
 * mutex, where a later request of equal rounded size finds it.
 */
#include "core/image/PictureMemory.h"

#include "core/UserError.h"

#include <cstdlib>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <utility>

namespace arealyx {

namespace {

// The innermost scope on this thread, null when none lives; the outer ones are reached through
// outer_.
thread_local const CountedPictureSize* tCounted = nullptr;

} // namespace

CountedPictureSize::CountedPictureSize(std::optional<QSize> counted)
    : counted_(counted), outer_(tCounted)
{
    // The thread keeps this object's address, so scopes must end on the thread that made them, in
    // reverse order.
    tCounted = this;
}

CountedPictureSize::~CountedPictureSize()
{
    tCounted = outer_;
}

void CheckPictureSize(std::int64_t width, std::int64_t height, const QString& fileName)
{
    if (width <= 0 || height <= 0)
        throw UserError(QStringLiteral("\u201C%1\u201D holds a picture of no size (%2 \u00D7 %3 "
                                       "pixels).")
                            .arg(fileName)
                            .arg(width)
                            .arg(height));
    // Dividing cannot overflow, whatever sides a header claims: at height 16384 the quotient is
    // 16384, so a width of 16385 is refused.
    if (width > kMaxPicturePixels / height)
        throw UserError(QStringLiteral("\u201C%1\u201D holds a picture of %2 \u00D7 %3 pixels; the "
                                       "largest picture Arealyx can hold has %4 pixels (%5 MB in "
                                       "memory).")
                            .arg(fileName)
                            .arg(width)
                            .arg(height)
                            .arg(kMaxPicturePixels)
                            .arg(kMaxPicturePixels * 4 / (1024 * 1024)));
    if (tCounted == nullptr) return;
    const std::optional<QSize>& counted = tCounted->counted();
    if (!counted)
        throw UserError(QStringLiteral("\u201C%1\u201D holds a picture of %2 \u00D7 %3 pixels, but "
                                       "its size could not be read from its header before "
                                       "decoding; the file is damaged.")
                            .arg(fileName)
                            .arg(width)
                            .arg(height));
    // Only the pixel counts are compared, so a 200 × 100 picture passes where 100 × 200 was
    // counted.
    if (width * height > std::int64_t(counted->width()) * counted->height())
        throw UserError(QStringLiteral("\u201C%1\u201D holds a picture of %2 \u00D7 %3 pixels, but "
                                       "its header declares %4 \u00D7 %5; the file is damaged.")
                            .arg(fileName)
                            .arg(width)
                            .arg(height)
                            .arg(counted->width())
                            .arg(counted->height()));
}

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

struct Buffer {
    void* memory = nullptr;
    std::size_t bytes = 0;
};

// The last big picture buffer let go of, kept for the next picture of the same size: opening
// another scan of the same paper then writes into memory already in use instead of taking
// 139 MB of fresh pages (about 0.4 s here for A4 at 600 dpi).
struct SpareBuffer {
    std::mutex mutex;
    Buffer buffer;

    ~SpareBuffer() { std::free(buffer.memory); }

    void Keep(Buffer released)
    {
        std::lock_guard lock(mutex);
        std::swap(buffer, released);
        std::free(released.memory);
    }

    std::int64_t Trim(std::int64_t room)
    {
        // Freed after the lock is released, so that other threads need not wait for it.
        Buffer dropped;
        {
            std::lock_guard lock(mutex);
            if (std::int64_t(buffer.bytes) <= room) return std::int64_t(buffer.bytes);
            std::swap(buffer, dropped);
        }
        std::free(dropped.memory);
        return 0;
    }

    Buffer Take(std::size_t bytes)
    {
        std::lock_guard lock(mutex);
        // Only an equal size fits; the exchange below empties the slot, so a block never has two
        // owners.
        if (buffer.bytes != bytes) return {};
        return std::exchange(buffer, {});
    }
};

SpareBuffer& Spare()
{
    static SpareBuffer spare;
    return spare;
}

// QImage's cleanup function: it runs on whichever thread drops the last copy, and passes the
// memory on while deleting only the record.
void KeepAsSpare(void* info)
{
    Buffer* buffer = static_cast<Buffer*>(info);
    Spare().Keep(*buffer);
    delete buffer;
}

// A big picture in 2 MB pages: the first write to fresh memory costs a page fault per page, and
// 4 KB pages make that most of the time of an open (about 0.4 s for A4 at 600 dpi here).
QImage NewHugePageImage(int width, int height)
{
    const std::size_t stride = std::size_t(width) * 4;
    // Rounded up to whole 2 MB pages: 4960 × 7016 needs 139,197,440 bytes, which takes 67 pages.
    // Pictures of slightly different size can therefore share a spare.
    const std::size_t bytes =
        (stride * std::size_t(height) + kHugePage - 1) / kHugePage * kHugePage;
    Buffer buffer = Spare().Take(bytes);
    if (buffer.memory == nullptr) {
        if (posix_memalign(&buffer.memory, kHugePage, bytes) != 0) return {};
        buffer.bytes = bytes;
        madvise(buffer.memory, bytes, MADV_HUGEPAGE); // only advice: without it the pages are small
    }
    // On the heap because the cleanup function needs it after this call returns; nothrow, so that
    // a failure reaches the branch that frees the block.
    auto* info = new (std::nothrow) Buffer(buffer);
    QImage image;
    if (info != nullptr)
        image = QImage(static_cast<uchar*>(buffer.memory), width, height,
                       static_cast<qsizetype>(stride), QImage::Format_RGB32, KeepAsSpare, info);
    if (image.isNull()) {
        delete info;
        std::free(buffer.memory);
    }
    return image;
}

} // namespace

std::int64_t TrimSparePicture(std::int64_t room)
{
    return Spare().Trim(room);
}

QImage NewPicturePixels(int width, int height, const QString& fileName)
{
    CheckPictureSize(width, height, fileName);
    QImage image;
    // From 16 MB on, which 2048 × 2048 pixels reach exactly.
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
