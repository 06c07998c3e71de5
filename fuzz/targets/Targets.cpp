/*
 * Keeps one fixed table that pairs each fuzz entry function with a text name and hands it out as a
 * read-only view.
 */
#include "FuzzTargets.h"

namespace arealyx::fuzz {

std::span<const Target> Targets()
{
    // Static storage keeps the returned span valid; a plain local array would be gone after the
    // return.
    static constexpr Target kTargets[] = {{"bmp", FuzzBmp},
                                          {"jpeg", FuzzJpeg},
                                          {"exif", FuzzExif},
                                          {"png", FuzzPng},
                                          {"tiff", FuzzTiff},
                                          {"pnm", FuzzPnm},
                                          {"profile", FuzzProfile},
                                          {"scan_frames", FuzzScanFrames},
                                          {"cli_arguments", FuzzCliArguments},
                                          {"pdf", FuzzPdf}};
    return kTargets;
}

} // namespace arealyx::fuzz
