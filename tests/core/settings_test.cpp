/*
 * Checks how the program's ini file is read, changed and refused, down to the exact bytes and
 * error texts. The usual path is that a row's bytes go into a file in a fresh temporary folder,
 * the settings functions run on that path, and the returned values or the raw file are compared
 * with the row. Reads are expected to fall back to defaults on input they cannot use, while writes
 * and folder creation are expected to throw a UserError that names the path and the reason. The
 * helpers at the top take their input from the current data row, so they work only in tests that
 * declared the matching columns. POSIX calls and the /dev and /sys paths tie the tests to Linux.
 */
#include "core/UserError.h"
#include "core/settings/Profile.h"
#include "core/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace arealyx;

namespace {

// A failed check here marks the test as failed but returns only from this helper, so the caller
// goes on. An existing file is truncated, which lets a test replace the whole content between two
// reads.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that cannot be opened gives an empty array, which compares equal to the content of an
// empty file.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The settings of the current row.
Settings FetchSettings()
{
    // QFETCH finds a column by the variable's name and demands the same type, so these names and
    // types must agree with AddSettingsColumns. The braces below fill Settings by position, in the
    // same order.
    QFETCH(int, fill);
    QFETCH(int, pen);
    QFETCH(QString, lang);
    QFETCH(int, width);
    QFETCH(int, autoPost);
    QFETCH(int, units);
    return Settings{fill, pen, lang, width, autoPost, units};
}

// The settings file of the current row in dir; a null content leaves it missing.
QString FetchFile(const QTemporaryDir& dir)
{
    // Null and empty differ here: QByteArray() creates no file, while QByteArray("") is not null
    // and creates a file of 0 bytes.
    QFETCH(QByteArray, content);
    const QString path = SettingsFilePath(dir.path());
    if (!content.isNull()) WriteFile(path, content);
    return path;
}

// A null content stands for a file that does not exist.
void AddSettingsColumns()
{
    // Rows stream their values in the order the columns are added, so a new column has to be put
    // at the same place in each row of both read_data and write_data.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("fill");
    QTest::addColumn<int>("pen");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("autoPost");
    QTest::addColumn<int>("units");
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot named like another plus _data fills
// the table for it. The test then runs once per row, so the two names must stay paired.
class SettingsTest : public QObject {
    Q_OBJECT
private slots:
    void read_data()
    {
        AddSettingsColumns();
        const QString eng = "eng";
        // These six values are the defaults. In the rows below, a key that is absent or refused
        // shows up as its value from this row.
        QTest::newRow("missing file") << QByteArray() << 65280 << 0 << eng << 1 << 1 << 0;
        QTest::newRow("empty file") << QByteArray("") << 65280 << 0 << eng << 1 << 1 << 0;
        QTest::newRow("missing keys")
            << QByteArray("[Data]\nClr=255\n") << 255 << 0 << eng << 1 << 1 << 0;
        QTest::newRow("0xFF") << QByteArray("[Data]\nClr=0xFF\n") << 255 << 0 << eng << 1 << 1 << 0;
        // Hex covers the full 32 bits and is taken as a signed int: 0xFFFFFFFF becomes -1, and
        // 0X1f becomes 31.
        QTest::newRow("0X and 32 bits") << QByteArray("[Data]\nClr=0X1f\nClrPen=0xFFFFFFFF\n") << 31
                                        << -1 << eng << 1 << 1 << 0;
        // 0x100000000 needs 33 bits, so Clr stays 65280 instead of being cut to 0.
        QTest::newRow("hex too long, 0x alone, $")
            << QByteArray("[Data]\nClr=0x100000000\nClrPen=0x\nUnits=$2\n") << 65280 << 0 << eng
            << 1 << 1 << 0;
        QTest::newRow("red") << QByteArray("[Data]\nClr=red\n") << 65280 << 0 << eng << 1 << 1 << 0;
        QTest::newRow("blanks around") << QByteArray("[Data]\n  LineWidth  =  7 \nUnits=\t2\t\n")
                                       << 65280 << 0 << eng << 7 << 1 << 2;
        // A number is taken whole or not at all: 5abc does not yield 5, and LineWidth keeps its
        // default 1.
        QTest::newRow("5abc") << QByteArray("[Data]\nLineWidth=5abc\nUnits=1 2\n") << 65280 << 0
                              << eng << 1 << 1 << 0;
        // The lowest int is accepted, while 2147483648 is one above the highest and leaves
        // LineWidth at 1. The expected minimum is spelled as a subtraction because the literal
        // 2147483648 does not fit an int.
        QTest::newRow("signs and limits")
            << QByteArray("[Data]\nClr=-2147483648\nClrPen=+9\nLineWidth=2147483648\n"
                          "AutoPost=-\nUnits=-0\n")
            << int(-2147483647 - 1) << 9 << eng << 1 << 1 << 0;
        // An empty text is a valid value and replaces eng, whereas an empty or blank number counts
        // as unreadable and gives the default.
        QTest::newRow("empty values") << QByteArray("[Data]\nClr=\nLng=\nAutoPost=  \n") << 65280
                                      << 0 << QString("") << 1 << 1 << 0;
        // Reading does no range check on these numbers: 5 and 2 come back as they stand.
        QTest::newRow("Units 5 and AutoPost 2")
            << QByteArray("[Data]\nUnits=5\nAutoPost=2\n") << 65280 << 0 << eng << 1 << 2 << 5;
        QTest::newRow("case-insensitive names") << QByteArray("[dATA]\nclr=255\nLNG=rus\nunits=2\n")
                                                << 255 << 0 << QString("rus") << 1 << 1 << 2;
        QTest::newRow("code kept as written")
            << QByteArray("[Data]\nLng=ENG\n") << 65280 << 0 << QString("ENG") << 1 << 1 << 0;
        QTest::newRow("quoted text")
            << QByteArray("[Data]\nLng=\"ukr\"\n") << 65280 << 0 << QString("ukr") << 1 << 1 << 0;
        // Only ClrPen lies inside [Data]. The Clr before the first section, the keys of [Other]
        // and the Units of [More] must all leave the defaults alone.
        QTest::newRow("other sections and stray keys")
            << QByteArray("Clr=1\n[Other]\nClr=2\nLng=ger\n[Data]\nClrPen=255\n[More]\nUnits=2\n")
            << 65280 << 255 << eng << 1 << 1 << 0;
        // The first occurrence wins, both for a repeated key and for a repeated section: Units is
        // 2, not 1, and the Clr=3 in the second [data] is not picked up.
        QTest::newRow("first of two") << QByteArray("[Data]\nUnits=2\nUnits=1\n[data]\nClr=3\n")
                                      << 65280 << 0 << eng << 1 << 1 << 2;
        // Were the line starting with a semicolon read as a key, Clr would be 255, since the first
        // occurrence wins. The last line has no line end and must still count.
        QTest::newRow("comments, CRLF, BOM")
            << QByteArray("\xEF\xBB\xBF[Data]\r\n;Clr=255\r\n# x\r\nClr=16711680\r\nLng=fra")
            << 16711680 << 0 << QString("fra") << 1 << 1 << 0;
        // A text of 3000 characters is shortened to its first 2047 rather than refused.
        QTest::newRow("text cut at 2047") << "[Data]\nLng=" + QByteArray(3000, 'x') << 65280 << 0
                                          << QString(2047, u'x') << 1 << 1 << 0;
    }
    void read()
    {
        QTemporaryDir dir;
        const QString path = FetchFile(dir);
        QCOMPARE(ReadSettings(path), FetchSettings());
    }

    void write_data()
    {
        AddSettingsColumns();
        // Added after the shared columns, so each row ends with the bytes the file must hold after
        // the write.
        QTest::addColumn<QByteArray>("expected");
        const QString eng = "eng";
        QTest::newRow("created from nothing")
            << QByteArray() << 65280 << 0 << eng << 1 << 1 << 0
            << QByteArray(
                   "[Data]\nClr=65280\nClrPen=0\nLng=eng\nLineWidth=1\nAutoPost=1\nUnits=0\n");
        QTest::newRow("odd values written back")
            << QByteArray() << 255 << -1 << QString("") << 15 << 2 << 5
            << QByteArray("[Data]\nClr=255\nClrPen=-1\nLng=\nLineWidth=15\nAutoPost=2\nUnits=5\n");
        // The key found as "  clr = 5" is rewritten on its own line in the standard spelling. The
        // five missing keys go after the last filled line of the section, before the blank line,
        // so that they do not land in [Tail]. The Clr of [Other] stays 1.
        QTest::newRow("in place, other lines kept")
            << QByteArray(
                   "; settings\n[Other]\nClr=1\n\n[data]\n  clr = 5\nExtra=x\n\n[Tail]\nB=2\n")
            << 255 << 0 << QString("ger") << 3 << 0 << 2
            << QByteArray("; settings\n[Other]\nClr=1\n\n[data]\nClr=255\nExtra=x\nClrPen=0\n"
                          "Lng=ger\nLineWidth=3\nAutoPost=0\nUnits=2\n\n[Tail]\nB=2\n");
        // The last line lacks a line end, so one has to be put in first; otherwise the header
        // would be glued to A=1.
        QTest::newRow("section added after the last line")
            << QByteArray("[Other]\nA=1") << 65280 << 0 << eng << 1 << 1 << -1
            << QByteArray("[Other]\nA=1\n[Data]\nClr=65280\nClrPen=0\nLng=eng\nLineWidth=1\n"
                          "AutoPost=1\nUnits=-1\n");
        // Added lines take over the file's CRLF. Units keeps its place at the top, and the others
        // follow in their usual order.
        QTest::newRow("CRLF kept")
            << QByteArray("[Data]\r\nUnits=2\r\n") << 65280 << 0 << eng << 1 << 1 << 0
            << QByteArray("[Data]\r\nUnits=0\r\nClr=65280\r\nClrPen=0\r\nLng=eng\r\n"
                          "LineWidth=1\r\nAutoPost=1\r\n");
    }
    void write()
    {
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        const QString path = FetchFile(dir);
        const Settings settings = FetchSettings();
        WriteSettings(path, settings);
        QCOMPARE(ReadFile(path), expected);
        // Reading back shows that even values such as -1, 5 or an empty language survive the round
        // trip.
        QCOMPARE(ReadSettings(path), settings);
        // Nothing but the settings file is left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"arealyx.ini"});
    }

    // The Results window's place: written after the six keys, read back, and refused when a key
    // is missing, unreadable or a size is not above 0.
    void resultsGeometry_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QRect>("expected"); // null: none
        QTest::newRow("none") << QByteArray("[Data]\nUnits=1\n") << QRect();
        // A negative position is valid, unlike a size. Names match in either case, and hex works
        // here too: 0x1E0 is 480.
        QTest::newRow("all four") << QByteArray(
                                         "[results]\nleft=-8\nTop=30\nWidth=640\nHeight=0x1E0\n")
                                  << QRect(-8, 30, 640, 480);
        QTest::newRow("one missing")
            << QByteArray("[Results]\nLeft=1\nTop=2\nWidth=3\n") << QRect();
        QTest::newRow("unreadable")
            << QByteArray("[Results]\nLeft=1\nTop=2\nWidth=wide\nHeight=4\n") << QRect();
        QTest::newRow("zero size")
            << QByteArray("[Results]\nLeft=1\nTop=2\nWidth=0\nHeight=4\n") << QRect();
    }
    void resultsGeometry()
    {
        QFETCH(QByteArray, content);
        QFETCH(QRect, expected);
        QTemporaryDir dir;
        const QString path = SettingsFilePath(dir.path());
        WriteFile(path, content);
        // QRect::isNull is true only when width and height are both 0, so the null rectangle can
        // mark the rows that expect no geometry at all.
        QCOMPARE(ReadResultsGeometry(path),
                 expected.isNull() ? std::nullopt : std::optional<QRect>(expected));
    }
    void resultsGeometryWritten()
    {
        QTemporaryDir dir;
        const QString path = SettingsFilePath(dir.path());
        // The open flag is left out here, and the file then holds Open=0.
        WriteSettings(path, DefaultSettings(), QRect(10, -20, 300, 200));
        QCOMPARE(ReadFile(path),
                 QByteArray("[Data]\nClr=65280\nClrPen=0\nLng=eng\nLineWidth=1\nAutoPost=1\n"
                            "Units=0\n[Results]\nLeft=10\nTop=-20\nWidth=300\nHeight=200\n"
                            "Open=0\n"));
        QCOMPARE(ReadResultsGeometry(path), std::optional<QRect>(QRect(10, -20, 300, 200)));
        QVERIFY(!ReadResultsOpen(path));
        WriteSettings(path, DefaultSettings(), QRect(10, -20, 300, 200), true);
        QVERIFY(ReadResultsOpen(path));
        // A run that never opened the window leaves the stored place as it was.
        WriteSettings(path, DefaultSettings());
        QCOMPARE(ReadResultsGeometry(path), std::optional<QRect>(QRect(10, -20, 300, 200)));
        // Without a rectangle the open flag is kept as well, although this call did not pass it.
        QVERIFY(ReadResultsOpen(path));
    }

    // The drawing scale last used: its own key, kept through a write of the six.
    void lastMapScale()
    {
        QTemporaryDir dir;
        const QString path = SettingsFilePath(dir.path());
        // With no file yet, the scale is 1.
        QCOMPARE(ReadLastMapScale(path), 1.0);
        WriteSettings(path, DefaultSettings());
        WriteLastMapScale(path, 2500);
        QCOMPARE(ReadFile(path),
                 QByteArray("[Data]\nClr=65280\nClrPen=0\nLng=eng\nLineWidth=1\nAutoPost=1\n"
                            "Units=0\nMapScale=2500\n"));
        WriteSettings(path, DefaultSettings());
        QCOMPARE(ReadLastMapScale(path), 2500.0);
        // Each of these falls back to 1, even 1e308, which a double could hold.
        for (const char* bad : {"1e308", "0", "-100", "many", "inf"}) {
            WriteFile(path, QByteArray("[Data]\nMapScale=") + bad + "\n");
            QCOMPARE(ReadLastMapScale(path), 1.0);
        }
        // A ratio is accepted as well, and 1:100 reads as 100.
        WriteFile(path, "[Data]\nMapScale=1:100\n");
        QCOMPARE(ReadLastMapScale(path), 100.0);
        // An enlarged detail's scale, 2:1, as it is written.
        WriteLastMapScale(path, 0.5);
        QCOMPARE(ReadLastMapScale(path), 0.5);
    }

    // The area unit: its own key by name, kept through a write of the six; anything else is the
    // unit squared.
    void areaUnit()
    {
        QTemporaryDir dir;
        const QString path = SettingsFilePath(dir.path());
        QCOMPARE(ReadAreaUnit(path), AreaUnit::Squared);
        WriteSettings(path, DefaultSettings());
        WriteAreaUnit(path, AreaUnit::Hectare);
        QCOMPARE(ReadFile(path),
                 QByteArray("[Data]\nClr=65280\nClrPen=0\nLng=eng\nLineWidth=1\nAutoPost=1\n"
                            "Units=0\nAreaUnit=ha\n"));
        WriteSettings(path, DefaultSettings());
        QCOMPARE(ReadAreaUnit(path), AreaUnit::Hectare);
        // Each listed name must map to a unit, since the result is dereferenced unchecked, and
        // must come back unchanged after a write and a read.
        for (const QString& name : AreaUnitNames()) {
            WriteAreaUnit(path, *AreaUnitNamed(name));
            QCOMPARE(AreaUnitName(ReadAreaUnit(path)), name);
        }
        // The match is exact: HA is refused although ha is the written form, and neither the sign
        // for square metres, an empty value nor a number is taken as a name.
        for (const char* bad : {"furlong", "HA", "m\xC2\xB2", "", "3"}) {
            WriteFile(path, QByteArray("[Data]\nAreaUnit=") + bad + "\n");
            QCOMPARE(ReadAreaUnit(path), AreaUnit::Squared);
        }
    }

    void unwritable_data()
    {
        QTest::addColumn<QString>("relativePath");
        // When true, the test makes a folder at the very path the settings file should have.
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing folder")
            << "no such folder/arealyx.ini" << false << "No such file or directory";
        QTest::newRow("a folder in the way") << "arealyx.ini" << true << "Is a directory";
    }
    void unwritable()
    {
        QFETCH(QString, relativePath);
        QFETCH(bool, folder);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(relativePath);
        if (folder) QVERIFY(QDir(dir.path()).mkdir(relativePath));
        try {
            WriteSettings(path, DefaultSettings());
            // Reached only if no exception was thrown; QFAIL then records the failure and leaves
            // the test.
            QFAIL("the write was reported as done");
        } catch (const UserError& e) {
            QCOMPARE(e.message(), "Unable to write to " + path + ": " + reason + '.');
        }
        // Holds in both rows: the path is either absent or still a folder, so a failed write has
        // left no file there.
        QCOMPARE(QFileInfo(path).isFile(), false);
    }

    // A FIFO or a device is not read, and reading never waits for a writer; the close does not
    // replace it. A file over the cap is not read either.
    void notRead_data()
    {
        QTest::addColumn<QString>("kind");   // "fifo", "device link", "over the cap", "at the cap"
        QTest::addColumn<QString>("reason"); // empty: read
        const QString over = QStringLiteral("it is larger than %1 bytes, more than a settings "
                                            "file holds")
                                 .arg(Profile::kMaxFileSize);
        QTest::newRow("a FIFO") << "fifo"
                                << "it is not a regular file";
        QTest::newRow("a link to a device") << "device link"
                                            << "it is not a regular file";
        // The cap itself is still allowed: a file of exactly kMaxFileSize bytes is read, and one
        // more byte gets it refused.
        QTest::newRow("one byte over the cap") << "over the cap" << over;
        QTest::newRow("exactly at the cap") << "at the cap"
                                            << "";
    }
    void notRead()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = SettingsFilePath(dir.path());
        const QByteArray name = QFile::encodeName(path);
        QByteArray content = "[Data]\nUnits=2\n";
        if (kind == "fifo") {
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        } else if (kind == "device link") {
            // Reading /dev/null ends at once, as with an empty file, and would give the defaults
            // anyway. Only the reported reason shows that the device was refused.
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
        } else {
            // Pads the file to exactly the cap with a comment line. The content is 15 bytes, the
            // semicolon and the line end take 2, and the remaining kMaxFileSize - 17 are filler.
            // The Units line stays in front, so it can prove that the file was read.
            content += ';' + QByteArray(Profile::kMaxFileSize - content.size() - 2, 'x') + '\n';
            if (kind == "over the cap") content += '\n';
            WriteFile(path, content);
        }

        // Starts with a text so that a successful read has to clear it; an untouched string would
        // fail the comparison below.
        QString notRead = QStringLiteral("not set");
        // Opening a FIFO for reading can block until a writer appears, so the read runs in its own
        // thread and can be timed. The async policy is needed because a deferred task would not
        // start by itself and wait_for would not report ready. The lambda refers to locals, so it
        // must end before they do.
        auto reading = std::async(std::launch::async, [&] { return ReadSettings(path, &notRead); });
        if (reading.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            // A writer that comes and goes lets a reader blocked on the FIFO go.
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            // With O_NONBLOCK the open fails at once if no reader is waiting, hence the test of
            // fd. Otherwise the close gives the blocked reader an end of file, and the wait below
            // can finish.
            if (fd >= 0) ::close(fd);
            reading.wait();
            QFAIL("reading the settings waited for a writer");
        }
        const Settings settings = reading.get();
        if (reason.isEmpty()) {
            QCOMPARE(settings.UnitIndex, 2);
            QCOMPARE(notRead, QString());
            return;
        }
        QCOMPARE(settings, DefaultSettings());
        QCOMPARE(notRead, "The settings file " + path +
                              " is not used, so the defaults apply: " + reason + '.');
        if (kind == "device link") return; // never written to, whatever the code does
        try {
            // Writing refuses the same files for the same reason instead of replacing them, which
            // would lose a FIFO or a large file.
            WriteSettings(path, DefaultSettings());
            QFAIL("the write was reported as done");
        } catch (const UserError& e) {
            QCOMPARE(e.message(), "Unable to write to " + path + ": " + reason + '.');
        }
        // The FIFO must still exist and still not be a regular file; the file over the cap must
        // hold its old bytes.
        if (kind == "fifo")
            QVERIFY(!QFileInfo(path).isFile() && QFileInfo::exists(path));
        else
            QCOMPARE(ReadFile(path), content);
    }

    // The configuration folder is made where missing; a folder the system refuses is named with
    // the system's reason, not as a missing file.
    void settingsFolder()
    {
        QTemporaryDir dir;
        const QString nested = dir.filePath(QStringLiteral("config/arealyx/arealyx.ini"));
        // Takes the path of the file, not of the folder, and makes every missing level above it,
        // here both config and arealyx.
        MakeSettingsFolder(nested);
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("config/arealyx"))).isDir());
        MakeSettingsFolder(nested); // already there: nothing to do
        WriteSettings(nested, DefaultSettings());
        QCOMPARE(ReadSettings(nested), DefaultSettings());

        // A folder in a file system that makes none, for root as for anyone else.
        const QString refused = QStringLiteral("/sys/arealyx-settings-test");
        const QString path = refused + QStringLiteral("/arealyx/arealyx.ini");
        // Tries the same folder directly to learn the system's own reason, which is then expected
        // in the message. The next line must read errno before another call can change it.
        QVERIFY(::mkdir(QFile::encodeName(refused).constData(), 0777) != 0);
        const QString why = qt_error_string(errno);
        // If the system's reason were a missing file, the comparison below could not tell a real
        // reason from that generic one.
        QVERIFY(why != qt_error_string(ENOENT));
        try {
            MakeSettingsFolder(path);
            QFAIL("the folder was reported as made");
        } catch (const UserError& e) {
            // The message names the first folder that could not be made, not the deeper arealyx
            // folder that was also needed.
            QCOMPARE(e.message(), "Unable to write to " + path + ": the folder " + refused +
                                      " could not be made: " + why + '.');
        }
    }

    void filePath()
    {
        QCOMPARE(SettingsFilePath("/home/user/work"), QString("/home/user/work/arealyx.ini"));
        // The root already ends in a slash, and no second one may be added.
        QCOMPARE(SettingsFilePath("/"), QString("/arealyx.ini"));
    }

    void parseInteger_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::newRow("0x7FFFFFFF") << "0x7FFFFFFF" << true << 2147483647;
        // The top bit becomes the sign, so this gives the lowest int, one step after 0x7FFFFFFF.
        QTest::newRow("0x80000000") << "0x80000000" << true << int(-2147483647 - 1);
        // The value counts, not the number of digits: ten hex digits are fine as long as the
        // result fits 32 bits.
        QTest::newRow("0x0000000001") << "0x0000000001" << true << 1;
        // A sign is accepted before decimal digits but not before 0x.
        QTest::newRow("-0x10") << "-0x10" << false << 0;
        QTest::newRow("0xG") << "0xG" << false << 0;
        QTest::newRow("007") << "007" << true << 7;
        QTest::newRow("+") << "+" << false << 0;
        QTest::newRow("inner blank") << "1 0" << false << 0;
        QTest::newRow("2147483647") << "2147483647" << true << 2147483647;
        QTest::newRow("-2147483649") << "-2147483649" << false << 0;
        // Only ASCII digits count, although Unicode classes this character as a digit with the
        // value 1.
        QTest::newRow("arabic-indic digit") << QString::fromUtf8("\u0661") << false << 0;
    }
    void parseInteger()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        const auto parsed = ParseProfileInteger(text);
        QCOMPARE(parsed.has_value(), valid);
        // The value column of invalid rows is not compared, and an empty optional must not be
        // dereferenced.
        if (valid) QCOMPARE(*parsed, value);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it
// supplies the code for Q_OBJECT and has to follow the class, which is defined in this source file
// and not in a header.
QTEST_GUILESS_MAIN(SettingsTest)
#include "settings_test.moc"
