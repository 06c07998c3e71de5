/*
 * Holds a sectioned key=value settings file in memory as raw lines, line breaks included, so an
 * edit leaves unrelated lines as they were. The constructor loads the lines; reads and writes
 * locate a section header first, then a key below it. Writes change only lines_, and nothing
 * reaches the disk until Save. A failed load is remembered in unreadable_: reads then give
 * defaults, and Save throws instead of replacing the file.
 */
#include "core/settings/Profile.h"

#include "core/AtomicFile.h"
#include "core/UserError.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace arealyx {

namespace {

// The line without its line break ("\n" or "\r\n").
QByteArray Content(const QByteArray& line)
{
    qsizetype length = line.size();
    if (length > 0 && line[length - 1] == '\n') {
        --length;
        if (length > 0 && line[length - 1] == '\r') --length;
    }
    return line.left(length);
}

// Expects trimmed text. Anything after the closing bracket is ignored and a missing bracket is
// tolerated: "[ Main ] x" and "[Main" both give "Main".
std::optional<QString> SectionName(const QString& trimmed)
{
    if (!trimmed.startsWith(u'[')) return std::nullopt;
    const qsizetype close = trimmed.indexOf(u']');
    return trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

struct KeyValue {
    QString key;
    QString value;
};

// Splits at the first '=', so "a = b=c" gives key "a" and value "b=c". A line with no '=' or
// nothing before it is not a key line.
std::optional<KeyValue> SplitKeyValue(const QString& content)
{
    const qsizetype equals = content.indexOf(u'=');
    if (equals < 0) return std::nullopt;
    KeyValue kv{content.left(equals).trimmed(), content.mid(equals + 1).trimmed()};
    if (kv.key.isEmpty()) return std::nullopt;
    return kv;
}

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A line break inside a written name or value would forge further lines.
QString OneLine(QString text)
{
    text.remove(u'\r');
    text.remove(u'\n');
    return text;
}

int HexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    return -1;
}

QString NotReadReason(const QString& why)
{
    return QStringLiteral("it could not be read (%1), and its other lines would be lost").arg(why);
}

QString NotRegularReason()
{
    return QStringLiteral("it is not a regular file");
}

// Reads the whole file into bytes unless it holds more than limit bytes; the reason otherwise.
QString ReadAtMost(int fd, qsizetype limit, QByteArray& bytes)
{
    // The extra byte tells a file of exactly limit bytes from a larger one. With a limit of 4, a
    // 4-byte file stops at end of file with filled at 4, while a 9-byte file fills 5 and is
    // refused.
    bytes.resize(limit + 1);
    qsizetype filled = 0;
    while (filled <= limit) {
        const ssize_t n = ::read(fd, bytes.data() + filled, std::size_t(limit + 1 - filled));
        // A signal interrupted the read before any data came; try again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return NotReadReason(qt_error_string(errno));
        if (n == 0) break;
        filled += n;
    }
    if (filled > limit)
        return QStringLiteral("it is larger than %1 bytes, more than a settings file holds")
            .arg(limit);
    bytes.resize(filled);
    return {};
}

} // namespace

// The whole text must be a number: blanks, trailing characters and values beyond 32 bits give
// nullopt.
std::optional<int> ParseProfileInteger(QStringView text)
{
    // A bare "0x" falls through to the decimal branch, which rejects the 'x'.
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        std::uint64_t value = 0;
        for (const QChar c : text.mid(2)) {
            const int digit = HexDigit(c);
            if (digit < 0) return std::nullopt;
            value = value * 16 + static_cast<std::uint64_t>(digit);
            // Checked after each digit, so value is at most 32 bits wide before the next
            // multiplication and cannot overflow.
            if (value > 0xFFFFFFFFull) return std::nullopt;
        }
        // Hex digits give the 32-bit pattern, not a magnitude: 0xFFFFFFFF becomes -1.
        return static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
    }
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+')) i = 1;
    if (i == text.size()) return std::nullopt;
    // The negative range reaches one further: "-2147483648" is accepted, "2147483648" is not.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > limit) return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}

// Does not report a failed load itself; the reason stays in unreadable_ and lines_ stays empty.
Profile::Profile(const QString& path) : path_(path), lineBreak_("\n")
{
    const QByteArray name = QFile::encodeName(path);
    // Looked at before it is opened: a FIFO would block the open, a device would never end.
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        // Missing, or a folder on the way missing: a new file, as with no file at all.
        if (errno != ENOENT && errno != ENOTDIR)
            unreadable_ = NotReadReason(qt_error_string(errno));
        return;
    }
    if (S_ISDIR(info.st_mode)) {
        unreadable_ = qt_error_string(EISDIR);
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        unreadable_ = NotRegularReason();
        return;
    }
    // Without blocking, in case the name was swapped for a FIFO since it was looked at.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        unreadable_ = NotReadReason(qt_error_string(errno));
        return;
    }
    QByteArray bytes;
    // The type is checked again on the descriptor, since the name may have led to another file by
    // the time of the open.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        unreadable_ = NotRegularReason();
    else if (const QString why = ReadAtMost(fd, kMaxFileSize, bytes); !why.isEmpty())
        unreadable_ = why;
    ::close(fd);
    if (!unreadable_.isEmpty()) return;
    qsizetype start = 0;
    // Each line keeps its '\n', so "a\nb" becomes "a\n" and "b"; only the last line can lack one.
    while (start < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', start);
        const qsizetype end = newline < 0 ? bytes.size() : newline + 1;
        lines_.append(bytes.mid(start, end - start));
        start = end;
    }
    // The first line break found sets the style for inserted lines; a file without one keeps "\n".
    for (const QByteArray& line : lines_) {
        if (line.endsWith('\n')) {
            lineBreak_ = line.endsWith("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
            break;
        }
    }
}

std::optional<qsizetype> Profile::FindSection(const QString& section) const
{
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        QByteArray content = Content(lines_[i]);
        // The byte order mark is dropped from this copy only, so a header on the first line
        // matches and the mark stays in lines_.
        if (i == 0 && content.startsWith("\xEF\xBB\xBF")) content.remove(0, 3);
        const auto name = SectionName(QString::fromUtf8(content).trimmed());
        if (name && SameName(*name, section)) return i;
    }
    return std::nullopt;
}

// Index just past the section: the next line starting with '[', or the end of the file.
qsizetype Profile::SectionEnd(qsizetype header) const
{
    qsizetype i = header + 1;
    while (i < lines_.size() && !QString::fromUtf8(Content(lines_[i])).trimmed().startsWith(u'['))
        ++i;
    return i;
}

// With duplicate keys the first one counts, for reading and for writing alike.
std::optional<qsizetype> Profile::FindKey(qsizetype header, const QString& key) const
{
    const qsizetype end = SectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const auto kv = SplitKeyValue(QString::fromUtf8(Content(lines_[i])));
        if (kv && SameName(kv->key, key)) return i;
    }
    return std::nullopt;
}

QString Profile::ReadString(const QString& section, const QString& key,
                            const QString& defaultValue) const
{
    const auto header = FindSection(section);
    if (!header) return defaultValue;
    const auto line = FindKey(*header, key);
    if (!line) return defaultValue;
    // FindKey returns only lines that SplitKeyValue accepts, so there is a value to dereference.
    QString value = SplitKeyValue(QString::fromUtf8(Content(lines_[*line])))->value;
    // One matching pair of quotes is removed after trimming, so blanks inside them survive. The
    // size test keeps a lone quote from counting as both ends.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    if (value.size() > kMaxValueLength) {
        qsizetype length = kMaxValueLength;
        if (value[length - 1].isHighSurrogate()) --length; // never half a character
        value.truncate(length);
    }
    return value;
}

int Profile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    // A missing key reads as empty text, which does not parse, so defaultValue covers both missing
    // and malformed numbers.
    return ParseProfileInteger(ReadString(section, key, QString())).value_or(defaultValue);
}

void Profile::InsertLine(qsizetype index, const QByteArray& content)
{
    // Without this, a last line lacking its break would run together with the new one.
    if (index > 0 && !lines_[index - 1].endsWith('\n')) lines_[index - 1].append(lineBreak_);
    lines_.insert(index, content + lineBreak_);
}

// Replaces the key's line, adds it to an existing section, or appends a new section with it at the
// end of the file.
void Profile::WriteString(const QString& section, const QString& key, const QString& value)
{
    const QByteArray line = (OneLine(key) + u'=' + OneLine(value)).toUtf8();
    const auto header = FindSection(section);
    if (!header) {
        InsertLine(lines_.size(), (u'[' + OneLine(section) + u']').toUtf8());
        InsertLine(lines_.size(), line);
        return;
    }
    if (const auto existing = FindKey(*header, key)) {
        QByteArray& old = lines_[*existing];
        // Only the text is replaced; the line's own break is carried over. For "a=1\r\n" the
        // content is 3 bytes, so mid(3) gives "\r\n".
        old = line + old.mid(Content(old).size());
        return;
    }
    // A new key goes after the section's last non-blank line, keeping the blank lines before the
    // next section. With the header at 0, a key at 1, a blank at 2 and "[B]" at 3, it is inserted
    // at 2.
    qsizetype last = *header;
    const qsizetype end = SectionEnd(*header);
    for (qsizetype i = *header + 1; i < end; ++i)
        if (!QString::fromUtf8(Content(lines_[i])).trimmed().isEmpty()) last = i;
    InsertLine(last + 1, line);
}

void Profile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

// The lines carry their own breaks, so joining them needs no separator.
QByteArray Profile::ToBytes() const
{
    QByteArray bytes;
    for (const QByteArray& line : lines_)
        bytes += line;
    return bytes;
}

void Profile::Save() const
{
    // A file that could not be read is not replaced by the few lines known here.
    const QString reason =
        !unreadable_.isEmpty() ? unreadable_ : WriteFileAtomically(path_, ToBytes());
    // An empty reason means the write succeeded; a load failure and a write failure reach the
    // caller as the same kind of error.
    if (!reason.isEmpty())
        throw UserError(QStringLiteral("Unable to write to %1: %2.")
                            .arg(QDir::toNativeSeparators(path_), reason));
}

} // namespace arealyx
