#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace arealyx {

// A profile (INI) file: "[Section]" lines followed by "key=value" lines. Section and key names
// match without regard to case; the first match wins, as with the Windows profile functions.
// Every line the program does not write is kept byte for byte.
class Profile {
public:
    // The longest text value handed out; longer values are cut.
    static constexpr int kMaxValueLength = 2047;

    // The largest file read; a settings file holds a few hundred bytes.
    static constexpr qsizetype kMaxFileSize = 64 * 1024;

    // Reads the file at path; a missing or unreadable file is an empty profile. Anything but a
    // regular file (a FIFO, a device) and a file over kMaxFileSize is not read, never blocking.
    explicit Profile(const QString& path);

    // Why the file at path exists but was not read; empty when it was read or is missing.
    const QString& unreadable() const { return unreadable_; }

    const QString& path() const { return path_; }

    // The value of key in section without the blanks around it (and without one pair of
    // enclosing quotes); defaultValue when the section or the key is absent.
    QString ReadString(const QString& section, const QString& key,
                       const QString& defaultValue) const;

    // The value read as ParseProfileInteger does; defaultValue when absent or unreadable.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;

    // Replaces the key's line where it exists, else adds "key=value" at the end of the section,
    // else adds the section at the end of the file. Nothing reaches the disk before Save().
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);

    // Replaces the file in one step (a temporary file in the same folder renamed over it), so a
    // failure never leaves a truncated file. Throws UserError "Unable to write to <path>: <why>.",
    // also when the file exists but could not be read, rather than drop its other lines.
    void Save() const;

    // The file's bytes as Save() would write them.
    QByteArray ToBytes() const;

private:
    std::optional<qsizetype> FindSection(const QString& section) const;
    qsizetype SectionEnd(qsizetype header) const;
    std::optional<qsizetype> FindKey(qsizetype header, const QString& key) const;
    void InsertLine(qsizetype index, const QByteArray& content);

    QString path_;
    QList<QByteArray> lines_; // each with its own line break, the last one possibly without
    QByteArray lineBreak_;    // used for new lines: the file's own style, "\n" for a new file
    QString unreadable_;      // why a file that exists could not be read; empty when it could
};

// A decimal integer with an optional sign, or, for a text of more than two characters starting
// with "0x" or "0X", up to 32 bits of hexadecimal (0xFFFFFFFF is -1). Nothing else is allowed:
// no blanks, no trailing characters, nothing outside the 32-bit range.
std::optional<int> ParseProfileInteger(QStringView text);

} // namespace arealyx
