// Every seed and every input that once stopped a fuzz target goes through that target again, in
// the ordinary build too, so a fixed crash stays fixed.
#include "FuzzTargets.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace arealyx::fuzz;

class ReplayTest : public QObject {
    Q_OBJECT
private slots:
    void everyTargetHasSeeds()
    {
        for (const Target& target : Targets())
            QVERIFY2(!QDir(QStringLiteral(AREALYX_FUZZ_DIR "/corpus/%1").arg(target.name))
                          .entryList(QDir::Files)
                          .isEmpty(),
                     target.name);
    }

    void replay_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("path");
        for (int t = 0; t < int(Targets().size()); ++t)
            for (const char* kind : {"corpus", "crashes"}) {
                const QDir dir(
                    QStringLiteral(AREALYX_FUZZ_DIR "/%1/%2").arg(kind, Targets()[t].name));
                for (const QString& file : dir.entryList(QDir::Files, QDir::Name))
                    QTest::newRow(
                        qPrintable(QStringLiteral("%1/%2/%3").arg(kind, Targets()[t].name, file)))
                        << t << dir.filePath(file);
            }
    }
    void replay()
    {
        QFETCH(int, target);
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // A crash or a broken property aborts the whole program, naming this row last.
        Targets()[target].body(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                               std::size_t(bytes.size()));
    }
};

QTEST_GUILESS_MAIN(ReplayTest)
#include "replay_test.moc"
