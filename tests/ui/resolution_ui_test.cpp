#include "UiFixtures.h"
#include "ui/ScratchDirectory.h"

#include <QApplication>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>
#include <memory>

namespace {

// Turns the mouse wheel over the middle of a control. The control gets it as the window system
// hands it on: its own text field leaves the wheel to it.
void Wheel(QWidget* control, int notches)
{
    const QPoint centre = control->rect().center();
    QWheelEvent wheel(centre, control->mapToGlobal(centre), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(control, &wheel);
}

QWidget* Control(TForm1& form, const QString& name)
{
    return form.findChild<QWidget*>(name);
}

} // namespace

class ResolutionUiTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScratchDirectory> scratch_;

    // A shown, active window with both resolutions at 300 dpi and the focus in a result field.
    static bool Open(TForm1& form)
    {
        form.show();
        QApplication::setActiveWindow(&form);
        if (!QTest::qWaitForWindowActive(&form)) return false;
        form.SpinEdit1->setValue(300);
        form.SpinEdit2->setValue(300);
        form.Edit1->setFocus();
        return form.Edit1->hasFocus();
    }

private slots:
    void init() { scratch_ = std::make_unique<ScratchDirectory>(); }
    void cleanup() { scratch_.reset(); }

    void wheel_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("notches");
        for (const char* control : {"SpinEdit1", "SpinEdit2", "TrackBar1"})
            for (int notches : {1, -1})
                QTest::addRow("%s %+d", control, notches)
                    << QString::fromLatin1(control) << notches;
    }
    // A wheel turned over a control without the focus changes no resolution; with the focus
    // it steps that control.
    void wheel()
    {
        QFETCH(QString, control);
        QFETCH(int, notches);
        TForm1 form;
        QVERIFY(Open(form));
        QWidget* widget = Control(form, control);
        QVERIFY(widget);
        Wheel(widget, notches);
        QCOMPARE(form.SpinEdit1->value(), 300);
        QCOMPARE(form.SpinEdit2->value(), 300);
        QCOMPARE(form.TrackBar1->value(), 100);
        QVERIFY(!widget->hasFocus());

        widget->setFocus();
        QVERIFY(widget->hasFocus());
        Wheel(widget, notches);
        if (widget == form.TrackBar1) {
            QCOMPARE(form.TrackBar1->value() > 100, notches > 0);
            QCOMPARE(form.SpinEdit1->value(), form.TrackBar1->value());
        } else {
            QCOMPARE(static_cast<QSpinBox*>(widget)->value(), 300 + notches);
        }
    }

    void keys_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("step");
        const struct {
            const char* name;
            Qt::Key key;
            int step;
        } keys[] = {{"Up", Qt::Key_Up, 1},
                    {"Down", Qt::Key_Down, -1},
                    {"PageUp", Qt::Key_PageUp, 1},
                    {"PageDown", Qt::Key_PageDown, -1}};
        for (const char* control : {"SpinEdit1", "SpinEdit2"})
            for (const auto& k : keys)
                QTest::newRow((QByteArray(control) + ' ' + k.name).constData())
                    << QString::fromLatin1(control) << int(k.key) << k.step;
    }
    // Every stepping key moves a resolution by one dot per inch, and only that one.
    void keys()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(int, step);
        TForm1 form;
        QVERIFY(Open(form));
        auto* spin = qobject_cast<QSpinBox*>(Control(form, control));
        QVERIFY(spin);
        QSpinBox* other = spin == form.SpinEdit1 ? form.SpinEdit2 : form.SpinEdit1;
        spin->setFocus();
        QTest::keyClick(spin, Qt::Key(key));
        QCOMPARE(spin->value(), 300 + step);
        QTest::keyClick(spin, Qt::Key(key));
        QCOMPARE(spin->value(), 300 + 2 * step);
        QCOMPARE(other->value(), 300);
    }
};

QTEST_MAIN(ResolutionUiTest)
#include "resolution_ui_test.moc"
