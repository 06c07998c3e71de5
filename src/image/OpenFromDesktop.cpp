// Pictures handed over by the desktop: the file arguments of the program and drops on the window.
#include "app/Unit1.h"
#include "core/FileNames.h"
#include "core/image/PictureFile.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace {

// The first local file of a drag whose extension names a picture file the program opens.
QString DroppedPicture(const QMimeData* data)
{
    if (data == nullptr || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls()) {
        const QString path = url.toLocalFile();
        if (!path.isEmpty() && arealyx::PictureFileFormatOf(path) && QFileInfo(path).isFile())
            return path;
    }
    return {};
}

} // namespace

QString TForm1::OpenStartFiles(const QStringList& paths)
{
    if (paths.isEmpty()) return {};
    OpenPictureFromPath(arealyx::OpenableFileName(paths.constFirst()));
    if (paths.size() == 1) return {};
    QStringList notOpened;
    for (const QString& path : paths.mid(1))
        notOpened << arealyx::ShownFileName(path);
    return QStringLiteral("arealyx: opens one file at a time; opened %1, not %2")
        .arg(arealyx::ShownFileName(paths.constFirst()), notOpened.join(QStringLiteral(", ")));
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    // A window that takes no input (a scan is running) takes no drop either.
    if (isEnabled() && !DroppedPicture(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    const QString path = DroppedPicture(event->mimeData());
    if (path.isEmpty() || !isEnabled()) return;
    event->acceptProposedAction();
    lastOpen_.path = path; // the open dialog starts where the dropped file lies
    // After the drop has ended: a message box must not hold the file manager's drag.
    QMetaObject::invokeMethod(
        this,
        [this, path] {
            if (MaySetPictureAside()) OpenPictureFromPath(path);
        },
        Qt::QueuedConnection);
}
