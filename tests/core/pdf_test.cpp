#include "PictureFixtures.h"
#include "core/PdfFixtures.h"

#include "core/file/DeclaredSize.h"
#include "core/file/OpenFile.h"
#include "core/image/PictureFile.h"
#include "core/job/MeasureJob.h"
#include "core/pdf/PdfPage.h"

#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <thread>

using namespace arealyx;
using fixtures::ErrorOf;

class PdfTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString Write(const char* name, const QByteArray& bytes)
    {
        return fixtures::WritePdf(dir_.filePath(QString::fromLatin1(name)), bytes);
    }

    // Page 1 A4 with a black 1-inch square one inch from its top left corner; page 2 a strip of
    // 200 x 100 points.
    QString TwoPages()
    {
        fixtures::PdfPageSpec a4;
        a4.content = fixtures::FilledRect(72, a4.height - 144, 72, 72);
        fixtures::PdfPageSpec strip{200, 100, {}};
        return Write("two.pdf", fixtures::MakePdf({a4, strip}));
    }

private slots:
    void pageCountAndSizes()
    {
        const QString path = TwoPages();
        const PdfPageInfo first = ReadPdfPageInfo(path, 1);
        QCOMPARE(first.pageCount, 2);
        QCOMPARE(qRound(first.sizePoints.width() * 25.4 / 72), 210);
        QCOMPARE(qRound(first.sizePoints.height() * 25.4 / 72), 297);
        const PdfPageInfo second = ReadPdfPageInfo(path, 2);
        QCOMPARE(second.sizePoints, QSizeF(200, 100));
    }

    // The picture is the page at the chosen resolution, which both fields and the file's
    // resolution then hold: a page of 200 x 100 points is 200/72 x 100/72 inches.
    void resolutionExact_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QSize>("pixels");
        QTest::newRow("72") << 72 << QSize(200, 100);
        QTest::newRow("144") << 144 << QSize(400, 200);
        QTest::newRow("300") << 300 << QSize(833, 417); // 833.3 and 416.7, to the nearest
        QTest::newRow("1200") << 1200 << QSize(3333, 1667);
    }
    void resolutionExact()
    {
        QFETCH(int, dpi);
        QFETCH(QSize, pixels);
        const QString path = TwoPages();
        const OpenedPicture opened = OpenPictureFile(path, {2, dpi});
        QCOMPARE(opened.picture.pixels.size(), pixels);
        QCOMPARE(opened.picture.pixels.format(), QImage::Format_RGB32);
        QCOMPARE(opened.resolution.dpiX, dpi);
        QCOMPARE(opened.resolution.dpiY, dpi);
        QCOMPARE(opened.resolution.fileDpiX, dpi);
        QCOMPARE(opened.resolution.fileDpiY, dpi);
        QCOMPARE(opened.resolution.source, ResolutionSource::PdfPage);
        QVERIFY(opened.pdf.has_value());
        QCOMPARE(opened.pdf->page, 2);
        QCOMPARE(opened.pdf->pageCount, 2);
        // What a batch counts before opening is what opening gives.
        QCOMPARE(ReadDeclaredSize(path, PdfPageRequest{2, dpi}), std::optional(pixels));
    }

    // Page 1's square, one inch from the corner and one inch wide, lands on those pixels.
    void drawnWhereThePageSays()
    {
        const OpenedPicture opened = OpenPictureFile(TwoPages(), {1, 100});
        const QImage& p = opened.picture.pixels;
        QCOMPARE(p.size(), QSize(827, 1169));
        QCOMPARE(p.pixel(150, 150), qRgb(0, 0, 0));
        QCOMPARE(p.pixel(101, 101), qRgb(0, 0, 0));
        QCOMPARE(p.pixel(198, 198), qRgb(0, 0, 0));
        QCOMPARE(p.pixel(98, 150), qRgb(255, 255, 255));
        QCOMPARE(p.pixel(201, 150), qRgb(255, 255, 255));
        QCOMPARE(p.pixel(400, 600), qRgb(255, 255, 255));
    }

    // The largest page PDF allows, 200 x 200 inches, at 300 dpi would be 60000 pixels square:
    // refused before drawing, with the resolution that fits (16384 / 200 = 81.9 dpi).
    void sizeGuard()
    {
        const QString path = Write("huge.pdf", fixtures::MakePdf({{14400, 14400, {}}}));
        QCOMPARE(LargestPdfDpiThatFits(QSizeF(14400, 14400)), 81);
        const QString error = ErrorOf([&] { OpenPictureFile(path, {1, 300}); });
        QVERIFY2(error.contains(QStringLiteral("60000 \u00D7 60000 pixels")), qPrintable(error));
        QVERIFY2(error.contains(QLatin1String("the largest resolution that fits is 81 dpi")),
                 qPrintable(error));
        // 81 dpi gives 16200 pixels a side, under the 16384 of 2^28 pixels; 82 gives 16400.
        QCOMPARE(PdfPagePixels(QSizeF(14400, 14400), 81), QSize(16200, 16200));
        QCOMPARE(PdfPagePixels(QSizeF(14400, 14400), 82), QSize(16400, 16400));
        // An A4 page fits even at the highest resolution offered.
        QCOMPARE(LargestPdfDpiThatFits(QSizeF(595.2756, 841.8898)), kMaxPdfDpi);
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QString>("message");
        const QByteArray two = fixtures::MakePdf({{}, {200, 100, {}}});
        QTest::newRow("page 3 of 2") << two << 3 << 300 << "has 2 page(s); there is no page 3";
        QTest::newRow("page 0") << two << 0 << 300 << "there is no page 0";
        QTest::newRow("dpi 71") << two << 1 << 71 << "72 to 1200 dpi, not at 71";
        QTest::newRow("dpi 1201") << two << 1 << 1201 << "72 to 1200 dpi, not at 1201";
        QTest::newRow("empty") << QByteArray() << 1 << 300 << "is not a readable PDF";
        QTest::newRow("text") << QByteArray("this is no PDF\n") << 1 << 300
                              << "is not a readable PDF";
        QTest::newRow("cut off") << two.left(40) << 1 << 300 << "is not a readable PDF";
        // A standard security handler whose user password is not empty.
        const QByteArray key(32, 'A');
        QTest::newRow("encrypted")
            << fixtures::MakePdf({{}}, "/Encrypt << /Filter /Standard /V 1 /R 2 /O <" +
                                           key.toHex() + "> /U <" + key.toHex() +
                                           "> /P -4 >> /ID [<00112233445566778899AABBCCDDEEFF> "
                                           "<00112233445566778899AABBCCDDEEFF>]")
            << 1 << 300 << "is locked with a password";
    }
    void refused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, page);
        QFETCH(int, dpi);
        QFETCH(QString, message);
        const QString path = Write("refused.pdf", bytes);
        const QString error = ErrorOf([&] { OpenPictureFile(path, {page, dpi}); });
        QVERIFY2(error.contains(message), qPrintable(error));
        QVERIFY2(error.contains(QLatin1String("refused.pdf")) || message.contains("dpi"),
                 qPrintable(error));
    }

    // Forms drawing forms 30 deep would take days: the drawing stops at the time limit, or at
    // once when cancelled (before or while it draws), with nothing returned half-done.
    void stoppedDrawing_data()
    {
        QTest::addColumn<int>("timeLimit");
        QTest::addColumn<int>("cancelAfterMs"); // -1: never; 0: before the drawing starts
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("message");
        QTest::newRow("past the time limit") << 1 << -1 << false << "still being drawn after 1 s";
        QTest::newRow("cancelled before") << 3600 << 0 << true << "was cancelled";
        QTest::newRow("cancelled while drawing") << 3600 << 300 << true << "was cancelled";
    }
    void stoppedDrawing()
    {
        QFETCH(int, timeLimit);
        QFETCH(int, cancelAfterMs);
        QFETCH(bool, cancelled);
        QFETCH(QString, message);
        const QString path = Write("bomb.pdf", fixtures::NestedFormBomb(30));
        std::atomic<bool> cancel{cancelAfterMs == 0};
        std::jthread canceller([&] {
            if (cancelAfterMs <= 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(cancelAfterMs));
            cancel = true;
        });
        PdfPageRequest request{1, 72};
        request.timeLimitSeconds = timeLimit;
        request.cancel = &cancel;
        std::optional<bool> stoppedAsCancelled;
        QString error;
        try {
            OpenPictureFile(path, request);
        } catch (const PdfDrawingStopped& e) {
            stoppedAsCancelled = e.cancelled();
            error = e.message();
        }
        QCOMPARE(stoppedAsCancelled, std::optional(cancelled));
        QVERIFY2(error.contains(message) && error.contains(QLatin1String("bomb.pdf")),
                 qPrintable(error));
    }

    // What opening would say about a page, said from its size alone: the same as the drawn
    // page's description, and at once for a page that could not be drawn in a second.
    void describedWithoutDrawing_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::newRow("72") << 72;
        QTest::newRow("300") << 300;
        QTest::newRow("1200") << 1200;
    }
    void describedWithoutDrawing()
    {
        QFETCH(int, dpi);
        const QString plan = TwoPages();
        const MeasureJobResult drawn = DescribeOpened(OpenPictureFile(plan, {2, dpi}));
        const MeasureJobResult described = DescribePdfPage(plan, {2, dpi});
        const auto fields = [](const MeasureJobResult& r) {
            return QList<QVariant>{r.width,
                                   r.height,
                                   r.bitsPerPixel,
                                   int(r.resolution.source),
                                   r.resolution.fileDpiX,
                                   r.resolution.fileDpiY,
                                   r.resolution.dpiX,
                                   r.resolution.dpiY,
                                   r.resolutionWarning,
                                   r.pdf->page,
                                   r.pdf->pageCount,
                                   r.pdf->sizePoints};
        };
        QCOMPARE(fields(described), fields(drawn));

        const QString bomb = Write("bomb.pdf", fixtures::NestedFormBomb(30));
        PdfPageRequest request{1, dpi};
        request.timeLimitSeconds = 1;
        QVERIFY(ErrorOf([&] { OpenPictureFile(bomb, request); }).contains("still being drawn"));
        const MeasureJobResult page = DescribePdfPage(bomb, request);
        QCOMPARE(QSize(page.width, page.height), PdfPagePixels(QSizeF(200, 200), dpi));
        QCOMPARE(page.resolution.source, ResolutionSource::PdfPage);
    }

    // A 1:100 plan: a room of 4 x 5 m is 40 x 50 mm on the paper, inside walls of 2 mm.
    void roomOnAPlan()
    {
        const double mm = fixtures::kPointsPerMm;
        fixtures::PdfPageSpec page;
        page.content = fixtures::Room(30.3 * mm, 100.7 * mm, 40 * mm, 50 * mm, 2 * mm);
        const QString path = Write("plan.pdf", fixtures::MakePdf({page}));
        MeasureJob job;
        job.pdf = {1, 300};
        job.units = ResultUnits{LengthUnit::Metre, AreaUnit::Squared, 100};
        // The room's middle, in pixels from the top left: 300 dpi is 300 / 25.4 pixels a mm.
        const double px = 300 / 25.4;
        const double left = 30.3 * px;
        const double top = (297 - 100.7 - 50) * px;
        job.seeds << QPoint(int(left + 20 * px), int(top + 25 * px));
        const MeasureJobResult filled = RunMeasureJob(path, job);
        const double area = filled.measurement.results.AreaValue;
        QVERIFY2(std::abs(area - 20) / 20 < 0.005, qPrintable(QString::number(area)));
        QCOMPARE(AreaLabelOf(filled), QStringLiteral("m\u00B2"));

        // By polygon: the room's corners as a user would click them, a few pixels off, snapped
        // to the ink's inner corners.
        OpenedPicture opened = OpenPictureFile(path, {1, 300});
        QList<QPointF> clicks = {{left + 2, top - 3},
                                 {left + 40 * px - 3, top + 2},
                                 {left + 40 * px + 2, top + 50 * px + 3},
                                 {left - 3, top + 50 * px - 2}};
        QList<QPointF> snapped;
        for (const QPointF& click : clicks) {
            const auto corner = SnapToInkCorner(opened.picture.pixels, click, 6);
            QVERIFY(corner);
            snapped << QPointF(*corner);
        }
        job.seeds.clear();
        job.polygons = {{snapped, false}};
        const MeasureJobResult byPolygon = RunMeasureJob(path, job);
        QCOMPARE(byPolygon.polygons.regions.size(), 1);
        const double polygonArea = byPolygon.polygons.regions[0].size.area;
        QVERIFY2(std::abs(polygonArea - 20) / 20 < 0.001, qPrintable(QString::number(polygonArea)));
        const double perimeter = byPolygon.polygons.regions[0].size.perimeter;
        QVERIFY2(std::abs(perimeter - 18) / 18 < 0.001, qPrintable(QString::number(perimeter)));
    }

    // A 1:2500 map: a parcel of 100 x 100 m is 40 x 40 mm; its corners give 1.000 ha.
    void hectareOnAMap()
    {
        const double mm = fixtures::kPointsPerMm;
        fixtures::PdfPageSpec page;
        page.content = fixtures::Room(50.2 * mm, 150.9 * mm, 40 * mm, 40 * mm, 0.5 * mm);
        const QString path = Write("map.pdf", fixtures::MakePdf({page}));
        const OpenedPicture opened = OpenPictureFile(path, {1, 300});
        const double px = 300 / 25.4;
        const QPointF topLeft(50.2 * px, (297 - 150.9 - 40) * px);
        QList<QPointF> corners;
        for (const QPointF& offset :
             {QPointF(0, 0), QPointF(40, 0), QPointF(40, 40), QPointF(0, 40)}) {
            const auto corner =
                SnapToInkCorner(opened.picture.pixels, topLeft + offset * px + QPointF(1, 1), 5);
            QVERIFY(corner);
            corners << QPointF(*corner);
        }
        MeasureJob job;
        job.pdf = {1, 300};
        job.units = ResultUnits{LengthUnit::Metre, AreaUnit::Hectare, 2500};
        job.polygons = {{corners, false}};
        const MeasureJobResult r = RunMeasureJob(path, job);
        QCOMPARE(QString::number(r.polygons.regions[0].size.area, 'f', 3), QStringLiteral("1.000"));
        QCOMPARE(AreaLabelOf(r), QStringLiteral("ha"));
    }
};

QTEST_GUILESS_MAIN(PdfTest)
#include "pdf_test.moc"
