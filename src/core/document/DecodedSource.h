#pragma once

#include "core/image/Picture.h"
#include "core/pdf/PdfPage.h"

#include <QImage>
#include <QString>
#include <cstddef>
#include <memory>
#include <optional>

namespace arealyx {

// The picture as it was decoded, before the posterize on opening changed it: what finding
// figures, marks and squares read, since posterized levels move every threshold and edge. A file
// or a PDF page is read again when asked, as long as it is unchanged, so keeping it costs no
// memory; a picture no file gives back (a scan, a straightened photo) is held.
class DecodedSource {
public:
    // None: the picture shown is the picture as decoded.
    DecodedSource() = default;
    // Held in memory.
    static DecodedSource Kept(Picture decoded);
    // Read again from `path` (the page `pdf` of a PDF) while its size and time stay as they are
    // now; call it before the file is read for the picture shown, so a change in between shows.
    static DecodedSource FromFile(const QString& path, const PdfPageRequest& pdf = {});

    bool isNull() const { return !kept_ && path_.isEmpty(); }
    // The picture as decoded; nullopt when it is gone (the file changed, moved or no longer
    // reads).
    std::optional<Picture> Load() const;
    // Bytes of pixels held in memory.
    std::size_t BytesHeld() const;

private:
    std::shared_ptr<const Picture> kept_;
    QString path_;
    PdfPageRequest pdf_;
    // What tells the file is still the one read: a save renames a new file over it.
    struct Identity {
        long long inode = -1;
        long long size = -1;
        long long modifiedNs = -1;
        bool operator==(const Identity&) const = default;
    };
    static std::optional<Identity> IdentityOf(const QString& path);
    Identity identity_;
};

} // namespace arealyx
