// The tool palettes, the pen widths, the colour swatches, the dispatch of picture mouse events
// to the tool whose button is down, and where the pointer is: the rulers' hair lines and the
// read-out in the status bar.
#include "app/ColorSwatch.h"
#include "app/Unit1.h"
#include "app/WindowToolContext.h"
#include "core/Color.h"
#include "core/Coordinates.h"
#include "core/NumberFormat.h"
#include "core/Rounding.h"
#include "tools/FigureTools.h"
#include "tools/FillTool.h"
#include "tools/FreehandTools.h"
#include "tools/HandTool.h"
#include "tools/PictureView.h"
#include "tools/RsRuler.h"
#include "tools/Tool.h"
#include "tools/ZoomTool.h"

#include <QButtonGroup>
#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

void TForm1::btnHandClick()
{
    SetImageCursor(crHandPoint);
    ToolBar5->hide();
    ToolBar6->hide();
    ToolBar4->setFixedHeight(192);
}

void TForm1::btnBrushClick()
{
    SetImageCursor(crBrush);
    ToolBar5->show();
    ToolBar6->hide();
    ToolBar4->setFixedHeight(192);
}

void TForm1::SelectDrawingTool()
{
    SetImageCursor(State.CurPenWidth);
    ToolBar5->hide();
    ToolBar6->show();
    ToolBar4->setFixedHeight(192);
}

void TForm1::btnPenClick()
{
    SelectDrawingTool();
}
void TForm1::btnLineClick()
{
    SelectDrawingTool();
}
void TForm1::btnRectClick()
{
    SelectDrawingTool();
}
void TForm1::btnEllipseClick()
{
    SelectDrawingTool();
}
void TForm1::btnEraseClick()
{
    SelectDrawingTool();
}

void TForm1::btnZoomClick()
{
    SetImageCursor(crZoom);
    ToolBar5->hide();
    ToolBar6->hide();
    ToolBar4->setFixedHeight(192);
}

void TForm1::SelectPenWidth(int width)
{
    // A width that has no button leaves none of them down.
    WidthGroup->setExclusive(false);
    for (QAbstractButton* button : WidthGroup->buttons())
        button->setChecked(button->toolTip() == QString::number(width));
    WidthGroup->setExclusive(true);
}

void TForm1::SetPenWidth(int width)
{
    // The width's own crosshair shows at once, whichever tool is current.
    State.CurPenWidth = width;
    SetImageCursor(width);
}

void TForm1::btnPWidth1Click()
{
    SetPenWidth(1);
}

void TForm1::btnPWidth3Click()
{
    SetPenWidth(3);
}

void TForm1::btnPWidth5Click()
{
    SetPenWidth(5);
}

void TForm1::btnPWidth7Click()
{
    SetPenWidth(7);
}

void TForm1::btnPWidth9Click()
{
    SetPenWidth(9);
}

void TForm1::btnPWidth15Click()
{
    SetPenWidth(15);
}

void TForm1::PenColorMouseDown(Qt::MouseButton)
{
    const std::optional<QColor> chosen = ColorDialog1(PenColor->Color());
    if (!chosen) return;
    PenColor->SetColor(*chosen);
    State.CurPenColor = arealyx::RgbToColor(chosen->rgb());
}

void TForm1::BrushColorMouseDown(Qt::MouseButton)
{
    const std::optional<QColor> chosen = ColorDialog1(BrushColor->Color());
    if (!chosen) return;
    BrushColor->SetColor(*chosen);
    State.CurFillColor = arealyx::RgbToColor(chosen->rgb());
}

QToolButton* TForm1::CurrentToolButton() const
{
    return qobject_cast<QToolButton*>(ToolGroup->checkedButton());
}

void TForm1::SetImageCursor(int number)
{
    imageCursor_ = number;
    Image1->setCursor(Cursors.Get(number));
}

void TForm1::RegisterTools()
{
    ToolContext& context = *toolContext_;
    RegisterTool(btnHand, std::make_unique<HandTool>(context));
    RegisterTool(btnZoom, std::make_unique<ZoomTool>(context));
    RegisterTool(btnBrush, std::make_unique<FillTool>(context));
    RegisterTool(btnPen, std::make_unique<PenTool>(context));
    RegisterTool(btnLine, std::make_unique<LineTool>(context));
    RegisterTool(btnRect, std::make_unique<RectangleTool>(context));
    RegisterTool(btnEllipse, std::make_unique<EllipseTool>(context));
    RegisterTool(btnErase, std::make_unique<EraserTool>(context));
}

void TForm1::RegisterTool(QToolButton* button, std::unique_ptr<Tool> tool)
{
    tools_[button] = std::move(tool);
}

Tool* TForm1::CurrentTool() const
{
    const auto it = tools_.find(CurrentToolButton());
    return it == tools_.end() ? nullptr : it->second.get();
}

void TForm1::Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    RunCommand([&] {
        if (Tool* tool = CurrentTool()) tool->MouseDown(button, shift, x, y);
    });
}

void TForm1::Image1MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y)
{
    ShowPointerPosition(x, y);
    RunCommand([&] {
        if (Tool* tool = CurrentTool()) tool->MouseMove(buttons, shift, x, y);
    });
}

void TForm1::Image1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    RunCommand([&] {
        if (Tool* tool = CurrentTool()) tool->MouseUp(button, shift, x, y);
    });
}

void TForm1::ShowPointerPosition(int x, int y)
{
    const double zoom = State.ZoomFactor();
    if (zoom > 0) lastPointerOnPicture_ = QPointF(x, y) / zoom;
    // The drawing tools work at the crosshair's centre, so the read-out follows it there.
    const QToolButton* current = CurrentToolButton();
    const bool atCrosshair = current == btnPen || current == btnLine || current == btnRect ||
                             current == btnEllipse || current == btnErase || current == btnScale;
    const int tip = atCrosshair && zoom > 0 ? arealyx::TipOffset(zoom) : 0;
    int px = x + tip;
    int py = y + tip;
    if (current == btnBrush && zoom > 0) {
        // The fill starts at the bucket's drip: the read-out shows that pixel where it is shown.
        const QPoint seed = arealyx::PointerToPixel({x, y}, zoom) + arealyx::FillSeedOffset(zoom);
        px = arealyx::RoundInt(seed.x() * zoom);
        py = arealyx::RoundInt(seed.y() * zoom);
    }
    RsRuler1->SetHairLinePos(px - ScrollBox1->horizontalScrollBar()->value());
    RsRuler2->SetHairLinePos(py - ScrollBox1->verticalScrollBar()->value());
    // Measured from the picture's edge through the ruler's scale, whatever the scroll position.
    const QChar point = QLocale().decimalPoint().at(0);
    SetStatusText(2, QStringLiteral("X=") +
                         arealyx::FormatShort(RsRuler1->Pos2Unit(px) - RsRuler1->Offset(), point,
                                              arealyx::kReadoutDigits));
    SetStatusText(3, QStringLiteral("Y=") +
                         arealyx::FormatShort(RsRuler2->Pos2Unit(py) - RsRuler2->Offset(), point,
                                              arealyx::kReadoutDigits));
}

void TForm1::RefreshPointerPosition()
{
    // Where the pointer is over the picture now; away from it, the picture point it was last at,
    // so a new zoom, unit or picture never leaves numbers of the old one.
    const double zoom = State.ZoomFactor();
    if (Document->isNull() || zoom <= 0) return;
    if (const std::optional<QPoint> pointer = Image1->PointerPosition()) {
        ShowPointerPosition(pointer->x(), pointer->y());
    } else if (lastPointerOnPicture_) {
        const QPointF picturePoint = *lastPointerOnPicture_;
        ShowPointerPosition(arealyx::RoundInt(picturePoint.x() * zoom),
                            arealyx::RoundInt(picturePoint.y() * zoom));
        lastPointerOnPicture_ = picturePoint; // kept exact, not re-rounded at every zoom
    }
}
