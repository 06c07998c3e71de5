#pragma once

namespace arealyx {

// What an acquisition to a BMP file gives back; the numbers are the acquisition's result codes.
enum class AcquireResult {
    Written = 0,       // the image was written
    NoImage = -1,      // no library, no device, the device refused, or the user cancelled
    CreateFailed = -2, // the file could not be created
    MemoryFailed = -3, // the image does not fit in memory
    WriteFailed = -4,  // a write fell short
    TooLarge = -5,     // the page would exceed the largest picture: refused before scanning
};

} // namespace arealyx
