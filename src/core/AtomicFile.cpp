#include "core/AtomicFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace arealyx {

namespace {

AtomicWriteFault& Fault()
{
    static AtomicWriteFault fault;
    return fault;
}

// Zero when the step may go ahead; else the errno it fails with, already set.
int Injected(AtomicWriteStep step)
{
    const int error = Fault() ? Fault()(step) : 0;
    if (error != 0) errno = error;
    return error;
}

// Big enough that a page-sized picture needs few system calls.
constexpr qsizetype kChunkSize = 256 * 1024;

const QString kTemporarySuffix = QStringLiteral(".arealyx-save");

// A target given as a symbolic link is replaced where the link points.
QString ResolvedTarget(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString canonical = info.canonicalFilePath();
        if (!canonical.isEmpty()) return canonical;
    }
    return path;
}

} // namespace

void SetAtomicWriteFault(AtomicWriteFault fault)
{
    Fault() = std::move(fault);
}

QString AtomicTemporaryPath(const QString& path)
{
    const QFileInfo info(path);
    QString name = u'.' + info.fileName() + kTemporarySuffix;
    // A name near the file system's limit would leave no room for the additions.
    if (QFile::encodeName(name).size() > NAME_MAX)
        name = u'.' +
               QString::fromLatin1(QCryptographicHash::hash(QFile::encodeName(info.fileName()),
                                                            QCryptographicHash::Sha1)
                                       .toHex()) +
               kTemporarySuffix;
    return info.dir().filePath(name);
}

AtomicFile::AtomicFile(const QString& path) : path_(path) {}

AtomicFile::~AtomicFile()
{
    Discard();
}

bool AtomicFile::Fail(int error)
{
    Discard();
    setErrorString(qt_error_string(error));
    return false;
}

void AtomicFile::Discard()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (created_) ::unlink(temporary_.constData());
    created_ = false;
    buffer_.clear();
}

bool AtomicFile::open(OpenMode mode)
{
    if (isOpen() || mode.testFlag(ReadOnly)) return false;
    const QString target = ResolvedTarget(path_);
    target_ = QFile::encodeName(target);
    temporary_ = QFile::encodeName(AtomicTemporaryPath(target));
    // What a killed save left under this name is stale by now.
    ::unlink(temporary_.constData());
    struct stat existing {};
    const bool replacing = ::stat(target_.constData(), &existing) == 0;
    // A new file gets the usual mode less the umask; a replaced one is made private first, then
    // given the mode the old file had.
    const mode_t createMode = replacing ? S_IRUSR | S_IWUSR : 0666;
    if (Injected(AtomicWriteStep::Open) != 0) return Fail(errno);
    fd_ = ::open(temporary_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
    if (fd_ < 0) return Fail(errno);
    created_ = true;
    if (replacing && S_ISREG(existing.st_mode) && (existing.st_mode & 07777) != (S_IRUSR | S_IWUSR))
        ::fchmod(fd_, existing.st_mode & 07777); // at worst the file stays private to its owner
    buffer_.reserve(kChunkSize);
    return QIODevice::open(WriteOnly | Unbuffered);
}

qint64 AtomicFile::readData(char*, qint64)
{
    return -1;
}

qint64 AtomicFile::writeData(const char* data, qint64 size)
{
    if (fd_ < 0) return -1;
    qint64 taken = 0;
    while (taken < size) {
        const qint64 room = kChunkSize - buffer_.size();
        const qint64 part = std::min(room, size - taken);
        buffer_.append(data + taken, part);
        taken += part;
        if (buffer_.size() == kChunkSize && !FlushBuffer()) return -1;
    }
    return size;
}

bool AtomicFile::FlushBuffer()
{
    if (buffer_.isEmpty()) return true;
    if (Injected(AtomicWriteStep::Write) != 0) return Fail(errno);
    const char* next = buffer_.constData();
    qsizetype left = buffer_.size();
    while (left > 0) {
        const ssize_t written = ::write(fd_, next, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR) continue;
            return Fail(errno);
        }
        next += written;
        left -= written;
    }
    buffer_.resize(0); // keeps the chunk's memory for the next one
    return true;
}

bool AtomicFile::commit()
{
    // A failed step has already said why.
    if (fd_ < 0) return false;
    if (!FlushBuffer()) return false;
    // The data reaches the disk before the name does, so a crash cannot leave an empty file.
    if (Injected(AtomicWriteStep::Sync) != 0 || ::fsync(fd_) != 0) return Fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (Injected(AtomicWriteStep::Close) != 0) {
        const int error = errno;
        ::close(fd);
        return Fail(error);
    }
    if (::close(fd) != 0) return Fail(errno);
    if (Injected(AtomicWriteStep::Rename) != 0 ||
        ::rename(temporary_.constData(), target_.constData()) != 0)
        return Fail(errno);
    created_ = false;
    QIODevice::close();
    // The rename itself reaches the disk with its folder; where a folder cannot be synced the
    // file is in place all the same.
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(target_)).path());
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

QString WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
    AtomicFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
}

} // namespace arealyx
