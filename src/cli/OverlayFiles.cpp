/*
 * Picks one picture path per input, in input order, testing each candidate against a set of
 * absolute, cleaned paths that starts with the inputs and grows with each choice.
 */
#include "cli/OverlayFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace arealyx::cli {

QStringList OverlayPaths(const QStringList& files, const QString& dir)
{
    const auto key = [](const QString& path) {
        return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    };
    QSet<QString> taken;
    for (const QString& file : files)
        taken.insert(key(file));
    const QDir folder(dir);
    QStringList paths;
    for (const QString& file : files) {
        const QString base = QFileInfo(file).completeBaseName();
        QString path = folder.filePath(base + QStringLiteral(".png"));
        // For a.tif and a.jpg the second finds a.png taken and gets a-2.png.
        for (int n = 2; taken.contains(key(path)); ++n)
            path = folder.filePath(QStringLiteral("%1-%2.png").arg(base).arg(n));
        taken.insert(key(path));
        paths << path;
    }
    return paths;
}

} // namespace arealyx::cli
