// The frame assembly on what a misbehaving scanner backend could send: any frame parameters and
// any number of bytes. It either refuses or gives a picture no taller than the shortest frame.
#include "FuzzTargets.h"
#include "MemoryFile.h"

#include "core/scan/SaneFrames.h"

#include <new>

namespace arealyx::fuzz {

namespace {

struct Reader {
    const std::uint8_t* data;
    std::size_t size;

    int Byte()
    {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
    int Unsigned16()
    {
        const int low = Byte();
        return low | Byte() << 8;
    }
    int Signed16() { return std::int16_t(std::uint16_t(Unsigned16())); }
};

} // namespace

void FuzzScanFrames(const std::uint8_t* data, std::size_t size)
{
    Reader in{data, size};
    std::vector<SaneFrame> frames(std::size_t(in.Byte() % 4));
    for (SaneFrame& frame : frames) {
        SANE_Parameters& p = frame.parameters;
        p.format = SANE_Frame(in.Byte() % 6);
        p.last_frame = in.Byte() & 1;
        const int depth = in.Byte();
        p.depth = depth < 200 ? (depth % 3 == 0 ? 1 : depth % 3 == 1 ? 8 : 16) : depth - 220;
        // Sizes of up to a few thousand, negative ones included, keep each run quick.
        p.pixels_per_line = in.Signed16() % 4096;
        p.bytes_per_line = in.Signed16();
        p.lines = in.Signed16() % 512;
        frame.lines = in.Signed16() % 512;
        const std::size_t count = std::size_t(in.Unsigned16());
        const std::size_t taken = std::min(count, in.size);
        frame.bytes.assign(in.data, in.data + taken);
        in.data += taken;
        in.size -= taken;
    }
    Picture picture;
    AcquireResult result = AcquireResult::NoImage;
    try {
        result = BuildScanPicture(frames, picture);
    } catch (const std::bad_alloc&) {
        return;
    }
    if (result != AcquireResult::Written) return;
    Require(picture.pixels.format() == QImage::Format_RGB32);
    Require(picture.width() == frames.front().parameters.pixels_per_line);
    for (const SaneFrame& frame : frames)
        Require(picture.height() <= frame.lines);
}

} // namespace arealyx::fuzz
