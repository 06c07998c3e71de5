/*
 * Builds the main window, joins its parts and handles its start, resizing and closing. The
 * constructor makes the widgets, sets the replaceable dialogs, has BuildRooms create the document
 * and the objects that work on it, connects the signals and ends with FormCreate. Those objects
 * reach the user through functions that lead back to the window's own replaceable boxes. Building
 * comes before connecting, because the connections use the widgets and objects made earlier. On
 * the way out closeEvent may refuse; otherwise FormClose runs, and its flag lets the destructor
 * call it again without effect.
 */
#include "app/Unit1.h"

#include "app/ColorSwatch.h"
#include "app/StatusPanel.h"
#include "app/TSpinEdit.h"
#include "app/WindowToolContext.h"
#include "core/Color.h"
#include "core/i18n/ShownTexts.h"
#include "dialogs/MessageBoxes.h"
#include "i18n/LanguageSwitch.h"
#include "measure/FigureFinder.h"
#include "measure/FigureResults.h"
#include "measure/MapScaleField.h"
#include "measure/ResolutionStrip.h"
#include "photo/PhotoStraightening.h"
#include "scan/Scanning.h"
#include "tools/PictureView.h"
#include "tools/RsRuler.h"
#include "tools/Tool.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

TForm1::TForm1(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setAcceptDrops(true);
    setWindowTitle(QStringLiteral("Вычисление площади v5.0"));
    setFont(QFont(QStringLiteral("DejaVu Sans"), 8));

    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->setSpacing(0);
    BuildTopBars(this);
    window->addWidget(CoolBar1);
    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    BuildToolPalettes(this);
    middle->addWidget(CoolBar2);
    BuildViewArea(this);
    // The stretch of 1 here and on the middle row gives all spare room to the view area; the bars
    // around it keep the size they ask for.
    middle->addWidget(Panel6, 1);
    window->addLayout(middle, 1);
    BuildBottomPanel(this);
    window->addWidget(Panel2);
    BuildStatusBar();
    window->addWidget(StatusBar1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);

    ColorDialog1 = [this](const QColor& initial) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(initial, this);
        // A cancelled dialog returns an invalid colour. It becomes an empty result, on which the
        // swatch handlers leave the colour as it was.
        if (!chosen.isValid()) return std::nullopt;
        return chosen;
    };

    ShowMessage = [this](const QString& title, const QString& text) {
        ShowMessageBox(this, title, text);
    };
    AskQuestion = [this](const QString& title, const QString& text) {
        return AskYesNo(this, title, text);
    };
    BuildRooms();
    ConnectDocument();
    ConnectZoomCommands();

    connect(mnuExit, &QAction::triggered, this, &TForm1::mnuExitClick);
    connect(mnuOpen, &QAction::triggered, this, &TForm1::mnuOpenClick);
    connect(mnuSave, &QAction::triggered, this, &TForm1::mnuSaveClick);
    connect(btnOpen, &QToolButton::clicked, this, &TForm1::btnOpenClick);
    connect(btnSave, &QToolButton::clicked, this, &TForm1::btnSaveClick);
    connect(SpinEdit1, &QSpinBox::valueChanged, this, &TForm1::SpinEdit1Change);
    connect(SpinEdit2, &QSpinBox::valueChanged, this, &TForm1::SpinEdit2Change);
    // Stepped comes only from the user's own steps, while valueChanged above also fires for values
    // set from code. The cast is unchecked, so both fields must really be TSpinEdit objects.
    for (QSpinBox* field : {SpinEdit1, SpinEdit2})
        connect(static_cast<TSpinEdit*>(field), &TSpinEdit::Stepped, strip_,
                &ResolutionStrip::FieldStepped);
    connect(TrackBar1, &QSlider::valueChanged, this, &TForm1::TrackBar1Change);
    connect(PctBtn, &QToolButton::clicked, this, &TForm1::PctBtnClick);
    connect(mnuUndo, &QAction::triggered, this, &TForm1::mnuUndoClick);
    connect(mnuRedo, &QAction::triggered, this, &TForm1::mnuRedoClick);
    connect(mnuPosterize, &QAction::triggered, this, &TForm1::mnuPosterizeClick);
    connect(mnuBlackWhite, &QAction::triggered, this, &TForm1::mnuBlackWhiteClick);
    connect(btnCalc, &QToolButton::clicked, this, &TForm1::btnCalcClick);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(btnHand, &QToolButton::clicked, this, &TForm1::btnHandClick);
    connect(btnBrush, &QToolButton::clicked, this, &TForm1::btnBrushClick);
    connect(btnPen, &QToolButton::clicked, this, &TForm1::btnPenClick);
    connect(btnLine, &QToolButton::clicked, this, &TForm1::btnLineClick);
    connect(btnRect, &QToolButton::clicked, this, &TForm1::btnRectClick);
    connect(btnEllipse, &QToolButton::clicked, this, &TForm1::btnEllipseClick);
    connect(btnErase, &QToolButton::clicked, this, &TForm1::btnEraseClick);
    connect(btnZoom, &QToolButton::clicked, this, &TForm1::btnZoomClick);
    connect(btnPWidth1, &QToolButton::clicked, this, &TForm1::btnPWidth1Click);
    connect(btnPWidth3, &QToolButton::clicked, this, &TForm1::btnPWidth3Click);
    connect(btnPWidth5, &QToolButton::clicked, this, &TForm1::btnPWidth5Click);
    connect(btnPWidth7, &QToolButton::clicked, this, &TForm1::btnPWidth7Click);
    connect(btnPWidth9, &QToolButton::clicked, this, &TForm1::btnPWidth9Click);
    connect(btnPWidth15, &QToolButton::clicked, this, &TForm1::btnPWidth15Click);
    connect(PenColor, &ColorSwatch::MouseDown, this, &TForm1::PenColorMouseDown);
    connect(BrushColor, &ColorSwatch::MouseDown, this, &TForm1::BrushColorMouseDown);
    ConnectShellCommands();
    // A press or release passes on the one button that changed. A move has no such button, so its
    // handler gets the set of buttons held down instead.
    Image1->OnMouseDown = [this](Qt::MouseButton b, Qt::MouseButtons, Qt::KeyboardModifiers m,
                                 int x, int y) { Image1MouseDown(b, m, x, y); };
    Image1->OnMouseMove = [this](Qt::MouseButton, Qt::MouseButtons b, Qt::KeyboardModifiers m,
                                 int x, int y) { Image1MouseMove(b, m, x, y); };
    Image1->OnMouseUp = [this](Qt::MouseButton b, Qt::MouseButtons, Qt::KeyboardModifiers m, int x,
                               int y) { Image1MouseUp(b, m, x, y); };
    Image1->OnMouseDoubleClick = [this](Qt::MouseButton b, Qt::MouseButtons,
                                        Qt::KeyboardModifiers m, int x,
                                        int y) { Image1MouseDoubleClick(b, m, x, y); };

    // The designed size, widened when this platform's fonts need more room for the top row.
    resize(std::max(617, sizeHint().width()), 626);
    // Comes after the resize, because rect() must already have the new size. At 617 by 626 on a
    // free area of 1920 by 1080 from the origin, the corner lands at (959 - 308, 539 - 312), that
    // is (651, 227).
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    FormCreate();
    // Installed on the application, not on the window, so that eventFilter also sees keys pressed
    // in the child controls and in the Results window.
    qApp->installEventFilter(this);
    Timer1->start();
}

TForm1::~TForm1()
{
    // Covers a window destroyed without having been closed; after a normal close this returns at
    // once.
    FormClose();
    // The scale field answers its own focus-out, which comes while the widgets are destroyed,
    // after the values it reads have gone with the window: it stops listening first.
    delete mapScale_;
    mapScale_ = nullptr;
}

// Creates the document first, since the parts below are handed a reference to it. Each part is
// then given its dialogs as functions, and its signals and menu actions are connected once it
// exists.
void TForm1::BuildRooms()
{
    // Every part of the window asks and reports through the window's replaceable boxes.
    prompts_.ShowMessage = [this](const QString& title, const QString& text) {
        // Looks the box up at the moment of the call, so a ShowMessage replaced later also serves
        // the parts that were given prompts_ before.
        ShowMessage(title, text);
    };
    prompts_.AskQuestion = [this](const QString& title, const QString& text) {
        return AskQuestion(title, text);
    };
    // A function and not a value, so that a language chosen later is seen at the next call.
    prompts_.LangCode = [this] { return State.LangCode; };

    Document = new arealyx::PictureDocument(this);
    toolContext_ = std::make_unique<WindowToolContext>(
        *Document, State, btnBorder, ScrollBox1, Image1,
        [this](int percent) { ApplyZoom(percent); },
        [this](const QString& note) {
            // Said where the eye goes after a click.
            fillNote_ = note;
            // An empty note puts the zoom text back in panel 4. The note is kept in fillNote_ so
            // that DropFillNote can tell whether the panel still shows it and leaves any other
            // text alone.
            SetStatusText(4, note.isEmpty() ? ZoomText() : note);
            StatusPanels[4]->setToolTip(note);
        });

    files_ = new PictureFiles(this, *Document, prompts_, State);
    OpenDialog1 = [this] { return files_->RunOpenDialog(); };
    SavePictureDialog1 = [this] { return files_->RunSaveDialog(); };
    AskSaveChanges = [this](const QString& title, const QString& text) {
        return files_->RunSaveChangesQuestion(title, text);
    };
    // The request goes round through the window: files_ calls OpenDialog1, whose default calls
    // files_->RunOpenDialog. Replacing OpenDialog1 alone therefore changes the dialog that files_
    // gets. The save, scan source, results and overlay dialogs are joined in the same way.
    files_->OpenDialog = [this] { return OpenDialog1(); };
    files_->SaveDialog = [this] { return SavePictureDialog1(); };
    files_->AskSaveChanges = [this](const QString& title, const QString& text) {
        return AskSaveChanges(title, text);
    };
    // An opened file comes with the hand tool, as the Open command always has.
    connect(files_, &PictureFiles::opened, this, [this] {
        // setChecked does not emit clicked, so the handler that sets the cursor and hides the
        // palettes has to be called as well.
        btnHand->setChecked(true);
        btnHandClick();
    });

    scanning_ = new Scanning(this, *Document, prompts_, State);
    SelectSourceDialog = [this](const QList<arealyx::ScanSource>& sources, const QString& current) {
        return scanning_->RunSourceDialog(sources, current);
    };
    scanning_->SourceDialog = [this](const QList<arealyx::ScanSource>& sources,
                                     const QString& current) {
        return SelectSourceDialog(sources, current);
    };
    // The same question that closeEvent asks before the window goes.
    scanning_->AskBeforeReplacing = [this] { return MaySetPictureAside(); };
    connect(mnuSelect, &QAction::triggered, this, &TForm1::mnuSelectClick);
    connect(mnuScan, &QAction::triggered, this, &TForm1::mnuScanClick);
    connect(btnScan, &QToolButton::clicked, this, &TForm1::btnScanClick);

    strip_ = new ResolutionStrip(*Document, SpinEdit1, SpinEdit2, TrackBar1, PctBtn,
                                 [this] { return State.LangCode; });
    mapScale_ = new MapScaleField(*Document, cbMapScale, labMapScale, State,
                                  [this] { return State.LangCode; });
    connect(Document, &arealyx::PictureDocument::mapScaleChanged, this,
            &TForm1::ShowMapScaleChange);

    results_ = new FigureResults(this, ResultsForm1, *Document, prompts_, State);
    SaveResultsDialog1 = [this] { return results_->RunSaveDialog(); };
    results_->SaveDialog = [this] { return SaveResultsDialog1(); };
    SaveOverlayDialog1 = [this] { return results_->RunOverlayDialog(); };
    results_->OverlayDialog = [this] { return SaveOverlayDialog1(); };
    results_->LastOpenPath = [this] { return files_->LastOpenPath(); };
    connect(mnuResults, &QAction::triggered, this, &TForm1::mnuResultsClick);

    finder_ = new FigureFinder(this, *Document, Image1, prompts_, State);
    connect(mnuFind, &QAction::triggered, this, &TForm1::mnuFindClick);
    // Painting by the finder runs the same handler as a click on btnCalc, so the user need not
    // press it afterwards.
    connect(finder_, &FigureFinder::painted, this, &TForm1::btnCalcClick);

    straightening_ = new PhotoStraightening(this, *Document, Image1, prompts_, State);
    connect(mnuStraightenMarks, &QAction::triggered, this, &TForm1::mnuStraightenMarksClick);
    connect(mnuReferenceSquare, &QAction::triggered, this, &TForm1::mnuReferenceSquareClick);

    // The array must match kLanguageCount: with too many actions it does not compile, with too few
    // the last entries are null pointers.
    language_ = std::make_unique<LanguageSwitch>(
        this, ToolBar1, MainMenu1,
        std::array<QAction*, arealyx::kLanguageCount>{mnuEng, mnuRus, mnuUkr, mnuGer, mnuFra},
        [this](int panel, const QString& text) { SetStatusText(panel, text); });
}

// Runs once, at the end of the constructor, because it needs the widgets and the tool context that
// BuildRooms made.
void TForm1::FormCreate()
{
    LoadSettings();

    RsRulerCorner1->SetFontColor(QColor(0, 0, 255));
    // Must precede SetImageCursor below, which fetches its cursor from Cursors by number.
    RegisterProgramCursors(Cursors);
    RegisterTools();
    ConnectScaleCommand();
    ConnectPolygonTool();

    SetImageCursor(crBrush);
    // Makes the hand the current tool for mouse events, as CurrentTool goes by the checked button.
    // No clicked signal follows, so the palettes are hidden by hand here.
    btnHand->setChecked(true);
    ToolBar5->hide();
    ToolBar6->hide();
    ToolBar4->setFixedHeight(192);
}

void TForm1::FormResize()
{
    ToolBar4->setFixedHeight(192);
}

void TForm1::FormClose()
{
    // An accepted close and the destructor both come here; the flag keeps the settings from being
    // written twice.
    if (closed_) return;
    closed_ = true;
    Document->ClearHistory();
    SaveSettings();
}

void TForm1::Timer1Timer()
{
    // Stopped at its first tick, so this runs once, about 100 ms after the event loop starts. The
    // call below then replaces the brush cursor set in FormCreate with the hand.
    Timer1->stop();
    btnHandClick();
}

void TForm1::mnuExitClick()
{
    // Goes through closeEvent, so Exit can be refused just like the window's own close button.
    close();
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

// The conditions are tried from left to right and stop at the first true one. With a scan stopped,
// neither files_ nor the user is asked; with nothing to stop, the answer from MaySetPictureAside
// decides.
void TForm1::closeEvent(QCloseEvent* event)
{
    // A close during a scan or while a PDF page is drawn cancels it and closes at once: the
    // picture was asked about when the command began, so it is not asked again.
    if (!scanning_->StopForClose() && !files_->StopForClose() && !MaySetPictureAside()) {
        event->ignore();
        return;
    }
    // Only after the close is certain, because it clears the undo history, which a window that
    // stays open still needs.
    FormClose();
    event->accept();
}
