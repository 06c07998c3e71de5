/*
 * Checks FloodFill against hand-drawn character pictures and against a slow queue-based fill run
 * on generated pictures. The table-driven cases turn rows of characters into an image, fill it,
 * then compare the resulting art, the returned bounding rectangle and the pixel format. The
 * generated cases start two copies from one picture, apply the same run of fills to both and
 * compare after each fill, so an early difference is not buried by later paint. Two last tests
 * cover image copies that share pixel data and input in a 16-bit format. Each test builds its own
 * image, so none depends on another having run.
 */
#include "core/AsciiPicture.h"
#include "core/measure/FloodFill.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTest>
#include <deque>
#include <vector>

using namespace arealyx;

// Lets FillType travel through QTest::addColumn and QFETCH, which store values as meta types. The
// macro has to stand at global scope, hence the qualified name.
Q_DECLARE_METATYPE(arealyx::FillType)

namespace {

// A plain breadth-first fill over QImage::pixel, the yardstick for the span fill.
QRect ReferenceFill(QImage& image, QPoint seed, Color fill, FillType type, Color border)
{
    // An outside seed must be refused before image.pixel(seed) is read; the null rectangle
    // returned means nothing was painted.
    if (!image.rect().contains(seed)) return {};
    const QRgb paint = ColorToRgb(fill);
    const QRgb seedColour = image.pixel(seed) | 0xFF000000;
    const QRgb borderColour = ColorToRgb(border);
    // Reads the live image, yet always sees original colours: a pixel is painted only after it is
    // marked in seen, and callers test seen first. That keeps a border fill working even when the
    // paint equals the border colour.
    auto inside = [&](QPoint p) {
        const QRgb c = image.pixel(p) | 0xFF000000;
        return type == FillType::Surface ? c == seedColour : c != borderColour;
    };
    // Only a surface fill stops when the seed already has the paint colour. A border fill repaints
    // such pixels and counts them in the rectangle.
    if (!inside(seed) || (type == FillType::Surface && seedColour == paint)) return {};
    std::vector<char> seen(std::size_t(image.width() * image.height()), 0);
    std::deque<QPoint> queue{seed};
    // Pixels are marked when queued, not when painted, so one reached from several neighbours
    // enters the queue once.
    seen[std::size_t(seed.y() * image.width() + seed.x())] = 1;
    QRect painted;
    while (!queue.empty()) {
        const QPoint p = queue.front();
        queue.pop_front();
        image.setPixel(p, paint);
        painted |= QRect(p, QSize(1, 1));
        // Four neighbours only, so regions that touch just at a corner stay separate.
        for (QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint q = p + step;
            if (!image.rect().contains(q)) continue;
            char& s = seen[std::size_t(q.y() * image.width() + q.x())];
            if (!s && inside(q)) {
                s = 1;
                queue.push_back(q);
            }
        }
    }
    return painted;
}

} // namespace

class FloodFillTest : public QObject {
    Q_OBJECT
private slots:
    void fill_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QPoint>("seed");
        QTest::addColumn<FillType>("type");
        QTest::addColumn<QChar>("fill");
        QTest::addColumn<QChar>("border");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QRect>("changed");

        // The interior spans columns 2 to 4 and rows 2 to 3, which gives the expected QRect(2, 2,
        // 3, 2).
        const QStringList square{".......", ".#####.", ".#...#.", ".#...#.", ".#####.", "......."};
        QTest::newRow("surface inside a contour")
            << square << QPoint(3, 2) << FillType::Surface << QChar('g') << QChar('#')
            << QStringList{".......", ".#####.", ".#ggg#.", ".#ggg#.", ".#####.", "......."}
            << QRect(2, 2, 3, 2);
        // The seed is on the ring itself, so the ring is recoloured although '#' is also passed as
        // the border: a surface fill ignores that argument.
        QTest::newRow("surface on the contour line")
            << square << QPoint(1, 4) << FillType::Surface << QChar('g') << QChar('#')
            << QStringList{".......", ".ggggg.", ".g...g.", ".g...g.", ".ggggg.", "......."}
            << QRect(1, 1, 5, 4);
        QTest::newRow("border inside a contour of the pen colour")
            << square << QPoint(3, 3) << FillType::Border << QChar('g') << QChar('#')
            << QStringList{".......", ".#####.", ".#ggg#.", ".#ggg#.", ".#####.", "......."}
            << QRect(2, 2, 3, 2);

        // Neighbouring '#' pixels here meet only at corners. A fill that stepped diagonally would
        // leak into the lower left half.
        const QStringList diagonal{"#.....", ".#....", "..#...", "...#..", "....#.", ".....#"};
        const QStringList upperFilled{"#ggggg", ".#gggg", "..#ggg", "...#gg", "....#g", ".....#"};
        QTest::newRow("one-pixel diagonal closes a surface")
            << diagonal << QPoint(4, 1) << FillType::Surface << QChar('g') << QChar('#')
            << upperFilled << QRect(1, 0, 5, 5);
        QTest::newRow("one-pixel diagonal closes a border fill")
            << diagonal << QPoint(5, 0) << FillType::Border << QChar('g') << QChar('#')
            << upperFilled << QRect(1, 0, 5, 5);

        QTest::newRow("border crosses a contour of another colour")
            << QStringList{"......", ".rrrr.", ".r..r.", ".rrrr.", "......"} << QPoint(2, 2)
            << FillType::Border << QChar('g') << QChar('#')
            << QStringList{"gggggg", "gggggg", "gggggg", "gggggg", "gggggg"} << QRect(0, 0, 6, 5);
        QTest::newRow("border paints over every colour but the pen's")
            << QStringList{"#######", "#..r.g#", "#.rbr.#", "#g.r..#", "#######"} << QPoint(1, 1)
            << FillType::Border << QChar('g') << QChar('#')
            << QStringList{"#######", "#ggggg#", "#ggggg#", "#ggggg#", "#######"}
            << QRect(1, 1, 5, 3);
        // Fresh paint looks like border here, so a fill that mistook its own paint for a barrier
        // would leave part of the 3 by 2 interior undone.
        QTest::newRow("border with a fill of the border colour")
            << QStringList{"rrrrr", "r.g.r", "r...r", "rrrrr"} << QPoint(1, 1) << FillType::Border
            << QChar('r') << QChar('r') << QStringList{"rrrrr", "rrrrr", "rrrrr", "rrrrr"}
            << QRect(1, 1, 3, 2);
        QTest::newRow("border seed on the border colour")
            << square << QPoint(1, 1) << FillType::Border << QChar('g') << QChar('#') << square
            << QRect();

        const QStringList filled{"#####", "#ggg#", "#ggg#", "#####"};
        QTest::newRow("surface with the seed's own colour")
            << filled << QPoint(2, 1) << FillType::Surface << QChar('g') << QChar('#') << filled
            << QRect();
        QTest::newRow("white clears a filled region")
            << filled << QPoint(3, 2) << FillType::Surface << QChar('.') << QChar('#')
            << QStringList{"#####", "#...#", "#...#", "#####"} << QRect(1, 1, 3, 2);

        // The rectangle bounds the painted pixels rather than counting them: it covers all 5 by 5
        // although the ring and its centre stay as they were.
        const QStringList island{".....", ".###.", ".#.#.", ".###.", "....."};
        QTest::newRow("region touching every border")
            << island << QPoint(4, 4) << FillType::Surface << QChar('b') << QChar('#')
            << QStringList{"bbbbb", "b###b", "b#.#b", "b###b", "bbbbb"} << QRect(0, 0, 5, 5);
        // From the top left the fill must run down to the bottom row, along it, and then up into
        // the three other gaps.
        QTest::newRow("comb: the fill turns back up")
            << QStringList{".#.#.#.", ".#.#.#.", ".#.#.#.", "......."} << QPoint(0, 0)
            << FillType::Surface << QChar('g') << QChar('#')
            << QStringList{"g#g#g#g", "g#g#g#g", "g#g#g#g", "ggggggg"} << QRect(0, 0, 7, 4);

        // The picture is 7 wide and 6 high, so each point lies one step beyond a different edge.
        for (QPoint outside : {QPoint(-1, 2), QPoint(7, 2), QPoint(3, -1), QPoint(3, 6)}) {
            const QByteArray where =
                QByteArray::number(outside.x()) + "," + QByteArray::number(outside.y());
            QTest::newRow("surface seed outside " + where)
                << square << outside << FillType::Surface << QChar('g') << QChar('#') << square
                << QRect();
            QTest::newRow("border seed outside " + where)
                << square << outside << FillType::Border << QChar('g') << QChar('#') << square
                << QRect();
        }
    }
    void fill()
    {
        QFETCH(QStringList, before);
        QFETCH(QPoint, seed);
        QFETCH(FillType, type);
        QFETCH(QChar, fill);
        QFETCH(QChar, border);
        QFETCH(QStringList, after);
        QFETCH(QRect, changed);

        QImage image = ascii::Picture(before);
        const QRect painted =
            FloodFill(image, seed, ascii::ColorOf(fill), type, ascii::ColorOf(border));
        QCOMPARE(ascii::Art(image), after);
        QCOMPARE(painted, changed);
        QCOMPARE(image.format(), QImage::Format_RGB32);
    }

    // Noise of three colours gives every shape of span the fill can meet.
    // Noise gives every shape of span the fill can meet; drawn figures give long runs.
    void matchesReference_data()
    {
        QTest::addColumn<quint32>("randomSeed");
        QTest::addColumn<bool>("drawn");
        QTest::addColumn<FillType>("type");
        for (quint32 n = 1; n <= 4; ++n)
            for (bool drawn : {false, true}) {
                // Four seeds, two picture kinds and two fill types give 16 rows.
                const char* picture = drawn ? "figures" : "noise";
                QTest::addRow("surface, %s %u", picture, n) << n << drawn << FillType::Surface;
                QTest::addRow("border, %s %u", picture, n) << n << drawn << FillType::Border;
            }
    }
    void matchesReference()
    {
        QFETCH(quint32, randomSeed);
        QFETCH(bool, drawn);
        QFETCH(FillType, type);
        // One seeded generator supplies both the picture and the fill points, so a failing row can
        // be repeated. Adding or removing a draw changes everything after it.
        QRandomGenerator random(randomSeed);
        QImage image;
        if (drawn) {
            image = QImage(301, 203, QImage::Format_RGB32);
            image.fill(ColorToRgb(kWhite));
            QPainter painter(&image);
            for (int i = 0; i < 12; ++i) {
                // Figures 0, 3, 6 and 9 are not black, so border fills, which stop at black, have
                // outlines to cross as well as outlines to respect.
                const Color pen = i % 3 ? kBlack : 0x0000FF;
                painter.setPen(QPen(QColor(ColorToRgb(pen)), 1 + random.bounded(3)));
                // Boxes may reach past the 301 by 203 image; the clipped figures then leave
                // regions bounded by the image edge.
                const QRect box(random.bounded(280), random.bounded(180), 10 + random.bounded(200),
                                10 + random.bounded(150));
                if (i % 2)
                    painter.drawEllipse(box);
                else
                    painter.drawLine(box.topLeft(), box.bottomRight());
            }
        } else {
            image = QImage(67, 45, QImage::Format_RGB32);
            // Repeated entries set the odds: half white, a third black, a sixth lime. Lime is also
            // a fill colour below, so fills meet pixels that already have it.
            const Color palette[] = {kWhite, kWhite, kWhite, kBlack, kBlack, kLime};
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    image.setPixel(x, y, ColorToRgb(palette[random.bounded(6)]));
        }

        // Several fills on the same picture, so later ones meet pixels the earlier ones painted.
        QImage expected = image;
        // Neither fill colour is black, so border fills never add barriers, while seeds that land
        // on black exercise the case where they paint nothing.
        for (int i = 0; i < 8; ++i) {
            const QPoint seed(random.bounded(image.width()), random.bounded(image.height()));
            const Color fill = i % 2 ? kLime : 0x123456;
            const QRect want = ReferenceFill(expected, seed, fill, type, kBlack);
            const QRect got = FloodFill(image, seed, fill, type, kBlack);
            QCOMPARE(got, want);
            QCOMPARE(image, expected);
        }
    }

    void sharedCopyIsUntouched()
    {
        QImage image = ascii::Picture({"...", ".#.", "..."});
        // QImage copies share their pixels until one is written to, so the fill must detach before
        // painting or this copy would change too.
        const QImage history = image;
        FloodFill(image, QPoint(0, 0), kLime, FillType::Surface);
        QCOMPARE(ascii::Art(history), (QStringList{"...", ".#.", "..."}));
        QCOMPARE(ascii::Art(image), (QStringList{"ggg", "g#g", "ggg"}));
    }

    void otherFormatsStoreTheExactColour()
    {
        QImage image =
            ascii::Picture({"....", ".##.", "...."}).convertToFormat(QImage::Format_RGB16);
        const Color fill = 0x010203; // not representable in 16 bits
        FloodFill(image, QPoint(0, 0), fill, FillType::Surface);
        QCOMPARE(image.format(), QImage::Format_RGB32);
        // The corner opposite the seed shows that the fill went round the black pair and kept the
        // exact colour, which needs the image to be converted before painting.
        QCOMPARE(image.pixel(3, 2), ColorToRgb(fill));
        QCOMPARE(image.pixel(1, 1), ColorToRgb(kBlack));
    }
};

// Painting lines and ellipses on a QImage needs no GUI application, so the test runs without a
// display.
QTEST_GUILESS_MAIN(FloodFillTest)
#include "floodfill_test.moc"
