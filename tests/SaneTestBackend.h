#pragma once

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <dlfcn.h>

// Points SANE at a private configuration that enables only its test backend, for as long as this
// lives: one kept in tests/sane/, or one written here from lines of the backend's test.conf.
class SaneTestBackend {
public:
    explicit SaneTestBackend(const char* keptFolder)
    {
        KeepSaneLoaded();
        Use(QByteArray(AREALYX_TESTS_SOURCE_DIR "/sane/") + keptFolder);
    }
    explicit SaneTestBackend(const QStringList& settings)
    {
        KeepSaneLoaded();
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
    // SANE keeps a few strings of its configuration at every session and unloads itself before
    // the leak checker's report, which then cannot name them. Held loaded in the sanitizer build,
    // it is named, and tests/sanitizers/sane-leaks.supp suppresses exactly its leaks.
    static void KeepSaneLoaded()
    {
#if defined(__SANITIZE_ADDRESS__)
        static void* const kept = dlopen("libsane.so.1", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        (void)kept;
#endif
    }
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
