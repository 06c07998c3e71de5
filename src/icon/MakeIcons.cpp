// Writes the program's icon as PNG files for the desktop's icon theme, at build time:
// make-icons OUTDIR SIZE... writes OUTDIR/SIZE.png for each size.
#include "icon/AppIcon.h"

#include <QDir>
#include <QString>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTDIR SIZE...\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path())) return 1;
    for (int i = 2; i < argc; ++i) {
        const int size = QString::fromLatin1(argv[i]).toInt();
        if (size <= 0 ||
            !DrawAppIcon(size).save(out.filePath(QStringLiteral("%1.png").arg(size)))) {
            std::fprintf(stderr, "cannot write the %s-pixel icon\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
