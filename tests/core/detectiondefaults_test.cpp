// Finding figures with the settings as they come: the picture is posterized on opening for the
// view and the fill, and detection must still read it as decoded.
#include "PictureFixtures.h"
#include "core/detect/FillDoubt.h"
#include "core/image/Filters.h"
#include "core/image/PictureFile.h"
#include "core/job/MeasureJob.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <numbers>
#include <vector>

using namespace arealyx;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kDpi = 254; // 10 pixels to the millimetre

struct Disk {
    double cx, cy, r; // pixels
};

// Disks of ink on paper as a scanner sees them: each pixel takes the share of it the disk covers,
// then the optics blur it by a Gaussian of `blur` pixels.
std::vector<double> Coverage(QSize size, const std::vector<Disk>& disks, double blur)
{
    std::vector<double> cover(std::size_t(size.width()) * size.height(), 0);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            double c = 0;
            for (const Disk& d : disks) {
                const double dist = std::hypot(x + 0.5 - d.cx, y + 0.5 - d.cy);
                c = std::max(c, std::clamp(d.r - dist + 0.5, 0.0, 1.0));
            }
            cover[std::size_t(y) * size.width() + x] = c;
        }
    if (blur <= 0) return cover;
    const int reach = int(std::ceil(3 * blur));
    std::vector<double> k;
    double sum = 0;
    for (int i = -reach; i <= reach; ++i)
        sum += k.emplace_back(std::exp(-i * i / (2 * blur * blur)));
    for (double& v : k)
        v /= sum;
    const int w = size.width(), h = size.height();
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<double> out(cover.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double s = 0;
                for (int i = -reach; i <= reach; ++i) {
                    const int xx = pass == 0 ? std::clamp(x + i, 0, w - 1) : x;
                    const int yy = pass == 1 ? std::clamp(y + i, 0, h - 1) : y;
                    s += k[std::size_t(i + reach)] * cover[std::size_t(yy) * w + xx];
                }
                out[std::size_t(y) * w + x] = s;
            }
        cover.swap(out);
    }
    return cover;
}

QImage Scan(QSize size, const std::vector<Disk>& disks, double blur, QColor paper, QColor ink)
{
    const std::vector<double> cover = Coverage(size, disks, blur);
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const double c = cover[std::size_t(y) * size.width() + x];
            auto mix = [c](int p, int i) { return int(std::lround(p + (i - p) * c)); };
            image.setPixel(x, y,
                           qRgb(mix(paper.red(), ink.red()), mix(paper.green(), ink.green()),
                                mix(paper.blue(), ink.blue())));
        }
    return image;
}

// Disks of 6, 10 and 20 mm radius, the smallest the figures are promised for and two larger.
const std::vector<Disk> kDisks = {{90, 90, 60}, {290, 130, 100}, {630, 230, 200}};
const QSize kPage(860, 460);

} // namespace

class DetectionDefaultsTest : public QObject {
    Q_OBJECT

private slots:
    // Grey, colour and JPEG scans, ink 60 to 110 on paper 200 to 230, blurred by 1 to 1.5
    // pixels: with automatic posterize on, as it comes, every disk is found within 0.5 % of its
    // geometry, as it is with posterize off.
    void findObjectsWithDefaults_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QColor>("paper");
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<double>("blur");
        QTest::addColumn<int>("posterize");
        for (int posterize : {1, 0}) {
            const QByteArray p = posterize ? " (posterize on)" : " (posterize off)";
            QTest::newRow("grey png 60 on 230, blur 1" + p)
                << "grey.png" << QColor(230, 230, 230) << QColor(60, 60, 60) << 1.0 << posterize;
            QTest::newRow("grey png 110 on 200, blur 1.5" + p)
                << "grey.png" << QColor(200, 200, 200) << QColor(110, 110, 110) << 1.5 << posterize;
            QTest::newRow("colour png leaf on cream, blur 1.2" + p)
                << "colour.png" << QColor(228, 222, 205) << QColor(70, 112, 52) << 1.2 << posterize;
            QTest::newRow("colour jpeg 90 on 215, blur 1.2" + p)
                << "scan.jpg" << QColor(215, 213, 208) << QColor(90, 88, 95) << 1.2 << posterize;
        }
    }
    void findObjectsWithDefaults()
    {
        QFETCH(QString, file);
        QFETCH(QColor, paper);
        QFETCH(QColor, ink);
        QFETCH(double, blur);
        QFETCH(int, posterize);
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        Picture page{Scan(kPage, kDisks, blur, paper, ink), PixelFormat{24, {}}};
        if (file.startsWith(QLatin1String("grey"))) {
            // Saved as 8-bit grey, as grey scans are: the posterize rule then takes 16 colours.
            QVERIFY(page.pixels.convertToFormat(QImage::Format_Grayscale8).save(path));
        } else {
            SavePictureFile(page, path, kDpi, kDpi);
        }
        MeasureJob job;
        job.autoPosterize = posterize;
        job.find = FigureKind::Objects;
        job.analyzeFigures = true;
        job.dpiX = job.dpiY = kDpi;
        const MeasureJobResult r = RunMeasureJob(path, job);
        QCOMPARE(int(r.figures.Figures.size()), int(kDisks.size()));
        QString line;
        double worst = 0;
        for (std::size_t i = 0; i < kDisks.size(); ++i) {
            const double expected = kPi * kDisks[i].r * kDisks[i].r;
            const double error = r.figures.Figures[i].PixelCount / expected - 1;
            line +=
                QStringLiteral(" r=%1mm %2 %").arg(kDisks[i].r / 10).arg(100 * error, 0, 'f', 3);
            worst = std::max(worst, std::abs(error));
        }
        qInfo().noquote() << QTest::currentDataTag() << line;
        QVERIFY2(worst < 0.005, qPrintable(line));
    }

    // What detection reads: the decoded pixel wherever the picture shown is only its posterized
    // copy, the picture shown wherever the user changed it (here a white line across an object
    // and a fill), for a colour picture and for a grey one whose rule is the 16-colour palette.
    void detectionPixelsKeepTheUsersChanges_data()
    {
        QTest::addColumn<int>("bitsPerPixel");
        QTest::newRow("colour") << 24;
        QTest::newRow("grey") << 8;
    }
    void detectionPixelsKeepTheUsersChanges()
    {
        QFETCH(int, bitsPerPixel);
        Picture decoded{QImage(64, 40, QImage::Format_RGB32), PixelFormat{bitsPerPixel, {}}};
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 64; ++x) {
                const int v = 40 + 3 * x; // every level on the way from ink to paper
                decoded.pixels.setPixel(
                    x, y, bitsPerPixel == 8 ? qRgb(v, v, v) : qRgb(v, v / 2 + 20, 200 - v / 2));
            }
        Picture shown = decoded;
        shown.pixels.detach();
        QVERIFY(!ApplyPosterizeRule(shown).isEmpty());
        QImage edited = shown.pixels.copy();
        {
            QPainter p(&edited);
            p.fillRect(QRect(10, 0, 2, 40), Qt::white);         // a stroke parting the picture
            p.fillRect(QRect(40, 10, 8, 8), QColor(0, 255, 0)); // a fill
        }
        const QImage seen = DetectionPixels(decoded, edited);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool changed = edited.pixel(x, y) != shown.pixels.pixel(x, y);
                const QRgb expected = changed ? edited.pixel(x, y) : decoded.pixels.pixel(x, y);
                if (seen.pixel(x, y) != expected)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            }
        // Nothing changed: the picture as decoded; another size: the picture shown.
        QCOMPARE(DetectionPixels(decoded, shown.pixels), decoded.pixels);
        const QImage other = shown.pixels.copy(0, 0, 30, 30);
        QCOMPARE(DetectionPixels(decoded, other), other);
    }

    // A fill that cannot be the figure the user meant says why; a clean fill of a closed contour
    // says nothing.
    void fillDoubts_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<bool>("blackWhite");
        QTest::addColumn<int>("expected"); // -1 for no doubt, else a FillDoubt
        QTest::newRow("a click inside a photographed leaf")
            << "leaf" << false << int(FillDoubt::PartOfObject);
        QTest::newRow("a mid-green leaf after Black and White")
            << "midgreen" << true << int(FillDoubt::WholePicture);
        QTest::newRow("an open contour") << "open" << false << int(FillDoubt::WholePicture);
        QTest::newRow("a click on a speck") << "speck" << false << int(FillDoubt::FewPixels);
        QTest::newRow("a closed contour") << "contour" << false << -1;
        QTest::newRow("a solid dark shape") << "solid" << false << -1;
    }
    void fillDoubts()
    {
        QFETCH(QString, scene);
        QFETCH(bool, blackWhite);
        QFETCH(int, expected);
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(QColor(236, 230, 212)); // cream paper
        QPoint seed(200, 150);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            if (scene == QLatin1String("leaf")) {
                fixtures::PaintShadedLeaf(p, QPointF(200, 150), 100, 70);
                seed = QPoint(170, 140);
            } else if (scene == QLatin1String("midgreen")) {
                p.setBrush(QColor(100, 160, 70));
                p.setPen(Qt::NoPen);
                p.drawEllipse(QPointF(200, 150), 100, 70);
            } else if (scene == QLatin1String("open")) {
                p.setPen(QPen(Qt::black, 3));
                p.drawArc(QRect(100, 50, 200, 200), 30 * 16, 300 * 16);
            } else if (scene == QLatin1String("speck")) {
                p.setPen(QPen(Qt::black, 3));
                p.drawRect(100, 50, 200, 200);
                p.setRenderHint(QPainter::Antialiasing, false);
                p.fillRect(QRect(200, 150, 2, 2), QColor(236, 230, 212).darker(300));
            } else if (scene == QLatin1String("contour")) {
                p.setPen(QPen(Qt::black, 3));
                p.drawEllipse(QPointF(200, 150), 120, 90);
            } else {
                p.setBrush(QColor(40, 40, 40));
                p.setPen(Qt::NoPen);
                p.drawRect(120, 80, 160, 140);
            }
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("scene.png"));
        SavePictureFile(Picture{image, PixelFormat{24, {}}}, path, kDpi, kDpi);
        MeasureJob job;
        job.blackWhite = blackWhite;
        job.seeds = {seed};
        const MeasureJobResult r = RunMeasureJob(path, job);
        if (expected < 0) {
            QVERIFY2(r.fillDoubts.isEmpty(),
                     qPrintable(FillDoubtText(r.fillDoubts.value(0).doubt, 0, "eng")));
            return;
        }
        QCOMPARE(r.fillDoubts.size(), 1);
        QCOMPARE(int(r.fillDoubts[0].doubt), expected);
        QCOMPARE(r.fillDoubts[0].seed, seed);
    }
};

QTEST_GUILESS_MAIN(DetectionDefaultsTest)
#include "detectiondefaults_test.moc"
