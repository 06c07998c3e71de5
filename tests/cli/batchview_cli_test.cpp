// What a person sees of a batch: progress on a terminal, and the outline pictures of --overlay.
#include "cli/RunCli.h"
#include "core/PictureFixtures.h"

#include "cli/OrderedOutput.h"

#include "core/image/PngFile.h"

#include <QDir>
#include <QProcess>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace arealyx;
using namespace fixtures;

extern char** environ;

namespace {

// The program with its stderr on a pseudo-terminal, as a person at a terminal runs it; stdout
// goes to a file, as when the rows are redirected.
Run RunOnTerminal(const QStringList& arguments, const QString& outPath)
{
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) qFatal("no pseudo-terminal");
    QList<QByteArray> bytes = {QByteArrayLiteral(AREALYX_CLI)};
    for (const QString& a : arguments)
        bytes << a.toUtf8();
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    const QByteArray out = outPath.toUtf8();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, slave, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.constData(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addclose(&actions, master);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        qFatal("arealyx-cli did not start");
    posix_spawn_file_actions_destroy(&actions);
    close(slave);
    Run run;
    // Read as it comes, so a full terminal buffer never holds the program up; the terminal
    // reports an error once the last writer is gone.
    for (;;) {
        pollfd fd{master, POLLIN, 0};
        if (poll(&fd, 1, 120000) <= 0) qFatal("arealyx-cli did not finish");
        char buffer[4096];
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        run.err.append(buffer, n);
    }
    close(master);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFile(outPath);
    return run;
}

// A square of the fill colour on white: every file measures, one of a guessed resolution.
QByteArray SquareFile(bool withResolution)
{
    Picture p;
    p.pixels = QImage(60, 40, QImage::Format_RGB32);
    p.pixels.fill(Qt::white);
    for (int y = 10; y < 30; ++y)
        for (int x = 20; x < 40; ++x)
            p.pixels.setPixel(x, y, qRgb(0, 255, 0));
    const int dpi = withResolution ? 300 : 0;
    return Encode([&](QIODevice& out) { WritePngPicture(p, out, dpi, dpi); });
}

} // namespace

class BatchViewCliTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;

    // Five files that measure, the last without a resolution (a warning), and one that fails.
    QStringList Batch()
    {
        QStringList files;
        for (int i = 0; i < 5; ++i)
            files << WriteFile(dir_, QStringLiteral("square%1.png").arg(i), SquareFile(i < 4));
        files << WriteFile(dir_, "broken.png", QByteArray("\x89PNG not a picture"));
        return files;
    }

private slots:
    // Progress goes to a terminal's stderr by itself, to any stderr with --progress, never to
    // stdout, and --quiet silences it with the warnings but not the failure.
    void progress_data()
    {
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<bool>("progressInPlace");
        QTest::addColumn<bool>("progressLines");
        QTest::addColumn<bool>("warning");
        QTest::newRow("terminal") << true << QStringList() << true << false << true;
        QTest::newRow("terminal, quiet")
            << true << QStringList{"--quiet"} << false << false << false;
        QTest::newRow("terminal, --progress")
            << true << QStringList{"--progress"} << true << false << true;
        QTest::newRow("pipe") << false << QStringList() << false << false << true;
        QTest::newRow("pipe, --progress")
            << false << QStringList{"--progress"} << false << true << true;
        QTest::newRow("pipe, -q") << false << QStringList{"-q"} << false << false << false;
    }
    void progress()
    {
        QFETCH(bool, terminal);
        QFETCH(QStringList, flags);
        QFETCH(bool, progressInPlace);
        QFETCH(bool, progressLines);
        QFETCH(bool, warning);
        const QStringList arguments = QStringList{"measure", "-j", "2", "--format", "csv"}
                                      << flags << Batch();
        const Run run =
            terminal ? RunOnTerminal(arguments, dir_.filePath("rows.csv")) : RunCli(arguments);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts).size(), 6);
        QVERIFY2(!run.out.contains("files done"), run.out.constData());
        // Each update starts by taking the last one off the line, and the last is taken off too.
        QCOMPARE(run.err.contains("\r\033[K0 of 6 files done"), progressInPlace);
        if (progressInPlace)
            QVERIFY2(run.err.lastIndexOf("\r\033[K") > run.err.lastIndexOf("files done"),
                     run.err.constData());
        QCOMPARE(run.err.contains("arealyx-cli: 6 of 6 files done, "), progressLines);
        if (!progressInPlace && !progressLines)
            QVERIFY2(!run.err.contains("files done"), run.err.constData());
        QCOMPARE(run.err.contains("warning"), warning);
        QVERIFY2(run.err.contains("broken.png: "), run.err.constData());
    }

    // A few files end before anyone looks: no progress for them without --progress.
    void fewFilesOnTerminal()
    {
        const QStringList files = Batch().mid(0, 3);
        const Run run = RunOnTerminal(QStringList{"info"} << files, dir_.filePath("info.txt"));
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(!run.err.contains("files done"), run.err.constData());
        const Run forced =
            RunOnTerminal(QStringList{"info", "--progress"} << files, dir_.filePath("info.txt"));
        QVERIFY2(forced.err.contains("0 of 3 files done"), forced.err.constData());
    }

    // Each measured file gets a picture of its own size named after it: the same name twice, a
    // name another file would take next, and a name that is a measured file itself each take the
    // first free name instead; a file that fails gets none.
    void overlayNames()
    {
        QDir(dir_.path()).mkpath("a");
        QDir(dir_.path()).mkpath("b");
        QDir(dir_.path()).mkpath("pictures");
        const QStringList files = {
            WriteFile(dir_, "a/leaf.png", SquareFile(true)),
            WriteFile(dir_, "b/leaf.png", SquareFile(true)),
            WriteFile(dir_, "leaf-2.png", SquareFile(true)),
            WriteFile(dir_, "pictures/sheet.png", SquareFile(true)),
            WriteFile(dir_, "broken.png", QByteArray("\x89PNG not a picture")),
        };
        const QByteArray sheetBefore = ReadFile(files[3]);
        const QString out = dir_.filePath("pictures");
        const Run run =
            RunCli(QStringList{"measure", "--format", "csv", "--overlay", out} << files);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts).size(), 5);
        QCOMPARE(QString::fromUtf8(run.err).split('\n', Qt::SkipEmptyParts).size(), 1);
        QCOMPARE(ReadFile(files[3]), sheetBefore);
        QStringList made = QDir(out).entryList(QDir::Files, QDir::Name);
        QCOMPARE(made, QStringList(
                           {"leaf-2-2.png", "leaf-2.png", "leaf.png", "sheet-2.png", "sheet.png"}));
        for (const char* name : {"leaf.png", "leaf-2.png", "leaf-2-2.png", "sheet-2.png"}) {
            const PngContents png = ReadPngFile(QDir(out).filePath(name));
            QCOMPARE(png.picture.pixels.size(), QSize(60, 40));
            QCOMPARE(png.resolution.dpiX, 300);
        }
    }

    void progressText_data()
    {
        QTest::addColumn<int>("finished");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("nothing done yet") << 0 << 500 << 3.0 << QByteArray("0 of 500 files done");
        QTest::newRow("minutes left")
            << 40 << 500 << 10.0 << QByteArray("40 of 500 files done, 4 files/s, 1:55 left");
        QTest::newRow("hours left")
            << 1 << 5000 << 4.0 << QByteArray("1 of 5000 files done, 0.25 files/s, 5:33:16 left");
        QTest::newRow("all done") << 8 << 8 << 2.0 << QByteArray("8 of 8 files done, 4 files/s");
    }
    void progressText()
    {
        QFETCH(int, finished);
        QFETCH(int, count);
        QFETCH(double, seconds);
        QFETCH(QByteArray, text);
        QCOMPARE(cli::ProgressText(finished, count, seconds), text);
    }
};

QTEST_GUILESS_MAIN(BatchViewCliTest)
#include "batchview_cli_test.moc"
