#include "PhotoFixtures.h"

#include "core/Color.h"
#include "core/UserError.h"
#include "core/detect/FindFigures.h"
#include "core/measure/Figures.h"
#include "core/photo/Homography.h"
#include "core/photo/PickedReference.h"
#include "core/photo/ReferenceMarks.h"
#include "core/photo/ReferenceSquare.h"
#include "core/photo/Straighten.h"

#include <QTest>

using namespace arealyx;
using namespace arealyx::photofixtures;

Q_DECLARE_METATYPE(arealyx::photofixtures::Scene)
Q_DECLARE_METATYPE(arealyx::photofixtures::Camera)
Q_DECLARE_METATYPE(arealyx::photofixtures::Effects)

namespace {

constexpr double kMmPerInch = 25.4;

// Where the scene's point lands in the photo: pixel edges at whole numbers, as the finders say.
QPointF InPhoto(const Camera& camera, QPointF mm)
{
    return SheetToPhoto(camera).map(mm);
}

double Distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// The leaves found as objects on the straightened picture, matched to the scene's by centroid:
// each area and hole area against the truth, in per cent.
void CheckLeaves(const StraightenedPhoto& s, const std::vector<Ellipse>& leaves,
                 const std::function<QPointF(QPointF)>& toPicture, double areaTolerance,
                 int unmeasured = 0) // -1: any number more (writing is found as figures)
{
    FindOptions options;
    options.kind = FigureKind::Objects;
    options.minimumPixels = DefaultMinimumFigurePixels(s.dpi, s.dpi);
    options.minimumHolePixels = options.minimumPixels;
    QImage painted = s.pixels;
    PaintFoundFigures(painted, FindFigures(painted, options), kLime);
    const FigureAnalysis figures = AnalyzeFigures(painted, kLime, s.dpi, s.dpi);
    const double mm2PerPixel = std::pow(kMmPerInch / s.dpi, 2);
    for (const Ellipse& leaf : leaves) {
        const QPointF at = toPicture(leaf.centre);
        const Figure* match = nullptr;
        for (const Figure& f : figures.Figures)
            if (Distance(QPointF(f.CentroidX, f.CentroidY), at) < 5) match = &f;
        QVERIFY2(match, qPrintable(QStringLiteral("no figure at %1,%2").arg(at.x()).arg(at.y())));
        const double area = double(match->PixelCount) * mm2PerPixel;
        QVERIFY2(std::abs(area / leaf.Area() - 1) <
                     (leaf.areaTolerance > 0 ? leaf.areaTolerance : areaTolerance),
                 qPrintable(QStringLiteral("leaf at %1,%2 mm: %3 mm2, truly %4")
                                .arg(leaf.centre.x())
                                .arg(leaf.centre.y())
                                .arg(area)
                                .arg(leaf.Area())));
        if (leaf.holeRadius > 0) {
            const double hole = double(match->HoleArea) * mm2PerPixel;
            QVERIFY2(
                std::abs(hole / leaf.HoleArea() - 1) < 0.05,
                qPrintable(QStringLiteral("hole %1 mm2, truly %2").arg(hole).arg(leaf.HoleArea())));
        }
    }
    // Nothing else (writing aside): the marks and the square are no figures.
    if (unmeasured >= 0) QCOMPARE(int(figures.Figures.size()), int(leaves.size()) + unmeasured);
    for (const QPointF corner :
         {QPointF(0, 0), QPointF(s.pixels.width(), 0), QPointF(s.pixels.width(), s.pixels.height()),
          QPointF(0, s.pixels.height())})
        for (const Figure& f : figures.Figures)
            QVERIFY2(Distance(QPointF(f.CentroidX, f.CentroidY), corner) > s.dpi / 4.0,
                     qPrintable(QStringLiteral("a figure at %1,%2, by a mark")
                                    .arg(f.CentroidX)
                                    .arg(f.CentroidY)));
}

// Painting the marks out as paper takes only each mark and its blurred rim: every pixel of a
// leaf (kept clear of the leaf's own blurred edge) farther than two pixels past a mark's true
// radius is still as dark as the leaf.
void CheckMarksPaintedAlone(const StraightenedPhoto& s, const Scene& scene)
{
    const double scale = s.dpi / kMmPerInch; // picture pixels per mm
    const double edgeMm = 2 / scale;
    for (const QPointF& mark : scene.MarkCentres()) {
        const QPointF at = mark * scale;
        const double reach = scene.markRadiusMm * scale + 2;
        const QRect box =
            QRect(int(at.x() - 3 * reach), int(at.y() - 3 * reach), int(6 * reach), int(6 * reach))
                .intersected(s.pixels.rect());
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QPointF p(x + 0.5, y + 0.5);
                if (Distance(p, at) <= reach) continue;
                const QPointF mm = p / scale;
                std::vector<Ellipse> all = scene.leaves;
                all.insert(all.end(), scene.flankLeaves.begin(), scene.flankLeaves.end());
                for (Ellipse leaf : all) {
                    leaf.a -= edgeMm;
                    leaf.b -= edgeMm;
                    if (!leaf.Contains(mm)) continue;
                    QVERIFY2(qGray(s.pixels.pixel(x, y)) < 160,
                             qPrintable(QStringLiteral("leaf pixel %1,%2 painted as paper, %3 px "
                                                       "from the mark's centre (radius %4 px)")
                                            .arg(x)
                                            .arg(y)
                                            .arg(Distance(p, at))
                                            .arg(scene.markRadiusMm * scale)));
                }
            }
    }
}

} // namespace

class PhotoTest : public QObject {
    Q_OBJECT

private slots:
    void homographyMapsTheFourPoints_data();
    void homographyMapsTheFourPoints();
    void marks_data();
    void marks();
    void square_data();
    void square();
    void notFoundSaysWhatWasMissing();
    void refusalNamesTheReason_data();
    void refusalNamesTheReason();
    void resolutionOutsideTheRangeIsRefused_data();
    void resolutionOutsideTheRangeIsRefused();
    void markUnderClickOfAnySize_data();
    void markUnderClickOfAnySize();
};

void PhotoTest::homographyMapsTheFourPoints_data()
{
    QTest::addColumn<Camera>("camera");
    QTest::newRow("square-on") << Camera{};
    QTest::newRow("tilted 30, turned 20") << Camera{30, 10, 20};
    QTest::newRow("12 MP, yawed 25") << Camera{5, 25, -15, 4000, 3000, 3000};
}

void PhotoTest::homographyMapsTheFourPoints()
{
    QFETCH(Camera, camera);
    const QTransform truth = SheetToPhoto(camera);
    const std::array<QPointF, 4> sheet = {QPointF(0, 0), QPointF(180, 0), QPointF(180, 140),
                                          QPointF(0, 140)};
    std::array<QPointF, 4> photo;
    for (std::size_t k = 0; k < 4; ++k)
        photo[k] = truth.map(sheet[k]);
    const auto h = HomographyFromPoints(sheet, photo);
    QVERIFY(h);
    const auto back = Inverse(*h);
    QVERIFY(back);
    // Any point of the plane, not only the four, lands where the camera puts it.
    for (const QPointF p : {QPointF(0, 0), QPointF(33, 97), QPointF(150, 12), QPointF(90, 70)}) {
        QVERIFY(Distance(h->Map(p), truth.map(p)) < 1e-6);
        QVERIFY(Distance(back->Map(truth.map(p)), p) < 1e-6);
    }
    QVERIFY(!HomographyFromPoints(sheet, {photo[0], photo[1], photo[1], photo[3]}));
}

void PhotoTest::marks_data()
{
    QTest::addColumn<Scene>("scene");
    QTest::addColumn<Camera>("camera");
    QTest::addColumn<Effects>("effects");
    QTest::addColumn<bool>("found");
    QTest::addColumn<double>("cornerError"); // pixels: where the circle's centre projects
    Scene plain;
    plain.leaves = Leaves();
    const Effects phone{true, 3, 0.25, 88};
    QTest::newRow("square-on") << plain << Camera{} << Effects{} << true << 0.1;
    QTest::newRow("tilted 30") << plain << Camera{30, 0, 0} << Effects{} << true << 0.1;
    QTest::newRow("tilted 20, yawed 15, turned 25")
        << plain << Camera{20, 15, 25} << Effects{} << true << 0.1;
    QTest::newRow("turned -30, tilted back 20")
        << plain << Camera{-20, 0, -30} << Effects{} << true << 0.1;
    QTest::newRow("blur, noise, light, JPEG, tilted 25")
        << plain << Camera{25, -10, 10} << phone << true << 0.1;
    Scene table = plain;
    table.sheetMarginMm = 15;
    QTest::newRow("dark table around the sheet")
        << table << Camera{15, 10, 5} << phone << true << 0.1;
    Scene decoy = plain;
    decoy.decoys = {QPointF(200, 60), QPointF(-20, 150)};
    QTest::newRow("decoy dots outside") << decoy << Camera{10, 0, 5} << phone << true << 0.1;
    Scene touching = plain;
    // Tangent to the top-right mark from inside the rectangle, its tip towards the mark and all
    // of it inside the rectangle (only the inside is kept): painting the mark out as paper must
    // take no more of the leaf than the mark's own blurred rim, and the leaf must not pull the
    // mark's centre.
    const QPointF towards(-std::sqrt(0.5), std::sqrt(0.5));
    touching.leaves.push_back({QPointF(180, 0) + towards * 17, 12, 9, 135, 0});
    // And one whose flank lies against the bottom-left mark (part of it beyond the rectangle,
    // so its area is not measured here): the mark is painted out without a sliver of it.
    const QPointF up(std::sqrt(0.5), -std::sqrt(0.5));
    touching.flankLeaves.push_back({QPointF(0, 140) + up * 12.5, 16, 7.5, 45, 0});
    // A leaf's blurred flank inside the mark's own rim still pulls its centre a little.
    QTest::newRow("leaf against a mark") << touching << Camera{15, 0, 0} << phone << true << 0.25;
    Scene glare = plain;
    // Light reflected off the print: a bright patch washes out a third of a mark.
    glare.glare = {{QPointF(183.5, 136.5), 5, 4, 30}};
    // The washed-out side fades into the rest: the centre comes within a pixel, not a tenth.
    QTest::newRow("glare over a third of a mark")
        << glare << Camera{15, 5, 5} << phone << true << 1.0;
    Scene taped = plain;
    // Pale tape holding the sheet, its edges through the ring around two marks, and a strip
    // across the sheet between the leaves.
    taped.tape = {{QPointF(195, -30), QPointF(195, 170), 19},
                  {QPointF(-30, 67), QPointF(210, 67), 10}};
    QTest::newRow("tape over the marks' surroundings")
        << taped << Camera{20, 0, -10} << phone << true << 0.1;
    Scene written = plain;
    // A label in pen beside a mark, a line of handwriting with the dots of its i's, and a
    // date at the sheet's foot.
    written.writing = {
        {QPointF(9, 136), QPointF(9, 127)},   {QPointF(9, 127), QPointF(14, 136)},
        {QPointF(14, 136), QPointF(14, 127)}, {QPointF(17, 136), QPointF(21, 127)},
        {QPointF(21, 127), QPointF(23, 136)}, {QPointF(18.5, 132), QPointF(22, 132)}};
    for (double x = 20; x < 100; x += 2.5) {
        written.writing.push_back({QPointF(x, 78), QPointF(x + 1.2, 74), 0.6});
        written.writing.push_back({QPointF(x + 1.2, 74), QPointF(x + 2.5, 78), 0.6});
        if (int(x) % 4 == 0)
            written.writing.push_back({QPointF(x + 1.2, 71.5), QPointF(x + 1.2, 71.5), 1.1});
    }
    for (double x = 100; x < 170; x += 3)
        written.writing.push_back({QPointF(x, 133), QPointF(x + 2, 128), 0.7});
    QTest::newRow("writing near a mark and on the sheet")
        << written << Camera{15, -10, 8} << phone << true << 0.1;
    Scene edge = plain;
    // The sheet ends just past the marks: the dark table's edge runs through their surroundings.
    edge.sheetMarginMm = 9;
    QTest::newRow("page edge close to the marks")
        << edge << Camera{10, 10, -5} << phone << true << 0.1;
    Scene missing = plain;
    missing.missingMark = 2;
    QTest::newRow("a mark missing") << missing << Camera{10, 0, 0} << phone << false << 0.0;
    // A wide lens close to the sheet: the near mark's image has over five times the far one's
    // area, and each is judged against the rectangle's scale where it lies.
    QTest::newRow("near mark 5.6x the far one's area")
        << plain << Camera{30, 15, 5, 1600, 1200, 1100, 180} << phone << true << 0.15;
    QTest::newRow("tilted 40, wide lens: 5.5x")
        << plain << Camera{40, 0, -5, 1600, 1200, 900, 180} << phone << true << 0.15;
    QTest::newRow("tilted 58") << plain << Camera{58, 0, 0} << phone << true << 0.2;
    Scene fifth = plain;
    // A dot like the marks inside their rectangle, and one just beside a mark.
    fifth.decoys = {QPointF(95, 75)};
    QTest::newRow("a fifth dot inside") << fifth << Camera{20, 10, 5} << phone << true << 0.1;
    fifth.decoys = {QPointF(196, -12)};
    QTest::newRow("a fifth dot beside a mark")
        << fifth << Camera{25, 0, -8} << phone << true << 0.1;
    Scene specks = plain;
    for (const QPointF at : {QPointF(20, 130), QPointF(100, 8), QPointF(160, 125), QPointF(95, 75),
                             QPointF(30, 80), QPointF(170, 60), QPointF(150, 70), QPointF(8, 6)})
        specks.dots.push_back({at, 0.5 + 0.1 * specks.dots.size()});
    QTest::newRow("specks on the sheet") << specks << Camera{20, -10, 5} << phone << true << 0.1;
    Scene glared = plain;
    glared.glare = {{QPointF(183.5, 136.5), 5, 4, 30}, {QPointF(-4.2, 3.4), 5, 4, -20}};
    QTest::newRow("glare over two marks") << glared << Camera{15, 5, 5} << phone << true << 1.0;
    Scene grid = plain;
    // Smaller dots in a regular grid inside the marks: each four of them make a rectangle of
    // their own, a part of their pattern, with dots too large for it.
    grid.leaves.clear();
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 5; ++j)
            grid.dots.push_back({QPointF(15 + i * 30, 10 + j * 30), 3});
    QTest::newRow("a grid of smaller dots inside the marks")
        << grid << Camera{10, 5, 0} << phone << true << 0.1;
    Scene taped2 = plain;
    // Translucent tape across a leaf, in strong perspective.
    taped2.tape = {{QPointF(20, 45), QPointF(80, 45), 12}};
    QTest::newRow("tape across a leaf, near mark 5.6x")
        << taped2 << Camera{30, 15, 5, 1600, 1200, 1100, 180} << phone << true << 0.15;
}

void PhotoTest::marks()
{
    QFETCH(Scene, scene);
    QFETCH(Camera, camera);
    QFETCH(Effects, effects);
    QFETCH(bool, found);
    QFETCH(double, cornerError);
    const QImage photo = Photograph(scene, camera, effects);
    const FoundMarks marks = FindReferenceMarks(photo, scene.widthMm / scene.heightMm);
    QCOMPARE(marks.found, found);
    if (!found) {
        QCOMPARE(marks.roundMarks, 3);
        return;
    }
    const auto truth = scene.MarkCentres();
    for (std::size_t k = 0; k < 4; ++k) {
        const QPointF expected = InPhoto(camera, truth[k]);
        QVERIFY2(Distance(marks.centres[k], expected) < cornerError,
                 qPrintable(QStringLiteral("mark %1 at %2,%3, truly %4,%5")
                                .arg(k)
                                .arg(marks.centres[k].x())
                                .arg(marks.centres[k].y())
                                .arg(expected.x())
                                .arg(expected.y())));
    }
    const double w = scene.widthMm / kMmPerInch, h = scene.heightMm / kMmPerInch;
    const StraightenedPhoto s = StraightenFromMarks(photo, marks.centres, marks.radii, w, h);
    std::array<QPointF, 4> exact;
    for (std::size_t k = 0; k < 4; ++k)
        exact[k] = InPhoto(camera, truth[k]);
    QCOMPARE(s.dpi, KeptDetailDpi(exact, w, h));
    QCOMPARE(s.pixels.size(), QSize(int(std::round(w * s.dpi)), int(std::round(h * s.dpi))));
    CheckMarksPaintedAlone(s, scene);
    if (QTest::currentTestFailed()) return;
    const auto scale = s.dpi / kMmPerInch;
    // A dot like the marks inside the rectangle is found as a figure too.
    const int dotsKept =
        int(std::count_if(scene.decoys.begin(), scene.decoys.end(), [&](QPointF d) {
            return d.x() > 0 && d.y() > 0 && d.x() < scene.widthMm && d.y() < scene.heightMm;
        }));
    CheckLeaves(
        s, scene.leaves, [&](QPointF mm) { return mm * scale; }, 0.01,
        scene.writing.empty() && scene.dots.empty() ? int(scene.flankLeaves.size()) + dotsKept
                                                    : -1);
}

void PhotoTest::square_data()
{
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<Camera>("camera");
    QTest::addColumn<Effects>("effects");
    const Effects phone{true, 3, 0.25, 88};
    QTest::newRow("black, square-on") << qRgb(20, 20, 20) << Camera{} << Effects{};
    QTest::newRow("black, tilted 30, turned 20") << qRgb(20, 20, 20) << Camera{30, 0, 20} << phone;
    QTest::newRow("red, tilted 20, yawed 15") << qRgb(200, 30, 35) << Camera{20, 15, 0} << phone;
    QTest::newRow("blue, tilted 25, turned -30")
        << qRgb(30, 50, 190) << Camera{25, 0, -30} << phone;
}

void PhotoTest::square()
{
    QFETCH(QRgb, colour);
    QFETCH(Camera, camera);
    QFETCH(Effects, effects);
    Scene scene;
    scene.marks = false;
    scene.leaves = Leaves();
    scene.squareMm = 40;
    scene.squareAt = QPointF(150, 115);
    scene.squareColour = colour;
    // The leaves and the square fill the view, as a photo of them would.
    camera.centreMm = QPointF(100, 80);
    const QImage photo = Photograph(scene, camera, effects);
    const FoundSquare square = FindReferenceSquare(photo);
    QVERIFY(square.found);
    const auto truth = scene.SquareCorners();
    // The square's corners in reading order: compare with the truest corner of each.
    for (const QPointF& corner : square.corners) {
        double nearest = 1e9;
        for (const QPointF& t : truth)
            nearest = std::min(nearest, Distance(corner, InPhoto(camera, t)));
        QVERIFY2(nearest < 0.5, qPrintable(QStringLiteral("corner %1,%2 off by %3 px")
                                               .arg(corner.x())
                                               .arg(corner.y())
                                               .arg(nearest)));
    }
    const StraightenedPhoto s = StraightenFromSquare(photo, square.corners, 40 / kMmPerInch);
    // The straightened picture's scale: two leaf centres as far apart as on the sheet.
    const auto leaves = Leaves();
    const QTransform toPicture = [&] {
        QTransform t;
        const auto& m = s.fromPhoto.m;
        t.setMatrix(m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]);
        return SheetToPhoto(camera) * t;
    }();
    const double apart = Distance(toPicture.map(leaves[0].centre), toPicture.map(leaves[3].centre));
    const double expected = Distance(leaves[0].centre, leaves[3].centre) * s.dpi / kMmPerInch;
    QVERIFY2(std::abs(apart / expected - 1) < 0.02, qPrintable(QString::number(apart / expected)));
    CheckLeaves(
        s, leaves, [&](QPointF mm) { return toPicture.map(mm); }, 0.02);
}

void PhotoTest::notFoundSaysWhatWasMissing()
{
    Scene scene;
    scene.leaves = Leaves();
    const QImage photo = Photograph(scene, Camera{10, 0, 0});
    // The marks make a rectangle of 180 x 140 mm, nothing like one of 25 x 10 cm.
    const FoundMarks wrongSize = FindReferenceMarks(photo, 2.5);
    QVERIFY(!wrongSize.found);
    QCOMPARE(wrongSize.roundMarks, 4);
    QCOMPARE(MarksNotFoundText(wrongSize, QStringLiteral("25 \u00D7 10 cm"), QStringLiteral("eng")),
             QStringLiteral("The four reference marks were not found: no four of the 4 round "
                            "marks lie at the corners of a 25 \u00D7 10 cm rectangle."));
    scene.marks = false;
    const FoundMarks none = FindReferenceMarks(Photograph(scene, Camera{}), 180.0 / 140);
    QVERIFY(!none.found);
    QCOMPARE(none.roundMarks, 0);
    QVERIFY(MarksNotFoundText(none, QStringLiteral("18 \u00D7 14 cm"), QStringLiteral("ger"))
                .contains(QLatin1String("0")));
    QVERIFY(!FindReferenceSquare(photo).found);
}

void PhotoTest::refusalNamesTheReason_data()
{
    QTest::addColumn<Scene>("scene");
    QTest::addColumn<Camera>("camera");
    QTest::addColumn<double>("widthOverHeight");
    QTest::addColumn<int>("refusal");
    QTest::addColumn<QString>("says");
    Scene plain;
    plain.leaves = Leaves();
    Scene three = plain;
    three.missingMark = 2;
    QTest::newRow("three marks") << three << Camera{10, 0, 0} << 180.0 / 140
                                 << int(MarksRefusal::OnlyThree) << "only 3";
    // A dot elsewhere makes four round marks, but no rectangle: still three of its corners.
    three.dots = {{QPointF(100, 30), 4}};
    QTest::newRow("three marks and a dot")
        << three << Camera{10, 0, 0} << 180.0 / 140 << int(MarksRefusal::OnlyThree) << "only 3";
    Scene large = plain;
    large.missingMark = 2;
    large.dots = {{QPointF(180, 140), 10}};
    QTest::newRow("a mark twice as wide") << large << Camera{15, 0, 5} << 180.0 / 140
                                          << int(MarksRefusal::SizesDiffer) << "different sizes";
    QTest::newRow("seen at 64 degrees")
        << plain << Camera{64, 0, 0} << 180.0 / 140 << int(MarksRefusal::TooSteep) << "too steeply";
    Scene polka;
    polka.marks = false;
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 7; ++j)
            polka.dots.push_back({QPointF(i * 22.5, j * 23.3), 5});
    QTest::newRow("a polka-dot page")
        << polka << Camera{10, 0, 0} << 180.0 / 140 << int(MarksRefusal::Pattern) << "pattern";
    Scene seeds;
    seeds.marks = false;
    seeds.leaves = {{QPointF(70, 70), 40, 28, 10, 0}};
    // Four round seeds 120 pixels apart beside a leaf, taken for marks 17 cm apart.
    for (const QPointF at :
         {QPointF(140, 100), QPointF(164, 100), QPointF(164, 124), QPointF(140, 124)})
        seeds.dots.push_back({at, 4});
    QTest::newRow("four round seeds")
        << seeds << Camera{5, 0, 0} << 1.0 << int(MarksRefusal::TooLarge) << "too large";
    Scene two;
    // Two rectangles of marks alike, side by side, each of the ratio asked for.
    two.widthMm = 80;
    two.heightMm = 62.2;
    two.decoys = {QPointF(100, 0), QPointF(180, 0), QPointF(180, 62.2), QPointF(100, 62.2)};
    QTest::newRow("two rectangles that both fit")
        << two << Camera{10, 0, 0} << 80 / 62.2 << int(MarksRefusal::Ambiguous) << "several";
}

void PhotoTest::refusalNamesTheReason()
{
    QFETCH(Scene, scene);
    QFETCH(Camera, camera);
    QFETCH(double, widthOverHeight);
    QFETCH(int, refusal);
    QFETCH(QString, says);
    const FoundMarks marks =
        FindReferenceMarks(Photograph(scene, camera, {true, 3, 0.25, 88}), widthOverHeight);
    QVERIFY(!marks.found);
    const QString text = MarksNotFoundText(marks, QStringLiteral("17 cm"), QStringLiteral("eng"));
    QVERIFY2(int(marks.refusal) == refusal && text.contains(says), qPrintable(text));
}

void PhotoTest::resolutionOutsideTheRangeIsRefused_data()
{
    QTest::addColumn<bool>("square");
    QTest::addColumn<double>("inches");
    QTest::addColumn<int>("dpi"); // 0: refused
    QTest::newRow("marks 0.00001 mm apart") << false << 0.00001 / kMmPerInch << 0;
    QTest::newRow("a square of 0.0000001 mm") << true << 0.0000001 / kMmPerInch << 0;
    QTest::newRow("a square of 1 km") << true << 1e6 / kMmPerInch << 0;
    QTest::newRow("marks 1 mm apart") << false << 1 / kMmPerInch << 25400;
}

void PhotoTest::resolutionOutsideTheRangeIsRefused()
{
    QFETCH(bool, square);
    QFETCH(double, inches);
    QFETCH(int, dpi);
    QImage photo(1200, 1000, QImage::Format_RGB32);
    photo.fill(qRgb(235, 232, 222));
    const std::array<QPointF, 4> corners = {QPointF(100, 100), QPointF(1100, 100),
                                            QPointF(1100, 900), QPointF(100, 900)};
    try {
        const StraightenedPhoto s =
            square ? StraightenFromSquare(photo, corners, inches)
                   : StraightenFromMarks(photo, corners, {5, 5, 5, 5}, inches, inches);
        QCOMPARE(s.dpi, dpi);
    } catch (const UserError& e) {
        QVERIFY2(dpi == 0 && e.message().contains(QStringLiteral("outside 1 to 1 000 000 dpi")),
                 qPrintable(e.message()));
    }
}

void PhotoTest::markUnderClickOfAnySize_data()
{
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("off"); // the click off the centre, in radii
    for (const double r : {10.0, 25.0, 52.0, 100.0, 150.0})
        for (const double off : {0.0, 0.5})
            QTest::addRow("radius %g, clicked %g of it off the centre", r, off) << r << off;
}

void PhotoTest::markUnderClickOfAnySize()
{
    QFETCH(double, radius);
    QFETCH(double, off);
    const QPointF centre(700.3, 500.6);
    QImage photo(1600, 1200, QImage::Format_RGB32);
    photo.fill(qRgb(235, 232, 222));
    // The disc antialiased by 4 x 4 samples a pixel.
    for (int y = int(centre.y() - radius) - 2; y <= int(centre.y() + radius) + 2; ++y)
        for (int x = int(centre.x() - radius) - 2; x <= int(centre.x() + radius) + 2; ++x) {
            int inside = 0;
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    inside +=
                        Distance(QPointF(x + (i + 0.5) / 4, y + (j + 0.5) / 4), centre) <= radius;
            const int level = 235 - (235 - 25) * inside / 16;
            photo.setPixel(x, y, qRgb(level, level - 3, level - 13 * (16 - inside) / 16));
        }
    const auto mark =
        MarkUnderClick(photo, centre + QPointF(off * radius * 0.6, off * radius * 0.8));
    QVERIFY(mark);
    QVERIFY2(Distance(mark->centre, centre) < 0.1,
             qPrintable(QStringLiteral("%1,%2").arg(mark->centre.x()).arg(mark->centre.y())));
    QVERIFY2(std::abs(std::sqrt(mark->major * mark->minor) / radius - 1) < 0.05,
             qPrintable(QString::number(std::sqrt(mark->major * mark->minor))));
}

QTEST_GUILESS_MAIN(PhotoTest)
#include "photo_test.moc"
