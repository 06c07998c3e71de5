#pragma once

#include <QString>
#include <QStringList>

namespace arealyx::cli {

// The picture of the outlines of each file, in `dir`: the file's name with .png for its
// extension. Where two files would share a name, or a name is one of the files themselves, the
// later one takes the first free of name-2.png, name-3.png, ..., so no picture replaces another
// of the same run nor a file being measured.
QStringList OverlayPaths(const QStringList& files, const QString& dir);

} // namespace arealyx::cli
