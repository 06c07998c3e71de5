#include "KilledSavePictures.h"
#include "PictureFixtures.h"
#include "core/AtomicFile.h"
#include "core/file/OpenFile.h"
#include "core/image/PictureFile.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace arealyx;
using fixtures::ReadFile;

// A child saves over one file again and again and is killed at random moments: each time the file
// is one of the two complete pictures, never a mix or a stump.
class KilledSaveTest : public QObject {
    Q_OBJECT

private slots:
    void fileIsAlwaysOneWholePicture()
    {
        QTemporaryDir references;
        QTemporaryDir work;
        const QString names[] = {references.filePath("first.bmp"),
                                 references.filePath("second.bmp")};
        QByteArray whole[2];
        for (int which : {0, 1}) {
            SavePictureFile(KilledSavePicture(which), names[which], 300, 300);
            whole[which] = ReadFile(names[which]);
            QCOMPARE(OpenPictureFile(names[which]).picture.pixels, KilledSavePicture(which).pixels);
        }
        QVERIFY(whole[0] != whole[1]);
        const QString target = work.filePath("plan.bmp");
        QVERIFY(QFile::copy(names[0], target));

        const quint32 seed = QRandomGenerator::system()->generate();
        qInfo("random delays from seed %u", seed);
        QRandomGenerator random(seed);
        constexpr int kKills = 60;
        int halfDone = 0;
        for (int kill = 0; kill < kKills; ++kill) {
            QProcess child;
            child.start(QStringLiteral(AREALYX_SAVE_LOOP), {target});
            QVERIFY(child.waitForStarted());
            // The kill lands inside the loop of saves, after at least one of them is complete.
            while (!child.canReadLine())
                QVERIFY2(child.waitForReadyRead(60000),
                         qPrintable("the child saved nothing: " + child.readAllStandardError()));
            QThread::usleep(random.bounded(30000));
            child.kill();
            QVERIFY(child.waitForFinished());
            QVERIFY2(child.exitStatus() == QProcess::CrashExit,
                     qPrintable("the child stopped on its own: " + child.readAllStandardError()));
            const QByteArray bytes = ReadFile(target);
            QVERIFY2(
                bytes == whole[0] || bytes == whole[1],
                qPrintable(QStringLiteral("kill %1 left %2 bytes").arg(kill).arg(bytes.size())));
            if (QFile::exists(AtomicTemporaryPath(target))) ++halfDone;
        }
        qInfo("%d of %d kills came in the middle of a save", halfDone, kKills);

        SavePictureFile(KilledSavePicture(1), target, 300, 300);
        QCOMPARE(ReadFile(target), whole[1]);
        QCOMPARE(
            QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{"plan.bmp"});
    }

    // Two processes saving over one file at the same time both go on saving: neither takes the
    // other's file for a leftover, and the file is always one whole picture.
    void concurrentSavesBothSucceed()
    {
        QTemporaryDir work;
        const QString target = work.filePath("same2.bmp");
        SavePictureFile(KilledSavePicture(0), target, 300, 300);
        const QByteArray whole[2] = {ReadFile(target), [&] {
                                         SavePictureFile(KilledSavePicture(1), target, 300, 300);
                                         return ReadFile(target);
                                     }()};
        QProcess children[2];
        for (QProcess& child : children) {
            child.start(QStringLiteral(AREALYX_SAVE_LOOP), {target});
            QVERIFY(child.waitForStarted());
        }
        // Each saves many times while the other does: the saves overlap again and again.
        constexpr int kSaves = 100;
        int saved[2] = {0, 0};
        while (saved[0] < kSaves || saved[1] < kSaves) {
            for (int i : {0, 1}) {
                QProcess& child = children[i];
                QVERIFY2(
                    child.state() == QProcess::Running,
                    qPrintable(QStringLiteral("saver %1 stopped after %2 saves: %3")
                                   .arg(i)
                                   .arg(saved[i])
                                   .arg(QString::fromLocal8Bit(child.readAllStandardError()))));
                child.waitForReadyRead(10);
                while (child.canReadLine())
                    if (child.readLine() == "saved\n") ++saved[i];
            }
            const QByteArray bytes = ReadFile(target);
            QVERIFY(bytes == whole[0] || bytes == whole[1]);
        }
        for (QProcess& child : children) {
            child.kill();
            QVERIFY(child.waitForFinished());
        }
        SavePictureFile(KilledSavePicture(1), target, 300, 300);
        QCOMPARE(
            QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{"same2.bmp"});
    }
};

QTEST_GUILESS_MAIN(KilledSaveTest)
#include "killedsave_test.moc"
