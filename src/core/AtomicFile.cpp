#include "core/AtomicFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

// The folder part of a path in bytes, "." for a bare name.
QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

// A target given as a symbolic link is replaced where the link points; a link to a file not made
// yet makes it there. Worked out in bytes, so names that are not UTF-8 stay as they are.
QByteArray ResolvedTarget(const QByteArray& path)
{
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char resolved[PATH_MAX];
    if (::realpath(path.constData(), resolved)) return QByteArray(resolved);
    QByteArray target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.constData(), target.data(), std::size_t(target.size()));
    if (length <= 0 || length >= target.size()) return path;
    target.truncate(length);
    if (!target.startsWith('/')) target = FolderOf(path) + '/' + target;
    struct stat folder {};
    const bool folderThere =
        ::stat(FolderOf(target).constData(), &folder) == 0 && S_ISDIR(folder.st_mode);
    return folderThere ? target : path;
}

// The temporary file's name beside target, in bytes.
QByteArray TemporaryName(const QByteArray& target, const QByteArray& extra)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray() : target.left(slash + 1);
    const QByteArray fileName = target.mid(slash + 1);
    const QByteArray suffix = kTemporarySuffix.toLatin1() + extra;
    QByteArray name = '.' + fileName + suffix;
    // A name near the file system's limit would leave no room for the additions.
    if (name.size() > NAME_MAX)
        name = '.' + QCryptographicHash::hash(fileName, QCryptographicHash::Sha1).toHex() + suffix;
    return folder + name;
}

// Whether the temporary file open as fd is still the one at name: a save that found it left over
// may have removed it between its creation and its lock.
bool StillAt(int fd, const QByteArray& name)
{
    struct stat held {};
    struct stat there {};
    return ::fstat(fd, &held) == 0 && ::lstat(name.constData(), &there) == 0 &&
           held.st_dev == there.st_dev && held.st_ino == there.st_ino;
}

// Removes what saves of this target that were killed left: our regular files under the temporary
// name, with or without a fresh part. A save still under way holds a lock on its file and is left
// alone; so is anything that is not ours.
void RemoveLeftovers(const QByteArray& temporary)
{
    const QByteArray folder = FolderOf(temporary);
    const QByteArray usual = temporary.mid(temporary.lastIndexOf('/') + 1);
    DIR* dir = ::opendir(folder.constData());
    if (dir == nullptr) return;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != usual && !name.startsWith(usual + '.')) continue;
        const QByteArray path = folder + '/' + name;
        struct stat left {};
        if (::lstat(path.constData(), &left) != 0 || !S_ISREG(left.st_mode) ||
            left.st_uid != ::geteuid())
            continue;
        // A file that kept a write-only mode from its target is opened for writing instead.
        int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) fd = ::open(path.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillAt(fd, path)) ::unlink(path.constData());
        ::close(fd);
    }
    ::closedir(dir);
}

} // namespace

void SetAtomicWriteFault(AtomicWriteFault fault)
{
    Fault() = std::move(fault);
}

QString AtomicTemporaryPath(const QString& path, const QString& extra)
{
    return QFile::decodeName(TemporaryName(QFile::encodeName(path), extra.toUtf8()));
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
    // Removed while still locked: the name cannot have gone to another save's file meanwhile.
    if (created_) ::unlink(temporary_.constData());
    created_ = false;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
    buffer_.clear();
}

bool AtomicFile::open(OpenMode mode)
{
    if (isOpen() || mode.testFlag(ReadOnly)) return false;
    target_ = ResolvedTarget(QFile::encodeName(path_));
    struct stat existing {};
    const bool replacing = ::stat(target_.constData(), &existing) == 0;
    // The rename would replace a file the user may not write; as editors do, a file without any
    // write permission counts as protected even for root, whom the access check lets through.
    if (replacing && S_ISREG(existing.st_mode)) {
        if (::faccessat(AT_FDCWD, target_.constData(), W_OK, AT_EACCESS) != 0) return Fail(errno);
        if ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return Fail(EACCES);
    }
    RemoveLeftovers(TemporaryName(target_, {}));
    // A new file gets the usual mode less the umask; a replaced one is made private first, then
    // given the mode the old file had.
    const mode_t createMode = replacing ? S_IRUSR | S_IWUSR : 0666;
    if (Injected(AtomicWriteStep::Open) != 0) return Fail(errno);
    // Each save writes a file of its own, locked while it is written, so another save of the same
    // target at the same time neither takes it for a leftover nor renames it half written. The
    // usual name when it is free, else a fresh one: another save has it, or something that is not
    // ours (a folder, a link, another user's file) that nobody could plant under a fresh name.
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary_ = TemporaryName(
            target_, attempt == 0
                         ? QByteArray()
                         : '.' + QByteArray::number(QRandomGenerator::system()->generate64(), 36));
        fd_ = ::open(temporary_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
        if (fd_ < 0) {
            if (errno == EEXIST) continue;
            return Fail(errno);
        }
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0 && StillAt(fd_, temporary_)) break;
        // Taken for a leftover before it was locked: the other save removes it.
        ::close(fd_);
        fd_ = -1;
    }
    if (fd_ < 0) return Fail(EEXIST);
    // The lock is held through a second descriptor until the rename, so closing the one written
    // to (which reports late write errors) does not let the file be taken for a leftover.
    lockFd_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (lockFd_ < 0) {
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        ::unlink(temporary_.constData());
        return Fail(error);
    }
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
    ::close(lockFd_);
    lockFd_ = -1;
    QIODevice::close();
    // The rename itself reaches the disk with its folder; where a folder cannot be synced the
    // file is in place all the same.
    const int dirFd = ::open(FolderOf(target_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
