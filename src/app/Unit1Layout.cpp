// The main window's controls, built in the order of the window's component tree.
#include "app/ColorSwatch.h"
#include "app/Icons.h"
#include "app/StatusPanel.h"
#include "app/TSpinEdit.h"
#include "app/TTrackBar.h"
#include "app/Unit1.h"
#include "i18n/Flags.h"
#include "tools/PictureView.h"
#include "tools/RsRuler.h"

#include <QAction>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

namespace {

// Gives the widget its object name and hands the same pointer back with its own type, so creating,
// naming and storing fit in one expression. T must derive from QObject, and the pointer must not
// be null because it is used at once.
template <typename T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A frameless panel owned by its parent. Callers that want a visible edge set another frame style
// afterwards, as CoolBar1 and CoolBar2 do.
QFrame* Panel(QWidget* parent, const char* name)
{
    auto* panel = Named(new QFrame(parent), name);
    panel->setFrameStyle(QFrame::NoFrame);
    return panel;
}

// A tool bar that stays where its layout puts it: it can be neither dragged nor floated. The
// 16-pixel icons leave a margin inside the 23-pixel buttons of CheckButton.
QToolBar* Bar(QWidget* parent, const char* name, Qt::Orientation orientation)
{
    auto* bar = Named(new QToolBar(parent), name);
    bar->setOrientation(orientation);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    // No extra margins: eight 23-pixel buttons must fit the palette's 192 pixels.
    bar->setStyleSheet(QStringLiteral("QToolBar { spacing: 0px; padding: 0px; border: 0px; }"));
    return bar;
}

// The button joins two things with separate jobs: the bar owns and places it, while the group only
// ties its checked state to the other members. Call order is therefore the order on the bar. No id
// is passed to the group, so Qt hands out negative ones; identify these buttons by pointer, not by
// id.
QToolButton* CheckButton(QToolBar* bar, QButtonGroup* group, const char* name, const QString& hint,
                         const QIcon& icon)
{
    auto* button = Named(new QToolButton(bar), name);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setToolTip(hint);
    button->setIcon(icon);
    button->setFixedSize(23, 23);
    group->addButton(button);
    bar->addWidget(button);
    return button;
}

// The menu creates and owns the action; the pointer kept in the window is for later captions,
// icons and enabling.
QAction* Item(QMenu* menu, const char* name, const QString& caption)
{
    auto* action = Named(menu->addAction(caption), name);
    return action;
}

QAction* Separator(QMenu* menu, const char* name)
{
    return Named(menu->addSeparator(), name);
}

QLabel* Label(QWidget* parent, const char* name, const QString& text)
{
    return Named(new QLabel(text, parent), name);
}

// The size is in points, so the height in pixels follows the screen's resolution, while the fields
// and captions using this font have fixed pixel heights.
QFont BoldFont(int points)
{
    QFont font = QFont(QStringLiteral("DejaVu Sans"), points);
    font.setBold(true);
    return font;
}

} // namespace

// Stacks two rows in CoolBar1: the menu and command buttons above, the resolution strip below. It
// calls BuildMenu itself, so that method needs no separate call. Signals are not connected here;
// the controls only get their first look and state.
void TForm1::BuildTopBars(QWidget* parent)
{
    CoolBar1 = Panel(parent, "CoolBar1");
    CoolBar1->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto* rows = new QVBoxLayout(CoolBar1);
    rows->setContentsMargins(2, 1, 2, 1);
    rows->setSpacing(1);

    auto* firstRow = new QHBoxLayout;
    firstRow->setSpacing(4);
    ToolBar1 = Bar(CoolBar1, "ToolBar1", Qt::Horizontal);
    ToolBar1->setMinimumHeight(23);
    // ToolBar1 must exist by now, because BuildMenu makes the menu bar its child, and MainMenu1 is
    // null until BuildMenu has run.
    BuildMenu();
    ToolBar1->addWidget(MainMenu1);
    firstRow->addWidget(ToolBar1);

    ToolBar2 = Bar(CoolBar1, "ToolBar2", Qt::Horizontal);
    ToolBar2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Makes a command button on ToolBar2, which must already be assigned because the lambda reads
    // the member when it is called. Calls and separators alternate below, so their order is the
    // order on screen.
    auto command = [this](const char* name, const QString& caption, Glyph glyph) {
        auto* button = Named(new QToolButton(ToolBar2), name);
        button->setText(caption);
        button->setIcon(GlyphIcon(glyph));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        // A minimum rather than a fixed width: short captions line up at 93 pixels, and a longer
        // one, say in another language, can still widen its button.
        button->setMinimumWidth(93);
        ToolBar2->addWidget(button);
        return button;
    };
    btnOpen = command("btnOpen", QStringLiteral("Открыть"), Glyph::Open);
    btnSave = command("btnSave", QStringLiteral("Сохранить"), Glyph::Save);
    // Save exists twice, here and as mnuSave in the menu, and both start disabled. Code that
    // enables one has to enable the other, or the two will disagree.
    btnSave->setEnabled(false);
    ToolBar2->addSeparator();
    btnScan = command("btnScan", QStringLiteral("Сканировать"), Glyph::Scan);
    ToolBar2->addSeparator();
    btnCalc = command("btnCalc", QStringLiteral("Вычислить"), Glyph::Calc);
    btnCalc->setEnabled(false);
    firstRow->addWidget(ToolBar2);
    firstRow->addStretch(1);
    rows->addLayout(firstRow);

    ToolBar3 = Bar(CoolBar1, "ToolBar3", Qt::Horizontal);
    // The tool bar holds this one panel instead of the separate controls, so that the panel's own
    // layout can share out the width and let the slider stretch.
    Panel3 = Panel(ToolBar3, "Panel3");
    auto* strip = new QHBoxLayout(Panel3);
    strip->setContentsMargins(4, 0, 4, 0);
    strip->setSpacing(4);
    labResolution = Label(Panel3, "labResolution", QStringLiteral("Разрешение"));
    SpinEdit1 = Named(new TSpinEdit(Panel3), "SpinEdit1");
    Label6 = Label(Panel3, "Label6", QStringLiteral("X"));
    SpinEdit2 = Named(new TSpinEdit(Panel3), "SpinEdit2");
    Label5 = Label(Panel3, "Label5", QStringLiteral("dpi"));
    labMapScale = Label(Panel3, "labMapScale", QStringLiteral("Масштаб"));
    cbMapScale = Named(new QComboBox(Panel3), "cbMapScale");
    // Editable, so a scale can be typed as well as picked. The list gets no entries here; the
    // minimum of eight characters gives the box a usable width even while it is empty.
    cbMapScale->setEditable(true);
    cbMapScale->setMinimumContentsLength(8);
    labBrush = Label(Panel3, "labBrush", QStringLiteral("Калибровка"));
    labBrush->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TrackBar1 = Named(new TTrackBar(Panel3), "TrackBar1");
    // The range has to come before the value: a fresh slider runs from 0 to 99, so setting 100
    // first would be cut to 99. The tool tip and the caption of PctBtn repeat the starting value
    // as text and must be changed along with it.
    TrackBar1->setRange(1, 1000);
    TrackBar1->setValue(100);
    TrackBar1->setPageStep(5);
    TrackBar1->setSingleStep(1);
    TrackBar1->setTickInterval(50);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setToolTip(QStringLiteral("100"));
    TrackBar1->setMinimumWidth(120);
    for (QSpinBox* spin : {SpinEdit1, SpinEdit2})
        spin->setFixedWidth(64);
    PctBtn = Named(new QToolButton(Panel3), "PctBtn");
    PctBtn->setText(QStringLiteral("100"));
    PctBtn->setToolTip(QStringLiteral("Click = 100"));
    PctBtn->setAutoRaise(true);
    PctBtn->setFixedSize(41, 16);
    PctBtn->setFont(QFont(QStringLiteral("DejaVu Sans"), 7));
    // The casts give the list one element type, which the range loop needs, since labels, spin
    // boxes and the combo box are different classes. The list order is the order from left to
    // right.
    for (QWidget* w : {static_cast<QWidget*>(labResolution), static_cast<QWidget*>(SpinEdit1),
                       static_cast<QWidget*>(Label6), static_cast<QWidget*>(SpinEdit2),
                       static_cast<QWidget*>(Label5), static_cast<QWidget*>(labMapScale),
                       static_cast<QWidget*>(cbMapScale)})
        strip->addWidget(w);
    // The gap and the slider share the spare width one to two: with 450 pixels left over, about
    // 150 go to the gap and 300 to the slider. The slider never gets less than its minimum of 120,
    // and the gap gives way first.
    strip->addStretch(1);
    strip->addWidget(labBrush);
    strip->addWidget(TrackBar1, 2);
    strip->addWidget(PctBtn);
    ToolBar3->addWidget(Panel3);
    rows->addWidget(ToolBar3);
}

// Fills the menu bar from left to right and sets the keys at the end. ToolBar1 must exist before
// the call. The captions here are starting texts, and the actions are owned by their menus.
void TForm1::BuildMenu()
{
    MainMenu1 = Named(new QMenuBar(ToolBar1), "MainMenu1");
    // Keeps the menu bar inside the window on desktops that would otherwise move it to a global
    // bar, which would leave ToolBar1 empty.
    MainMenu1->setNativeMenuBar(false);
    MainMenu1->setStyleSheet(QStringLiteral("QMenuBar::item { padding: 2px 5px; }"));

    mnuFile = Named(MainMenu1->addMenu(QStringLiteral("Файл")), "mnuFile");
    mnuOpen = Item(mnuFile, "mnuOpen", QStringLiteral("Открыть..."));
    mnuOpen->setIcon(GlyphIcon(Glyph::Open));
    mnuSave = Item(mnuFile, "mnuSave", QStringLiteral("Сохранить..."));
    mnuSave->setIcon(GlyphIcon(Glyph::Save));
    mnuSave->setEnabled(false);
    N1 = Separator(mnuFile, "N1");
    mnuSelect = Item(mnuFile, "mnuSelect", QStringLiteral("Выбрать источник..."));
    mnuScan = Item(mnuFile, "mnuScan", QStringLiteral("Сканировать..."));
    mnuScan->setIcon(GlyphIcon(Glyph::Scan));
    N3 = Separator(mnuFile, "N3");
    mnuExit = Item(mnuFile, "mnuExit", QStringLiteral("Выйти"));

    mnuEdit = Named(MainMenu1->addMenu(QStringLiteral("Правка")), "mnuEdit");
    mnuUndo = Item(mnuEdit, "mnuUndo", QStringLiteral("Отменить"));
    mnuRedo = Item(mnuEdit, "mnuRedo", QStringLiteral("Повторить"));
    // The menu shows the keys; the window's key handler carries them, from the Results window
    // too, so the shortcuts here only act while the menu itself has the focus.
    mnuUndo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    // Both steps start disabled, as the undo history is empty when the window is built. The loop
    // below also narrows where their keys act.
    mnuRedo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Y")));
    for (QAction* step : {mnuUndo, mnuRedo}) {
        step->setShortcutContext(Qt::WidgetShortcut);
        step->setEnabled(false);
    }

    mnuTools = Named(MainMenu1->addMenu(QStringLiteral("Инструменты")), "mnuTools");
    mnuFilters = Named(mnuTools->addMenu(QStringLiteral("Фильтры")), "mnuFilters");
    mnuPosterize = Item(mnuFilters, "mnuPosterize", QStringLiteral("Постеризация"));
    mnuBlackWhite = Item(mnuFilters, "mnuBlackWhite", QStringLiteral("Black and White"));
    mnuScale = Item(mnuTools, "mnuScale", QStringLiteral("Задать масштаб..."));
    // Set scale, Find figures, Straighten and Reference square start disabled, like Save and
    // Calculate. A new command that needs a picture should start the same way and be enabled where
    // these are.
    mnuScale->setEnabled(false);
    mnuFind = Item(mnuTools, "mnuFind", QStringLiteral("Найти фигуры..."));
    mnuFind->setEnabled(false);
    mnuStraightenMarks =
        Item(mnuTools, "mnuStraightenMarks", QStringLiteral("Выпрямить по меткам..."));
    mnuStraightenMarks->setEnabled(false);
    mnuReferenceSquare = Item(mnuTools, "mnuReferenceSquare", QStringLiteral("Опорный квадрат..."));
    mnuReferenceSquare->setEnabled(false);
    mnuResults = Item(mnuTools, "mnuResults", QStringLiteral("Результаты..."));
    mnuZoomIn = Item(mnuTools, "mnuZoomIn", QStringLiteral("Увеличить"));
    mnuZoomOut = Item(mnuTools, "mnuZoomOut", QStringLiteral("Уменьшить"));
    N4 = Separator(mnuTools, "N4");
    mnuLanguage = Named(mnuTools->addMenu(QStringLiteral("Язык")), "mnuLanguage");
    mnuEng = Item(mnuLanguage, "mnuEng", QStringLiteral("Английский"));
    mnuRus = Item(mnuLanguage, "mnuRus", QStringLiteral("Русский"));
    mnuUkr = Item(mnuLanguage, "mnuUkr", QStringLiteral("Украинский"));
    mnuGer = Item(mnuLanguage, "mnuGer", QStringLiteral("Немецкий"));
    mnuFra = Item(mnuLanguage, "mnuFra", QStringLiteral("Французский"));
    // The place in the list is the number passed to FlagIcon: mnuEng gets 0, mnuRus 1, mnuUkr 2,
    // mnuGer 3 and mnuFra 4. Inserting a language in the middle shifts the flags of those after
    // it.
    int flag = 0;
    for (QAction* language : {mnuEng, mnuRus, mnuUkr, mnuGer, mnuFra}) {
        // No action group ties the languages together here, so checking one does not by itself
        // clear the mark of another; the code that selects a language has to do both.
        language->setCheckable(true);
        language->setIcon(FlagIcon(flag++));
    }
    mnuOptions = Item(mnuTools, "mnuOptions", QStringLiteral("Настройки"));

    mnuHelp = Named(MainMenu1->addMenu(QStringLiteral("Помощь")), "mnuHelp");
    mnuHelpD = Item(mnuHelp, "mnuHelpD", QStringLiteral("Помощь"));
    mnuTarvelo = Item(mnuHelp, "mnuTarvelo", QStringLiteral("Tarvelo"));
    mnuDonate = Item(mnuHelp, "mnuDonate", QStringLiteral("Поддержать проект"));
    N2 = Separator(mnuHelp, "N2");
    mnuAbout = Item(mnuHelp, "mnuAbout", QStringLiteral("О программе..."));

    // The desktop's usual keys, shown in the menus. They belong to the program, so they work
    // wherever its focus is, in the Results window too (not while a modal dialog is up or the
    // window is disabled); Ctrl+Z and Ctrl+Y go through the window's key handler above, which
    // takes them from the Results window as well.
    mnuOpen->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    mnuSave->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    mnuExit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    mnuHelpD->setShortcut(QKeySequence(QStringLiteral("F1")));
    // Ctrl+= is where plus is without Shift on most keyboards.
    mnuZoomIn->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl++")), QKeySequence(QStringLiteral("Ctrl+="))});
    // Of the two keys given to zoom in, the first, Ctrl and plus, is the one the menu shows. Zoom
    // out needs just one.
    mnuZoomOut->setShortcut(QKeySequence(QStringLiteral("Ctrl+-")));
    // Adding the actions to the window as well as to their menus ties the keys to a widget that
    // stays visible while the menus are closed. The window does not take ownership. Undo and Redo
    // are left out on purpose: their keys belong to the window's key handler.
    for (QAction* action : {mnuOpen, mnuSave, mnuExit, mnuHelpD, mnuZoomIn, mnuZoomOut}) {
        action->setShortcutContext(Qt::ApplicationShortcut);
        addAction(action);
    }
}

// Stacks four bands of buttons: drawing tools, the polygon tool, fill modes and pen widths. Three
// button groups keep one choice each, for tool, fill mode and width, and the tool group spans two
// bands. Just the fill mode gets a starting choice here; a tool and a width are still unchecked
// when this returns.
void TForm1::BuildToolPalettes(QWidget* parent)
{
    CoolBar2 = Panel(parent, "CoolBar2");
    CoolBar2->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto* bands = new QVBoxLayout(CoolBar2);
    bands->setContentsMargins(1, 2, 1, 2);
    bands->setSpacing(4);

    ToolBar4 = Bar(CoolBar2, "ToolBar4", Qt::Vertical);
    ToolGroup = Named(new QButtonGroup(this), "ToolGroup");
    // One exclusive group covers the eight palette buttons, the hidden btnScale and btnPolygon, so
    // choosing any of them releases the one that was down, even across bars.
    ToolGroup->setExclusive(true);
    btnHand =
        CheckButton(ToolBar4, ToolGroup, "btnHand", QStringLiteral("Рука"), GlyphIcon(Glyph::Hand));
    btnBrush = CheckButton(ToolBar4, ToolGroup, "btnBrush", QStringLiteral("Заливка"),
                           GlyphIcon(Glyph::Brush));
    btnPen = CheckButton(ToolBar4, ToolGroup, "btnPen", QStringLiteral("Карандаш"),
                         GlyphIcon(Glyph::Pen));
    btnLine = CheckButton(ToolBar4, ToolGroup, "btnLine", QStringLiteral("Линия"),
                          GlyphIcon(Glyph::Line));
    btnRect = CheckButton(ToolBar4, ToolGroup, "btnRect", QStringLiteral("Прямоугольник"),
                          GlyphIcon(Glyph::Rect));
    btnEllipse = CheckButton(ToolBar4, ToolGroup, "btnEllipse", QStringLiteral("Эллипс"),
                             GlyphIcon(Glyph::Ellipse));
    btnErase = CheckButton(ToolBar4, ToolGroup, "btnErase", QStringLiteral("Ластик"),
                           GlyphIcon(Glyph::Eraser));
    btnZoom = CheckButton(ToolBar4, ToolGroup, "btnZoom", QStringLiteral("Масштаб"),
                          GlyphIcon(Glyph::Zoom));
    // Eight buttons of 23 pixels take 184 of the 192, leaving 8 spare. A ninth would need 207 and
    // no longer fit, which is why further tools go to another bar or stay hidden.
    ToolBar4->setFixedHeight(192);
    bands->addWidget(ToolBar4);
    // Made without CheckButton, which would have put it on a bar. It is in no layout and must be
    // hidden explicitly, or it would appear with its parent at the corner of CoolBar2. As a member
    // of the group it can still be checked from code, which releases the visible tool.
    btnScale = Named(new QToolButton(CoolBar2), "btnScale");
    btnScale->setCheckable(true);
    btnScale->hide();
    ToolGroup->addButton(btnScale);

    ToolBar7 = Bar(CoolBar2, "ToolBar7", Qt::Vertical);
    btnPolygon =
        CheckButton(ToolBar7, ToolGroup, "btnPolygon",
                    QStringLiteral("Многоугольник: щёлкайте по углам; двойной щелчок или Enter "
                                   "замыкает; с Ctrl — вырез; Alt или Shift — без привязки"),
                    GlyphIcon(Glyph::Polygon));
    bands->addWidget(ToolBar7);

    ToolBar5 = Bar(CoolBar2, "ToolBar5", Qt::Vertical);
    // The group has no member of its own; the window owns it, so it outlives this method.
    // Elsewhere the fill mode can be read from btnSurface and btnBorder.
    auto* fillModes = Named(new QButtonGroup(this), "FillModeGroup");
    btnSurface = CheckButton(ToolBar5, fillModes, "btnSurface", QStringLiteral("По цвету"),
                             GlyphIcon(Glyph::Surface));
    btnBorder = CheckButton(ToolBar5, fillModes, "btnBorder", QStringLiteral("По границе"),
                            GlyphIcon(Glyph::Border));
    // An exclusive group starts with nothing checked, so one mode is chosen here. From then on a
    // click can switch modes but cannot leave both off.
    btnSurface->setChecked(true);
    bands->addWidget(ToolBar5);

    ToolBar6 = Bar(CoolBar2, "ToolBar6", Qt::Vertical);
    // The width appears three times for each button: in its name, its hint and its icon. Keep the
    // three in step when adding one, and note that btnPWidth15 follows 9 directly.
    WidthGroup = Named(new QButtonGroup(this), "WidthGroup");
    btnPWidth1 =
        CheckButton(ToolBar6, WidthGroup, "btnPWidth1", QStringLiteral("1"), PenWidthIcon(1));
    btnPWidth3 =
        CheckButton(ToolBar6, WidthGroup, "btnPWidth3", QStringLiteral("3"), PenWidthIcon(3));
    btnPWidth5 =
        CheckButton(ToolBar6, WidthGroup, "btnPWidth5", QStringLiteral("5"), PenWidthIcon(5));
    btnPWidth7 =
        CheckButton(ToolBar6, WidthGroup, "btnPWidth7", QStringLiteral("7"), PenWidthIcon(7));
    btnPWidth9 =
        CheckButton(ToolBar6, WidthGroup, "btnPWidth9", QStringLiteral("9"), PenWidthIcon(9));
    btnPWidth15 =
        CheckButton(ToolBar6, WidthGroup, "btnPWidth15", QStringLiteral("15"), PenWidthIcon(15));
    bands->addWidget(ToolBar6);
    bands->addStretch(1);
}

// Builds the rulers around the scroll box: the corner and the top ruler in one strip, then the
// left ruler beside the scrolled picture. The strips' sizes and the scroll box's frame together
// decide whether the rulers line up with the picture, so change them together.
void TForm1::BuildViewArea(QWidget* parent)
{
    Panel6 = Panel(parent, "Panel6");
    auto* column = new QVBoxLayout(Panel6);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Panel7 = Panel(Panel6, "Panel7");
    Panel7->setFixedHeight(24);
    auto* topStrip = new QHBoxLayout(Panel7);
    topStrip->setContentsMargins(0, 0, 0, 0);
    topStrip->setSpacing(0);
    RsRulerCorner1 = Named(new TRsRulerCorner(Panel7), "RsRulerCorner1");
    RsRuler1 = Named(new TRsRuler(TRsRuler::Direction::Top, Panel7), "RsRuler1");
    topStrip->addWidget(RsRulerCorner1);
    topStrip->addWidget(RsRuler1, 1);
    column->addWidget(Panel7);

    auto* lower = new QHBoxLayout;
    lower->setSpacing(0);
    Panel8 = Panel(Panel6, "Panel8");
    Panel8->setFixedWidth(24);
    // A plain child widget does not paint its own background, so without this the pale yellow set
    // in the palette below would not show.
    Panel8->setAutoFillBackground(true);
    QPalette tipColour = Panel8->palette();
    tipColour.setColor(QPalette::Window, QColor(255, 255, 225));
    Panel8->setPalette(tipColour);
    auto* leftStrip = new QVBoxLayout(Panel8);
    leftStrip->setContentsMargins(0, 0, 0, 0);
    leftStrip->setSpacing(0);
    Shape1 = Panel(Panel8, "Shape1");
    RsRuler2 = Named(new TRsRuler(TRsRuler::Direction::Left, Panel8), "RsRuler2");
    leftStrip->addWidget(Shape1);
    leftStrip->addWidget(RsRuler2, 1);
    lower->addWidget(Panel8);

    ScrollBox1 = Named(new QScrollArea(Panel6), "ScrollBox1");
    // The view keeps the size it is given, and scroll bars appear when that exceeds the visible
    // area. If resizable, the scroll area would stretch the view to fit and override the size set
    // by the zoom.
    ScrollBox1->setWidgetResizable(false);
    // A picture smaller than the box stays in the top left corner, where the rulers begin.
    // Centring it would move it away from their zero.
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The area around the picture is painted in the palette's Dark role, so the colour is set for
    // that role; changing Window instead would have no effect on it.
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    QPalette work = ScrollBox1->palette();
    work.setColor(QPalette::Dark, QColor(167, 167, 212));
    ScrollBox1->setPalette(work);
    // Created without a parent because setWidget below makes the scroll box its owner.
    Image1 = Named(new PictureView, "Image1");
    Image1->setCursor(Qt::PointingHandCursor);
    ScrollBox1->setWidget(Image1);
    // Must follow setWidget, which shows the widget it takes over. The view stays hidden until
    // something shows it explicitly.
    Image1->hide();
    lower->addWidget(ScrollBox1, 1);
    // The filler and the corner take up the scroll box's frame, so ruler position p lies exactly
    // over view position p and the numbering names the pixels under it.
    Shape1->setFixedHeight(ScrollBox1->frameWidth());
    // The strips' maximum sizes are read because they hold the fixed 24 already, while width and
    // height are not settled before the layout has run. With a frame of 1 pixel the corner is 25
    // by 24: the top ruler starts at 25, as does the picture, at 24 for the strip plus 1 for the
    // frame. Whoever widens Panel8 later must widen the corner by the same amount.
    RsRulerCorner1->setFixedSize(Panel8->maximumWidth() + ScrollBox1->frameWidth(),
                                 Panel7->maximumHeight());
    column->addLayout(lower, 1);
}

// Lays out swatches, captions and results from left to right at a fixed height. Panel5 and Panel4
// have no layout: their children sit at pixel positions and do not move when a text or font grows.
void TForm1::BuildBottomPanel(QWidget* parent)
{
    Panel2 = Panel(parent, "Panel2");
    Panel2->setFixedHeight(69);
    auto* row = new QHBoxLayout(Panel2);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    Panel5 = Panel(Panel2, "Panel5");
    Panel5->setFixedWidth(56);
    PenColor = Named(new ColorSwatch(ColorSwatch::Look::Outline, Panel5), "PenColor");
    PenColor->move(4, 8);
    PenColor->setToolTip(QStringLiteral("Цвет карандаша"));
    BrushColor = Named(new ColorSwatch(ColorSwatch::Look::Filled, Panel5), "BrushColor");
    BrushColor->move(20, 28);
    BrushColor->setToolTip(QStringLiteral("Цвет заливки"));
    row->addWidget(Panel5);

    const QColor captionColour(65, 65, 133);
    Panel1 = Panel(Panel2, "Panel1");
    auto* captions = new QVBoxLayout(Panel1);
    // These margins line the captions up with the fields placed by hand in Panel4. The first
    // caption starts at 12, the second at 12 + 24 + 4 = 40, the same heights as the fields' rows,
    // and 40 + 24 + 5 gives the panel's 69. Changing one number means changing the others.
    captions->setContentsMargins(0, 12, 6, 5);
    captions->setSpacing(4);
    labEqual = Label(Panel1, "labEqual", QStringLiteral("Площадь"));
    labHeight = Label(Panel1, "labHeight", QStringLiteral("Высота"));
    for (QLabel* caption : {labEqual, labHeight}) {
        caption->setFont(BoldFont(10));
        caption->setFixedHeight(24);
        QPalette p = caption->palette();
        p.setColor(QPalette::WindowText, captionColour);
        caption->setPalette(p);
        captions->addWidget(caption);
    }
    row->addWidget(Panel1);

    Panel4 = Panel(Panel2, "Panel4");
    Panel4->setFixedWidth(406);
    // Makes a read-only result field. Each change of text also overwrites the tool tip, so code
    // that wants a longer value there must set the text first and the tip second; the other way
    // round the tip would end up with the short text.
    auto field = [this](const char* name, int x, int y) {
        auto* edit = Named(new QLineEdit(Panel4), name);
        edit->setReadOnly(true);
        // The field can be selected and copied; its tool tip holds the whole value (ShowResult)
        // and goes with it when the field is cleared.
        connect(edit, &QLineEdit::textChanged, edit, &QWidget::setToolTip);
        edit->setGeometry(x, y, 121, 24);
        edit->setFont(BoldFont(10));
        QPalette p = edit->palette();
        p.setColor(QPalette::Base, QColor(255, 255, 183));
        edit->setPalette(p);
        return edit;
    };
    // Places a label without fixing its size. As no layout looks after it, code that later changes
    // its text or font has to call adjustSize, as is done below for Label3, labPerim and labWidth.
    auto label = [this](const char* name, const QString& text, int x, int y) {
        auto* l = Label(Panel4, name, text);
        l->move(x, y);
        return l;
    };
    Edit1 = field("Edit1", 2, 12);
    Label2 = label("Label2", QStringLiteral("cm"), 126, 16);
    // The square mark of the area unit, in 6-point type and 4 pixels higher than the unit. Its x
    // of 148 is provisional and is replaced below, once the unit's width is known.
    Label3 = label("Label3", QStringLiteral("2"), 148, 12);
    QFont superscript = Label3->font();
    superscript.setPointSize(6);
    Label3->setFont(superscript);
    labPerim = label("labPerim", QStringLiteral("Периметр"), 168, 15);
    Edit4 = field("Edit4", 252, 12);
    Label8 = label("Label8", QStringLiteral("cm"), 378, 16);
    Edit2 = field("Edit2", 2, 40);
    Label1 = label("Label1", QStringLiteral("cm"), 126, 44);
    labWidth = label("labWidth", QStringLiteral("Ширина"), 168, 43);
    Edit3 = field("Edit3", 252, 40);
    Label4 = label("Label4", QStringLiteral("cm"), 378, 44);
    // The unit labels hold "cm", "mm" or "in": wide enough for the widest, the area's square
    // mark right after it.
    int unitWidth = 0;
    for (const char* unit : {"cm", "mm", "in"})
        unitWidth = std::max(
            unitWidth, Label2->fontMetrics().horizontalAdvance(QString::fromLatin1(unit)) + 2);
    // A fixed width keeps the labels and the square mark still when the unit changes. There is
    // limited room: Label4 and Label8 start at 378 in a panel 406 wide, leaving 28 pixels, and
    // Label2 with its mark has to end before the captions at 168.
    for (QLabel* unitLabel : {Label2, Label1, Label4, Label8})
        unitLabel->setFixedSize(unitWidth, unitLabel->sizeHint().height());
    // If the widest unit measures 22 pixels, unitWidth is 24 and the mark moves to 126 + 24 = 150.
    // Its own height on the panel is kept.
    Label3->move(Label2->x() + unitWidth, Label3->y());
    Label3->adjustSize();
    for (QLabel* l : {labPerim, labWidth}) {
        l->setFont(BoldFont(10));
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, captionColour);
        l->setPalette(p);
        // Comes after the bold font is set, since the size depends on it. The captions start at
        // 168 and the fields beside them at 252, so a caption has 84 pixels before it runs under
        // its field.
        l->adjustSize();
    }
    row->addWidget(Panel4);

    // Starts empty and takes the rest of the row, which keeps the panels before it together on the
    // left.
    Label7 = Label(Panel2, "Label7", QString());
    row->addWidget(Label7, 1);
}

// Builds the five panels and stores them in StatusPanels by position. The widths, the starting
// texts and the tests on the index below all rely on that order, so a new panel means changing
// each of them and the array's size.
void TForm1::BuildStatusBar()
{
    StatusBar1 = Named(new QStatusBar(this), "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    const int widths[5] = {150, 70, 70, 70, 50};
    const QString texts[5] = {QString(), QStringLiteral("Позиция:"), QStringLiteral("X=0,0"),
                              QStringLiteral("Y=0,0"), QStringLiteral("Zoom=100%")};
    for (int i = 0; i < 5; ++i) {
        // The name or the polygon's line and the read-outs take the room their text needs (the
        // read-outs only ever more, so they stand still under a moving pointer); the last panel
        // has what is left.
        const bool readOut = i >= 1 && i <= 3;
        // The first panel shortens its text in the middle, so a long file name keeps its beginning
        // and its extension; the others lose their end.
        auto* panel = new StatusPanel(widths[i], i == 0 ? Qt::ElideMiddle : Qt::ElideRight, readOut,
                                      StatusBar1);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        // Panel 1 holds the fixed caption for the two coordinates and is raised; the panels with
        // changing values are sunken.
        panel->setFrameStyle(QFrame::Panel | (i == 1 ? QFrame::Raised : QFrame::Sunken));
        panel->SetText(texts[i]);
        StatusBar1->addWidget(panel, i == 4 ? 1 : 0);
        StatusPanels[i] = panel;
    }
    // As tall as its panels ask with the bar's own margins, so descenders and underscores show.
    StatusBar1->setFixedHeight(StatusBar1->sizeHint().height());
}
