#pragma once

#include "core/Color.h"
#include "core/Units.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>
#include <span>

namespace arealyx {

// The user's choices that survive from one run to the next. Start from DefaultSettings():
// the defaults live in the key table only.
struct Settings {
    Color CurFillColor;
    Color CurPenColor;
    QString LangCode;
    int CurPenWidth;
    int AutoPosterize;
    int UnitIndex;

    friend bool operator==(const Settings&, const Settings&) = default;
};

inline constexpr const char* kSettingsFileName = "arealyx.ini";
inline constexpr const char* kSettingsSection = "Data";

// One key of the settings file: an integer field or the text field, with its default.
struct SettingKey {
    const char* key;
    int Settings::*integerField; // nullptr for the text key
    int integerDefault;
    QString Settings::*textField; // nullptr for an integer key
    const char* textDefault;
};

// The six keys in the order they are read and written.
std::span<const SettingKey> SettingKeys();

Settings DefaultSettings();

// startDir joined with the settings file's name.
QString SettingsFilePath(const QString& startDir);

// Where the settings live: the start folder's file when one is there (a portable setup), else
// arealyx/arealyx.ini in the XDG configuration folder ($XDG_CONFIG_HOME, or ~/.config), whose
// folder the writer makes when it is missing.
QString LocateSettingsFile(const QString& startDir);

// Makes the folders above iniPath that are missing. Throws UserError "Unable to write to <path>:
// the folder <folder> could not be made: <why>." naming the first folder the system refused.
void MakeSettingsFolder(const QString& iniPath);

// Every key that is missing or unreadable takes its default; a missing file gives the defaults.
// A file that is there but is not read (not a regular file, over Profile::kMaxFileSize, not
// readable) gives the defaults too, and notRead, when given, receives the message that says so;
// it is left empty otherwise.
Settings ReadSettings(const QString& iniPath, QString* notRead = nullptr);

// Where the Results window was: section "Results", keys "Left" and "Top" (its frame's corner on
// the desktop) and "Width" and "Height" (its inside). nullopt when a key is missing or unreadable,
// or a size is not above 0.
inline constexpr const char* kResultsSection = "Results";
std::optional<QRect> ReadResultsGeometry(const QString& iniPath);
// Key "Open" of the same section: whether the window was open when the program last closed.
bool ReadResultsOpen(const QString& iniPath);
// Key "Columns" of the same section: the columns the user shows, by their CSV names separated by
// commas ("area,perimeter,feret_max"); nullopt when the key is missing, so the window's own
// choice applies.
std::optional<QStringList> ReadResultsColumns(const QString& iniPath);

// The drawing scale 1:N last used, key "MapScale" of section "Data" (N as a number, "100"): 1 when
// the key is missing or does not read as N of at least 1. Kept apart from the six keys, so a file
// that never had a scale is written as before.
inline constexpr const char* kMapScaleKey = "MapScale";
double ReadLastMapScale(const QString& iniPath);
// Writes the key into the file as it is on disk now, keeping its other lines. Throws UserError as
// WriteSettings does.
void WriteLastMapScale(const QString& iniPath, double mapScale);

// The unit areas are shown in, key "AreaUnit" of section "Data" by its name ("squared", "ha",
// "m2"): the unit squared when the key is missing or names no area unit. Kept apart from the six
// keys like the scale.
inline constexpr const char* kAreaUnitKey = "AreaUnit";
AreaUnit ReadAreaUnit(const QString& iniPath);
// Writes the key as WriteLastMapScale does.
void WriteAreaUnit(const QString& iniPath, AreaUnit unit);

// Writes all six keys into the file as it is on disk now, keeping its other lines, and the
// Results window's place and whether it is open when there is a place (a run that never opened it
// leaves the section alone), and its columns when there are any. Throws UserError "Unable to
// write to <path>: <why>." and leaves the file as it was.
void WriteSettings(const QString& iniPath, const Settings& settings,
                   const std::optional<QRect>& resultsGeometry = std::nullopt,
                   bool resultsOpen = false,
                   const std::optional<QStringList>& resultsColumns = std::nullopt);

} // namespace arealyx
