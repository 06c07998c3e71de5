#include "core/image/Filters.h"
#include "core/image/History.h"

#include <QFile>
#include <QList>
#include <QMap>
#include <QRect>
#include <QTest>

#include <sys/resource.h>

using namespace arealyx;

namespace {

// One row of a history table: the action, then what the user sees after it.
struct Step {
    QString action; // "open A", "change B" (recorded edit), "edit X" (unrecorded), "undo", "redo"
    QString ring;   // the pictures in slots 0.. in order
    int count;
    int position;
    QChar screen;
    bool undo;
    bool redo;
};
using Script = QList<Step>;

// How a script tells the history about its changes.
enum class Telling {
    Nothing,   // plain recordings: every tile compared, undo restores everything
    Rectangle, // each recording passes the changes since the last one
    Noted,     // each change is noted as it is made
};

// 300 x 200 spans several tiles and ends mid-tile in both directions; no tile is of one colour.
QImage MakeBase(QChar name, QSize size = {300, 200})
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, name.unicode() & 0xFF));
    return image;
}

int TilesIn(QSize size)
{
    const int side = History::kTileSize;
    return ((size.width() + side - 1) / side) * ((size.height() + side - 1) / side);
}

// Bytes a snapshot stores for tiles of its own that hold pixels.
// Bytes of address space the process has mapped now.
rlim_t AddressSpaceInUse()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return rlim_t(line.mid(7).trimmed().split(' ').front().toULongLong()) * 1024;
    return 0;
}

std::size_t TileBytes(int tiles)
{
    return std::size_t(tiles) * History::kTileSize * History::kTileSize * sizeof(QRgb);
}

// A small edit whose place and colour depend on the picture it gives; some cross tile borders.
QRect EditRect(QChar name)
{
    const int n = name.unicode() - 'A';
    return QRect((n * 53) % 260, (n * 37) % 170, 30, 25);
}

void Fill(Picture& picture, const QRect& rect, QChar name)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            picture.pixels.setPixel(x, y, qRgb(name.unicode() * 7 & 0xFF, 255, name.unicode()));
}

QString Row(const Step& step)
{
    return step.action + QStringLiteral(" -> ") + step.ring;
}

} // namespace

Q_DECLARE_METATYPE(Script)
Q_DECLARE_METATYPE(Telling)

class HistoryTest : public QObject {
    Q_OBJECT
private slots:
    void sequences_data()
    {
        QTest::addColumn<Telling>("telling");
        QTest::addColumn<Script>("script");

        // clang-format off
        //   action       slots 0..      count pos screen Undo  Redo
        const Script undoRedo = {
            {"open A",     "A",            1, 1, 'A', false, false},
            {"change B",   "AB",           2, 2, 'B', true,  false},
            {"change C",   "ABC",          3, 3, 'C', true,  false},
            {"undo",       "ABC",          3, 1, 'B', true,  true},
            {"undo",       "ABC",          3, 0, 'A', false, true},
            {"redo",       "ABC",          3, 1, 'B', true,  true},
            {"redo",       "ABC",          3, 2, 'C', true,  false},
        };
        const Script recordAfterUndo = {
            {"open A",     "A",            1, 1, 'A', false, false},
            {"change B",   "AB",           2, 2, 'B', true,  false},
            {"change C",   "ABC",          3, 3, 'C', true,  false},
            {"undo",       "ABC",          3, 1, 'B', true,  true},
            {"change D",   "ABCD",         4, 2, 'D', true,  true},
            {"undo",       "ABCD",         4, 1, 'B', true,  true},
            {"redo",       "ABCD",         4, 2, 'C', true,  true},
            {"redo",       "ABCD",         4, 3, 'D', true,  false},
            {"redo",       "ABCD",         4, 3, 'D', true,  false},  // disabled: nothing happens
        };
        // A is the opened picture, B..J the changes F1..F9, K is F10.
        Script fullRing = {
            {"open A",     "A",            1, 1, 'A', false, false},
            {"change B",   "AB",           2, 2, 'B', true,  false},
            {"change C",   "ABC",          3, 3, 'C', true,  false},
            {"change D",   "ABCD",         4, 4, 'D', true,  false},
            {"change E",   "ABCDE",        5, 5, 'E', true,  false},
            {"change F",   "ABCDEF",       6, 6, 'F', true,  false},
            {"change G",   "ABCDEFG",      7, 7, 'G', true,  false},
            {"change H",   "ABCDEFGH",     8, 8, 'H', true,  false},
            {"change I",   "ABCDEFGHI",    9, 9, 'I', true,  false},
            {"change J",   "ABCDEFGHIJ",  10, 10, 'J', true, false},
            {"change K",   "BCDEFGHIJK",  10, 10, 'K', true, false},
        };
        const Script walkBack = fullRing + Script{
            {"undo",       "BCDEFGHIJK",  10, 8, 'J', true,  true},
            {"undo",       "BCDEFGHIJK",  10, 7, 'I', true,  true},
            {"undo",       "BCDEFGHIJK",  10, 6, 'H', true,  true},
            {"undo",       "BCDEFGHIJK",  10, 5, 'G', true,  true},
            {"undo",       "BCDEFGHIJK",  10, 4, 'F', true,  true},
            {"undo",       "BCDEFGHIJK",  10, 3, 'E', true,  true},
            {"undo",       "BCDEFGHIJK",  10, 2, 'D', true,  true},
            {"undo",       "BCDEFGHIJK",  10, 1, 'C', true,  true},
            {"undo",       "BCDEFGHIJK",  10, 0, 'B', false, true},
            {"undo",       "BCDEFGHIJK",  10, 0, 'B', false, true},  // A is gone
        };
        // L is G, the fill on F9 after one undo at the limit.
        const Script ringAfterUndo = fullRing + Script{
            {"undo",       "BCDEFGHIJK",  10, 8, 'J', true,  true},
            {"change L",   "CDEFGHIJKL",  10, 9, 'L', true,  true},
            {"redo",       "CDEFGHIJKL",  10, 9, 'L', true,  false},
            {"undo",       "CDEFGHIJKL",  10, 8, 'K', true,  true},
            {"redo",       "CDEFGHIJKL",  10, 9, 'L', true,  false},
        };
        const Script twoUndosThenChange = {
            {"open A",     "A",            1, 1, 'A', false, false},
            {"change B",   "AB",           2, 2, 'B', true,  false},
            {"change C",   "ABC",          3, 3, 'C', true,  false},
            {"undo",       "ABC",          3, 1, 'B', true,  true},
            {"undo",       "ABC",          3, 0, 'A', false, true},
            {"change D",   "ABCD",         4, 1, 'D', true,  true},
            {"redo",       "ABCD",         4, 2, 'C', true,  true},
        };
        // X and Y are edits that are not recorded, like the right-button refill.
        const Script unrecordedEdits = {
            {"open A",     "A",            1, 1, 'A', false, false},
            {"change B",   "AB",           2, 2, 'B', true,  false},
            {"edit X",     "AB",           2, 2, 'X', true,  false},
            {"undo",       "AB",           2, 0, 'A', false, true},
            {"edit Y",     "AB",           2, 0, 'Y', false, true},
            {"change Z",   "ABZ",          3, 1, 'Z', true,  true},
            {"redo",       "ABZ",          3, 2, 'Z', true,  false},
        };
        const Script secondOpen = {
            {"open A",     "A",            1, 1, 'A', false, false},
            {"change B",   "AB",           2, 2, 'B', true,  false},
            {"undo",       "AB",           2, 0, 'A', false, true},
            {"open C",     "C",            1, 1, 'C', false, false},
            {"undo",       "C",            1, 1, 'C', false, false},
        };
        // clang-format on

        const QList<std::pair<const char*, Script>> scripts = {
            {"undo and redo", undoRedo},
            {"record after undo", recordAfterUndo},
            {"full ring walked back", walkBack},
            {"full ring, record after undo", ringAfterUndo},
            {"two undos then a change", twoUndosThenChange},
            {"unrecorded edits", unrecordedEdits},
            {"second open", secondOpen},
        };
        for (const auto& [name, script] : scripts) {
            QTest::addRow("%s, tiles compared", name) << Telling::Nothing << script;
            QTest::addRow("%s, changed rectangle given", name) << Telling::Rectangle << script;
            QTest::addRow("%s, changes noted", name) << Telling::Noted << script;
        }
    }

    void sequences()
    {
        QFETCH(Telling, telling);
        QFETCH(Script, script);

        History history;
        Picture screen;
        QMap<QChar, Picture> named;
        QRect pending; // unrecorded changes since the picture last matched the history
        for (const Step& step : script) {
            const QStringList words = step.action.split(' ');
            const QChar name = words.size() > 1 ? words[1][0] : QChar();
            if (words[0] == "open") {
                screen = Picture{MakeBase(name), PixelFormat{24, {}}};
                named[name] = screen;
                history.ResetHistory(screen);
                pending = QRect();
            } else if (words[0] == "change" || words[0] == "edit") {
                Fill(screen, EditRect(name), name);
                named[name] = Picture{screen.pixels.copy(), screen.format};
                pending |= EditRect(name);
                if (telling == Telling::Noted) history.NoteChange(screen, EditRect(name));
                if (words[0] == "change") {
                    if (telling == Telling::Rectangle)
                        history.RecordSnapshot(screen, pending);
                    else
                        history.RecordSnapshot(screen);
                    pending = QRect();
                }
            } else {
                const bool enabled = words[0] == "undo" ? history.CanUndo() : history.CanRedo();
                const bool shown = words[0] == "undo" ? history.Undo(screen) : history.Redo(screen);
                QVERIFY2(enabled || !shown, qPrintable(Row(step)));
                if (shown) pending = QRect();
            }

            QVERIFY2(history.SnapshotCount() == step.count, qPrintable(Row(step)));
            QVERIFY2(history.UndoPosition() == step.position, qPrintable(Row(step)));
            QVERIFY2(history.CanUndo() == step.undo, qPrintable(Row(step)));
            QVERIFY2(history.CanRedo() == step.redo, qPrintable(Row(step)));
            QVERIFY2(screen.pixels == named.value(step.screen).pixels, qPrintable(Row(step)));
            for (int slot = 0; slot < step.ring.size(); ++slot)
                QVERIFY2(history.SnapshotPicture(slot).pixels ==
                             named.value(step.ring[slot]).pixels,
                         qPrintable(Row(step) + QStringLiteral(" slot %1").arg(slot)));
        }
    }

    void nothingBeforeTheFirstPicture()
    {
        History history;
        Picture picture{MakeBase('A'), PixelFormat{}};
        Picture empty;
        BlackWhite(empty);
        history.RecordSnapshot(empty);
        history.RecordSnapshot(picture);
        QVERIFY(!history.HasHistory());
        QCOMPARE(history.SnapshotCount(), 0);
        QCOMPARE(history.UndoPosition(), 0);
        QVERIFY(!history.CanUndo());
        QVERIFY(!history.CanRedo());
        QVERIFY(!history.Undo(picture));
        QVERIFY(!history.Redo(picture));
        QCOMPARE(picture.pixels, MakeBase('A'));
        QCOMPARE(history.BytesHeld(), std::size_t(0));
    }

    // Edits made in the same buffer after recording, or after restoring, never reach a snapshot.
    void snapshotsIgnoreLaterEdits()
    {
        History history;
        Picture screen{MakeBase('A'), PixelFormat{24, {}}};
        history.ResetHistory(screen);
        Fill(screen, QRect(0, 0, 300, 200), 'B');
        QCOMPARE(history.SnapshotPicture(0).pixels, MakeBase('A'));
        history.RecordSnapshot(screen);
        QVERIFY(history.Undo(screen));
        Fill(screen, EditRect('C'), 'C');
        QCOMPARE(history.SnapshotPicture(0).pixels, MakeBase('A'));
        QVERIFY(history.Redo(screen));
        QCOMPARE(screen.pixels.pixel(299, 199), qRgb('B' * 7 & 0xFF, 255, 'B'));
    }

    void sizeAndFormatAreRestored()
    {
        QList<QRgb> grey;
        for (int level = 0; level < 256; ++level)
            grey.append(qRgb(level, level, level));
        History history;
        Picture screen{MakeBase('A'), PixelFormat{8, grey}};
        history.ResetHistory(screen);
        ApplyPosterizeRule(screen);
        history.RecordSnapshot(screen);
        Picture wider{QImage(400, 130, QImage::Format_RGB32), PixelFormat{32, {}}};
        wider.pixels.fill(Qt::white);
        history.RecordSnapshot(wider, QRect(0, 0, 10, 10)); // a new size is copied whole

        QVERIFY(history.Undo(wider));
        QCOMPARE(wider.format.bitsPerPixel, 4);
        QCOMPARE(wider.format.palette, Palette16());
        QCOMPARE(wider.pixels, screen.pixels);
        QVERIFY(history.Undo(wider));
        QCOMPARE(wider.format.bitsPerPixel, 8);
        QCOMPARE(wider.format.palette, grey);
        QCOMPARE(wider.pixels, MakeBase('A'));
        QVERIFY(history.Redo(wider));
        QVERIFY(history.Redo(wider));
        QCOMPARE(wider.pixels.size(), QSize(400, 130));
        QCOMPARE(wider.pixels.pixel(399, 129), qRgb(255, 255, 255));
        QCOMPARE(wider.format.bitsPerPixel, 32);
    }

    void unchangedTilesAreShared()
    {
        History history;
        Picture screen{MakeBase('A', {1024, 768}), PixelFormat{24, {}}};
        const auto pictureBytes = std::size_t(screen.pixels.sizeInBytes());
        history.ResetHistory(screen);
        QCOMPARE(history.BytesHeld(), pictureBytes);
        history.RecordSnapshot(screen); // nothing changed: a step, but no new pixels
        QCOMPARE(history.SnapshotCount(), 2);
        QCOMPARE(history.BytesHeld(), pictureBytes);
        for (char name = 'A'; name < 'A' + 10; ++name) {
            Fill(screen, EditRect(QChar(name)), QChar(name));
            history.RecordSnapshot(screen);
        }
        // Each edit touches at most four tiles.
        QVERIFY(history.BytesHeld() <= pictureBytes + TileBytes(10 * 4));
        QVERIFY(history.BytesHeld() > pictureBytes);
    }

    // A tile of one colour is stored without pixels, and restored exactly.
    void tilesOfOneColourHoldNoPixels()
    {
        History history;
        Picture screen{QImage(1000, 700, QImage::Format_RGB32), PixelFormat{24, {}}};
        screen.pixels.fill(qRgb(250, 250, 250));
        history.ResetHistory(screen);
        QCOMPARE(history.BytesHeld(), std::size_t(0));
        const QRect stroke(130, 140, 3, 300); // crosses three tile rows of one tile column
        Fill(screen, stroke, 'S');
        const QImage drawn = screen.pixels.copy();
        history.RecordSnapshot(screen);
        QCOMPARE(history.BytesHeld(), TileBytes(3));
        QVERIFY(history.Undo(screen));
        QCOMPARE(screen.pixels.pixel(131, 200), qRgb(250, 250, 250));
        QVERIFY(history.Redo(screen));
        QCOMPARE(screen.pixels, drawn);
    }

    // Fill, undo, fill again: a capture takes tiles it can find anywhere in the ring instead of
    // storing the same pixels twice.
    void captureSharesTilesWithTheRing_data()
    {
        QTest::addColumn<QString>("steps"); // after the opened picture A: letters fill, u undoes
        QTest::addColumn<int>("newEdits");  // edits whose pixels the ring did not hold yet

        QTest::newRow("fill, undo, the same fill") << "Bu B" << 1;
        QTest::newRow("the same fill after two others") << "BCuu B" << 2;
        QTest::newRow("each fill back after its undo") << "Bu B Cu C Bu B" << 2;
        QTest::newRow("different fills") << "Bu C" << 2;
        QTest::newRow("no undo: the same fill twice") << "BB" << 1;
    }

    void captureSharesTilesWithTheRing()
    {
        QFETCH(QString, steps);
        QFETCH(int, newEdits);

        // One fixed place for every fill, covering whole tiles and parts of others.
        const QRect place(100, 90, 300, 260);
        const Picture opened{MakeBase('A', {1024, 768}), PixelFormat{24, {}}};
        const auto pictureBytes = std::size_t(opened.pixels.sizeInBytes());
        // What one fill of the place adds to a history that holds only the opened picture.
        std::size_t perEdit = 0;
        {
            History single;
            Picture screen = opened;
            single.ResetHistory(screen);
            Fill(screen, place, 'B');
            single.RecordSnapshot(screen, place);
            perEdit = single.BytesHeld() - pictureBytes;
        }
        QVERIFY(perEdit > 0);

        History history;
        Picture screen = opened;
        history.ResetHistory(screen);
        for (QChar step : steps) {
            if (step == 'u') {
                QVERIFY(history.Undo(screen));
            } else if (step != ' ') {
                Fill(screen, place, step);
                history.RecordSnapshot(screen, place);
            }
        }
        QCOMPARE(history.BytesHeld(), pictureBytes + std::size_t(newEdits) * perEdit);
    }

    // Undo and Redo write back only the tiles that differ from the screen, and the screen then
    // equals the snapshot whatever was changed, noted or not.
    void restoreWritesOnlyWhatDiffers_data()
    {
        QTest::addColumn<QList<QRect>>("noted");   // changes made and noted after the recording
        QTest::addColumn<QList<QRect>>("unnoted"); // then changes made without a note
        QTest::addColumn<int>("tiles");            // tiles the undo is expected to write

        // The recorded change B lies in the first tile.
        QTest::newRow("nothing since B") << QList<QRect>{} << QList<QRect>{} << 1;
        QTest::newRow("a noted change in another tile")
            << QList<QRect>{QRect(700, 400, 20, 20)} << QList<QRect>{} << 2;
        QTest::newRow("noted changes across four tiles")
            << QList<QRect>{QRect(120, 120, 20, 20), QRect(250, 10, 10, 10)} << QList<QRect>{} << 5;
        QTest::newRow("an unnoted change: everything")
            << QList<QRect>{} << QList<QRect>{QRect(700, 500, 20, 20)} << TilesIn({1024, 768});
        QTest::newRow("an unnoted change after a noted one")
            << QList<QRect>{QRect(300, 300, 5, 5)} << QList<QRect>{QRect(900, 10, 5, 5)}
            << TilesIn({1024, 768});
    }

    void restoreWritesOnlyWhatDiffers()
    {
        QFETCH(QList<QRect>, noted);
        QFETCH(QList<QRect>, unnoted);
        QFETCH(int, tiles);

        History history;
        Picture screen{MakeBase('A', {1024, 768}), PixelFormat{24, {}}};
        history.ResetHistory(screen);
        const QImage opened = screen.pixels.copy();
        Fill(screen, QRect(10, 10, 50, 50), 'B');
        history.RecordSnapshot(screen, QRect(10, 10, 50, 50));
        const QImage recorded = screen.pixels.copy();
        QChar name = 'C';
        for (const QRect& rect : noted) {
            Fill(screen, rect, name = QChar(name.unicode() + 1));
            history.NoteChange(screen, rect);
        }
        for (const QRect& rect : unnoted)
            Fill(screen, rect, name = QChar(name.unicode() + 1));

        QVERIFY(history.Undo(screen));
        QCOMPARE(history.TilesLastRestored(), tiles);
        QCOMPARE(screen.pixels, opened);
        QVERIFY(history.Redo(screen));
        QCOMPARE(screen.pixels, recorded);
    }

    // A recording that runs out of memory throws and leaves the history as it was.
    void failedCaptureChangesNothing()
    {
        // 384 tiles a picture: two different ones need more than one block of tile memory.
        const QSize size(3000, 2000);
        History history;
        Picture screen{MakeBase('A', size), PixelFormat{24, {}}};
        history.ResetHistory(screen);
        Fill(screen, EditRect('B'), 'B');
        history.RecordSnapshot(screen, EditRect('B'));
        const QImage recorded = screen.pixels.copy();
        Picture other{MakeBase('C', size), PixelFormat{24, {}}};

        rlimit saved{};
        QVERIFY(getrlimit(RLIMIT_AS, &saved) == 0);
        rlimit tight = saved;
        tight.rlim_cur = AddressSpaceInUse() + (8u << 20); // too little for another block
        QVERIFY(setrlimit(RLIMIT_AS, &tight) == 0);
        bool thrown = false;
        try {
            history.RecordSnapshot(other);
        } catch (...) {
            thrown = true;
        }
        QVERIFY(setrlimit(RLIMIT_AS, &saved) == 0);

        QVERIFY(thrown);
        QCOMPARE(history.SnapshotCount(), 2);
        QCOMPARE(history.UndoPosition(), 2);
        QCOMPARE(history.SnapshotPicture(1).pixels, recorded);
        QVERIFY(history.Undo(screen));
        QCOMPARE(screen.pixels, MakeBase('A', size));
        history.RecordSnapshot(other);
        QCOMPARE(history.SnapshotCount(), 3);
        QCOMPARE(history.SnapshotPicture(2).pixels, other.pixels);
    }

    // Snapshots of a new size share nothing with the old ones; the ring still restores both.
    void noteOnAnotherSizeFallsBackToWholePictures()
    {
        History history;
        Picture screen{MakeBase('A'), PixelFormat{24, {}}};
        history.ResetHistory(screen);
        Picture other{MakeBase('B', {200, 300}), PixelFormat{24, {}}};
        history.NoteChange(other, QRect(0, 0, 5, 5));
        history.RecordSnapshot(other);
        QVERIFY(history.Undo(other));
        QCOMPARE(other.pixels, MakeBase('A'));
        QVERIFY(history.Redo(other));
        QCOMPARE(other.pixels, MakeBase('B', {200, 300}));
    }

    // Whether the picture on screen may differ from the one opened or last saved, after each
    // step: "fill X" an edit noted and recorded, "refill X" one noted but not recorded (the right
    // button), "unnoted X" one the history was never told of, "back" an edit that gives the
    // opened pixels back under the first fill, "record" a recording of an unchanged screen.
    void changedSinceSaved_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<bool>>("changed");
        QTest::newRow("opened") << QStringList{"open"} << QList<bool>{false};
        QTest::newRow("fill, undo, redo") << QStringList{"open", "fill B", "undo", "redo"}
                                          << QList<bool>{false, true, false, true};
        QTest::newRow("saved, then undone and redone")
            << QStringList{"open", "fill B", "save", "undo", "redo", "fill C"}
            << QList<bool>{false, true, false, true, false, true};
        QTest::newRow("a recording that changed nothing")
            << QStringList{"open", "record", "fill B", "save", "record"}
            << QList<bool>{false, false, true, false, false};
        QTest::newRow("an edit that gives the opened pixels back")
            << QStringList{"open", "fill B", "back"} << QList<bool>{false, true, false};
        QTest::newRow("right-button refill, never recorded")
            << QStringList{"open", "refill B", "save", "record", "refill C", "undo", "redo"}
            << QList<bool>{false, true, false, false, true, true, false};
        QTest::newRow("saved with a refill, then undone")
            << QStringList{"open", "fill B", "refill C", "save", "undo", "redo"}
            << QList<bool>{false, true, true, false, true, true};
        QTest::newRow("a write without a note")
            << QStringList{"open", "unnoted B", "record"} << QList<bool>{false, true, true};
        QTest::newRow("the opened state left the ring")
            << QStringList{"open",   "fill B", "fill C", "fill D", "fill E", "fill F", "fill G",
                           "fill H", "fill I", "fill J", "fill K", "undo",   "undo",   "undo",
                           "undo",   "undo",   "undo",   "undo",   "undo",   "undo"}
            << QList<bool>{false, true, true, true, true, true, true, true, true, true,
                           true,  true, true, true, true, true, true, true, true, true};
        QTest::newRow("a new picture starts unchanged")
            << QStringList{"open", "fill B", "open"} << QList<bool>{false, true, false};
    }
    void changedSinceSaved()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<bool>, changed);
        History history;
        Picture screen;
        QVERIFY(!history.ChangedSinceSaved(screen));
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const QStringList words = steps[i].split(' ');
            const QChar name = words.size() > 1 ? words[1][0] : QChar();
            if (words[0] == "open") {
                screen = Picture{MakeBase('A'), PixelFormat{24, {}}};
                history.ResetHistory(screen);
            } else if (words[0] == "fill" || words[0] == "refill" || words[0] == "unnoted") {
                Fill(screen, EditRect(name), name);
                if (words[0] != "unnoted") history.NoteChange(screen, EditRect(name));
                if (words[0] == "fill") history.RecordSnapshot(screen);
            } else if (words[0] == "back") {
                const QRect rect = EditRect('B');
                const QImage opened = MakeBase('A');
                for (int y = rect.top(); y <= rect.bottom(); ++y)
                    for (int x = rect.left(); x <= rect.right(); ++x)
                        screen.pixels.setPixel(x, y, opened.pixel(x, y));
                history.RecordSnapshot(screen, rect);
            } else if (words[0] == "record") {
                history.RecordSnapshot(screen);
            } else if (words[0] == "save") {
                history.MarkSaved(screen);
            } else if (words[0] == "undo") {
                history.Undo(screen);
            } else if (words[0] == "redo") {
                history.Redo(screen);
            }
            QVERIFY2(history.ChangedSinceSaved(screen) == changed[i],
                     qPrintable(steps.mid(0, i + 1).join(QStringLiteral(", "))));
        }
    }
};

QTEST_GUILESS_MAIN(HistoryTest)
#include "history_test.moc"
