/*
 * Loads the user's choices from an INI file and stores them there through Profile. The kKeys table
 * drives the defaults, the reading and the writing alike, so the three agree on names, types and
 * fallbacks. Nothing is cached between calls: a reader parses the file afresh, and a writer loads
 * it, changes lines in memory and calls Save() once at the end. MakeSettingsFolder is a separate
 * step that none of the writers here takes.
 */
#include "core/settings/Settings.h"

#include "core/Units.h"
#include "core/UserError.h"
#include "core/settings/Profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>
#include <type_traits>

namespace arealyx {

namespace {

// The colour fields are read and written as the profile's integers.
static_assert(std::is_same_v<Color, int>);

// A row sets exactly one of the two member pointers. The loops test integerField and otherwise use
// textField unchecked, so a row with neither would go through a null member pointer. A new field
// of Settings needs a row here; without one it stays 0 or empty and is not saved.
constexpr SettingKey kKeys[] = {
    {"Clr", &Settings::CurFillColor, 65280, nullptr, nullptr},
    {"ClrPen", &Settings::CurPenColor, 0, nullptr, nullptr},
    {"Lng", nullptr, 0, &Settings::LangCode, "eng"},
    {"LineWidth", &Settings::CurPenWidth, 1, nullptr, nullptr},
    {"AutoPost", &Settings::AutoPosterize, 1, nullptr, nullptr},
    {"Units", &Settings::UnitIndex, 0, nullptr, nullptr},
};

QString Section()
{
    return QString::fromLatin1(kSettingsSection);
}

// The Results window's keys, in the order they are written.
constexpr const char* kGeometryKeys[] = {"Left", "Top", "Width", "Height"};
constexpr const char* kOpenKey = "Open";
constexpr const char* kColumnsKey = "Columns";

} // namespace

std::span<const SettingKey> SettingKeys()
{
    return kKeys;
}

Settings DefaultSettings()
{
    // The braces zero the integers, so a field without a row would still hold a defined value.
    Settings settings{};
    for (const SettingKey& k : kKeys) {
        if (k.integerField)
            settings.*k.integerField = k.integerDefault;
        else
            settings.*k.textField = QString::fromLatin1(k.textDefault);
    }
    return settings;
}

QString SettingsFilePath(const QString& startDir)
{
    return QDir(startDir).filePath(QString::fromLatin1(kSettingsFileName));
}

QString LocateSettingsFile(const QString& startDir)
{
    const QString portable = SettingsFilePath(startDir);
    // Existence alone decides, not readability: a portable file that cannot be read is still
    // chosen, and ReadSettings then falls back to the defaults.
    if (QFileInfo::exists(portable)) return portable;
    // Unset, empty or "conf" leads to ~/.config; "/data/conf" leads to
    // /data/conf/arealyx/arealyx.ini.
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative value is invalid by the XDG rules and is ignored, as other programs do.
    if (configHome.isEmpty() || QDir::isRelativePath(configHome))
        configHome = QDir::homePath() + QStringLiteral("/.config");
    return QDir(configHome)
        .filePath(QStringLiteral("arealyx/") + QString::fromLatin1(kSettingsFileName));
}

void MakeSettingsFolder(const QString& iniPath)
{
    // The path has to be absolute, because the loop rebuilds it from the root. For
    // /home/u/.config/arealyx/arealyx.ini it visits /home, /home/u, /home/u/.config and
    // /home/u/.config/arealyx.
    const QString folder = QFileInfo(iniPath).absolutePath();
    // From the top down, so the reason given is the first folder's that could not be made.
    const QStringList parts = folder.split(u'/', Qt::SkipEmptyParts);
    QString made;
    for (const QString& part : parts) {
        made += u'/' + part;
        const QByteArray name = QFile::encodeName(made);
        struct stat info {};
        // stat follows links, so a link to a folder counts as one. Where a plain file bears the
        // name, the test fails, mkdir then fails too, and its reason ends up in the message.
        if (::stat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
        // The process's umask narrows these permissions.
        if (::mkdir(name.constData(), 0777) == 0) continue;
        throw UserError(QStringLiteral("Unable to write to %1: the folder %2 could not be made: "
                                       "%3.")
                            .arg(QDir::toNativeSeparators(iniPath), QDir::toNativeSeparators(made),
                                 qt_error_string(errno)));
    }
}

Settings ReadSettings(const QString& iniPath, QString* notRead)
{
    const Profile profile(iniPath);
    // Assigned in both cases, so a message left from an earlier call does not linger in the
    // caller's string.
    if (notRead)
        *notRead = profile.unreadable().isEmpty()
                       ? QString()
                       : QStringLiteral("The settings file %1 is not used, so the defaults "
                                        "apply: %2.")
                             .arg(QDir::toNativeSeparators(iniPath), profile.unreadable());
    Settings settings{};
    for (const SettingKey& k : kKeys) {
        const QString key = QString::fromLatin1(k.key);
        // The fallback is per key: one unreadable number takes its own default and leaves the
        // other values as read.
        if (k.integerField)
            settings.*k.integerField = profile.ReadInteger(Section(), key, k.integerDefault);
        else
            settings.*k.textField =
                profile.ReadString(Section(), key, QString::fromLatin1(k.textDefault));
    }
    return settings;
}

std::optional<QRect> ReadResultsGeometry(const QString& iniPath)
{
    const Profile profile(iniPath);
    int values[std::size(kGeometryKeys)] = {};
    for (std::size_t i = 0; i < std::size(kGeometryKeys); ++i) {
        const QString text = profile.ReadString(QString::fromLatin1(kResultsSection),
                                                QString::fromLatin1(kGeometryKeys[i]), QString());
        const std::optional<int> value = ParseProfileInteger(text);
        // All four or nothing. A missing key reads as the empty default, which is no integer, so
        // it ends here as well.
        if (!value) return std::nullopt;
        values[i] = *value;
    }
    // Indexes 2 and 3 are Width and Height. Left and Top may be negative, as on a desktop with a
    // screen to the left of the main one.
    if (values[2] <= 0 || values[3] <= 0) return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}

bool ReadResultsOpen(const QString& iniPath)
{
    const Profile profile(iniPath);
    // An empty optional never equals 1, so a missing key, an unreadable value and a number such as
    // 2 all mean closed.
    return ParseProfileInteger(profile.ReadString(QString::fromLatin1(kResultsSection),
                                                  QString::fromLatin1(kOpenKey), QString())) == 1;
}

std::optional<QStringList> ReadResultsColumns(const QString& iniPath)
{
    const Profile profile(iniPath);
    const QString section = QString::fromLatin1(kResultsSection);
    const QString key = QString::fromLatin1(kColumnsKey);
    // A missing key and an empty one differ: the user may hide every chosen column.
    const QString missing = QStringLiteral("\x01");
    const QString text = profile.ReadString(section, key, missing);
    if (text == missing) return std::nullopt;
    QStringList names;
    // "area, perimeter,," gives "area" and "perimeter"; an empty value gives an empty list, not
    // nullopt.
    for (const QString& name : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        names << name.trimmed();
    return names;
}

double ReadLastMapScale(const QString& iniPath)
{
    const Profile profile(iniPath);
    const QString text =
        profile.ReadString(Section(), QString::fromLatin1(kMapScaleKey), QStringLiteral("1"));
    return ParseMapScale(text).value_or(1);
}

void WriteLastMapScale(const QString& iniPath, double mapScale)
{
    Profile profile(iniPath);
    // Fifteen significant digits keep a decimal scale as it was entered: 100 is written as "100"
    // and 33.3 as "33.3", without the noise of its binary form.
    profile.WriteString(Section(), QString::fromLatin1(kMapScaleKey),
                        QString::number(mapScale, 'g', 15));
    profile.Save();
}

AreaUnit ReadAreaUnit(const QString& iniPath)
{
    const Profile profile(iniPath);
    // Blanks can remain inside a pair of quotes after ReadString, hence the second trim.
    const QString name =
        profile.ReadString(Section(), QString::fromLatin1(kAreaUnitKey), QString()).trimmed();
    return AreaUnitNamed(name).value_or(AreaUnit::Squared);
}

void WriteAreaUnit(const QString& iniPath, AreaUnit unit)
{
    Profile profile(iniPath);
    profile.WriteString(Section(), QString::fromLatin1(kAreaUnitKey), AreaUnitName(unit));
    profile.Save();
}

void WriteSettings(const QString& iniPath, const Settings& settings,
                   const std::optional<QRect>& resultsGeometry, bool resultsOpen,
                   const std::optional<QStringList>& resultsColumns)
{
    // Read again at the moment of writing, so lines another run wrote meanwhile survive.
    Profile profile(iniPath);
    for (const SettingKey& k : kKeys) {
        const QString key = QString::fromLatin1(k.key);
        if (k.integerField)
            profile.WriteInteger(Section(), key, settings.*k.integerField);
        else
            profile.WriteString(Section(), key, settings.*k.textField);
    }
    // resultsOpen counts only together with a geometry; without one it is ignored and the stored
    // "Open" line stays.
    if (resultsGeometry) {
        const QRect& g = *resultsGeometry;
        // The order must match kGeometryKeys, since the two arrays are paired by index.
        const int values[] = {g.x(), g.y(), g.width(), g.height()};
        for (std::size_t i = 0; i < std::size(kGeometryKeys); ++i)
            profile.WriteInteger(QString::fromLatin1(kResultsSection),
                                 QString::fromLatin1(kGeometryKeys[i]), values[i]);
        profile.WriteInteger(QString::fromLatin1(kResultsSection), QString::fromLatin1(kOpenKey),
                             resultsOpen ? 1 : 0);
    }
    // Independent of the geometry. An empty list writes an empty value, which ReadResultsColumns
    // tells apart from a missing key.
    if (resultsColumns)
        profile.WriteString(QString::fromLatin1(kResultsSection), QString::fromLatin1(kColumnsKey),
                            resultsColumns->join(QLatin1Char(',')));
    // The one point where the disk is touched: the changes land together, or the throw leaves the
    // old file.
    profile.Save();
}

} // namespace arealyx
