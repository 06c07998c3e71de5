/*
 * Carries file names that may not be valid UTF-8 through QString. Decoding turns each byte outside
 * a valid sequence into one code unit from U+DC80 to U+DCFF, and encoding turns units in that
 * range back into bytes. Names for display replace those units, while a name to open that holds
 * them is reached through a symbolic link with a readable name in a temporary folder. Matching a
 * picked name goes the other way, from the shown form to a folder entry.
 */
#include "core/FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <climits>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace arealyx {

namespace {

// The byte 0xE9 becomes 0xDC80 + (0xE9 - 0x80) = U+DCE9.
constexpr char16_t kFirstKept = 0xDC80; // U+DC80 + byte, for bytes 0x80 to 0xFF

bool IsKept(QChar c)
{
    return c.unicode() >= kFirstKept && c.unicode() <= kFirstKept + 0x7F;
}

// The length of the valid UTF-8 sequence at bytes[i], or 0 when there is none.
int ValidSequence(const QByteArray& bytes, qsizetype i)
{
    // Past the end this reads as 0, which no continuation range accepts, so a sequence cut short
    // by the end of the name counts as invalid.
    const auto at = [&](qsizetype k) { return k < bytes.size() ? uchar(bytes[k]) : 0u; };
    const uint lead = at(i);
    if (lead < 0x80) return 1;
    int length = 0;
    uint low = 0x80, high = 0xBF; // the second byte's range
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;  // no overlong forms
        if (lead == 0xED) high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F; // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (at(i + 1) < low || at(i + 1) > high) return 0;
    for (int k = 2; k < length; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
    return length;
}

bool HasKeptBytes(const QString& name)
{
    for (const QChar c : name)
        if (IsKept(c)) return true;
    return false;
}

// The private folder of this run that holds the links; removed when the program ends.
struct LinkFolder {
    // Guards both the folder's creation and the counter.
    std::mutex mutex;
    std::unique_ptr<QTemporaryDir> dir;
    int count = 0;
};

LinkFolder& Links()
{
    static LinkFolder links;
    return links;
}

QByteArray LastPart(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

} // namespace

// Valid stretches are decoded in one go, and an invalid byte ends the stretch before it. For 'a',
// 0xFF, 'b' the loop appends "a" and U+DCFF at index 1, sets run to 2, and the last line appends
// "b".
QString FileNameFromBytes(const QByteArray& bytes)
{
    QString name;
    qsizetype run = 0; // where the valid bytes not yet decoded start
    qsizetype i = 0;
    while (i < bytes.size()) {
        const int length = ValidSequence(bytes, i);
        if (length > 0) {
            i += length;
            continue;
        }
        name += QString::fromUtf8(bytes.mid(run, i - run));
        name += QChar(char16_t(kFirstKept + (uchar(bytes[i]) - 0x80)));
        run = ++i;
    }
    name += QString::fromUtf8(bytes.mid(run));
    return name;
}

QByteArray FileNameBytes(const QString& name)
{
    QByteArray bytes;
    qsizetype run = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!IsKept(name[i])) continue;
        bytes += name.mid(run, i - run).toUtf8();
        bytes += char(0x80 + (name[i].unicode() - kFirstKept));
        run = i + 1;
    }
    bytes += name.mid(run).toUtf8();
    return bytes;
}

QString ShownFileName(const QString& name)
{
    QString shown = name;
    for (QChar& c : shown)
        if (IsKept(c)) c = QChar(QChar::ReplacementCharacter);
    return shown;
}

// Control characters become hexadecimal of at least two digits, so U+001B reads \x1B and U+2028
// reads \x2028. A backslash already in the name stays as it is, so the result is for reading and
// cannot be turned back.
QString MessageFileName(const QString& name)
{
    const QString shown = ShownFileName(name);
    QString said;
    said.reserve(shown.size());
    for (const QChar c : shown) {
        if (c == u'\n')
            said += QLatin1String("\\n");
        else if (c == u'\r')
            said += QLatin1String("\\r");
        else if (c == u'\t')
            said += QLatin1String("\\t");
        else if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
                 c.category() == QChar::Separator_Paragraph)
            said += QLatin1String("\\x") +
                    QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
        else
            said += c;
    }
    return said;
}

QString OpenableFileName(const QString& name)
{
    if (!HasKeptBytes(name)) return name;
    QByteArray target = FileNameBytes(name);
    // A relative link target would be looked up from the link's own folder, not from the working
    // directory.
    if (!target.startsWith('/')) {
        char cwd[PATH_MAX];
        if (::getcwd(cwd, sizeof cwd)) target = QByteArray(cwd) + '/' + target;
    }
    LinkFolder& links = Links();
    const std::lock_guard lock(links.mutex);
    if (!links.dir) links.dir = std::make_unique<QTemporaryDir>();
    // One folder for each link, so two names that read the same never meet.
    const QString folder = links.dir->filePath(QString::number(++links.count));
    // The link keeps the last part of the name, so its extension can still be read from the path.
    const QString link = folder + u'/' + ShownFileName(FileNameFromBytes(LastPart(target)));
    if (!links.dir->isValid() || !QDir().mkdir(folder) ||
        ::symlink(target.constData(), QFile::encodeName(link).constData()) != 0)
        return ShownFileName(name); // then names no file, and says so where it is opened
    return link;
}

QString PickedFileName(const QString& picked)
{
    if (picked.isEmpty() || QFileInfo::exists(picked)) return picked;
    const QFileInfo info(picked);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    DIR* listing = ::opendir(folder.constData());
    if (!listing) return picked;
    QByteArray found;
    int matches = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray bytes(entry->d_name);
        if (ShownFileName(FileNameFromBytes(bytes)) == info.fileName()) {
            found = bytes;
            ++matches;
        }
    }
    ::closedir(listing);
    // Two entries can read the same, as names that differ only in one invalid byte do; then, as
    // with no match, the picked name is returned unchanged rather than guessing.
    if (matches != 1) return picked;
    return OpenableFileName(FileNameFromBytes(folder + '/' + found));
}

} // namespace arealyx
