/*
 * Checks that saving a picture or the settings replaces a file as a whole or leaves it alone. A
 * test works in its own temporary folder, usually plants an old file there with Written, saves
 * over it, and then looks at the bytes, the error message, the mode or the folder's listing, where
 * a forgotten temporary file would show. Failures come from a hook that SetAtomicWriteFault
 * installs and that sees the steps of a save, or from real permissions, links and folders. The
 * hook outlives the call that sets it, so a test that installs one must hold a FaultReset.
 */
#include "PictureFixtures.h"
#include "core/AtomicFile.h"
#include "core/file/OpenFile.h"
#include "core/image/PictureFile.h"
#include "core/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>

using namespace arealyx;
using fixtures::ColourPicture;
using fixtures::ErrorOf;
using fixtures::ReadFile;

namespace {

// Lets the hook go again whatever way the test ends.
struct FaultReset {
    // A failed QVERIFY or QCOMPARE returns from the test at once. Without this destructor the hook
    // would stay installed for the next test and still refer to local variables that are gone.
    ~FaultReset() { SetAtomicWriteFault({}); }
};

// An empty result means that the file could not be written in full, which is what the callers
// check, so the bytes passed in must not be empty.
QByteArray Written(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    return bytes;
}

QStringList Entries(const QString& folder)
{
    // Hidden is needed because the temporary file's name starts with a dot, and System because
    // QDir leaves out links to nowhere without it. The list is sorted by name, which the
    // comparisons with literal lists rely on.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                  QDir::System);
}

// One save of the kind under test: a picture in the format its name says, or the settings.
void Save(const QString& path)
{
    if (path.endsWith(QLatin1String(".ini"))) {
        Settings settings = DefaultSettings();
        settings.LangCode = QStringLiteral("ger");
        WriteSettings(path, settings);
    } else {
        SavePictureFile(ColourPicture(400, 300), path, 300, 300);
    }
}

int FileMode(const QString& path)
{
    struct stat info {};
    // stat follows a link, so this is the mode of the target. The mask drops the file type and
    // keeps the permission bits; -1 cannot equal a mode, so a missing file fails the comparison.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

} // namespace

class AtomicWriteTest : public QObject {
    Q_OBJECT

private slots:
    // Whatever step fails, and however, the user reads why, the old file stays byte for byte and
    // nothing is left beside it.
    void failureAtEveryStep_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("chunks"); // at least
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        struct Failure {
            int error;
            const char* reason;
        };
        const Failure failures[] = {{ENOSPC, "No space left on device"},
                                    {EACCES, "Permission denied"},
                                    {ENOENT, "No such file or directory"}};
        // 400 x 300 in 24-bit BMP takes two chunks.
        const std::pair<const char*, int> names[] = {
            {"old.jpg", 1}, {"old.bmp", 2}, {"old.png", 1}, {"arealyx.ini", 1}};
        for (const auto& [name, chunks] : names)
            for (const Failure& f : failures)
                QTest::addRow("%s, %s", name, f.reason) << QString::fromLatin1(name) << chunks
                                                        << f.error << QString::fromLatin1(f.reason);
    }
    // A first save on a reference copy records the steps, then the save is repeated with a
    // different step failing each time, and at last once without a fault. With two writes the
    // steps are Open, Write, Write, Sync, Close and Rename, so six saves fail before the seventh
    // succeeds.
    void failureAtEveryStep()
    {
        QFETCH(QString, name);
        QFETCH(int, chunks);
        QFETCH(int, error);
        QFETCH(QString, reason);
        const FaultReset reset;
        QTemporaryDir dir;
        QTemporaryDir reference;
        const QString path = dir.filePath(name);
        const QByteArray old = Written(path, "[Other]\nkept=1\nthe old file's own bytes\n");
        QVERIFY(!old.isEmpty());

        // The same save on a copy elsewhere shows the steps it takes and the bytes it writes.
        const QString referencePath = reference.filePath(name);
        QCOMPARE(Written(referencePath, old), old);
        QList<AtomicWriteStep> steps;
        // Returning 0 lets the step go ahead; any other value is the error code it fails with.
        SetAtomicWriteFault([&steps](AtomicWriteStep step) {
            steps << step;
            return 0;
        });
        Save(referencePath);
        const qsizetype writes = steps.count(AtomicWriteStep::Write);
        QVERIFY(writes >= chunks);
        QList<AtomicWriteStep> expectedSteps{AtomicWriteStep::Open};
        expectedSteps << QList<AtomicWriteStep>(writes, AtomicWriteStep::Write);
        expectedSteps << AtomicWriteStep::Sync << AtomicWriteStep::Close << AtomicWriteStep::Rename;
        QCOMPARE(steps, expectedSteps);
        const QByteArray replaced = ReadFile(referencePath);
        // If the new bytes equalled the old ones, the checks below that the old file is untouched
        // would prove nothing.
        QVERIFY(replaced != old);

        const QString expected =
            name.endsWith(QLatin1String(".ini"))
                ? QStringLiteral("Unable to write to %1: %2.").arg(path, reason)
                : QStringLiteral("Cannot write \u201C%1\u201D: %2.").arg(name, reason);
        for (qsizetype failing = 0; failing < steps.size(); ++failing) {
            int step = 0;
            // The counter starts at 0 for each save and goes up with each call of the hook. With
            // failing at 2, the first two calls return 0 and the third returns the error, which
            // for the BMP is the second write.
            SetAtomicWriteFault(
                [&step, failing, error](AtomicWriteStep) { return step++ == failing ? error : 0; });
            const QString message = ErrorOf([&] { Save(path); });
            QVERIFY2(message == expected, qPrintable(QString::number(failing) + ": " + message));
            QVERIFY2(ReadFile(path) == old, qPrintable(QString::number(failing)));
            QCOMPARE(Entries(dir.path()), QStringList{name});
        }

        SetAtomicWriteFault({});
        Save(path);
        QCOMPARE(ReadFile(path), replaced);
        QCOMPARE(Entries(dir.path()), QStringList{name});
    }

    // A save killed halfway leaves its temporary file; the next save of the same file clears it.
    void nextSaveClearsWhatAKilledOneLeft_data()
    {
        // 246 letters and ".bmp" make 250 bytes. With the usual limit of 255 for a name only 5 are
        // left, so the temporary name cannot simply be the file's name with more added.
        QTest::addColumn<QString>("name");
        QTest::newRow("short name") << "plan.bmp";
        // No room in the file system's name length for the temporary file's additions.
        QTest::newRow("name of 250 bytes") << QString(246, u'p') + ".bmp";
    }
    void nextSaveClearsWhatAKilledOneLeft()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(!Written(path, "old").isEmpty());
        // AtomicTemporaryPath has to give the name that the save itself will use, or the file
        // planted below would not be the one it meets.
        const QString temporary = AtomicTemporaryPath(path);
        QCOMPARE(QFileInfo(temporary).path(), dir.path());
        QVERIFY(QFileInfo(temporary).fileName().startsWith(u'.'));
        QVERIFY(!Written(temporary, "half a picture").isEmpty());
        SavePictureFile(ColourPicture(40, 30), path, 300, 300);
        QCOMPARE(Entries(dir.path()), QStringList{name});
        QCOMPARE(OpenPictureFile(path).picture.pixels, ColourPicture(40, 30).pixels);
    }

    // A killed save that found the usual name taken left its file under a fresh one: the next
    // save clears that too, and nothing of anyone else's.
    void nextSaveClearsALeftoverUnderAFreshName()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.png"));
        // A hidden name that also holds the picture's name: clearing by too loose a pattern would
        // delete it.
        const QString victim = dir.filePath(QStringLiteral(".plan.png.arealyx-saved"));
        QVERIFY(!Written(path, "old").isEmpty());
        QVERIFY(!Written(victim, "someone's file").isEmpty());
        QVERIFY(!Written(AtomicTemporaryPath(path, QStringLiteral(".k3x9")), "half").isEmpty());
        QVERIFY(!Written(AtomicTemporaryPath(path), "half").isEmpty());
        SavePictureFile(ColourPicture(6, 5), path, 96, 96);
        QCOMPARE(Entries(dir.path()), (QStringList{".plan.png.arealyx-saved", "plan.png"}));
        QCOMPARE(ReadFile(victim), QByteArray("someone's file"));
    }

    // Two saves of one file at the same time each write a file of their own: both succeed and
    // the last one renamed is the file, whole, whichever commits first.
    void overlappingSavesOfOneFile_data()
    {
        QTest::addColumn<bool>("firstCommitsFirst");
        QTest::newRow("first opened commits first") << true;
        QTest::newRow("second opened commits first") << false;
    }
    void overlappingSavesOfOneFile()
    {
        QFETCH(bool, firstCommitsFirst);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("same2.png"));
        QVERIFY(!Written(path, "old").isEmpty());
        AtomicFile first(path);
        AtomicFile second(path);
        // Both are open before either writes, so the second must neither clear nor reuse the
        // temporary file of the first.
        QVERIFY(first.open(QIODevice::WriteOnly));
        QVERIFY(second.open(QIODevice::WriteOnly));
        QCOMPARE(first.write("the first save's bytes"), qint64(22));
        QCOMPARE(second.write("the second save's bytes"), qint64(23));
        // The references swap only the order of the commits, not the order of opening. If first
        // commits first, second is renamed last and its 23 bytes are the file.
        AtomicFile& early = firstCommitsFirst ? first : second;
        AtomicFile& late = firstCommitsFirst ? second : first;
        QVERIFY2(early.commit(), qPrintable(early.errorString()));
        QVERIFY2(late.commit(), qPrintable(late.errorString()));
        QCOMPARE(ReadFile(path), firstCommitsFirst ? QByteArray("the second save's bytes")
                                                   : QByteArray("the first save's bytes"));
        QCOMPARE(Entries(dir.path()), QStringList{"same2.png"});
    }

    void permissions_data()
    {
        QTest::addColumn<int>("existing"); // -1: no file yet
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("expected");
        // In the rows for a replaced file the kept mode differs from what a new file would get:
        // under 077 that would be 0666 & ~077 = 0600, not 0604. For a new file, 0666 & ~027 gives
        // 0640.
        QTest::newRow("replaced file keeps 0640") << 0640 << 022 << 0640;
        QTest::newRow("replaced file keeps 0604") << 0604 << 077 << 0604;
        QTest::newRow("replaced file keeps 0600") << 0600 << 022 << 0600;
        QTest::newRow("new file follows the umask 022") << -1 << 022 << 0644;
        QTest::newRow("new file follows the umask 027") << -1 << 027 << 0640;
    }
    void permissions()
    {
        QFETCH(int, existing);
        QFETCH(int, umask);
        QFETCH(int, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.png"));
        if (existing >= 0) {
            QVERIFY(!Written(path, "old").isEmpty());
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(existing)), 0);
        }
        // The umask belongs to the whole process, so the old one is put back before QCOMPARE,
        // which returns on failure. The leading :: is needed because the local variable umask
        // hides the function.
        const mode_t before = ::umask(mode_t(umask));
        SavePictureFile(ColourPicture(4, 4), path, 96, 96);
        ::umask(before);
        QCOMPARE(FileMode(path), expected);
    }

    // A link's target is replaced and the link stays a link.
    void followsASymbolicLink()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("real.bmp"));
        const QString link = dir.filePath(QStringLiteral("link.bmp"));
        QVERIFY(!Written(target, "old").isEmpty());
        QVERIFY(QFile::link(target, link));
        SavePictureFile(ColourPicture(6, 5), link, 96, 96);
        // A rename onto the link's own path would put a plain file there in place of the link and
        // leave real.bmp with its old bytes.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(OpenPictureFile(target).picture.pixels, ColourPicture(6, 5).pixels);
        QCOMPARE(Entries(dir.path()), (QStringList{"link.bmp", "real.bmp"}));
    }

    // A file the user may not write is not replaced behind its back by the rename: the save says
    // "Permission denied" and the file stays as it was, also when named through a link.
    void readOnlyTargetIsKept_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("throughLink");
        // A rename needs write permission for the folder, not for the file it replaces, so the
        // system alone would let these saves through.
        for (const char* name : {"ro.png", "ro.bmp", "arealyx.ini"}) {
            QTest::addRow("%s, 0444", name) << QString::fromLatin1(name) << 0444 << false;
            QTest::addRow("%s, 0400", name) << QString::fromLatin1(name) << 0400 << false;
        }
        QTest::newRow("ro.jpg, 0444, through a link") << "ro.jpg" << 0444 << true;
    }
    void readOnlyTargetIsKept()
    {
        QFETCH(QString, name);
        QFETCH(int, mode);
        QFETCH(bool, throughLink);
        QTemporaryDir dir;
        const QString target = dir.filePath(name);
        const QByteArray old = Written(target, "[Data]\nthe old file's own bytes\n");
        QVERIFY(!old.isEmpty());
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), mode_t(mode)), 0);
        QString path = target;
        if (throughLink) {
            // The name still ends in .jpg, so Save picks the same format, and the expected message
            // names the link, not its target.
            path = dir.filePath(QStringLiteral("link to ") + name);
            QVERIFY(QFile::link(target, path));
        }
        const QString message = ErrorOf([&] { Save(path); });
        QCOMPARE(message,
                 name.endsWith(QLatin1String(".ini"))
                     ? QStringLiteral("Unable to write to %1: Permission denied.").arg(path)
                     : QStringLiteral("Cannot write \u201C%1\u201D: Permission denied.")
                           .arg(QFileInfo(path).fileName()));
        QCOMPARE(ReadFile(target), old);
        QCOMPARE(FileMode(target), mode);
        QCOMPARE(Entries(dir.path()).size(), throughLink ? 2 : 1);
    }

    // Something planted under the temporary file's usual name neither stops the save nor is
    // touched by it: the save takes a fresh name and leaves nothing of its own behind.
    void plantedTemporaryName_data()
    {
        QTest::addColumn<QString>("planted"); // "folder", "link", "dangling link"
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a link to another file") << "link";
        QTest::newRow("a link to nowhere") << "dangling link";
    }
    void plantedTemporaryName()
    {
        QFETCH(QString, planted);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.png"));
        const QString victim = dir.filePath(QStringLiteral("victim"));
        QVERIFY(!Written(path, "old").isEmpty());
        QVERIFY(!Written(victim, "someone's file").isEmpty());
        const QString temporary = AtomicTemporaryPath(path);
        if (planted == "folder")
            QVERIFY(QDir().mkdir(temporary));
        else
            QVERIFY(QFile::link(planted == "link" ? victim : dir.filePath("nowhere"), temporary));
        // Taken after planting, so an equal list after the save means that the planted entry is
        // still there and that neither a temporary file nor a file called "nowhere" was added.
        const QStringList before = Entries(dir.path());

        SavePictureFile(ColourPicture(6, 5), path, 96, 96);
        QCOMPARE(OpenPictureFile(path).picture.pixels, ColourPicture(6, 5).pixels);
        QCOMPARE(Entries(dir.path()), before);
        // Opening the planted link for writing would have changed this file through it.
        QCOMPARE(ReadFile(victim), QByteArray("someone's file"));
        if (planted == "folder")
            QVERIFY(QFileInfo(temporary).isDir());
        else
            QVERIFY(QFileInfo(temporary).isSymLink());
    }

    // Real failures, not simulated ones, read the same way.
    void realFailures_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("folderInTheWay");
        QTest::addColumn<QString>("reason");
        // The folder "gone" is never made, so there is no place for any file of the save. In the
        // second row a folder stands at the picture's own path.
        QTest::newRow("folder removed") << "gone/plan.jpg" << false << "No such file or directory";
        QTest::newRow("a folder of that name") << "plan.jpg" << true << "Is a directory";
    }
    void realFailures()
    {
        QFETCH(QString, relative);
        QFETCH(bool, folderInTheWay);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        if (folderInTheWay) QVERIFY(QDir(dir.path()).mkdir(relative));
        const QString path = dir.filePath(relative);
        QCOMPARE(ErrorOf([&] { SavePictureFile(ColourPicture(4, 4), path, 96, 96); }),
                 QStringLiteral("Cannot write \u201Cplan.jpg\u201D: %1.").arg(reason));
        QCOMPARE(Entries(dir.path()), folderInTheWay ? QStringList{"plan.jpg"} : QStringList());
    }
};

// The application has no GUI part, so the tests run without a display; QImage needs none. The moc
// include below is required because a class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(AtomicWriteTest)
#include "atomicwrite_test.moc"
