#include "app/Unit1.h"

#include "app/ColorSwatch.h"
#include "app/MessageBoxes.h"
#include "app/TSpinEdit.h"
#include "core/Color.h"
#include "core/i18n/ShownTexts.h"
#include "tools/PictureView.h"
#include "tools/RsRuler.h"
#include "tools/Tool.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDir>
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
        if (!chosen.isValid()) return std::nullopt;
        return chosen;
    };

    ShowMessage = [this](const QString& title, const QString& text) {
        ShowMessageBox(this, title, text);
    };
    AskQuestion = [this](const QString& title, const QString& text) {
        return AskYesNo(this, title, text);
    };
    AskSaveChanges = [this](const QString& title, const QString& text) {
        using arealyx::ShownText;
        const auto caption = [this](ShownText text) {
            return arealyx::MessageText(text, State.LangCode);
        };
        switch (AskSaveDontSaveCancel(this, title, text, caption(ShownText::SaveChangesSave),
                                      caption(ShownText::SaveChangesDontSave),
                                      caption(ShownText::SaveChangesCancel))) {
        case 0:
            return SaveChangesAnswer::Save;
        case 1:
            return SaveChangesAnswer::DontSave;
        default:
            return SaveChangesAnswer::Cancel;
        }
    };

    CreateFileDialogs();
    ConnectScanCommands();
    ConnectZoomCommands();

    connect(mnuExit, &QAction::triggered, this, &TForm1::mnuExitClick);
    connect(mnuOpen, &QAction::triggered, this, &TForm1::mnuOpenClick);
    connect(mnuSave, &QAction::triggered, this, &TForm1::mnuSaveClick);
    connect(btnOpen, &QToolButton::clicked, this, &TForm1::btnOpenClick);
    connect(btnSave, &QToolButton::clicked, this, &TForm1::btnSaveClick);
    connect(SpinEdit1, &QSpinBox::valueChanged, this, &TForm1::SpinEdit1Change);
    connect(SpinEdit2, &QSpinBox::valueChanged, this, &TForm1::SpinEdit2Change);
    for (QSpinBox* field : {SpinEdit1, SpinEdit2})
        connect(static_cast<TSpinEdit*>(field), &TSpinEdit::Stepped, this,
                [this] { SetResolutionSource(arealyx::ResolutionSource::SpinButtons); });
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
    Image1->OnMouseDown = [this](Qt::MouseButton b, Qt::MouseButtons, Qt::KeyboardModifiers m,
                                 int x, int y) { Image1MouseDown(b, m, x, y); };
    Image1->OnMouseMove = [this](Qt::MouseButton, Qt::MouseButtons b, Qt::KeyboardModifiers m,
                                 int x, int y) { Image1MouseMove(b, m, x, y); };
    Image1->OnMouseUp = [this](Qt::MouseButton b, Qt::MouseButtons, Qt::KeyboardModifiers m, int x,
                               int y) { Image1MouseUp(b, m, x, y); };

    // The designed size, widened when this platform's fonts need more room for the top row.
    resize(std::max(617, sizeHint().width()), 626);
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    FormCreate();
    qApp->installEventFilter(this);
    Timer1->start();
}

TForm1::~TForm1()
{
    FormClose();
}

void TForm1::FormCreate()
{
    State.ScanBitmap = std::make_unique<QImage>();
    LoadSettings();

    RsRulerCorner1->SetFontColor(QColor(0, 0, 255));
    RegisterProgramCursors(Cursors);
    RegisterTools();
    ConnectScaleCommand();
    ConnectResultsCommands();

    SetImageCursor(crBrush);
    btnHand->setChecked(true);
    State.RubberBanding = false;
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
    if (closed_) return;
    closed_ = true;
    State.ScanBitmap.reset();
    History1.Clear();
    SaveSettings();
}

void TForm1::Timer1Timer()
{
    Timer1->stop();
    btnHandClick();
}

void TForm1::mnuExitClick()
{
    close();
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // A close during a scan cancels it and closes at once: the picture was asked about when the
    // scan began, so it is not asked again.
    if (!StopScannerForClose() && !MaySetPictureAside()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

QString TForm1::StatusText(int panel) const
{
    return StatusPanels[panel]->text();
}

void TForm1::SetStatusText(int panel, const QString& text)
{
    StatusPanels[panel]->setText(text);
}
