#include "KilledSavePictures.h"
#include "PictureFixtures.h"
#include "core/AtomicFile.h"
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
};

QTEST_GUILESS_MAIN(KilledSaveTest)
#include "killedsave_test.moc"
