#pragma once

#include "core/AtomicFile.h"
#include "core/FileNames.h"
#include "core/UserError.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QString>

namespace arealyx {

// Messages name the file as the user sees it in the dialog: without its folder, on one line.
inline QString DisplayName(const QString& path)
{
    return MessageFileName(QFileInfo(path).fileName());
}

// The name of the file a device writes to, for messages about it.
inline QString DeviceName(const QIODevice& device)
{
    if (const auto* file = qobject_cast<const QFileDevice*>(&device))
        return DisplayName(file->fileName());
    if (const auto* file = qobject_cast<const AtomicFile*>(&device))
        return DisplayName(file->fileName());
    return QStringLiteral("the picture");
}

[[noreturn]] inline void ThrowCannotWrite(const QIODevice& device)
{
    throw UserError(
        QStringLiteral("Cannot write “%1”: %2.").arg(DeviceName(device), device.errorString()));
}

[[noreturn]] inline void ThrowCannotOpen(const QFileDevice& file, const QString& path)
{
    throw UserError(QStringLiteral("Cannot open \u201C%1\u201D: %2.")
                        .arg(DisplayName(path), file.errorString()));
}

[[noreturn]] inline void ThrowTooShort(const QString& path, const QString& kind)
{
    throw UserError(QStringLiteral("\u201C%1\u201D is too short to be a %2 file: it ends inside "
                                   "its header.")
                        .arg(DisplayName(path), kind));
}

} // namespace arealyx
