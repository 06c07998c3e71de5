/*
 * Drives a PictureDocument through opening, editing, undoing, straightening and saving, and checks
 * both its state and the signals it sends. Pixels are changed through a PictureEdit: write to
 * Pixels(), Note each rectangle touched, then Commit to record one undo step. Install starts a
 * fresh history, whereas InstallAsStep adds the new picture to the existing one. Signal spies are
 * created or cleared just before the action under test, so their counts cover that action alone.
 */
#include "core/document/PictureDocument.h"

#include <QSignalSpy>
#include <QTest>

using namespace arealyx;

namespace {

Picture WhitePicture(int width, int height)
{
    // The constructor leaves the pixels uninitialised, so the fill below is needed for repeatable
    // comparisons.
    Picture picture{QImage(width, height, QImage::Format_RGB32), PixelFormat{24, {}}};
    picture.pixels.fill(Qt::white);
    return picture;
}

// Gives the current and the file resolution the same value on both axes, so a later difference
// between them can only come from the test's own SetResolution or a new origin.
PictureOrigin FileAt(int dpi, const QString& path)
{
    PictureOrigin origin;
    origin.resolution.dpiX = origin.resolution.dpiY = origin.resolution.fileDpiX =
        origin.resolution.fileDpiY = dpi;
    origin.resolution.source = ResolutionSource::BmpHeader;
    origin.path = path;
    return origin;
}

} // namespace

// The picture document: the one install path, edits as undo steps, and what it announces.
class DocumentTest : public QObject {
    Q_OBJECT
private slots:
    // A new picture replaces everything that belonged to the old one.
    void installReplacesWhatBelongedToTheOldPicture()
    {
        // The old picture is given an undo step, a typed resolution and a figure centre first, so
        // that the checks after the second Install have something to see disappear.
        PictureDocument document;
        document.Install(WhitePicture(40, 30), FileAt(300, QStringLiteral("/scans/old.png")));
        {
            PictureEdit edit(document);
            edit.Pixels().setPixel(1, 1, qRgb(0, 0, 0));
            edit.Note(QRect(1, 1, 1, 1));
            edit.Commit();
        }
        // The two values differ from each other and from the file's 300, so a mixed-up axis or a
        // leftover would show.
        document.SetResolution(222, 333);
        document.SetResolutionSource(ResolutionSource::SpinButtons);
        document.SetFigureCentres({QPointF(5, 5)});
        QVERIFY(document.CanUndo() && document.ChangedSinceSaved());

        QSignalSpy installed(&document, &PictureDocument::pictureInstalled);
        QSignalSpy resolution(&document, &PictureDocument::resolutionChanged);
        QSignalSpy history(&document, &PictureDocument::historyChanged);
        QSignalSpy figures(&document, &PictureDocument::figuresChanged);
        PictureOrigin scan;
        scan.kind = PictureOrigin::Kind::Scan;
        scan.resolution.dpiX = scan.resolution.fileDpiX = 50;
        scan.resolution.dpiY = scan.resolution.fileDpiY = 75;
        scan.resolution.source = ResolutionSource::Scanner;
        document.Install(WhitePicture(20, 10), scan);

        QCOMPARE(installed.count(), 1);
        // One announcement covers both axes, the file values and the source together.
        QCOMPARE(resolution.count(), 1);
        QCOMPARE(history.count(), 1);
        QCOMPARE(figures.count(), 1);
        QCOMPARE(document.picture().pixels.size(), QSize(20, 10));
        QCOMPARE(QPoint(document.DpiX(), document.DpiY()), QPoint(50, 75));
        QCOMPARE(QPoint(document.FileDpiX(), document.FileDpiY()), QPoint(50, 75));
        QCOMPARE(document.Source(), ResolutionSource::Scanner);
        QCOMPARE(document.Name(), QString()); // a scan has no file until it is saved
        QVERIFY(document.FigureCentres().isEmpty());
        // The one snapshot is the installed picture itself; Undo needs a second one to step back
        // from.
        QCOMPARE(document.history().SnapshotCount(), 1);
        QVERIFY(!document.CanUndo() && !document.CanRedo() && !document.ChangedSinceSaved());
    }

    // An edit is one undo step however many rectangles it notes; one dropped before its commit
    // records nothing, and what it wrote still counts as a change.
    void anEditIsOneUndoStep()
    {
        PictureDocument document;
        document.Install(WhitePicture(40, 30), FileAt(100, QStringLiteral("a.bmp")));
        // copy() is deep, so this reference shares no memory with the pixels edited below.
        const QImage opened = document.picture().pixels.copy();
        document.SetFigureCentres({QPointF(5, 5)});
        QSignalSpy changed(&document, &PictureDocument::contentsChanged);
        QSignalSpy figures(&document, &PictureDocument::figuresChanged);
        {
            // The block ends the edit's life before the counts are checked. Its three rectangles
            // lie at x = 0, 10 and 20 in row 5.
            PictureEdit edit(document);
            for (int x = 0; x < 3; ++x) {
                edit.Pixels().setPixel(x * 10, 5, qRgb(0, 0, 0));
                edit.Note(QRect(x * 10, 5, 1, 1));
            }
            QCOMPARE(document.history().SnapshotCount(), 1); // nothing recorded before Commit
            edit.Commit();
        }
        // Each noted rectangle is announced separately and in order, not merged into one bounding
        // box; the second is the one at x = 10.
        QCOMPARE(changed.count(), 3);
        QCOMPARE(changed.at(1).at(0).toRect(), QRect(10, 5, 1, 1));
        QCOMPARE(figures.count(), 1); // the numbers go with the first change
        QVERIFY(document.FigureCentres().isEmpty());
        // The opened picture plus one snapshot for the whole edit.
        QCOMPARE(document.history().SnapshotCount(), 2);
        // Taken before the dropped edit below, so it does not hold the pixel at (39, 29).
        const QImage drawn = document.picture().pixels.copy();

        {
            // Destroyed without Commit: the pixel stays written in the picture, but no snapshot
            // holds it.
            PictureEdit dropped(document);
            dropped.Pixels().setPixel(39, 29, qRgb(0, 0, 0));
            dropped.Note(QRect(39, 29, 1, 1));
        }
        QCOMPARE(document.history().SnapshotCount(), 2);
        QVERIFY(document.ChangedSinceSaved());

        changed.clear();
        QVERIFY(document.Undo());
        // Undo restores the snapshot before the committed edit, which also wipes the uncommitted
        // pixel. Redo then gives the picture as committed, again without that pixel.
        QCOMPARE(document.picture().pixels, opened);
        QCOMPARE(changed.count(), 1);
        // Undo announces the full picture area rather than the rectangles of the edit it takes
        // back.
        QCOMPARE(changed.at(0).at(0).toRect(), QRect(0, 0, 40, 30));
        QVERIFY(document.Redo());
        QCOMPARE(document.picture().pixels, drawn);
    }

    // A picture made from the one shown (a straightened photo) is one undo step: Undo brings back
    // the photo with its size and resolution (as last set), Redo the new picture with its own,
    // however many edits lie around it in the ten-step ring.
    void aStepInstallUndoesBackToThePhoto_data()
    {
        QTest::addColumn<int>("editsBefore");
        QTest::addColumn<int>("editsAfter");
        QTest::newRow("right after opening") << 0 << 0;
        QTest::newRow("edits on both sides") << 2 << 2;
        // The opened picture, nine edits, the step and one more edit make 12 states, more than the
        // ring keeps. The states on both sides of the step must survive the dropping.
        QTest::newRow("the ring full, the oldest dropped") << 9 << 1;
    }
    void aStepInstallUndoesBackToThePhoto()
    {
        QFETCH(int, editsBefore);
        QFETCH(int, editsAfter);
        PictureDocument document;
        document.Install(WhitePicture(40, 30), FileAt(72, QStringLiteral("/photos/leaf.jpg")));
        // Blackens one pixel of the top row as a complete undo step. The inner object hides the
        // lambda's name and is destroyed at the end of each call.
        const auto edit = [&document](int x) {
            PictureEdit edit(document);
            edit.Pixels().setPixel(x, 0, qRgb(0, 0, 0));
            edit.Note(QRect(x, 0, 1, 1));
            edit.Commit();
        };
        for (int k = 0; k < editsBefore; ++k)
            edit(k);
        // Set after the last edit, so no snapshot was taken with these values. Undo must still
        // bring back 150 x 160 and not the 72 of the opened file.
        document.SetResolution(150, 160); // typed by hand on the photo
        document.SetResolutionSource(ResolutionSource::SpinButtons);
        const QImage photo = document.picture().pixels.copy();

        PictureOrigin straightened;
        // No path is set here, which lets the check below show that the document keeps the photo's
        // path.
        straightened.resolution.dpiX = straightened.resolution.dpiY =
            straightened.resolution.fileDpiX = straightened.resolution.fileDpiY = 254;
        straightened.resolution.source = ResolutionSource::ReferenceMarks;
        QSignalSpy installed(&document, &PictureDocument::pictureInstalled);
        document.SetFigureCentres({QPointF(5, 5)});
        Picture result = WhitePicture(25, 35);
        // A marker pixel tells the straightened picture from a blank one of the same size after
        // Redo.
        result.pixels.setPixel(3, 3, qRgb(9, 9, 9));
        // The picture is moved in, so result must not be used after this call.
        document.InstallAsStep(std::move(result), straightened);
        QCOMPARE(installed.count(), 1);
        QVERIFY(document.FigureCentres().isEmpty());
        QCOMPARE(document.picture().pixels.size(), QSize(25, 35));
        QCOMPARE(document.DpiX(), 254);
        QCOMPARE(document.Source(), ResolutionSource::ReferenceMarks);
        QCOMPARE(document.FileDpiX(), 254);
        QCOMPARE(document.Path(), QStringLiteral("/photos/leaf.jpg")); // still that photo's file
        // The path still names the photo's file, but the pixels no longer match it.
        QVERIFY(document.ChangedSinceSaved());
        QVERIFY(document.CanUndo());
        QVERIFY(!document.CanRedo());
        for (int k = 0; k < editsAfter; ++k)
            edit(10 + k);
        const QImage last = document.picture().pixels.copy();

        // Undoing the later edits stays within the straightened picture; its size and resolution
        // must not change until the step itself is undone.
        for (int k = 0; k < editsAfter; ++k) {
            QVERIFY(document.Undo());
            QCOMPARE(document.picture().pixels.size(), QSize(25, 35));
            QCOMPARE(document.DpiX(), 254);
        }
        installed.clear();
        QVERIFY(document.Undo());
        // Crossing the step changes size and resolution, so it is announced as an installed
        // picture, just as the step itself was.
        QCOMPARE(installed.count(), 1);
        QCOMPARE(document.picture().pixels, photo);
        QCOMPARE(document.DpiX(), 150);
        QCOMPARE(document.DpiY(), 160);
        QCOMPARE(document.Source(), ResolutionSource::SpinButtons);
        QCOMPARE(document.FileDpiX(), 72);
        // With no edits before the step, the photo is the oldest state. This also shows that
        // SetResolution made no undo step of its own.
        QCOMPARE(document.CanUndo(), editsBefore > 0);

        QVERIFY(document.Redo());
        QCOMPARE(document.picture().pixels.size(), QSize(25, 35));
        QCOMPARE(document.picture().pixels.pixel(3, 3), qRgb(9, 9, 9));
        QCOMPARE(document.DpiX(), 254);
        QCOMPARE(document.Source(), ResolutionSource::ReferenceMarks);
        QCOMPARE(document.FileDpiY(), 254);
        // Going back over the step must not cut off the edits after it; they can still be redone
        // up to the last picture.
        for (int k = 0; k < editsAfter; ++k)
            QVERIFY(document.Redo());
        QCOMPARE(document.picture().pixels, last);
        QVERIFY(!document.CanRedo());
    }

    // Saving makes the picture that file: its name, and unchanged since.
    void savedAsNamesThePicture()
    {
        PictureDocument document;
        document.Install(WhitePicture(8, 8), FileAt(100, QStringLiteral("/a/first.bmp")));
        // The name is the last part of the path.
        QCOMPARE(document.Name(), QStringLiteral("first.bmp"));
        {
            // Without this edit the document would already count as unchanged, and the final check
            // would prove nothing about SavedAs.
            PictureEdit edit(document);
            edit.Pixels().setPixel(0, 0, qRgb(0, 0, 0));
            edit.Note(QRect(0, 0, 1, 1));
            edit.Commit();
        }
        QSignalSpy named(&document, &PictureDocument::nameChanged);
        document.SavedAs(QStringLiteral("/b/second.png"));
        QCOMPARE(named.count(), 1);
        QCOMPARE(document.Name(), QStringLiteral("second.png"));
        QCOMPARE(document.Path(), QStringLiteral("/b/second.png"));
        QVERIFY(!document.ChangedSinceSaved());
    }

    // The polygons placed on the picture stay through an edit that changed no pixel and a new
    // resolution, and go with any change to the pixels (an edit, Undo) or a new picture, each
    // time announced once.
    void polygonsGoWithThePixels_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("kept");
        QTest::newRow("edit of nothing") << "nothing" << true;
        QTest::newRow("resolution") << "resolution" << true;
        QTest::newRow("edit") << "edit" << false;
        QTest::newRow("undo") << "undo" << false;
        QTest::newRow("new picture") << "install" << false;
        QTest::newRow("clear") << "clear" << false;
        QTest::newRow("straightened") << "step" << false;
        QTest::newRow("undo of a straightening") << "back" << false;
    }
    void polygonsGoWithThePixels()
    {
        QFETCH(QString, change);
        QFETCH(bool, kept);
        PictureDocument document;
        document.Install(WhitePicture(40, 30), FileAt(100, QStringLiteral("/a/plan.png")));
        {
            PictureEdit edit(document);
            edit.Pixels().setPixel(0, 0, qRgb(0, 0, 0));
            edit.Note(QRect(0, 0, 1, 1));
            edit.Commit();
        }
        // Has to come before the polygons are placed, since the step itself would remove them. The
        // row then tests only the Undo that leads back over it.
        if (change == "back")
            document.InstallAsStep(WhitePicture(20, 10),
                                   FileAt(150, QStringLiteral("/a/plan.png")));
        QSignalSpy polygons(&document, &PictureDocument::polygonsChanged);
        // A polygon is its corner points followed by the cutOut flag.
        document.AddPolygon({{{1, 1}, {20, 1}, {20, 10}}, false});
        document.AddPolygon({{{2, 2}, {5, 2}, {5, 5}}, true});
        document.AddPolygon({{{30, 20}, {35, 20}, {35, 25}}, false});
        // Index 2 is the third polygon, so the cut-out one becomes the last.
        document.RemovePolygon(2);
        document.RemovePolygon(7); // none such: nothing happens
        QCOMPARE(document.Polygons().size(), 2);
        QVERIFY(document.Polygons().last().cutOut);
        // Three additions and one removal; the call with index 7 is not announced.
        QCOMPARE(polygons.count(), 4);
        polygons.clear();

        if (change == "nothing") {
            PictureEdit edit(document);
            // An empty rectangle says that no pixel changed, so the polygons survive even though
            // the edit is committed.
            edit.Note(QRect());
            edit.Commit();
        } else if (change == "resolution") {
            document.SetResolution(200, 150);
        } else if (change == "edit") {
            PictureEdit edit(document);
            edit.Pixels().setPixel(39, 29, qRgb(0, 0, 0));
            edit.Note(QRect(39, 29, 1, 1));
        } else if (change == "undo") {
            QVERIFY(document.Undo());
        } else if (change == "step") {
            document.InstallAsStep(WhitePicture(20, 10),
                                   FileAt(150, QStringLiteral("/a/plan.png")));
        } else if (change == "back") {
            QVERIFY(document.Undo());
            // The width 40 proves that the Undo went back over the step to the first picture.
            QCOMPARE(document.picture().width(), 40);
        } else if (change == "install") {
            document.Install(WhitePicture(40, 30), FileAt(100, QStringLiteral("/a/next.png")));
        } else {
            document.ClearPolygons();
            document.ClearPolygons(); // already none: not announced again
        }
        QCOMPARE(document.Polygons().size(), kept ? 2 : 0);
        // A change that removes both polygons is announced once, not once per polygon.
        QCOMPARE(polygons.count(), kept ? 0 : 1);
    }
};

QTEST_GUILESS_MAIN(DocumentTest)
#include "document_test.moc"
