// The settings file on hostile bytes: what is not changed is written back as it was read, and a
// written key reads back, also after the file is written out and read again.
#include "FuzzTargets.h"
#include "MemoryFile.h"

#include "core/settings/Profile.h"

namespace arealyx::fuzz {

namespace {

// A name or value from the input, in letters and digits only, so it is one a profile can hold.
QString Word(const std::uint8_t*& data, std::size_t& size, std::size_t longest)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString word;
    const std::size_t length = size == 0 ? 0 : 1 + std::size_t(data[0]) % longest;
    ++data, size -= size != 0;
    for (std::size_t i = 0; i < length && size > 0; ++i, ++data, --size)
        word += QLatin1Char(kLetters[data[0] % (sizeof kLetters - 1)]);
    return word.isEmpty() ? QStringLiteral("K") : word;
}

} // namespace

void FuzzProfile(const std::uint8_t* data, std::size_t size)
{
    // The first bytes choose the section, key and value to write; the rest is the file.
    const QString section = Word(data, size, 8);
    const QString key = Word(data, size, 8);
    const QString value = Word(data, size, 16);
    const QByteArray original(reinterpret_cast<const char*>(data), qsizetype(size));
    const MemoryFile file(data, size);

    Profile profile(file.path());
    // A file over the cap is not read, and says so.
    if (original.size() > Profile::kMaxFileSize) {
        Require(!profile.unreadable().isEmpty() && profile.ToBytes().isEmpty());
        return;
    }
    Require(profile.unreadable().isEmpty());
    Require(profile.ToBytes() == original);
    const int number = profile.ReadInteger(section, key, 7);
    if (const auto parsed = ParseProfileInteger(profile.ReadString(section, key, QString())))
        Require(number == *parsed);

    profile.WriteString(section, key, value);
    Require(profile.ReadString(section, key, QString()) == value);
    const QByteArray written = profile.ToBytes();
    const MemoryFile again(reinterpret_cast<const std::uint8_t*>(written.constData()),
                           std::size_t(written.size()));
    const Profile reread(again.path());
    Require(reread.ReadString(section, key, QString()) == value);
    Require(reread.ToBytes() == written);
}

} // namespace arealyx::fuzz
