#pragma once

#include "app/Cursors.h"
#include "core/document/PictureDocument.h"
#include "core/measure/KnownLength.h"
#include "core/scan/SaneScanner.h"
#include "dialogs/Prompts.h"
#include "image/PictureFiles.h"
#include "settings/WorkspaceState.h"

#include <QColor>
#include <QWidget>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class ColorSwatch;
class PictureView;
class QAction;
class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QProgressDialog;
class QScrollArea;
class QSlider;
class QSpinBox;
class QStatusBar;
class StatusPanel;
class QTimer;
class QToolBar;
class QToolButton;
class QUrl;
class FigureFinder;
class PhotoStraightening;
class FigureResults;
class LanguageSwitch;
class MapScaleField;
class QComboBox;
class PolygonTool;
class ResolutionStrip;
class ScaleTool;
class Scanning;
class TRsRuler;
class TResultsForm;
class TRsRulerCorner;
class Tool;
class WindowToolContext;

// The main window. Its declaration is the index of every command. It wires the window's rooms
// together: the picture document, the tools, the files, scanning, the resolution strip, the
// Results window and the languages each live in a folder of their own and know nothing of it.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    WorkspaceState State;
    CursorTable Cursors;
    // The picture and everything that belongs to it; the views listen to it.
    arealyx::PictureDocument* Document = nullptr;

    // The colour dialog: returns the chosen colour, or nothing when cancelled. Tests replace it.
    std::function<std::optional<QColor>(const QColor& initial)> ColorDialog1;

    // Start-up and closing.
    void FormCreate();
    void FormResize();
    void FormClose();
    void Timer1Timer();
    void mnuExitClick();

    // Tool palettes and swatches.
    void btnHandClick();
    void btnBrushClick();
    void btnPenClick();
    void btnLineClick();
    void btnRectClick();
    void btnEllipseClick();
    void btnEraseClick();
    void btnZoomClick();
    void btnPWidth1Click();
    void btnPWidth3Click();
    void btnPWidth5Click();
    void btnPWidth7Click();
    void btnPWidth9Click();
    void btnPWidth15Click();
    void PenColorMouseDown(Qt::MouseButton button);
    void BrushColorMouseDown(Qt::MouseButton button);

    // The hint of the zoom tool, "=", the zoom in percent and "%".
    QString ZoomText() const;

    // Opening and saving pictures. The dialogs are replaceable so tests can answer them.
    using FileChoice = PictureFiles::FileChoice;
    std::function<std::optional<FileChoice>()> OpenDialog1;
    std::function<std::optional<FileChoice>()> SavePictureDialog1;
    void btnOpenClick();
    void mnuOpenClick();
    // Open without its dialog, with the same messages: for the file argument and a drop.
    // Returns false when the file did not open.
    bool OpenPictureFromPath(const QString& path);
    // The program's file arguments at start: the first opens; the text returned, for stderr,
    // names those left unopened (empty when there were none).
    QString OpenStartFiles(const QStringList& paths);
    // How long a PDF page may take to draw before it is stopped (60 s unless changed).
    void SetPdfTimeLimit(int seconds);
    void btnSaveClick();
    void mnuSaveClick();
    // Before the picture is closed or replaced (exit, Open, a drop, Acquire): when it changed
    // since it was opened or saved, asks whether to save it. Save runs the Save command. Returns
    // false when the command must stop: the user cancelled, or the save did not happen.
    using SaveChangesAnswer = PictureFiles::SaveChangesAnswer;
    std::function<SaveChangesAnswer(const QString& title, const QString& text)> AskSaveChanges;
    bool MaySetPictureAside();

    // The resolution strip.
    void SpinEdit1Change();
    void SpinEdit2Change();
    void TrackBar1Change();
    void PctBtnClick();

    // Tools > Set scale (the scale tool, src/tools): a line dragged over the picture and its real
    // length set the resolution. The length dialog is replaceable so tests can answer it.
    std::function<std::optional<arealyx::KnownLength>(const arealyx::ScaleLine& line)> ScaleDialog1;
    void mnuScaleClick();
    // The Set scale drag ended with a line from start to end, in picture pixels.
    void ScaleLineDrawn(QPoint start, QPoint end);
    // Escape: ends a Set scale drag, or else Set scale itself.
    void CancelSetScale();

    // The polygon tool (src/tools): polygons placed over the picture, kept with the document,
    // measured from their vertices in the Results window and the status line.
    void btnPolygonClick();
    // A key for the current tool (Backspace, Enter, Escape while a polygon is open); true when
    // the tool took it. Keys typed into a text field stay there.
    bool ToolKeyDown(int key, Qt::KeyboardModifiers shift);
    // The second press of a double click on the picture: the tool's, or else a plain press.
    void Image1MouseDoubleClick(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // The open polygon's numbers in the status line, or else the last closed one's.
    void ShowPolygonStatus();

    // Tools > Find figures (src/measure): every figure found and painted as one undo step, then
    // measured.
    void mnuFindClick();
    // Tools > Straighten from marks and Tools > Reference square (src/photo): the photo's
    // reference found or clicked, then the straightened picture as one undo step.
    void mnuStraightenMarksClick();
    void mnuReferenceSquareClick();
    PhotoStraightening* Straightening() const { return straightening_; }

    // Tools > Results (src/measure): while the window is open, Calculate also finds each figure,
    // adds a block of rows to it and numbers the figures on the picture. The file dialog of Save
    // as CSV is replaceable so tests can answer it.
    TResultsForm* ResultsForm1 = nullptr; // made on first use, owned by the window
    std::function<std::optional<QString>()> SaveResultsDialog1;
    std::function<std::optional<QString>()> SaveOverlayDialog1; // Save picture with outlines
    void mnuResultsClick();
    bool ResultsOpen() const;
    void ResultsCopyClick();
    void ResultsSaveClick();
    void ResultsClearClick();

    // Scanning (src/scan). The source dialog is replaceable so tests can answer it.
    std::function<std::optional<QString>(const QList<arealyx::ScanSource>& sources,
                                         const QString& current)>
        SelectSourceDialog;
    void mnuSelectClick();
    void mnuScanClick();
    void btnScanClick();

    // Undo history and filters.
    void mnuUndoClick();
    void mnuRedoClick();
    void FormKeyDown(int key, Qt::KeyboardModifiers shift);
    void mnuPosterizeClick();
    void mnuBlackWhiteClick();

    // Measurement.
    void btnCalcClick();
    // A message box with an OK button, and a question answered Yes (true) or No; tests replace
    // them.
    std::function<void(const QString& title, const QString& text)> ShowMessage;
    std::function<bool(const QString& title, const QString& text)> AskQuestion;
    // Every command that can fail runs its body through here: an error is shown in the message
    // box and never crosses Qt's event dispatch. Returns false when the body failed.
    template <typename Body> bool RunCommand(Body&& body) { return prompts_.RunCommand(body); }

    // The picture view hands its mouse events in displayed pixels to the current tool.
    void Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Image1MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
    void Image1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // Ctrl + wheel over the picture: one zoom level in (steps > 0) or out, keeping the picture
    // point under the pointer (at `displayed`, in the view's pixels) where it is.
    void Image1WheelZoom(int steps, QPointF displayed);
    // Sets the zoom level: the view size, the ruler scales and the zoom text follow.
    void ApplyZoom(int percent);
    // The same, keeping the picture point at `displayed` (the view's pixels) where it is shown.
    void ZoomAround(int percent, QPointF displayed);
    // Ctrl + plus and minus: a zoom level that keeps the middle of the visible area in place.
    void ZoomKeepingCentre(int percent);
    // The rulers' hair lines and the pointer read-out in the status bar, on every move.
    void ShowPointerPosition(int x, int y);
    // The same again after the zoom, the unit or the picture changed under a still pointer.
    void RefreshPointerPosition();

    // The palette button that is down, and its tool (none for a button without one).
    QToolButton* CurrentToolButton() const;
    Tool* CurrentTool() const;
    // The cursor shown over the picture, by its number in the cursor table (crHandPoint and
    // crDefault are the system's).
    int ImageCursorNumber() const { return imageCursor_; }
    void SetImageCursor(int number);

    // Settings file.
    void LoadSettings();
    void SaveSettings();

    // Interface languages (src/i18n).
    void SetLanguage();
    void mnuEngClick();
    void mnuRusClick();
    void mnuUkrClick();
    void mnuGerClick();
    void mnuFraClick();

    // Options, units and the Help menu (their forms in src/dialogs).
    void mnuOptionsClick();
    void ApplyUnit(int unit);
    // The result fields' unit labels and the scale note beside them, from the units in use.
    void ShowResultUnits();
    // The picture's drawing scale changed: labels, rulers and the read-out follow, old results go.
    void ShowMapScaleChange();
    // The rulers' scales follow the resolution and the zoom; their numbering the scroll.
    void UpdateRulerScales();
    void UpdateRulerOffsets();
    // The left ruler and the corner above it widen for four-digit and longer labels.
    void FitLeftRuler(arealyx::RulerUnit unit);
    void ScrollBox1ConstrainedResize();
    void mnuHelpDClick();
    void mnuTarveloClick();
    void mnuDonateClick();
    void mnuAboutClick();
    // Asks the desktop to open a web address; tests replace it.
    std::function<void(const QUrl& url)> OpenUrl;

    QString StatusText(int panel) const;
    void SetStatusText(int panel, const QString& text);

    // Top: the menu bar's tool bar, the command tool bar and the resolution strip.
    QFrame* CoolBar1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* mnuFile = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuSave = nullptr;
    QAction* N1 = nullptr;
    QAction* mnuSelect = nullptr;
    QAction* mnuScan = nullptr;
    QAction* N3 = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuUndo = nullptr;
    QAction* mnuRedo = nullptr;
    QMenu* mnuTools = nullptr;
    QMenu* mnuFilters = nullptr;
    QAction* mnuPosterize = nullptr;
    QAction* mnuBlackWhite = nullptr;
    QAction* mnuScale = nullptr;
    QAction* mnuFind = nullptr;
    QAction* mnuStraightenMarks = nullptr;
    QAction* mnuReferenceSquare = nullptr;
    QAction* mnuResults = nullptr;
    QAction* N4 = nullptr;
    QMenu* mnuLanguage = nullptr;
    QAction* mnuEng = nullptr;
    QAction* mnuRus = nullptr;
    QAction* mnuUkr = nullptr;
    QAction* mnuGer = nullptr;
    QAction* mnuFra = nullptr;
    QAction* mnuOptions = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuHelpD = nullptr;
    QAction* mnuTarvelo = nullptr;
    QAction* mnuDonate = nullptr;
    QAction* N2 = nullptr;
    QAction* mnuAbout = nullptr;
    QAction* mnuZoomIn = nullptr;
    QAction* mnuZoomOut = nullptr;

    QToolBar* ToolBar2 = nullptr;
    QToolButton* btnOpen = nullptr;
    QToolButton* btnSave = nullptr;
    QToolButton* btnScan = nullptr;
    QToolButton* btnCalc = nullptr;

    QToolBar* ToolBar3 = nullptr;
    QFrame* Panel3 = nullptr;
    QLabel* labResolution = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QLabel* Label6 = nullptr;
    QSpinBox* SpinEdit2 = nullptr;
    QLabel* Label5 = nullptr;
    // The drawing scale 1:N beside the resolution.
    QLabel* labMapScale = nullptr;
    QComboBox* cbMapScale = nullptr;
    QLabel* labBrush = nullptr;
    QSlider* TrackBar1 = nullptr;
    QToolButton* PctBtn = nullptr;

    // Left: the tool palettes.
    QFrame* CoolBar2 = nullptr;
    QToolBar* ToolBar4 = nullptr;
    QButtonGroup* ToolGroup = nullptr;
    QToolButton* btnHand = nullptr;
    QToolButton* btnBrush = nullptr;
    QToolButton* btnPen = nullptr;
    QToolButton* btnLine = nullptr;
    QToolButton* btnRect = nullptr;
    QToolButton* btnEllipse = nullptr;
    QToolButton* btnErase = nullptr;
    QToolButton* btnZoom = nullptr;
    // Set scale's place in the tool group; the palette has no room for it, so it is never shown.
    QToolButton* btnScale = nullptr;
    // The measuring tools' band under the palette, which keeps its eight buttons.
    QToolBar* ToolBar7 = nullptr;
    QToolButton* btnPolygon = nullptr;
    QToolBar* ToolBar5 = nullptr;
    QToolButton* btnSurface = nullptr;
    QToolButton* btnBorder = nullptr;
    QToolBar* ToolBar6 = nullptr;
    QButtonGroup* WidthGroup = nullptr;
    QToolButton* btnPWidth1 = nullptr;
    QToolButton* btnPWidth3 = nullptr;
    QToolButton* btnPWidth5 = nullptr;
    QToolButton* btnPWidth7 = nullptr;
    QToolButton* btnPWidth9 = nullptr;
    QToolButton* btnPWidth15 = nullptr;

    // Centre: rulers and the work area.
    QFrame* Panel6 = nullptr;
    QFrame* Panel7 = nullptr;
    TRsRulerCorner* RsRulerCorner1 = nullptr;
    TRsRuler* RsRuler1 = nullptr;
    QFrame* Panel8 = nullptr;
    QFrame* Shape1 = nullptr;
    TRsRuler* RsRuler2 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    PictureView* Image1 = nullptr;

    // Bottom: swatches, results, status bar.
    QFrame* Panel2 = nullptr;
    QFrame* Panel5 = nullptr;
    ColorSwatch* PenColor = nullptr;
    ColorSwatch* BrushColor = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* labEqual = nullptr;
    QLabel* labHeight = nullptr;
    QFrame* Panel4 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* labPerim = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* labWidth = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label7 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    StatusPanel* StatusPanels[5] = {};

    QTimer* Timer1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildTopBars(QWidget* parent);
    void BuildMenu();
    void BuildToolPalettes(QWidget* parent);
    void BuildViewArea(QWidget* parent);
    void BuildBottomPanel(QWidget* parent);
    void BuildStatusBar();
    // A result field shows `value` in a few digits and holds it whole in its tool tip.
    void ShowResult(QLineEdit* field, double value);
    void BuildRooms();
    void ConnectDocument();
    void ConnectZoomCommands();
    void SelectDrawingTool();
    void SelectPenWidth(int width);
    void SetPenWidth(int width);
    void RegisterTool(QToolButton* button, std::unique_ptr<Tool> tool);
    void RegisterTools();
    void ConnectShellCommands();
    void SelectLanguage(int languageIndex);
    void ConnectScaleCommand();
    void LeaveSetScale();
    void ConnectPolygonTool();
    // The cut-out would lie in no polygon: says so, and the polygon stays open.
    bool TakePolygon(const arealyx::PlacedPolygon& polygon);
    // What every new picture brings, whatever its source: the view at zoom 1 scrolled home, the
    // enabled commands, cleared results, its name or the scan's line in the status bar and a
    // warning when its resolution is doubtful.
    void ShowInstalledPicture();
    // The warning line of a doubtful resolution gives way once the user sets the resolution.
    void ShowResolutionChange();
    // The picture was saved: the status line names the file.
    void ShowPictureName();
    void DropFillNote();
    void UpdateHistoryCommands();

    Prompts prompts_;
    std::unique_ptr<WindowToolContext> toolContext_;
    PictureFiles* files_ = nullptr;
    Scanning* scanning_ = nullptr;
    ResolutionStrip* strip_ = nullptr;
    MapScaleField* mapScale_ = nullptr;
    FigureResults* results_ = nullptr;
    FigureFinder* finder_ = nullptr;
    PhotoStraightening* straightening_ = nullptr;
    std::unique_ptr<LanguageSwitch> language_;
    std::map<const QToolButton*, std::unique_ptr<Tool>> tools_;
    int imageCursor_ = crDefault;
    bool closed_ = false;
    const QEvent* lastKeyPress_ = nullptr;
    int lastKey_ = 0;
    ScaleTool* scaleTool_ = nullptr;     // owned by tools_
    PolygonTool* polygonTool_ = nullptr; // owned by tools_
    QString polygonStatus_;              // the polygon line last put in the status bar
    // The status line that warns of a guessed resolution, and the text it replaced.
    QString doubtStatus_;
    QString statusBeforeDoubt_;
    // What the last fill said of itself; Undo and Redo take it off the status line.
    QString fillNote_;
    // The palette button to go back to once Set scale is done.
    QToolButton* toolBeforeScale_ = nullptr;
    // The picture point (in picture pixels) the pointer was last read out at.
    std::optional<QPointF> lastPointerOnPicture_;
};
