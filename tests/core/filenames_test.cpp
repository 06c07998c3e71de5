// File names that are not valid UTF-8: their bytes survive from the command line or a folder
// listing to the file opened or saved.
#include "PictureFixtures.h"
#include "core/FileNames.h"
#include "core/file/OpenFile.h"
#include "core/image/PictureFile.h"
#include "core/job/ResultsCsv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

using namespace arealyx;
using fixtures::ColourPicture;

namespace {

// A file written under a name given in bytes, past Qt's file classes.
bool WriteBytesNamed(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const bool written = ::write(fd, bytes.constData(), std::size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && written;
}

QByteArray ReadBytesNamed(const QByteArray& path)
{
    QByteArray bytes;
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0) return bytes;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, n);
    ::close(fd);
    return bytes;
}

// The bytes of a PNG file of the picture, as SavePictureFile writes it.
QByteArray PngBytes(const Picture& picture)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.png"));
    SavePictureFile(picture, path, 96, 96);
    return fixtures::ReadFile(path);
}

// The names in folder, in bytes: Qt's listing cannot hold those that are not UTF-8.
QList<QByteArray> Entries(const QByteArray& folder)
{
    QList<QByteArray> names;
    if (DIR* listing = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(listing)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..") names << name;
        }
        ::closedir(listing);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Removes what Qt's QTemporaryDir could not, since it lists the folder by decoded names.
struct RemoveByBytes {
    QByteArray folder;
    ~RemoveByBytes()
    {
        for (const QByteArray& name : Entries(folder))
            ::unlink((folder + '/' + name).constData());
    }
};

} // namespace

class FileNamesTest : public QObject {
    Q_OBJECT
private slots:
    // Every name comes back byte for byte; valid UTF-8 reads as usual; the shown form has a
    // U+FFFD for each byte that is not UTF-8.
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ASCII") << QByteArray("plan 1.png") << "plan 1.png";
        QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9 \xF0\x9F\x8C\xBF.png")
                               << QString::fromUtf8("caf\xC3\xA9 \xF0\x9F\x8C\xBF.png");
        QTest::newRow("Latin-1") << QByteArray("caf\xE9.png") << QString::fromUtf8("caf\uFFFD.png");
        QTest::newRow("lone continuation") << QByteArray("\x80x") << QString::fromUtf8("\uFFFDx");
        QTest::newRow("overlong slash")
            << QByteArray("\xC0\xAF") << QString::fromUtf8("\uFFFD\uFFFD");
        QTest::newRow("encoded surrogate")
            << QByteArray("\xED\xA0\x80") << QString::fromUtf8("\uFFFD\uFFFD\uFFFD");
        QTest::newRow("cut at the end")
            << QByteArray("a\xE2\x82") << QString::fromUtf8("a\uFFFD\uFFFD");
        QTest::newRow("above U+10FFFF")
            << QByteArray("\xF4\x90\x80\x80") << QString::fromUtf8("\uFFFD\uFFFD\uFFFD\uFFFD");
    }
    void roundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        const QString name = FileNameFromBytes(bytes);
        QCOMPARE(FileNameBytes(name), bytes);
        QCOMPARE(ShownFileName(name), shown);
        if (!shown.contains(QChar(QChar::ReplacementCharacter))) {
            QCOMPARE(name, QString::fromUtf8(bytes));
            QCOMPARE(OpenableFileName(name), name);
        }
    }

    // A message names a file on one line: line breaks, tabs and other control characters are
    // written as escapes, a byte that is not UTF-8 as U+FFFD; anything else is left as it is.
    void messageFileName_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("said");
        QTest::newRow("plain") << QByteArray("plan 1.png") << "plan 1.png";
        QTest::newRow("line break") << QByteArray("plan\n2.png") << "plan\\n2.png";
        QTest::newRow("forged line")
            << QByteArray("a.png: 3 figures\r\nb.png") << "a.png: 3 figures\\r\\nb.png";
        QTest::newRow("tab") << QByteArray("a\tb.png") << "a\\tb.png";
        QTest::newRow("escape sequence") << QByteArray("\x1B[2Ja.png") << "\\x1B[2Ja.png";
        QTest::newRow("delete") << QByteArray("a\x7F.png") << "a\\x7F.png";
        QTest::newRow("line separator") << QByteArray("a\xE2\x80\xA8"
                                                      "b.png")
                                        << "a\\x2028b.png";
        QTest::newRow("Latin-1") << QByteArray("caf\xE9\n.png")
                                 << QString::fromUtf8("caf\uFFFD\\n.png");
        QTest::newRow("backslash stays") << QByteArray("a\\n.png") << "a\\n.png";
    }
    void messageFileName()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, said);
        QCOMPARE(MessageFileName(FileNameFromBytes(bytes)), said);
    }

    // A picture under a Latin-1 name opens and is saved over, and a new one is made, each under
    // its own bytes; messages name it as shown.
    void openAndSaveByBytes()
    {
        QTemporaryDir dir;
        const QByteArray folder = QFile::encodeName(dir.path());
        const RemoveByBytes cleanup{folder};
        const QByteArray oldName = folder + "/caf\xE9.png";
        QVERIFY(WriteBytesNamed(oldName, PngBytes(ColourPicture(7, 5))));
        const QString opened = OpenableFileName(FileNameFromBytes(oldName));
        QCOMPARE(OpenPictureFile(opened).picture.pixels, ColourPicture(7, 5).pixels);
        QCOMPARE(QFileInfo(opened).fileName(), QString::fromUtf8("caf\uFFFD.png"));

        SavePictureFile(ColourPicture(3, 2), opened, 96, 96);
        const QByteArray newName = folder + "/new \xFF.png";
        SavePictureFile(ColourPicture(4, 4), OpenableFileName(FileNameFromBytes(newName)), 96, 96);
        QCOMPARE(ReadBytesNamed(oldName), PngBytes(ColourPicture(3, 2)));
        QCOMPARE(ReadBytesNamed(newName), PngBytes(ColourPicture(4, 4)));
        // Nothing else: no file under the shown name, no temporary file.
        QCOMPARE(Entries(folder), (QList<QByteArray>{"caf\xE9.png", "new \xFF.png"}));

        const QString missing = OpenableFileName(FileNameFromBytes(folder + "/gone\xE9.png"));
        const QString error = fixtures::ErrorOf([&] { OpenPictureFile(missing); });
        QVERIFY2(error.contains(QString::fromUtf8("gone\uFFFD.png")), qPrintable(error));
    }

    // The dialog's name, with U+FFFD, finds the one file in its folder that reads so.
    void pickedInADialog()
    {
        QTemporaryDir dir;
        const QByteArray folder = QFile::encodeName(dir.path());
        const RemoveByBytes cleanup{folder};
        QVERIFY(WriteBytesNamed(folder + "/caf\xE9.png", PngBytes(ColourPicture(6, 3))));
        QVERIFY(WriteBytesNamed(folder + "/two\xE9.png", "a"));
        QVERIFY(WriteBytesNamed(folder + "/two\xE8.png", "b"));
        const QString picked = PickedFileName(dir.filePath(QString::fromUtf8("caf\uFFFD.png")));
        QCOMPARE(OpenPictureFile(picked).picture.pixels, ColourPicture(6, 3).pixels);
        // Two files read the same: the name stays as chosen.
        const QString ambiguous = dir.filePath(QString::fromUtf8("two\uFFFD.png"));
        QCOMPARE(PickedFileName(ambiguous), ambiguous);
        // A name that is there is taken as it is.
        const QString plain = dir.filePath(QStringLiteral("plain.png"));
        QCOMPARE(PickedFileName(plain), plain);
    }

    // The text cell every CSV writer uses: a file name a spreadsheet would run as a formula gets
    // a leading ', then quotes where a comma, quote or line break asks for them.
    void csvTextCell_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cell");
        QTest::newRow("plain") << "leaf.png"
                               << "leaf.png";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("=") << "=1+1.png"
                           << "'=1+1.png";
        QTest::newRow("+") << "+cmd|' -C calc'!A0.png"
                           << "'+cmd|' -C calc'!A0.png";
        QTest::newRow("-") << "-2+3.png"
                           << "'-2+3.png";
        QTest::newRow("@") << "@SUM(1).png"
                           << "'@SUM(1).png";
        QTest::newRow("tab") << "\t=1.png"
                             << "'\t=1.png";
        QTest::newRow("carriage return") << "\r=1.png"
                                         << "\"'\r=1.png\"";
        QTest::newRow("formula with quotes and a comma")
            << "=HYPERLINK(\"x\",\"y\").png"
            << "\"'=HYPERLINK(\"\"x\"\",\"\"y\"\").png\"";
        QTest::newRow("comma") << "a,b.png"
                               << "\"a,b.png\"";
        QTest::newRow("= further in") << "a=1+1.png"
                                      << "a=1+1.png";
        QTest::newRow("' already") << "'=1.png"
                                   << "'=1.png";
    }
    void csvTextCell()
    {
        QFETCH(QString, text);
        QFETCH(QString, cell);
        QCOMPARE(CsvField(text), cell);
    }
};

QTEST_GUILESS_MAIN(FileNamesTest)
#include "filenames_test.moc"
