#pragma once

// One random session: the real main window and the model side by side, driven by a list of user
// actions and compared after each one.

#include "RandomModel.h"
#include "app/ColorSwatch.h"
#include "app/Unit1.h"
#include "dialogs/TOptionsForm.h"
#include "measure/TFindForm.h"
#include "measure/TResultsForm.h"
#include "tools/PictureView.h"
#include "ui/ScratchDirectory.h"
#include "ui/WhenModal.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <QWheelEvent>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace random_session {

enum class Act {
    Open,      // a: file (fixture or saved), -1 cancels the dialog; b: answer to the save question
    FillLeft,  // a, b: where (per mille of the view); c: 1 fill by border
    FillRight, // a, b: where
    Draw,      // a: tool (pen, eraser, line, rectangle, ellipse); b: width; c: path seed; d: moves
    RightDraw, // a: tool; c: path seed
    Undo,      // a: 0 Ctrl+Z, 1 Ctrl+Shift+Z, 2 the menu command
    Redo,      // a: 0 Ctrl+Y, 1 the menu command
    Posterize,
    BlackWhite,
    Zoom,      // a: 0 in, 1 out (Ctrl+plus/minus)
    WheelZoom, // a, b: where; c: notches (signed)
    ZoomClick, // a, b: where; c: 0 left (in), 1 right (out)
    HandDrag,  // a, b to c, d
    SetScale,  // a, b to c, d; e: length in tenths, 0 cancels; f: unit
    Spin,      // a: 0 SpinEdit1, 1 SpinEdit2; b: 0 Up, 1 Down, 2 Page Up, 3 Page Down
    TrackBar,  // a: position
    PctButton,
    Calculate,
    ResultsOpen,
    ResultsClose,
    ResultsCopy,
    Language, // a: 0..4
    Options,  // a: unit index; b: auto posterize; c: 1 OK, 0 Cancel
    Colour,   // a: 0 pen, 1 fill; b: colour index, -1 cancels
    Save,     // a: name index, -1 cancels; b: 1 BMP, 2 PNG; c: answer to "replace?"
    CloseCancelled,
    // As Draw, with something else between the second and the third point while the button is
    // held; e: 0 Ctrl+Z, 1 Ctrl+Y, 2 Ctrl+plus, 3 Ctrl+wheel down, 4 Escape, 5 a language
    DrawInterrupted,
    // A fill whose button is still down when e: 0 Ctrl+Z, 1 Ctrl+Y, 2 Ctrl+plus, 3 Ctrl+wheel
    // down comes; a, b: where; c: 1 fill by border
    FillInterrupted,
    Drop, // as Open, the file dropped on the window
    // A hand (a: 0) or Set scale (a: 1) drag with b: 0 Ctrl+Z, 1 Ctrl+Y, 2 Ctrl+plus, 3 Ctrl+wheel
    // down in its middle; c: path seed; e, f: the known length as for SetScale
    ViewDragInterrupted,
    // Tools > Find figures: a: 0 enclosed regions, 1 objects; b: a threshold set by hand (1 to
    // 255), 0 the automatic one; c: 1 OK, 0 Cancel; d: 1 leaves out objects at the edge
    Find,
    // The polygon tool: d + 1 vertices clicked with Alt (no snapping) from a, b on along a path
    // of seed c, then e: 0 Enter, 1 Escape, 2 a double click, 3 Ctrl+Enter (a cut-out),
    // 4 Backspace and Enter
    Polygon,
};

inline const char* ActName(Act act)
{
    static const char* names[] = {"Open",
                                  "FillLeft",
                                  "FillRight",
                                  "Draw",
                                  "RightDraw",
                                  "Undo",
                                  "Redo",
                                  "Posterize",
                                  "BlackWhite",
                                  "Zoom",
                                  "WheelZoom",
                                  "ZoomClick",
                                  "HandDrag",
                                  "SetScale",
                                  "Spin",
                                  "TrackBar",
                                  "PctButton",
                                  "Calculate",
                                  "ResultsOpen",
                                  "ResultsClose",
                                  "ResultsCopy",
                                  "Language",
                                  "Options",
                                  "Colour",
                                  "Save",
                                  "CloseCancelled",
                                  "DrawInterrupted",
                                  "FillInterrupted",
                                  "Drop",
                                  "ViewDragInterrupted",
                                  "Find",
                                  "Polygon"};
    static_assert(std::size(names) == std::size_t(Act::Polygon) + 1);
    return names[int(act)];
}

struct Action {
    Act act;
    int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
};

// The six settings the window starts with (and writes back at close).
struct Settings {
    int fill = 65280;
    int pen = 0;
    int language = 0;
    int width = 1;
    int autoPosterize = 1;
    int unit = 0;
};

struct Sequence {
    Settings settings;
    std::vector<Action> actions;
};

inline const QStringList kLanguages{"eng", "rus", "ukr", "ger", "fra"};
inline const int kWidths[] = {1, 3, 5, 7, 9, 15};
inline const QRgb kColours[] = {qRgb(0, 0, 0),      qRgb(0, 255, 0),     qRgb(255, 0, 0),
                                qRgb(0, 0, 255),    qRgb(255, 255, 255), qRgb(200, 100, 50),
                                qRgb(128, 128, 128)};

// The pictures Open can be pointed at: two good ones and the damaged and hostile ones.
struct Fixture {
    QString name;
    std::optional<QImage> picture; // nothing: the file must be refused
    int dpi = 0;
};

inline QImage Drawing(QSize size, int seed)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(5 + seed, 8, size.width() / 3, size.height() / 2);
    painter.drawRect(size.width() / 2, 20, size.width() / 3, size.height() / 3);
    painter.drawEllipse(QRect(10, size.height() / 2 + 5, size.width() / 3, size.height() / 3));
    painter.fillRect(QRect(size.width() / 2 + 4, 24, 10, 10), QColor(200, 100, 50));
    painter.fillRect(QRect(size.width() - 20, size.height() - 20, 12, 12), QColor(0, 255, 0));
    for (int x = 0; x < 40; ++x) // a grey ramp for the filters to bite on
        painter.fillRect(QRect(size.width() / 2 + x, size.height() - 8, 1, 6),
                         QColor(x * 6, x * 6, 255 - x * 6));
    painter.end();
    return image;
}

inline QImage WithDpi(QImage image, int dpi)
{
    const int ppm = model::Round(dpi * 100 / 2.54);
    image.setDotsPerMeterX(ppm);
    image.setDotsPerMeterY(ppm);
    return image;
}

inline std::vector<Fixture> WriteFixtures(const QString& folder)
{
    std::vector<Fixture> fixtures;
    const QImage png = Drawing({120, 90}, 0);
    WithDpi(png, 100).save(folder + "/frames.png", "PNG");
    fixtures.push_back({"frames.png", png, 100});
    const QImage bmp = Drawing({90, 70}, 3);
    WithDpi(bmp, 150).save(folder + "/frames.bmp", "BMP");
    fixtures.push_back({"frames.bmp", bmp, 150});
    // Larger than one tile of the history and of the reduced view, with figures across the
    // tiles' borders and tiles of one colour.
    QImage large = Drawing({300, 270}, 1);
    QPainter(&large).drawRect(QRect(118, 110, 30, 40));
    WithDpi(large, 200).save(folder + "/large.png", "PNG");
    fixtures.push_back({"large.png", large, 200});

    QFile whole(folder + "/frames.png");
    whole.open(QIODevice::ReadOnly);
    const QByteArray bytes = whole.readAll();
    auto write = [&](const QString& name, const QByteArray& content) {
        QFile file(folder + "/" + name);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        fixtures.push_back({name, std::nullopt, 0});
    };
    write("header-only.png", bytes.left(40));
    write("empty.bmp", QByteArray());
    QByteArray noise("\xFF\xD8\xFF\xE0", 4);
    std::mt19937 bytesFrom(7);
    for (int i = 0; i < 300; ++i)
        noise.append(char(bytesFrom() & 0xFF));
    write("noise.jpg", noise);
    // A BMP header that claims a picture far beyond any memory budget.
    QByteArray huge(54, '\0');
    huge[0] = 'B';
    huge[1] = 'M';
    huge[10] = 54;
    huge[14] = 40;
    huge[18] = char(0x00), huge[19] = char(0x00), huge[20] = char(0x01), huge[21] = 0; // 65536
    huge[22] = char(0x00), huge[23] = char(0x00), huge[24] = char(0x01), huge[25] = 0; // 65536
    huge[26] = 1;
    huge[28] = 24;
    write("huge.bmp", huge);
    fixtures.push_back({"missing.png", std::nullopt, 0});
    return fixtures;
}

// Makes a random action sequence from a seed.
inline Sequence Generate(quint32 seed, int actions)
{
    std::mt19937 random(seed);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    Sequence sequence;
    Settings& s = sequence.settings;
    s.fill = pick(0, 3) == 0 ? int(model::ColourOf(kColours[pick(0, 6)])) : 65280;
    s.pen = pick(0, 3) == 0 ? int(model::ColourOf(kColours[pick(0, 6)])) : 0;
    s.language = pick(0, 4);
    s.width = kWidths[pick(0, 5)];
    s.autoPosterize = pick(0, 1);
    s.unit = pick(0, 2);
    // Weights: the picture-changing actions and Undo/Redo come most often.
    const std::vector<std::pair<Act, int>> weights{{Act::Open, 6},
                                                   {Act::FillLeft, 14},
                                                   {Act::FillRight, 5},
                                                   {Act::Draw, 14},
                                                   {Act::RightDraw, 2},
                                                   {Act::Undo, 14},
                                                   {Act::Redo, 10},
                                                   {Act::Posterize, 3},
                                                   {Act::BlackWhite, 3},
                                                   {Act::Zoom, 4},
                                                   {Act::WheelZoom, 4},
                                                   {Act::ZoomClick, 3},
                                                   {Act::HandDrag, 3},
                                                   {Act::SetScale, 3},
                                                   {Act::Spin, 3},
                                                   {Act::TrackBar, 2},
                                                   {Act::PctButton, 1},
                                                   {Act::Calculate, 10},
                                                   {Act::ResultsOpen, 2},
                                                   {Act::ResultsClose, 1},
                                                   {Act::ResultsCopy, 1},
                                                   {Act::Language, 2},
                                                   {Act::Options, 2},
                                                   {Act::Colour, 3},
                                                   {Act::Save, 4},
                                                   {Act::CloseCancelled, 2},
                                                   {Act::DrawInterrupted, 6},
                                                   {Act::FillInterrupted, 5},
                                                   {Act::Drop, 3},
                                                   {Act::ViewDragInterrupted, 4},
                                                   {Act::Find, 3},
                                                   {Act::Polygon, 4}};
    int total = 0;
    for (const auto& [act, weight] : weights)
        total += weight;
    // The first action opens a good file, so most sessions have a picture to work on.
    sequence.actions.push_back({Act::Open, pick(0, 2), 0});
    while (int(sequence.actions.size()) < actions) {
        int roll = pick(0, total - 1);
        Act act = weights.front().first;
        for (const auto& [candidate, weight] : weights) {
            if (roll < weight) {
                act = candidate;
                break;
            }
            roll -= weight;
        }
        Action action{act,        pick(1, 999), pick(1, 999), pick(0, 9999),
                      pick(0, 6), pick(0, 999), pick(0, 2)};
        switch (act) {
        case Act::Open:
            action.a = pick(-1, 10);
            action.b = pick(0, 2);
            break;
        case Act::Drop:
            action.a = pick(0, 10);
            action.b = pick(0, 2);
            break;
        case Act::FillInterrupted:
            action.c = pick(0, 4) == 0;
            action.e = pick(0, 3);
            break;
        case Act::FillLeft:
            action.c = pick(0, 4) == 0;
            break;
        case Act::Draw:
            action.a = pick(0, 4);
            action.b = pick(0, 5);
            break;
        case Act::DrawInterrupted:
            action.a = pick(0, 4);
            action.b = pick(0, 5);
            action.e = pick(0, 5);
            break;
        case Act::RightDraw:
            action.a = pick(0, 4);
            break;
        case Act::Undo:
            action.a = pick(0, 2);
            break;
        case Act::Redo:
            action.a = pick(0, 1);
            break;
        case Act::Zoom:
            action.a = pick(0, 1);
            break;
        case Act::WheelZoom:
            action.c = pick(0, 1) ? pick(1, 3) : -pick(1, 3);
            break;
        case Act::ZoomClick:
            action.c = pick(0, 1);
            break;
        case Act::SetScale:
            action.e = pick(0, 3) == 0 ? 0 : pick(1, 300);
            break;
        case Act::Spin:
            action.a = pick(0, 1);
            action.b = pick(0, 3);
            break;
        case Act::TrackBar:
            action.a = pick(1, 1000);
            break;
        case Act::Language:
            action.a = pick(0, 4);
            break;
        case Act::Options:
            action.a = pick(0, 2);
            action.b = pick(0, 1);
            action.c = pick(0, 2) != 0;
            break;
        case Act::Colour:
            action.a = pick(0, 1);
            action.b = pick(-1, 6);
            break;
        case Act::Save:
            action.a = pick(-1, 2);
            action.b = pick(1, 2);
            action.c = pick(0, 1);
            break;
        case Act::Find:
            action.a = pick(0, 1);
            action.b = pick(0, 3) == 0 ? pick(1, 255) : 0;
            action.c = pick(0, 3) != 0;
            action.d = pick(0, 1);
            break;
        case Act::Polygon:
            action.d = pick(0, 5);
            action.e = pick(0, 4);
            break;
        default:
            break;
        }
        sequence.actions.push_back(action);
    }
    return sequence;
}

// The sequence as code to paste into the table of found faults.
inline QString AsTestRow(const Sequence& sequence, const QString& name)
{
    const Settings& s = sequence.settings;
    QString text =
        QStringLiteral("        QTest::newRow(\"%1\") << Sequence{{%2, %3, %4, %5, %6, %7}, {\n")
            .arg(name)
            .arg(s.fill)
            .arg(s.pen)
            .arg(s.language)
            .arg(s.width)
            .arg(s.autoPosterize)
            .arg(s.unit);
    for (const Action& a : sequence.actions)
        text += QStringLiteral("            {Act::%1, %2, %3, %4, %5, %6, %7},\n")
                    .arg(ActName(a.act))
                    .arg(a.a)
                    .arg(a.b)
                    .arg(a.c)
                    .arg(a.d)
                    .arg(a.e)
                    .arg(a.f);
    return text + QStringLiteral("        }};\n");
}

// What one saved file holds, to reopen.
struct SavedFile {
    QImage picture;
    int dpiX = 0, dpiY = 0;
};

class Session {
public:
    explicit Session(const Settings& settings)
    {
        fixtures_ = WriteFixtures(scratch_.path());
        scratch_.WriteSettings(QStringLiteral("[Data]\nClr=%1\nClrPen=%2\nLng=%3\nLineWidth=%4\n"
                                              "AutoPost=%5\nUnits=%6\n")
                                   .arg(settings.fill)
                                   .arg(settings.pen)
                                   .arg(kLanguages[settings.language])
                                   .arg(settings.width)
                                   .arg(settings.autoPosterize)
                                   .arg(settings.unit)
                                   .toUtf8());
        fill_ = std::uint32_t(settings.fill);
        pen_ = std::uint32_t(settings.pen);
        language_ = settings.language;
        width_ = settings.width;
        autoPosterize_ = settings.autoPosterize;
        unit_ = settings.unit;

        form_ = std::make_unique<TForm1>();
        form_->ShowMessage = [this](const QString&, const QString& text) {
            ++messages_;
            lastMessage_ = text;
        };
        form_->AskQuestion = [this](const QString&, const QString&) { return replaceAnswer_; };
        form_->AskSaveChanges = [this](const QString&, const QString&) {
            ++saveQuestions_;
            return saveChangesAnswer_;
        };
        form_->OpenDialog1 = [this] { return std::exchange(openChoice_, std::nullopt); };
        form_->SavePictureDialog1 = [this] { return std::exchange(saveChoice_, std::nullopt); };
        form_->ColorDialog1 = [this](const QColor&) { return colourChoice_; };
        form_->ScaleDialog1 = [this](const arealyx::ScaleLine&) { return scaleChoice_; };
        form_->SaveResultsDialog1 = [] { return std::optional<QString>(); };
        form_->OpenUrl = [](const QUrl&) {};
        form_->show();
        exposed_ = QTest::qWaitForWindowExposed(form_.get());
    }

    ~Session()
    {
        if (form_) {
            saveChangesAnswer_ = TForm1::SaveChangesAnswer::DontSave;
            form_->close();
        }
    }

    bool valid() const { return scratch_.isValid() && form_ != nullptr && exposed_; }

    // Runs one action on the window and on the model; returns what differs afterwards.
    std::optional<QString> Apply(const Action& action)
    {
        messages_ = 0;
        messageAllowed_ = false;
        switch (action.act) {
        case Act::Open:
            Open(action, false);
            break;
        case Act::Drop:
            Open(action, true);
            break;
        case Act::FillInterrupted:
            FillInterrupted(action);
            break;
        case Act::ViewDragInterrupted:
            ViewDragInterrupted(action);
            break;
        case Act::FillLeft:
            FillLeft(action);
            break;
        case Act::FillRight:
            FillRight(action);
            break;
        case Act::Draw:
            Draw(action, std::nullopt);
            break;
        case Act::DrawInterrupted:
            Draw(action, action.e);
            break;
        case Act::RightDraw:
            RightDraw(action);
            break;
        case Act::Undo:
            Undo(action);
            break;
        case Act::Redo:
            Redo(action);
            break;
        case Act::Posterize:
            form_->mnuPosterize->trigger();
            if (history_.exists) {
                model::Posterize(picture_);
                history_.Record(picture_);
            }
            break;
        case Act::BlackWhite:
            form_->mnuBlackWhite->trigger();
            if (history_.exists) {
                model::BlackWhite(picture_);
                history_.Record(picture_);
            }
            break;
        case Act::Zoom:
            (action.a ? form_->mnuZoomOut : form_->mnuZoomIn)->trigger();
            break;
        case Act::WheelZoom:
            WheelZoom(action);
            break;
        case Act::ZoomClick:
            ZoomClick(action);
            break;
        case Act::HandDrag:
            HandDrag(action);
            break;
        case Act::SetScale:
            SetScale(action);
            break;
        case Act::Spin:
            Spin(action);
            break;
        case Act::TrackBar:
            form_->TrackBar1->setValue(action.a);
            if (action.a != trackBar_) dpiX_ = dpiY_ = action.a;
            trackBar_ = action.a;
            break;
        case Act::PctButton:
            QTest::mouseClick(form_->PctBtn, Qt::LeftButton);
            if (trackBar_ != 100) dpiX_ = dpiY_ = 100;
            trackBar_ = 100;
            break;
        case Act::Calculate:
            Calculate();
            break;
        case Act::ResultsOpen:
            form_->mnuResults->trigger();
            resultsOpen_ = true;
            break;
        case Act::ResultsClose:
            if (form_->ResultsForm1) form_->ResultsForm1->close();
            resultsOpen_ = false;
            break;
        case Act::ResultsCopy:
            if (form_->ResultsOpen()) form_->ResultsCopyClick();
            break;
        case Act::Language:
            Language(action.a);
            break;
        case Act::Options:
            Options(action);
            break;
        case Act::Colour:
            Colour(action);
            break;
        case Act::Save:
            Save(action);
            break;
        case Act::CloseCancelled:
            CloseCancelled();
            break;
        case Act::Find:
            Find(action);
            break;
        case Act::Polygon:
            Polygon(action);
            break;
        }
        return Compare();
    }

    // Closes the window and reads the settings file it wrote.
    std::optional<QString> Close()
    {
        saveChangesAnswer_ = TForm1::SaveChangesAnswer::DontSave;
        form_->close();
        form_.reset();
        QSettings file(scratch_.filePath("arealyx.ini"), QSettings::IniFormat);
        const QStringList written{
            file.value("Data/Clr").toString(),      file.value("Data/ClrPen").toString(),
            file.value("Data/Lng").toString(),      file.value("Data/LineWidth").toString(),
            file.value("Data/AutoPost").toString(), file.value("Data/Units").toString()};
        const QStringList expected{QString::number(fill_),          QString::number(pen_),
                                   kLanguages[language_],           QString::number(width_),
                                   QString::number(autoPosterize_), QString::number(unit_)};
        if (written != expected)
            return QStringLiteral("settings written at close: %1, expected %2")
                .arg(written.join(' '), expected.join(' '));
        return std::nullopt;
    }

private:
    PictureView* View() const { return static_cast<PictureView*>(form_->Image1); }
    bool HasPicture() const { return !picture_.isNull(); }
    double Zoom() const { return View()->Zoom(); }

    // A point of the view from per mille of its size, never its (0, 0), which QTest reads as
    // the middle.
    QPoint ViewPoint(int a, int b) const
    {
        const QSize size = View()->size();
        return {std::max(1, a * size.width() / 1000), std::max(1, b * size.height() / 1000)};
    }
    QPoint PicturePixel(QPoint displayed) const
    {
        const double z = Zoom();
        return {model::Round(displayed.x() / z), model::Round(displayed.y() / z)};
    }
    QPoint Tip(QPoint displayed) const
    {
        const int offset = model::Round(9 / Zoom());
        return PicturePixel(displayed) + QPoint(offset, offset);
    }

    bool Changed() const { return HasPicture() && picture_ != marked_; }

    // The save question before the picture is set aside: false when the command must stop.
    // Runs the model's side of Save when the answer is Save.
    bool ModelSetAside(int answer, std::optional<int> saveName, int saveFilter, bool replace)
    {
        if (!Changed()) return true;
        if (answer == 1) return true;  // Don't save
        if (answer == 2) return false; // Cancel
        return ModelSave(saveName, saveFilter, replace);
    }
    TForm1::SaveChangesAnswer AnswerFor(int answer) const
    {
        if (!Changed()) return TForm1::SaveChangesAnswer::DontSave; // asked anyway: go on
        return answer == 0   ? TForm1::SaveChangesAnswer::Save
               : answer == 1 ? TForm1::SaveChangesAnswer::DontSave
                             : TForm1::SaveChangesAnswer::Cancel;
    }
    QString SavePath(int name, int filter) const
    {
        return scratch_.filePath(
            QStringLiteral("saved%1%2").arg(name).arg(filter == 1 ? ".bmp" : ".png"));
    }
    void PrepareSave(std::optional<int> name, int filter, bool replace)
    {
        saveChoice_ = std::nullopt;
        if (name)
            saveChoice_ =
                TForm1::FileChoice{scratch_.filePath(QStringLiteral("saved%1").arg(*name)), filter};
        replaceAnswer_ = replace;
    }
    bool ModelSave(std::optional<int> name, int filter, bool replace)
    {
        if (!name) return false;
        const QString path = SavePath(*name, filter);
        if (saved_.contains(path) && !replace)
            return false; // No goes back to the dialog: cancelled
        saved_[path] = {picture_, fileDpiX_, fileDpiY_};
        marked_ = picture_;
        return true;
    }

    void Open(const Action& action, bool drop)
    {
        const int fixtures = int(fixtures_.size());
        const QStringList savedPaths = saved_.keys();
        std::optional<QString> path;
        if (action.a >= 0)
            path = action.a < fixtures ? scratch_.filePath(fixtures_[action.a].name)
                   : action.a - fixtures < savedPaths.size()
                       ? savedPaths[action.a - fixtures]
                       : scratch_.filePath(fixtures_[action.a % fixtures].name);
        expectQuestion_ = Changed();
        saveChangesAnswer_ = AnswerFor(action.b);
        PrepareSave(action.c % 3, 2, true);
        const int asked = saveQuestions_;
        openChoice_ = path ? std::optional(TForm1::FileChoice{*path, 0}) : std::nullopt;
        auto command = [&] {
            if (!drop) {
                QTest::mouseClick(form_->btnOpen, Qt::LeftButton);
                return;
            }
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(*path)});
            const QPoint centre = form_->rect().center();
            QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(form_.get(), &enter);
            if (!enter.isAccepted()) return;
            QDropEvent event(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(form_.get(), &event);
            QCoreApplication::processEvents();
        };
        if (drop && (!path || !QFileInfo::exists(*path))) {
            // A drop of nothing that exists is the file manager's business.
            messageAllowed_ = true;
            expectQuestion_ = false;
            command();
            return;
        }
        if (!ModelSetAside(action.b, action.c % 3, 2, true)) {
            command();
            CheckAsked(asked);
            return;
        }
        command();
        CheckAsked(asked);
        if (!path) return;
        std::optional<QImage> opened;
        int dpiX = 0, dpiY = 0;
        if (saved_.contains(*path)) {
            opened = saved_[*path].picture;
            dpiX = saved_[*path].dpiX;
            dpiY = saved_[*path].dpiY;
        } else {
            for (const Fixture& fixture : fixtures_)
                if (scratch_.filePath(fixture.name) == *path && fixture.picture) {
                    opened = fixture.picture->convertToFormat(QImage::Format_RGB32);
                    dpiX = dpiY = fixture.dpi;
                }
        }
        if (!opened) {
            if (messages_ == 0 && !drop)
                failure_ = QStringLiteral("a file that must be refused gave no message");
            messageAllowed_ = true;
            return;
        }
        if (autoPosterize_ == 1) model::Posterize(*opened);
        picture_ = *opened;
        marked_ = picture_;
        history_.Reset(picture_);
        dpiX_ = fileDpiX_ = dpiX;
        dpiY_ = fileDpiY_ = dpiY;
        fields_ = Fields::Empty;
        overlay_.reset();
    }
    void CheckAsked(int before)
    {
        if (expectQuestion_ && saveQuestions_ == before)
            failure_ =
                QStringLiteral("the changed picture was set aside without the save question");
    }

    void Save(const Action& action)
    {
        const std::optional<int> name = action.a >= 0 ? std::optional(action.a) : std::nullopt;
        PrepareSave(name, action.b, action.c != 0);
        QTest::mouseClick(form_->btnSave, Qt::LeftButton);
        if (HasPicture()) ModelSave(name, action.b, action.c != 0);
    }

    void CloseCancelled()
    {
        if (!Changed()) return;
        saveChangesAnswer_ = TForm1::SaveChangesAnswer::Cancel;
        const int asked = saveQuestions_;
        expectQuestion_ = true;
        form_->close();
        CheckAsked(asked);
        if (!form_->isVisible())
            failure_ = QStringLiteral("the window closed although Cancel was answered");
    }

    void FillLeft(const Action& action)
    {
        if (!HasPicture()) return;
        QTest::mouseClick(form_->btnBrush, Qt::LeftButton);
        QToolButton* mode = action.c ? form_->btnBorder : form_->btnSurface;
        if (!mode->isChecked()) QTest::mouseClick(mode, Qt::LeftButton);
        const QPoint at = ViewPoint(action.a, action.b);
        const QPoint seed =
            PicturePixel(at) + QPoint(model::Round(2 / Zoom()), model::Round(15 / Zoom()));
        QTest::mouseClick(form_->Image1, Qt::LeftButton, {}, at);
        if (action.c)
            model::FillBorder(picture_, seed, fill_, pen_);
        else
            model::FillSurface(picture_, seed, fill_);
        history_.Record(picture_);
    }

    void FillInterrupted(const Action& action)
    {
        if (!HasPicture()) return;
        QTest::mouseClick(form_->btnBrush, Qt::LeftButton);
        QToolButton* mode = action.c ? form_->btnBorder : form_->btnSurface;
        if (!mode->isChecked()) QTest::mouseClick(mode, Qt::LeftButton);
        const QPoint at = ViewPoint(action.a, action.b);
        const QPoint seed =
            PicturePixel(at) + QPoint(model::Round(2 / Zoom()), model::Round(15 / Zoom()));
        QTest::mousePress(form_->Image1, Qt::LeftButton, {}, at);
        if (action.c)
            model::FillBorder(picture_, seed, fill_, pen_);
        else
            model::FillSurface(picture_, seed, fill_);
        Interrupt(action.e, at);
        if (auto failure = Compare()) {
            failure_ = QStringLiteral("with the fill's button down: ") + *failure;
            return;
        }
        QTest::mouseRelease(form_->Image1, Qt::LeftButton, {}, at);
        history_.Record(picture_);
    }

    // Something that happens with the button held, by key or wheel, run on window and model.
    void Interrupt(int kind, QPoint at)
    {
        switch (kind) {
        case 0:
            QTest::keyClick(form_.get(), Qt::Key_Z, Qt::ControlModifier);
            if (history_.undo)
                if (auto shown = history_.Undo()) picture_ = *shown;
            break;
        case 1:
            QTest::keyClick(form_.get(), Qt::Key_Y, Qt::ControlModifier);
            if (history_.redo)
                if (auto shown = history_.Redo()) picture_ = *shown;
            break;
        case 2:
            form_->mnuZoomIn->trigger();
            break;
        default: {
            QWheelEvent wheel(at, form_->Image1->mapToGlobal(QPointF(at)), QPoint(),
                              QPoint(0, -120), Qt::LeftButton, Qt::ControlModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(form_->Image1, &wheel);
        }
        }
    }

    void ViewDragInterrupted(const Action& action)
    {
        if (!HasPicture()) return;
        messageAllowed_ = action.a == 1;
        scaleChoice_ = action.e > 0 ? std::optional(arealyx::KnownLength{action.e / 10.0, action.f})
                                    : std::nullopt;
        if (action.a == 1)
            form_->mnuScale->trigger();
        else
            QTest::mouseClick(form_->btnHand, Qt::LeftButton);
        const QList<QPoint> path = Path(action.c, 2);
        QTest::mousePress(form_->Image1, Qt::LeftButton, {}, path[0]);
        QTest::mouseMove(form_->Image1, path[1]);
        Interrupt(action.b, path[1]);
        if (auto failure = Compare()) {
            failure_ = QStringLiteral("in the middle of the drag: ") + *failure;
            return;
        }
        QTest::mouseMove(form_->Image1, path[2]);
        QTest::mouseRelease(form_->Image1, Qt::LeftButton, {}, path[2]);
        // The resolution a length gives has rules of its own: the fields are taken as they are.
        dpiX_ = form_->SpinEdit1->value();
        dpiY_ = form_->SpinEdit2->value();
        if (action.a == 1) QTest::keyClick(form_.get(), Qt::Key_Escape);
    }

    void FillRight(const Action& action)
    {
        if (!HasPicture()) return;
        QTest::mouseClick(form_->btnBrush, Qt::LeftButton);
        const QPoint at = ViewPoint(action.a, action.b);
        const QPoint seed =
            PicturePixel(at) + QPoint(model::Round(2 / Zoom()), model::Round(15 / Zoom()));
        QTest::mouseClick(form_->Image1, Qt::RightButton, {}, at);
        model::FillSurface(picture_, seed, 0xFFFFFF);
    }

    QToolButton* DrawingTool(int index) const
    {
        QToolButton* tools[] = {form_->btnPen, form_->btnErase, form_->btnLine, form_->btnRect,
                                form_->btnEllipse};
        return tools[index];
    }
    QList<QPoint> Path(int seed, int moves) const
    {
        std::mt19937 random(seed);
        QList<QPoint> points;
        for (int i = 0; i <= moves; ++i)
            points << ViewPoint(std::uniform_int_distribution<int>(1, 999)(random),
                                std::uniform_int_distribution<int>(1, 999)(random));
        return points;
    }

    void Draw(const Action& action, std::optional<int> interruption)
    {
        if (!HasPicture()) return;
        QToolButton* widths[] = {form_->btnPWidth1, form_->btnPWidth3, form_->btnPWidth5,
                                 form_->btnPWidth7, form_->btnPWidth9, form_->btnPWidth15};
        QTest::mouseClick(DrawingTool(action.a), Qt::LeftButton);
        QTest::mouseClick(widths[action.b], Qt::LeftButton);
        width_ = kWidths[action.b];
        const bool freehand = action.a <= 1;
        const QList<QPoint> path = Path(action.c, interruption ? 2 : action.d);
        const QImage before = picture_;
        double smallestZoom = Zoom();
        QList<QPoint> tips;
        const qsizetype held = interruption ? 2 : path.size();
        QTest::mousePress(form_->Image1, Qt::LeftButton, {}, path.first());
        tips << Tip(path.first());
        for (qsizetype i = 1; i < held; ++i) {
            QTest::mouseMove(form_->Image1, path[i]);
            tips << Tip(path[i]);
        }
        if (interruption) {
            // Undo and Redo end the drag; the picture they bring is then what the release
            // records.
            std::optional<std::optional<QImage>> replaced;
            switch (*interruption) {
            case 0:
                QTest::keyClick(form_.get(), Qt::Key_Z, Qt::ControlModifier);
                if (history_.undo) replaced = history_.Undo();
                break;
            case 1:
                QTest::keyClick(form_.get(), Qt::Key_Y, Qt::ControlModifier);
                if (history_.redo) replaced = history_.Redo();
                break;
            case 2:
                form_->mnuZoomIn->trigger();
                break;
            case 3: {
                QWheelEvent wheel(path[1], form_->Image1->mapToGlobal(QPointF(path[1])), QPoint(),
                                  QPoint(0, -120), Qt::LeftButton, Qt::ControlModifier,
                                  Qt::NoScrollPhase, false);
                QApplication::sendEvent(form_->Image1, &wheel);
                break;
            }
            case 4:
                QTest::keyClick(form_.get(), Qt::Key_Escape);
                break;
            default:
                Language((language_ + 1) % 5);
                break;
            }
            smallestZoom = std::min(smallestZoom, Zoom());
            if (replaced) {
                if (*replaced) {
                    picture_ = **replaced;
                } else if (freehand) {
                    // A Redo with nowhere to go ends the stroke and leaves what it drew.
                    if (!CheckStroke(before, tips, freehand, action, smallestZoom)) return;
                } // a figure's rubber band is wiped, the picture left as it was
                if (auto failure = Compare()) {
                    failure_ = QStringLiteral("in the middle of the drag: ") + *failure;
                    return;
                }
                QTest::mouseMove(form_->Image1, path[2]);
                QTest::mouseRelease(form_->Image1, Qt::LeftButton, {}, path[2]);
                history_.Record(picture_);
                return;
            }
            QTest::mouseMove(form_->Image1, path[2]);
            tips << Tip(path[2]);
        }
        QTest::mouseRelease(form_->Image1, Qt::LeftButton, {}, path.last());
        if (!CheckStroke(before, tips, freehand, action, smallestZoom)) return;
        history_.Record(picture_);
    }

    // The strokes' pixels are the drawing library's: the model checks where they fall and what
    // colour they have, and takes them.
    bool CheckStroke(const QImage& before, const QList<QPoint>& tips, bool freehand,
                     const Action& action, double smallestZoom)
    {
        const QImage* shown = View()->Picture();
        if (!shown || shown->size() != before.size()) {
            failure_ = QStringLiteral("a stroke changed the picture's size");
            return false;
        }
        QRect reach;
        for (QPoint p : freehand ? tips : QList<QPoint>{tips.first(), tips.last()})
            reach |= QRect(p, QSize(1, 1));
        const int margin = std::max(1, model::Round(kWidths[action.b] / smallestZoom)) / 2 + 2;
        reach.adjust(-margin, -margin, margin, margin);
        const QRgb colour = action.a == 1 ? qRgb(255, 255, 255) : model::RgbOf(pen_);
        const QImage after = shown->convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x) {
                if (after.pixel(x, y) == before.pixel(x, y)) continue;
                if (!reach.contains(x, y) ||
                    (after.pixel(x, y) & 0xFFFFFF) != (colour & 0xFFFFFF)) {
                    failure_ =
                        QStringLiteral("stroke pixel (%1, %2) became %3, outside the stroke's "
                                       "reach or not its colour")
                            .arg(x)
                            .arg(y)
                            .arg(after.pixel(x, y) & 0xFFFFFF, 6, 16, QChar('0'));
                    return false;
                }
            }
        picture_ = after;
        return true;
    }

    void RightDraw(const Action& action)
    {
        if (!HasPicture()) return;
        QTest::mouseClick(DrawingTool(action.a), Qt::LeftButton);
        const QList<QPoint> path = Path(action.c, 2);
        QTest::mousePress(form_->Image1, Qt::RightButton, {}, path[0]);
        QTest::mouseMove(form_->Image1, path[1]);
        QTest::mouseRelease(form_->Image1, Qt::RightButton, {}, path[2]);
    }

    void Undo(const Action& action)
    {
        if (action.a == 2)
            form_->mnuUndo->trigger();
        else
            QTest::keyClick(form_.get(), Qt::Key_Z,
                            action.a == 1 ? Qt::ControlModifier | Qt::ShiftModifier
                                          : Qt::ControlModifier);
        if (!history_.undo) return;
        if (auto shown = history_.Undo()) picture_ = *shown;
    }

    void Redo(const Action& action)
    {
        if (action.a == 1)
            form_->mnuRedo->trigger();
        else
            QTest::keyClick(form_.get(), Qt::Key_Y, Qt::ControlModifier);
        if (!history_.redo) return;
        if (auto shown = history_.Redo()) picture_ = *shown;
    }

    void WheelZoom(const Action& action)
    {
        if (!HasPicture()) return;
        const QPointF at = ViewPoint(action.a, action.b);
        QWheelEvent wheel(at, form_->Image1->mapToGlobal(at), QPoint(), QPoint(0, 120 * action.c),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(form_->Image1, &wheel);
    }

    void ZoomClick(const Action& action)
    {
        if (!HasPicture()) return;
        QTest::mouseClick(form_->btnZoom, Qt::LeftButton);
        QTest::mouseClick(form_->Image1, action.c ? Qt::RightButton : Qt::LeftButton, {},
                          ViewPoint(action.a, action.b));
    }

    void HandDrag(const Action& action)
    {
        if (!HasPicture()) return;
        QTest::mouseClick(form_->btnHand, Qt::LeftButton);
        QTest::mousePress(form_->Image1, Qt::LeftButton, {}, ViewPoint(action.a, action.b));
        QTest::mouseMove(form_->Image1, ViewPoint(action.c / 10 + 1, action.d * 140 + 1));
        QTest::mouseRelease(form_->Image1, Qt::LeftButton, {},
                            ViewPoint(action.c / 10 + 1, action.d * 140 + 1));
    }

    void SetScale(const Action& action)
    {
        messageAllowed_ =
            true; // a line too short or a length out of range is refused with a message
        if (!HasPicture()) return;
        scaleChoice_ = action.e > 0 ? std::optional(arealyx::KnownLength{action.e / 10.0, action.f})
                                    : std::nullopt;
        form_->mnuScale->trigger();
        const QPoint end = ViewPoint(action.c / 10 + 1, action.d * 140 + 1);
        QTest::mousePress(form_->Image1, Qt::LeftButton, {}, ViewPoint(action.a, action.b));
        QTest::mouseMove(form_->Image1, end);
        QTest::mouseRelease(form_->Image1, Qt::LeftButton, {}, end);
        // The resolution a length gives has rules of its own: the fields are taken as they are.
        dpiX_ = form_->SpinEdit1->value();
        dpiY_ = form_->SpinEdit2->value();
        QTest::keyClick(form_.get(), Qt::Key_Escape);
    }

    void Spin(const Action& action)
    {
        QSpinBox* field = action.a ? form_->SpinEdit2 : form_->SpinEdit1;
        int& value = action.a ? dpiY_ : dpiX_;
        const Qt::Key keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown};
        // Page Up and Down step by one like the arrows: a stray page key must not jump by ten.
        const int steps[] = {1, -1, 1, -1};
        QTest::keyClick(field, keys[action.b]);
        value = std::clamp(value + steps[action.b], field->minimum(), field->maximum());
    }

    void Calculate()
    {
        if (!HasPicture()) return;
        QTest::mouseClick(form_->btnCalc, Qt::LeftButton);
        if (dpiX_ <= 0 || dpiY_ <= 0) {
            messageAllowed_ = true;
            fields_ = Fields::Unknown;
            return;
        }
        results_ = model::Measure(picture_, fill_, unit_, dpiX_, dpiY_);
        fields_ = Fields::Values;
        if (resultsOpen_) overlay_ = picture_;
    }

    // The figures are the finder's: the model checks that the window painted nothing but the
    // fill colour, as one undo step, with the tint gone, and takes them; then Calculate ran.
    void Polygon(const Action& action)
    {
        if (!HasPicture()) return;
        QTest::mouseClick(form_->btnPolygon, Qt::LeftButton);
        // Any polygon left open by an earlier action is dropped first.
        QTest::keyClick(form_->Image1, Qt::Key_Escape);
        const int before = int(form_->Document->Polygons().size());
        std::mt19937 random(std::uint32_t(action.c));
        QList<QPointF> vertices;
        QPoint at = ViewPoint(action.a, action.b);
        for (int i = 0; i <= action.d; ++i) {
            if (i > 0)
                at = ViewPoint(std::uniform_int_distribution<int>(1, 999)(random),
                               std::uniform_int_distribution<int>(1, 999)(random));
            QTest::mouseClick(form_->Image1, Qt::LeftButton, Qt::AltModifier, at);
            const QPointF vertex = QPointF(at) / Zoom();
            if (vertices.isEmpty() || vertices.constLast() != vertex) vertices << vertex;
        }
        QList<QPointF> closed = vertices;
        if (action.e == 4 && !closed.isEmpty()) closed.removeLast();
        // Sides that cross are refused with a message, whatever the polygon is.
        const bool crosses = closed.size() >= 3 && arealyx::CrossesItself(closed);
        if (action.e != 1 && crosses) messageAllowed_ = true;
        switch (action.e) {
        case 1:
            QTest::keyClick(form_->Image1, Qt::Key_Escape);
            break;
        case 2:
            QTest::mouseDClick(form_->Image1, Qt::LeftButton, {}, at);
            break;
        case 3:
            messageAllowed_ = true; // a cut-out in no polygon, or over another, is refused
            QTest::keyClick(form_->Image1, Qt::Key_Return, Qt::ControlModifier);
            break;
        case 4:
            QTest::keyClick(form_->Image1, Qt::Key_Backspace);
            if (!vertices.isEmpty()) vertices.removeLast();
            QTest::keyClick(form_->Image1, Qt::Key_Return);
            break;
        default:
            QTest::keyClick(form_->Image1, Qt::Key_Return);
            break;
        }
        const bool closes = action.e != 1 && vertices.size() >= 3 &&
                            arealyx::ShoelaceArea(vertices) > 0 && !crosses;
        const int after = int(form_->Document->Polygons().size());
        const bool taken = after == before + 1;
        if (taken) polygonPicture_ = picture_;
        if (action.e == 3 ? (after != before && !taken) || (taken && !closes)
                          : after != before + int(closes))
            failure_ = QStringLiteral("%1 polygons after closing %2 vertices (end %3), from %4")
                           .arg(after)
                           .arg(vertices.size())
                           .arg(action.e)
                           .arg(before);
    }

    void Find(const Action& action)
    {
        if (!HasPicture()) return;
        bool seen = false;
        WhenModal([&](QWidget* dialog) {
            auto* find = qobject_cast<TFindForm*>(dialog);
            if (!find) {
                dialog->close();
                return;
            }
            seen = true;
            (action.a ? find->rbObjects : find->rbEnclosed)->setChecked(true);
            if (action.b > 0) find->sldThreshold->setValue(action.b);
            find->cbExcludeEdge->setChecked(action.d != 0);
            QTest::mouseClick(action.c ? find->OkButton : find->CancelButton, Qt::LeftButton);
        });
        form_->mnuFind->trigger();
        if (!seen) {
            failure_ = QStringLiteral("the find dialog did not come up");
            return;
        }
        if (View()->HasTint()) {
            failure_ = QStringLiteral("the find's tint stayed over the picture");
            return;
        }
        if (!action.c) return;
        const QImage* shown = View()->Picture();
        if (!shown || shown->size() != picture_.size()) {
            failure_ = QStringLiteral("finding figures changed the picture's size");
            return;
        }
        const QImage after = shown->convertToFormat(QImage::Format_RGB32);
        const QRgb fill = model::RgbOf(fill_) & 0xFFFFFF;
        bool changed = false;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x) {
                if (after.pixel(x, y) == picture_.pixel(x, y)) continue;
                if ((after.pixel(x, y) & 0xFFFFFF) != fill) {
                    failure_ = QStringLiteral("the find painted (%1, %2) another colour than the "
                                              "fill colour")
                                   .arg(x)
                                   .arg(y);
                    return;
                }
                changed = true;
            }
        if (changed) {
            picture_ = after;
            history_.Record(picture_);
        }
        // OK measures what was found, as Calculate does.
        if (dpiX_ <= 0 || dpiY_ <= 0) {
            messageAllowed_ = true;
            fields_ = Fields::Unknown;
            return;
        }
        results_ = model::Measure(picture_, fill_, unit_, dpiX_, dpiY_);
        fields_ = Fields::Values;
        if (resultsOpen_) overlay_ = picture_;
    }

    void Language(int index)
    {
        QAction* items[] = {form_->mnuEng, form_->mnuRus, form_->mnuUkr, form_->mnuGer,
                            form_->mnuFra};
        items[index]->trigger();
        language_ = index;
    }

    void Options(const Action& action)
    {
        bool seen = false;
        WhenModal([&](QWidget* dialog) {
            auto* options = qobject_cast<TOptionsForm*>(dialog);
            if (!options) {
                dialog->close();
                return;
            }
            seen = true;
            options->ComboBox1->setCurrentIndex(action.a);
            options->cbAutoPost->setChecked(action.b != 0);
            QTest::mouseClick(action.c ? options->BitBtn1 : options->BitBtn2, Qt::LeftButton);
        });
        form_->mnuOptions->trigger();
        if (!seen) {
            failure_ = QStringLiteral("the options dialog did not come up");
            return;
        }
        if (!action.c) return;
        unit_ = action.a;
        autoPosterize_ = action.b;
        fields_ = Fields::Empty;
    }

    void Colour(const Action& action)
    {
        colourChoice_ = action.b >= 0 ? std::optional(QColor(kColours[action.b])) : std::nullopt;
        QTest::mousePress(action.a ? static_cast<QWidget*>(form_->BrushColor)
                                   : static_cast<QWidget*>(form_->PenColor),
                          Qt::LeftButton);
        QTest::mouseRelease(action.a ? static_cast<QWidget*>(form_->BrushColor)
                                     : static_cast<QWidget*>(form_->PenColor),
                            Qt::LeftButton);
        if (action.b < 0) return;
        (action.a ? fill_ : pen_) = model::ColourOf(kColours[action.b]);
    }

    std::optional<QString> Compare()
    {
        if (failure_) return std::exchange(failure_, std::nullopt);
        if (!form_->isVisible()) return QStringLiteral("the window is gone");
        if (messages_ > 0 && !messageAllowed_)
            return QStringLiteral("an unexpected message: %1").arg(lastMessage_);
        const QImage* shown = View()->Picture();
        if (HasPicture() != (shown != nullptr && !shown->isNull()))
            return QStringLiteral("a picture is shown: %1, expected %2")
                .arg(shown != nullptr)
                .arg(HasPicture());
        if (shown && !shown->isNull()) {
            const QImage window = shown->convertToFormat(QImage::Format_RGB32);
            if (window.size() != picture_.size())
                return QStringLiteral("picture size %1 x %2, expected %3 x %4")
                    .arg(window.width())
                    .arg(window.height())
                    .arg(picture_.width())
                    .arg(picture_.height());
            int differing = 0;
            QPoint first;
            const bool same = window == picture_; // the quick answer; the loop finds where
            for (int y = 0; !same && y < window.height(); ++y)
                for (int x = 0; x < window.width(); ++x)
                    if ((window.pixel(x, y) & 0xFFFFFF) != (picture_.pixel(x, y) & 0xFFFFFF) &&
                        differing++ == 0)
                        first = {x, y};
            if (differing > 0)
                return QStringLiteral("%1 pixels differ, the first at (%2, %3): %4, expected %5")
                    .arg(differing)
                    .arg(first.x())
                    .arg(first.y())
                    .arg(window.pixel(first) & 0xFFFFFF, 6, 16, QChar('0'))
                    .arg(picture_.pixel(first) & 0xFFFFFF, 6, 16, QChar('0'));
        }
        if (form_->mnuUndo->isEnabled() != history_.undo ||
            form_->mnuRedo->isEnabled() != history_.redo)
            return QStringLiteral("Undo %1 and Redo %2 enabled, expected %3 and %4")
                .arg(form_->mnuUndo->isEnabled())
                .arg(form_->mnuRedo->isEnabled())
                .arg(history_.undo)
                .arg(history_.redo);
        if (form_->SpinEdit1->value() != dpiX_ || form_->SpinEdit2->value() != dpiY_)
            return QStringLiteral("resolution %1 x %2, expected %3 x %4")
                .arg(form_->SpinEdit1->value())
                .arg(form_->SpinEdit2->value())
                .arg(dpiX_)
                .arg(dpiY_);
        const QStringList fields{form_->Edit1->text(), form_->Edit4->text(), form_->Edit2->text(),
                                 form_->Edit3->text()};
        if (fields_ == Fields::Empty && fields != QStringList(4, QString()))
            return QStringLiteral("result fields %1, expected empty").arg(fields.join(" | "));
        if (fields_ == Fields::Values) {
            const double expected[] = {results_.area, results_.perimeter, results_.height,
                                       results_.width};
            // A field shows a few digits; its tool tip holds the value whole.
            const QStringList whole{form_->Edit1->toolTip(), form_->Edit4->toolTip(),
                                    form_->Edit2->toolTip(), form_->Edit3->toolTip()};
            for (int i = 0; i < 4; ++i) {
                bool ok = false;
                const double value = QLocale().toDouble(whole[i], &ok);
                if (!ok ||
                    std::abs(value - expected[i]) > 1e-9 * std::max(1.0, std::abs(expected[i])))
                    return QStringLiteral(
                               "result fields (area, perimeter, height, width) %1, expected "
                               "%2 %3 %4 %5")
                        .arg(whole.join(" | "))
                        .arg(expected[0])
                        .arg(expected[1])
                        .arg(expected[2])
                        .arg(expected[3]);
            }
        }
        if (!View()->FigureNumbers().isEmpty() && (!overlay_ || *overlay_ != picture_))
            return QStringLiteral("figure numbers are shown over a picture they were not found on");
        const QList<arealyx::PlacedPolygon>& polygons = form_->Document->Polygons();
        if (View()->Polygons().size() != polygons.size())
            return QStringLiteral("%1 polygons drawn, %2 placed")
                .arg(View()->Polygons().size())
                .arg(polygons.size());
        if (!polygons.isEmpty() && polygonPicture_ != picture_)
            return QStringLiteral("polygons kept over pixels that changed since they were placed");
        if (form_->ResultsOpen() && form_->ResultsForm1->PolygonRowCount() !=
                                        arealyx::MeasurePolygons(polygons, 100, 100).regions.size())
            return QStringLiteral("%1 polygon rows in the Results window for %2 polygons")
                .arg(form_->ResultsForm1->PolygonRowCount())
                .arg(polygons.size());
        return std::nullopt;
    }

    enum class Fields { Empty, Values, Unknown };

    ScratchDirectory scratch_;
    std::vector<Fixture> fixtures_;
    std::unique_ptr<TForm1> form_;
    bool exposed_ = false;

    // The model.
    QImage picture_;
    QImage polygonPicture_; // the picture when a polygon was last placed
    QImage marked_;         // the picture as opened or last saved
    model::History history_;
    std::uint32_t fill_ = 0, pen_ = 0;
    int language_ = 0, width_ = 1, autoPosterize_ = 1, unit_ = 0;
    int dpiX_ = 0, dpiY_ = 0, fileDpiX_ = 0, fileDpiY_ = 0;
    int trackBar_ = 100;
    Fields fields_ = Fields::Empty;
    model::Results results_;
    bool resultsOpen_ = false;
    std::optional<QImage> overlay_; // the picture the shown figure numbers were found on
    QMap<QString, SavedFile> saved_;

    // The seams' answers and what they saw.
    std::optional<TForm1::FileChoice> openChoice_;
    std::optional<TForm1::FileChoice> saveChoice_;
    std::optional<QColor> colourChoice_;
    std::optional<arealyx::KnownLength> scaleChoice_;
    TForm1::SaveChangesAnswer saveChangesAnswer_ = TForm1::SaveChangesAnswer::DontSave;
    bool replaceAnswer_ = false;
    bool expectQuestion_ = false;
    int messages_ = 0, saveQuestions_ = 0;
    bool messageAllowed_ = false;
    QString lastMessage_;
    std::optional<QString> failure_;
};

// Runs a whole sequence in a fresh window; the failure names the action it came after.
struct Outcome {
    std::optional<QString> failure;
    QString kind;      // the action and the check that failed, without the numbers
    int failedAt = -1; // index of the action after which it failed; the size for the close
    int actionsRun = 0;
};

inline Outcome Run(const Sequence& sequence)
{
    Outcome outcome;
    Session session(sequence.settings);
    if (!session.valid()) return {QStringLiteral("no scratch folder or window"), 0, 0};
    for (const Action& action : sequence.actions) {
        ++outcome.actionsRun;
        if (auto failure = session.Apply(action)) {
            outcome.failure = QStringLiteral("after action %1 (%2): %3")
                                  .arg(outcome.actionsRun - 1)
                                  .arg(ActName(action.act), *failure);
            outcome.failedAt = outcome.actionsRun - 1;
            outcome.kind =
                QString(ActName(action.act)) + ": " +
                QString(*failure).remove(QRegularExpression("[-0-9a-f]{2,}|[0-9]")).left(40);
            return outcome;
        }
    }
    if (auto failure = session.Close()) {
        outcome.failure = *failure;
        outcome.failedAt = int(sequence.actions.size());
        outcome.kind = QStringLiteral("close");
    }
    return outcome;
}

// Makes a failing sequence short: cuts it after the failing action, then drops chunks of actions,
// halving the chunk, as long as it still fails.
inline Sequence Shrink(Sequence sequence, const Outcome& first)
{
    if (first.failedAt >= 0 && first.failedAt < int(sequence.actions.size()))
        sequence.actions.resize(first.failedAt + 1);
    for (int chunk = std::max<int>(1, int(sequence.actions.size()) / 2); chunk >= 1; chunk /= 2) {
        for (int start = 0; start < int(sequence.actions.size());) {
            Sequence shorter = sequence;
            shorter.actions.erase(shorter.actions.begin() + start,
                                  shorter.actions.begin() +
                                      std::min<int>(start + chunk, int(shorter.actions.size())));
            const Outcome outcome = Run(shorter);
            if (outcome.failure && outcome.kind == first.kind) {
                if (outcome.failedAt >= 0 && outcome.failedAt < int(shorter.actions.size()))
                    shorter.actions.resize(outcome.failedAt + 1);
                sequence = shorter;
            } else {
                start += chunk;
            }
        }
    }
    return sequence;
}

} // namespace random_session
