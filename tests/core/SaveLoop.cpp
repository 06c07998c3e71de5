// The child of the killed-save test: saves its two pictures over one file, turn and turn about,
// until it is killed, and says "saved" after each complete save.
#include "KilledSavePictures.h"
#include "core/UserError.h"
#include "core/image/PictureFile.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_loop <picture.bmp>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const arealyx::Picture pictures[] = {KilledSavePicture(0), KilledSavePicture(1)};
    try {
        for (int turn = 1;; turn ^= 1) {
            arealyx::SavePictureFile(pictures[turn], path, 300, 300);
            std::fputs("saved\n", stdout);
            std::fflush(stdout);
        }
    } catch (const arealyx::UserError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
}
