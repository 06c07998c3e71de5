#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Makes a fresh, empty folder the working directory for as long as it lives, so the settings
// file that every main window reads at start and writes at close never passes between tests.
class ScratchDirectory {
public:
    ScratchDirectory() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
    ~ScratchDirectory() { QDir::setCurrent(previous_); }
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

private:
    QString previous_;
    QTemporaryDir dir_;
};
