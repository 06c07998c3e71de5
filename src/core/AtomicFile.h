#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>

namespace arealyx {

// The steps of replacing a file, in the order they run; Write runs once per chunk written.
enum class AtomicWriteStep { Open, Write, Sync, Close, Rename };

// Called before every step of every AtomicFile: a nonzero errno makes that step fail with it, as
// if the system had refused. Tests set it to fail at a chosen step; an empty hook (the default)
// fails nothing. Not for use while other threads save.
using AtomicWriteFault = std::function<int(AtomicWriteStep step)>;
void SetAtomicWriteFault(AtomicWriteFault fault);

// The temporary file that becomes `path`: hidden beside it, with the same name on every save, so
// the next save removes what a save killed halfway left behind. When that name is taken by
// something else (a folder, a link, another user's file, another save of the same file under
// way), the save uses the name with `extra`, "." and a fresh random part, added; the next save
// removes such a file too when a killed save of ours left it.
QString AtomicTemporaryPath(const QString& path, const QString& extra = QString());

// A file that replaces its target in one step: the bytes go to the temporary file, which is
// flushed to the disk and only then renamed over the target, keeping the target's permissions.
// Until commit() succeeds the target is untouched; a failed or abandoned write removes the
// temporary file. A symbolic link is followed, so the file it points to is replaced. A target
// the user may not write (access() refuses it, or it has no write permission at all) is refused
// with "Permission denied" before anything is written.
class AtomicFile : public QIODevice {
    Q_OBJECT
public:
    explicit AtomicFile(const QString& path);
    ~AtomicFile() override;

    // The name the user gave, for messages.
    const QString& fileName() const { return path_; }

    // Creates the temporary file for writing; false with errorString() when it cannot.
    bool open(OpenMode mode) override;
    // Writes out the rest, flushes, and renames over the target; false with errorString() when
    // any step fails, the target then as it was.
    bool commit();

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    // Drops the temporary file and keeps the reason; later writes and commit() fail quietly.
    bool Fail(int error);
    bool FlushBuffer();
    void Discard();

    QString path_;
    QByteArray target_;
    QByteArray temporary_;
    int fd_ = -1;
    int lockFd_ = -1; // holds the temporary file's lock from its creation to the rename
    bool created_ = false;
    QByteArray buffer_;
};

// Replaces the file at path with bytes through an AtomicFile; an empty result means done, else it
// is the reason for the failure.
QString WriteFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace arealyx
