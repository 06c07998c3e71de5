#pragma once

#include "core/scan/SaneScanner.h"
#include "dialogs/Prompts.h"

#include <QList>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QProgressDialog;
class QWidget;
struct WorkspaceState;
namespace arealyx {
class PictureDocument;
}

// File > Select source and File > Acquire: a page from a scanner becomes the document's picture.
// The scanner library works on a thread of its own while the window is disabled.
class Scanning : public QObject {
    Q_OBJECT
public:
    Scanning(QWidget* window, arealyx::PictureDocument& document, const Prompts& prompts,
             const WorkspaceState& state);

    // The source dialog as the user sees it; the window puts it behind its replaceable one.
    std::optional<QString> RunSourceDialog(const QList<arealyx::ScanSource>& sources,
                                           const QString& current);
    std::function<std::optional<QString>(const QList<arealyx::ScanSource>& sources,
                                         const QString& current)>
        SourceDialog;
    // Asked before a scan replaces a changed picture; false stops the scan.
    std::function<bool()> AskBeforeReplacing;

    void SelectSource();
    void Acquire();

    // The window is closing: a scan in progress is cancelled and its page dropped. Returns
    // whether one was.
    bool StopForClose();

signals:
    // A scanned page became the picture.
    void scanned();

private:
    template <typename Result>
    Result WhileScannerWorks(std::function<Result()> work, QProgressDialog* progress = nullptr);

    QWidget* window_;
    arealyx::PictureDocument& document_;
    const Prompts& prompts_;
    const WorkspaceState& state_;
    // The scanner chosen with Select source for this run; empty means the first one found.
    QString source_;
    // Set while the scanner library works on its thread; a close meanwhile cancels the scan.
    bool busy_ = false;
    bool closing_ = false;
    QProgressDialog* progress_ = nullptr; // the scan's progress window while it is up
    std::shared_ptr<std::atomic_bool> cancelled_;
};
