#pragma once

#include "core/image/Picture.h"
#include "core/scan/AcquireResult.h"

#include <sane/sane.h>

#include <vector>

namespace arealyx {

// Every sample of one frame as the device sent it: lines of bytes_per_line bytes.
struct SaneFrame {
    SANE_Parameters parameters{};
    std::vector<unsigned char> bytes;
    int lines = 0;
};

// Turns the frames of one page (one grey or RGB frame, or a red, a green and a blue frame) into the
// working picture's layout and format; MemoryFailed when it is too big, NoImage for a depth SANE
// does not define or frames whose sizes do not agree.
AcquireResult BuildScanPicture(const std::vector<SaneFrame>& frames, Picture& picture);

} // namespace arealyx
