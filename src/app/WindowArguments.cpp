/*
 * Answers the two options that need no window by reading the raw arguments and writing to stdout,
 * so it can run before the toolkit is started. The help text is a string literal: callers may keep
 * the pointer and must not free it.
 */
#include "app/WindowArguments.h"

#include <cstdio>
#include <cstring>

namespace arealyx {

const char* WindowHelpText()
{
    return "Usage: arealyx [FILE]\n"
           "\n"
           "Opens the Arealyx window, which measures the area, perimeter, height and width of\n"
           "figures on scanned drawings, photos and PDF plans: click inside a closed contour\n"
           "with the fill tool, or let Tools > Find figures fill them all, then press Calculate\n"
           "at the top. Tools > Straighten from marks and Reference square straighten a photo\n"
           "taken at an angle; the polygon tool measures an area by its corners; the Scale\n"
           "field sets a plan's drawing scale 1:N and Tools > Options the units. Help > Help\n"
           "explains each in five languages.\n"
           "\n"
           "FILE, a JPEG (.jpg), BMP (.bmp), PNG (.png), TIFF (.tif, .tiff) or PBM/PGM/PPM\n"
           "(.pbm, .pgm, .ppm, .pnm) picture, opens at start as Open would open it; a PDF\n"
           "(.pdf) first asks which page and at what resolution.\n"
           "\n"
           "Options:\n"
           "  -h, --help            show this help\n"
           "  --version             show the version\n"
           "\n"
           "Settings: ./arealyx.ini when the folder the program starts from holds one, else\n"
           "$XDG_CONFIG_HOME/arealyx/arealyx.ini. arealyx-cli measures by the same rules from the\n"
           "command line.\n";
}

std::optional<int> RunInformationOptions(int argc, char** argv)
{
    // Starts at 1 because argv[0] is the program's name. The first of the options met decides:
    // "--version --help" prints the version alone.
    for (int i = 1; i < argc; ++i) {
        // After "--" every argument is a file, even one named like an option.
        if (std::strcmp(argv[i], "--") == 0) return std::nullopt;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(WindowHelpText(), stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            // AREALYX_VERSION has to be a macro that gives a string literal, as it is joined to
            // its neighbours at compile time.
            std::fputs("arealyx " AREALYX_VERSION "\n", stdout);
            return 0;
        }
    }
    // Empty rather than 0, because main ends the program on whatever status is held, 0 included.
    return std::nullopt;
}

} // namespace arealyx
