#pragma once

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// Points SANE at a private configuration that enables only its test backend, for as long as this
// lives: one kept in tests/sane/, or one written here from lines of the backend's test.conf.
class SaneTestBackend {
public:
    explicit SaneTestBackend(const char* keptFolder)
    {
        Use(QByteArray(AREALYX_TESTS_SOURCE_DIR "/sane/") + keptFolder);
    }
    explicit SaneTestBackend(const QStringList& settings)
    {
        Write(QStringLiteral("dll.conf"), "test\n");
        Write(QStringLiteral("test.conf"), settings.join(QLatin1Char('\n')).toUtf8() + '\n');
        Use(dir_.path().toLocal8Bit());
    }
    ~SaneTestBackend()
    {
        qunsetenv("SANE_CONFIG_DIR");
        qunsetenv("AREALYX_SANE_LIBRARY");
    }
    SaneTestBackend(const SaneTestBackend&) = delete;
    SaneTestBackend& operator=(const SaneTestBackend&) = delete;

private:
    void Write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(dir_.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the SANE test configuration %s", qPrintable(file.fileName()));
    }
    static void Use(const QByteArray& folder)
    {
        qputenv("SANE_CONFIG_DIR", folder);
        qunsetenv("AREALYX_SANE_LIBRARY");
    }
    QTemporaryDir dir_;
};
