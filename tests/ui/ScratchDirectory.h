#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Makes a fresh, empty folder the working directory, and its "config" folder the XDG
// configuration folder, for as long as it lives, so the settings file that every main window
// reads at start and writes at close never passes between tests nor reaches the user's own.
class ScratchDirectory {
public:
    ScratchDirectory()
        : previous_(QDir::currentPath()), previousConfig_(qgetenv("XDG_CONFIG_HOME")),
          hadConfig_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        QDir::setCurrent(dir_.path());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath(QStringLiteral("config"))));
    }
    ~ScratchDirectory()
    {
        QDir::setCurrent(previous_);
        if (hadConfig_)
            qputenv("XDG_CONFIG_HOME", previousConfig_);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    bool isValid() const { return dir_.isValid(); }
    // Puts a settings file with these bytes in place for the next main window.
    bool WriteSettings(const QByteArray& bytes) const
    {
        QFile file(filePath(QStringLiteral("arealyx.ini")));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    // Where the settings go when the start folder has none.
    QString configSettingsPath() const
    {
        return dir_.filePath(QStringLiteral("config/arealyx/arealyx.ini"));
    }

private:
    QString previous_;
    QByteArray previousConfig_;
    bool hadConfig_;
    QTemporaryDir dir_;
};
