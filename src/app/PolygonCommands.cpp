// The polygon tool in the window: its button, its keys and double click, the polygons drawn over
// the picture and measured in the Results window and the status line.
#include "app/Unit1.h"
#include "app/WindowToolContext.h"
#include "core/FileNames.h"
#include "core/NumberFormat.h"
#include "core/i18n/ShownTexts.h"
#include "measure/FigureResults.h"
#include "measure/PolygonResults.h"
#include "measure/WindowUnits.h"
#include "tools/PictureView.h"
#include "tools/PolygonTool.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QToolBar>
#include <QToolButton>

namespace {

// Qt's own cross: its hot spot is its centre, so a vertex lands exactly under it.
constexpr int kPolygonCursor = -2;

} // namespace

void TForm1::ConnectPolygonTool()
{
    Cursors.Register(kPolygonCursor, QCursor(Qt::CrossCursor));
    auto tool = std::make_unique<PolygonTool>(*toolContext_);
    tool->OnClosed = [this](const arealyx::PlacedPolygon& polygon) { return TakePolygon(polygon); };
    tool->OnOpenChanged = [this] {
        // Backspace, Enter and Escape now belong to the polygon, not to a field typed in before.
        if (!polygonTool_->OpenVertices().isEmpty() && !Image1->hasFocus()) Image1->setFocus();
        ShowPolygonStatus();
    };
    polygonTool_ = tool.get();
    RegisterTool(btnPolygon, std::move(tool));
    connect(btnPolygon, &QToolButton::clicked, this, &TForm1::btnPolygonClick);

    const auto follow = [this] {
        Image1->SetPolygons(Document->Polygons());
        results_->ShowPolygons();
        ShowPolygonStatus();
    };
    connect(Document, &arealyx::PictureDocument::polygonsChanged, this, follow);
    // The numbers follow the resolution and the drawing scale they are measured at.
    connect(Document, &arealyx::PictureDocument::resolutionChanged, this, [this, follow] {
        if (!Document->Polygons().isEmpty()) follow();
    });
    connect(Document, &arealyx::PictureDocument::mapScaleChanged, this, [this, follow] {
        if (!Document->Polygons().isEmpty()) follow();
    });
    // A polygon being placed goes with the pixels it was traced on, as the closed ones do.
    connect(Document, &arealyx::PictureDocument::contentsChanged, this,
            [this] { polygonTool_->CancelDrag(); });
}

void TForm1::btnPolygonClick()
{
    SetImageCursor(kPolygonCursor);
    ToolBar5->hide();
    ToolBar6->hide();
    ToolBar4->setFixedHeight(192);
}

bool TForm1::TakePolygon(const arealyx::PlacedPolygon& polygon)
{
    using arealyx::PolygonFault;
    using arealyx::ShownText;
    // The polygons taken so far are all measurable: a refusal now is the new polygon's doing.
    QList<arealyx::PlacedPolygon> all = Document->Polygons();
    all << polygon;
    const arealyx::PolygonRegions regions =
        arealyx::MeasurePolygons(all, Document->DpiX(), Document->DpiY());
    if (regions.refused.isEmpty()) {
        Document->AddPolygon(polygon);
        return true;
    }
    ShownText why = ShownText::CutOutOutsideMessage;
    switch (regions.refused.constFirst().fault) {
    case PolygonFault::CrossesItself:
        why = ShownText::PolygonCrossesItselfMessage;
        break;
    case PolygonFault::CrossesSide:
        why = ShownText::CutOutCrossesSideMessage;
        break;
    case PolygonFault::OverlapsCutOut:
        why = ShownText::CutOutOverlapsMessage;
        break;
    case PolygonFault::OutsideEveryOther:
        break;
    }
    ShowMessage(arealyx::MessageText(ShownText::PolygonTitle, State.LangCode),
                arealyx::MessageText(why, State.LangCode));
    return false;
}

bool TForm1::ToolKeyDown(int key, Qt::KeyboardModifiers shift)
{
    // Backspace and Enter belong to a field being typed in.
    const QWidget* focus = QApplication::focusWidget();
    if (qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus))
        return false;
    Tool* tool = CurrentTool();
    bool taken = false;
    RunCommand([&] { taken = tool != nullptr && tool->KeyDown(key, shift); });
    return taken;
}

void TForm1::Image1MouseDoubleClick(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                                    int y)
{
    RunCommand([&] {
        Tool* tool = CurrentTool();
        if (tool != nullptr && !tool->MouseDoubleClick(button, shift, x, y))
            tool->MouseDown(button, shift, x, y);
    });
}

void TForm1::ShowPolygonStatus()
{
    if (Document->isNull()) return;
    const arealyx::ResultScale scale = arealyx::WindowResultScale(State, *Document);
    const QChar point = QLocale().decimalPoint().at(0);
    const auto say = [&](const QString& name, double area, double perimeter) {
        polygonStatus_ =
            arealyx::MessageText(arealyx::ShownText::PolygonStatus, State.LangCode)
                .arg(name,
                     arealyx::FormatGeneral(area, point, 6) + QLatin1Char(' ') + scale.AreaLabel(),
                     arealyx::FormatGeneral(perimeter, point, 6) + QLatin1Char(' ') +
                         scale.LengthLabel());
        SetStatusText(0, polygonStatus_);
    };
    // The open polygon as if closed now, so its numbers grow with each vertex.
    const QList<QPointF>& open = polygonTool_->OpenVertices();
    if (open.size() >= 3) {
        const arealyx::PolygonSize size =
            scale.FromInches(arealyx::MeasurePolygon(open, Document->DpiX(), Document->DpiY()));
        say(arealyx::MessageText(arealyx::ShownText::OpenPolygonName, State.LangCode), size.area,
            size.perimeter);
        return;
    }
    const WindowPolygons measured =
        MeasureWindowPolygons(*Document, arealyx::WindowResult(State, *Document));
    const QList<arealyx::PolygonRegion>& regions = measured.result.polygons.regions;
    if (regions.isEmpty()) {
        // No polygon left to speak of: the line goes back to the picture's name.
        if (!polygonStatus_.isEmpty() && StatusText(0) == polygonStatus_)
            SetStatusText(0, arealyx::MessageFileName(Document->Name()));
        polygonStatus_.clear();
        return;
    }
    say(arealyx::MessageText(arealyx::ShownText::PolygonName, State.LangCode).arg(regions.size()),
        regions.constLast().size.area, regions.constLast().size.perimeter);
}
