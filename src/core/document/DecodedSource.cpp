/*
 * Gives back a picture as it was decoded, either from a copy in memory or by decoding its file
 * again. FromFile stores the file's inode, size and modification time, and Load compares them
 * before it reads. A source with neither copy nor path is null and loads nothing.
 */
#include "core/document/DecodedSource.h"

#include "core/UserError.h"
#include "core/file/OpenFile.h"
#include "core/image/PictureFile.h"

#include <QFile>
#include <sys/stat.h>
#include <utility>

namespace arealyx {

DecodedSource DecodedSource::Kept(Picture decoded)
{
    DecodedSource source;
    source.kept_ = std::make_shared<const Picture>(std::move(decoded));
    return source;
}

std::optional<DecodedSource::Identity> DecodedSource::IdentityOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
    return Identity{(long long)st.st_ino, (long long)st.st_size,
                    (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
}

DecodedSource DecodedSource::FromFile(const QString& path, const PdfPageRequest& pdf)
{
    DecodedSource source;
    const std::optional<Identity> identity = IdentityOf(path);
    if (!identity) return source;
    source.path_ = path;
    source.pdf_ = pdf;
    source.identity_ = *identity;
    return source;
}

// A file that can no longer be examined has no identity, which differs from the stored one, so it
// also ends in nullopt.
std::optional<Picture> DecodedSource::Load() const
{
    if (kept_) return *kept_;
    if (path_.isEmpty()) return std::nullopt;
    // A file saved over or replaced since no longer holds what was opened.
    if (IdentityOf(path_) != identity_) return std::nullopt;
    try {
        return OpenPictureFile(path_, pdf_).picture;
    } catch (const UserError&) {
        return std::nullopt;
    }
}

std::size_t DecodedSource::BytesHeld() const
{
    return kept_ ? std::size_t(kept_->pixels.sizeInBytes()) : 0;
}

} // namespace arealyx
