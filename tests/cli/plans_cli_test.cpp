// arealyx-cli on plans and maps: PDF pages, the drawing scale, real-world units and polygons.
#include "cli/RunCli.h"
#include "core/PdfFixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {

QList<QByteArray> Lines(const QByteArray& out)
{
    QList<QByteArray> lines = out.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

} // namespace

class PlansCliTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Page 1 A4 and empty; page 2 of 200 x 100 points.
    QString TwoPages()
    {
        return fixtures::WritePdf(dir_.filePath("two.pdf"),
                                  fixtures::MakePdf({{}, {200, 100, {}}}));
    }

    // A grey-free picture of a black square on white, 200 pixels a side.
    QString Square(const QString& name)
    {
        QByteArray bytes = "P5\n200 200\n255\n";
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                bytes += char(x >= 50 && x < 150 && y >= 50 && y < 150 ? 0 : 255);
        return fixtures::WritePdf(dir_.filePath(name), bytes);
    }

    QString Bomb()
    {
        return fixtures::WritePdf(dir_.filePath("bomb.pdf"), fixtures::NestedFormBomb(30));
    }

private slots:
    // A page that would take days to draw is stopped at the time limit; the file fails with the
    // reason and the next file, though it finished first, gets its row.
    void slowPageMovesOn()
    {
        const QString good = Square("good.pgm");
        const Run run = RunCli({"measure", "-j", "2", "--pdf-dpi", "72", "--pdf-time-limit", "1",
                                "--format", "csv", Bomb(), good});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("bomb.pdf: Page 1 of \xE2\x80\x9C"
                                  "bomb.pdf\xE2\x80\x9D "
                                  "was still being drawn after 1 s") &&
                     run.err.contains("--pdf-time-limit"),
                 run.err.constData());
        const QList<QByteArray> lines = Lines(run.out);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[1].startsWith(good.toUtf8() + ",100,100,cm,"), lines[1].constData());
    }

    // info says what the page would be from its size: a page that cannot be drawn within the
    // time limit is still described.
    void infoDoesNotDraw()
    {
        const Run run = RunCli(
            {"info", "--pdf-dpi", "1200", "--pdf-time-limit", "1", "--format", "csv", Bomb()});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        const QList<QByteArray> lines = Lines(run.out);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[1], Bomb().toUtf8() + ",3333,3333,24,1200,1200,1200,1200,PDF page,false");
    }

    // --page, --pdf-dpi and --pdf-time-limit on a picture that has no pages are named on stderr
    // for that picture; a PDF takes them silently, and beside a PDF they are meant for it.
    void pdfOptionsOnAPicture_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<QString>("warning");
        QTest::newRow("page") << QStringList{"--page", "2"} << false
                              << "good.pgm: warning: --page is for PDF files only; this file is "
                                 "not one, so it was ignored";
        QTest::newRow("page and dpi")
            << QStringList{"--page", "2", "--pdf-dpi", "150"} << false
            << "good.pgm: warning: --page and --pdf-dpi are for PDF files only";
        QTest::newRow("time limit") << QStringList{"--pdf-time-limit", "5"} << false
                                    << "warning: --pdf-time-limit is for PDF files only";
        QTest::newRow("on a PDF") << QStringList{"--page", "2", "--pdf-dpi", "150"} << true
                                  << QString();
        QTest::newRow("beside a PDF")
            << QStringList{"--page", "2", "--pdf-dpi", "150", TwoPages()} << false << QString();
    }
    void pdfOptionsOnAPicture()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, pdf);
        QFETCH(QString, warning);
        const Run run =
            RunCli(QStringList{"measure"} << options << (pdf ? TwoPages() : Square("good.pgm")));
        QCOMPARE(run.exitCode, 0);
        if (warning.isEmpty())
            QVERIFY2(!run.err.contains("PDF files only"), run.err.constData());
        else
            QVERIFY2(run.err.contains(warning.toUtf8()), run.err.constData());
    }

    // Ctrl+C or a TERM while a page is drawn: no further file starts, the page stops, the output
    // is closed so it parses, with the row of the file finished before (written as soon as it
    // was made); stderr says how many files were done.
    void interrupted_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("INT, JSON") << int(SIGINT) << "json" << 130;
        QTest::newRow("TERM, JSON") << int(SIGTERM) << "json" << 143;
        QTest::newRow("INT, CSV") << int(SIGINT) << "csv" << 130;
    }
    void interrupted()
    {
        QFETCH(int, signal);
        QFETCH(QString, format);
        QFETCH(int, exitCode);
        const QString first = Square("first.pgm");
        QProcess process;
        process.start(QStringLiteral(AREALYX_CLI),
                      {"measure", "-j", "1", "--pdf-dpi", "72", "--pdf-time-limit", "3600",
                       "--format", format, first, Bomb(), Square("last.pgm")});
        QByteArray out;
        while (!out.contains("first.pgm") && process.state() != QProcess::NotRunning &&
               process.waitForReadyRead(60000))
            out += process.readAllStandardOutput();
        QVERIFY2(out.contains("first.pgm"), out.constData());
        ::kill(pid_t(process.processId()), signal);
        QVERIFY(process.waitForFinished(60000));
        out += process.readAllStandardOutput();
        const QByteArray err = process.readAllStandardError();
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), exitCode);
        QVERIFY2(err.contains("arealyx-cli: interrupted: 1 of 3 files done"), err.constData());
        QVERIFY2(!err.contains("bomb.pdf:"), err.constData());
        if (format == "json") {
            QJsonParseError error{};
            const QJsonDocument doc = QJsonDocument::fromJson(out, &error);
            QVERIFY2(error.error == QJsonParseError::NoError, out.constData());
            QCOMPARE(doc.array().size(), 1);
            QCOMPARE(doc.array().at(0).toObject()["file"].toString(), first);
        } else {
            const QList<QByteArray> lines = Lines(out);
            QCOMPARE(lines.size(), 2);
            QVERIFY(lines[1].startsWith(first.toUtf8() + ","));
        }
    }

    void infoShowsThePage()
    {
        const Run run =
            RunCli({"info", "--page", "2", "--pdf-dpi", "144", "--format", "json", TwoPages()});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject o = QJsonDocument::fromJson(run.out).array().at(0).toObject();
        QCOMPARE(o["width"].toInt(), 400);
        QCOMPARE(o["height"].toInt(), 200);
        QCOMPARE(o["dpi_x"].toInt(), 144);
        QCOMPARE(o["file_dpi_y"].toInt(), 144);
        QCOMPARE(o["source"].toString(), QStringLiteral("PDF page"));
        QCOMPARE(o["page"].toInt(), 2);
        QCOMPARE(o["pages"].toInt(), 2);
        QCOMPARE(o["page_width_mm"].toDouble(), 200 * 25.4 / 72);
        QCOMPARE(o["resolution_warning"].toBool(), false);
        const Run text = RunCli({"info", TwoPages()});
        QVERIFY2(text.out.contains("2480 x 3508 pixels") && text.out.contains("page 1 of 2, "
                                                                              "210.0 x 297.0 mm"),
                 text.out.constData());
    }

    // A page the file lacks fails that file only; the others are still measured.
    void missingPage()
    {
        const QString other = fixtures::WritePdf(dir_.filePath("three.pdf"),
                                                 fixtures::MakePdf({{}, {}, {200, 100, {}}}));
        const Run run = RunCli({"measure", "--page", "3", "--format", "csv", TwoPages(), other});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("two.pdf: \xE2\x80\x9Ctwo.pdf\xE2\x80\x9D has 2 page(s); there "
                                  "is no page 3"),
                 run.err.constData());
        const QList<QByteArray> lines = Lines(run.out);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[1].startsWith(other.toUtf8() + ",300,300,cm,"));
    }

    // At 300 dpi 300 pixels are an inch of paper: a 300-pixel square at 1:100 is 6.4516 m\u00B2
    // and 10.16 m round; the cut-out, a tenth of it across, takes a hundredth of the area.
    void polygonRows()
    {
        const Run run =
            RunCli({"measure", "--page", "2", "--map-scale", "1:100", "--unit", "m", "--polygon",
                    "10,10 310,10 310,310 10,310", "--cut-out", "100,100 130,100 130,130 100,130",
                    "--polygon", "0,0 150,0 0,200", "--format", "csv", TwoPages()});
        QCOMPARE(run.exitCode, 0);
        const QList<QByteArray> lines = Lines(run.out);
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QByteArray("file,dpi_x,dpi_y,unit,area,perimeter,height,width,"
                                      "fill_pixel_count,edge_pixel_count,contour_perimeter,"
                                      "area_unit,map_scale,polygon"));
        const QList<QByteArray> first = lines[2].split(',');
        QCOMPARE(first.size(), 14);
        QCOMPARE(first[3], QByteArray("m"));
        QCOMPARE(first[4].toDouble(), 6.4516 * 0.99);
        QCOMPARE(first[5].toDouble(), 10.16 * 1.1);
        QCOMPARE(first[6].toDouble(), 2.54);
        QCOMPARE(first[11], QByteArray("m\xC2\xB2"));
        QCOMPARE(first[12], QByteArray("100"));
        QCOMPARE(first[13], QByteArray("1"));
        // A 3-4-5 triangle of 0.5 x 0.667 in on the paper.
        const QList<QByteArray> second = lines[3].split(',');
        QCOMPARE(second[4].toDouble(), 150.0 * 200 / 2 / 90000 * 6.4516);
        QCOMPARE(second[5].toDouble(), 600.0 / 300 * 2.54);
        QCOMPARE(second[13], QByteArray("2"));
        // The file's own row keeps its place, its polygon column empty.
        QVERIFY(lines[1].endsWith(",m\xC2\xB2,100,"));
    }

    // Detail drawings are enlarged: at 2:1 a square of an inch of paper is half an inch in the
    // world, at 5:1 a fifth.
    void enlargedDetail_data()
    {
        QTest::addColumn<QString>("scale");
        QTest::addColumn<double>("factor");
        QTest::newRow("2:1") << "2:1" << 0.5;
        QTest::newRow("5:1") << "5:1" << 0.2;
    }
    void enlargedDetail()
    {
        QFETCH(QString, scale);
        QFETCH(double, factor);
        const Run run =
            RunCli({"measure", "--page", "2", "--map-scale", scale, "--unit", "mm", "--polygon",
                    "10,10 310,10 310,310 10,310", "--format", "json", TwoPages()});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        const QJsonObject o = QJsonDocument::fromJson(run.out).array().at(0).toObject();
        QCOMPARE(o["map_scale"].toDouble(), factor);
        const QJsonObject polygon = o["polygons"].toArray().at(0).toObject();
        QVERIFY(qFuzzyCompare(polygon["area"].toDouble(), 25.4 * 25.4 * factor * factor));
        QVERIFY(qFuzzyCompare(polygon["perimeter"].toDouble(), 4 * 25.4 * factor));
        const Run text = RunCli({"measure", "--page", "2", "--map-scale", scale, TwoPages()});
        QVERIFY2(text.out.contains("drawing scale " + scale.toUtf8()), text.out.constData());
    }

    // A cut-out touching its polygon's outline is taken at every corner alike and subtracted
    // once: 30 x 30 of 300 x 300 pixels at 300 dpi, an inch square.
    void cutOutInEveryCorner_data()
    {
        QTest::addColumn<QString>("cutOut");
        QTest::newRow("top left") << "10,10 40,10 40,40 10,40";
        QTest::newRow("top right") << "280,10 310,10 310,40 280,40";
        QTest::newRow("bottom right") << "280,280 310,280 310,310 280,310";
        QTest::newRow("bottom left") << "10,280 40,280 40,310 10,310";
    }
    void cutOutInEveryCorner()
    {
        QFETCH(QString, cutOut);
        const Run run =
            RunCli({"measure", "--page", "2", "--polygon", "10,10 310,10 310,310 10,310",
                    "--cut-out", cutOut, "--format", "csv", TwoPages()});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        const QList<QByteArray> lines = Lines(run.out);
        QCOMPARE(lines.size(), 3);
        QVERIFY(qFuzzyCompare(lines[2].split(',')[4].toDouble(), 6.4516 * 0.99));
    }

    // Cut-outs that would subtract an area twice or what lies outside their polygon, and
    // outlines that cross themselves, are refused before any file is read, saying why.
    void refusedPolygons_data()
    {
        QTest::addColumn<QStringList>("polygons");
        QTest::addColumn<QString>("said");
        const QString room = QStringLiteral("10,10 310,10 310,310 10,310");
        QTest::newRow("the same cut-out twice")
            << QStringList{"--polygon", room,
                           "--cut-out", "20,20 60,20 60,60 20,60",
                           "--cut-out", "20,20 60,20 60,60 20,60"}
            << "--cut-out \"20,20 60,20 60,60 20,60\" overlaps --cut-out \"20,20 60,20 60,60 "
               "20,60\", so the area they share would be subtracted twice";
        QTest::newRow("overlapping cut-outs")
            << QStringList{"--polygon", room,
                           "--cut-out", "20,20 60,20 60,60 20,60",
                           "--cut-out", "40,40 80,40 80,80"}
            << "--cut-out \"40,40 80,40 80,80\" overlaps --cut-out";
        QTest::newRow("a cut-out across a concave polygon's notch")
            << QStringList{"--polygon", "0,0 200,0 200,100 100,100 100,300 0,300", "--cut-out",
                           "150,50 150,90 50,250"}
            << "--cut-out \"150,50 150,90 50,250\" crosses the side of --polygon \"0,0 200,0 "
               "200,100 100,100 100,300 0,300\": a cut-out must lie wholly inside";
        QTest::newRow("a cut-out in no polygon")
            << QStringList{"--polygon", room, "--cut-out", "400,10 450,10 450,60"}
            << "--cut-out \"400,10 450,10 450,60\" lies in no polygon";
        QTest::newRow("a polygon crossing itself")
            << QStringList{"--polygon", "0,0 300,300 300,0 0,100"}
            << "--polygon \"0,0 300,300 300,0 0,100\" crosses or touches itself";
        QTest::newRow("an even bow tie") << QStringList{"--polygon", "0,0 300,300 300,0 0,300"}
                                         << "--polygon \"0,0 300,300 300,0 0,300\" crosses or "
                                            "touches itself";
        QTest::newRow("a cut-out crossing itself")
            << QStringList{"--polygon", room, "--cut-out", "20,20 100,100 100,20 20,100"}
            << "--cut-out \"20,20 100,100 100,20 20,100\" crosses or touches itself";
    }
    void refusedPolygons()
    {
        QFETCH(QStringList, polygons);
        QFETCH(QString, said);
        const Run run =
            RunCli(QStringList{"measure", "--page", "2"} + polygons + QStringList{TwoPages()});
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QByteArray());
        QVERIFY2(run.err.contains(said.toUtf8()), run.err.constData());
    }

    // A 1:2500 map: 40 mm of paper (472.44 pixels at 300 dpi) are 100 m, a square of them 1 ha.
    void hectare()
    {
        const QString far = QString::number(5 + 40 / 25.4 * 300, 'g', 17);
        const QString square = QStringLiteral("5,5 %1,5 %1,%1 5,%1").arg(far);
        const Run run = RunCli({"measure", "--map-scale", "1:2500", "--unit", "m", "--area-unit",
                                "ha", "--polygon", square, TwoPages()});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains("drawing scale 1:2500"), run.out.constData());
        QVERIFY2(run.out.contains("  polygon 1: area 1 ha, perimeter 400 m"), run.out.constData());
    }

    // --scale-line takes the real length in any unit of --unit, as Set scale does: at 1:N the
    // line on the paper is N times shorter. 800 pixels of page 2 are 8 cm of paper at 254 dpi.
    void scaleLineInRealUnits_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("metres"); // in one unit
        QTest::addColumn<int>("mapScale");
        const struct {
            const char* unit;
            double metres;
        } units[] = {{"cm", 0.01}, {"mm", 0.001},  {"in", 0.0254}, {"m", 1},
                     {"km", 1000}, {"ft", 0.3048}, {"yd", 0.9144}, {"mi", 1609.344}};
        for (const auto& u : units)
            for (int scale : {1, 100, 2500})
                QTest::addRow("%s at 1:%d", u.unit, scale)
                    << QString::fromLatin1(u.unit) << u.metres << scale;
    }

    void scaleLineInRealUnits()
    {
        QFETCH(QString, unit);
        QFETCH(double, metres);
        QFETCH(int, mapScale);
        const QString length = QString::number(0.08 * mapScale / metres, 'g', 17);
        const Run run =
            RunCli({"measure", "--page", "2", "--map-scale", QStringLiteral("1:%1").arg(mapScale),
                    "--scale-line", QStringLiteral("0,10,800,10,%1,%2").arg(length, unit),
                    "--format", "json", TwoPages()});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject got = QJsonDocument::fromJson(run.out).array().at(0).toObject();
        QCOMPARE(got.value("dpi_x").toInt(), 254);
        QCOMPARE(got.value("dpi_y").toInt(), 254);
    }

    void wrongUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        const QString file = dir_.filePath("any.pdf");
        QTest::newRow("page 0") << QStringList{"info", "--page", "0", file};
        QTest::newRow("pdf dpi 71") << QStringList{"info", "--pdf-dpi", "71", file};
        QTest::newRow("pdf dpi 1201") << QStringList{"measure", "--pdf-dpi", "1201", file};
        QTest::newRow("scale 1:0") << QStringList{"measure", "--map-scale", "1:0", file};
        // The areas would be infinite.
        QTest::newRow("scale 1:1e308") << QStringList{"measure", "--map-scale", "1:1e308", file};
        QTest::newRow("scale past 1:1000000000")
            << QStringList{"measure", "--map-scale", "1:1000000001", file};
        QTest::newRow("scale past 1000000:1")
            << QStringList{"measure", "--map-scale", "1000001:1", file};
        QTest::newRow("scale for info") << QStringList{"info", "--map-scale", "1:100", file};
        QTest::newRow("area unit") << QStringList{"measure", "--area-unit", "rood", file};
        QTest::newRow("two vertices") << QStringList{"measure", "--polygon", "1,1 5,5", file};
        QTest::newRow("flat polygon") << QStringList{"measure", "--polygon", "1,1 5,5 9,9", file};
        QTest::newRow("negative vertex")
            << QStringList{"measure", "--polygon", "1,1 -5,5 9,1", file};
        QTest::newRow("polygon per figure")
            << QStringList{"measure", "--per-figure", "--polygon", "1,1 5,1 5,5", file};
        QTest::newRow("cut-out alone") << QStringList{"measure", "--cut-out", "1,1 5,1 5,5", file};
    }
    void wrongUsage()
    {
        QFETCH(QStringList, arguments);
        const Run run = RunCli(arguments);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QByteArray());
        QVERIFY2(run.err.contains("Usage: arealyx-cli"), run.err.constData());
    }

    void helpNamesThePlanOptions()
    {
        const Run run = RunCli({"--help"});
        for (const char* option : {"--page", "--pdf-dpi", "--map-scale", "--area-unit", "--polygon",
                                   "--cut-out", "m, km, ft, yd and mi"})
            QVERIFY2(run.out.contains(option), option);
    }
};

QTEST_GUILESS_MAIN(PlansCliTest)
#include "plans_cli_test.moc"
