#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace arealyx::fuzz {

// The input as a file that lives only in memory, under a path the path-taking readers open like
// any other regular file: nothing touches the disk and nothing is left behind.
class MemoryFile {
public:
    MemoryFile(const std::uint8_t* data, std::size_t size) : fd_(memfd_create("arealyx-fuzz", 0))
    {
        if (fd_ < 0) std::abort();
        for (std::size_t done = 0; done < size;) {
            const ssize_t n = write(fd_, data + done, size - done);
            if (n <= 0) std::abort();
            done += std::size_t(n);
        }
        path_ = QStringLiteral("/proc/self/fd/%1").arg(fd_);
    }
    ~MemoryFile() { close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    const QString& path() const { return path_; }

private:
    int fd_;
    QString path_;
};

// A property the program relies on: a violation stops the fuzzer with the input kept.
inline void Require(bool holds)
{
    if (!holds) std::abort();
}

} // namespace arealyx::fuzz
