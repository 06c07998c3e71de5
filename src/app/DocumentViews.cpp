// What the window shows of the picture document: each view follows the document's
// announcements, whoever changed it.
#include "app/Unit1.h"
#include "core/FileNames.h"
#include "core/i18n/ShownTexts.h"
#include "core/image/ResolutionOrigin.h"
#include "tools/PictureView.h"
#include "tools/Tool.h"

#include <QAction>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

using arealyx::PictureDocument;

QString TForm1::ZoomText() const
{
    return btnZoom->toolTip() + QLatin1Char('=') + QString::number(State.ZoomPercent) +
           QLatin1Char('%');
}

void TForm1::ConnectDocument()
{
    // A drag on the old picture ends on it, before it goes.
    connect(Document, &PictureDocument::aboutToInstall, this, [this] {
        if (Tool* tool = CurrentTool()) tool->CancelDrag();
    });
    connect(Document, &PictureDocument::pictureInstalled, this, &TForm1::ShowInstalledPicture);
    connect(Document, &PictureDocument::contentsChanged, Image1, &PictureView::PictureChanged);
    connect(Document, &PictureDocument::figuresChanged, this, [this] {
        Image1->SetFigureNumbers(Document->FigureCentres(), Document->FigureEdges());
    });
    connect(Document, &PictureDocument::historyChanged, this, &TForm1::UpdateHistoryCommands);
    connect(Document, &PictureDocument::resolutionChanged, this, &TForm1::ShowResolutionChange);
    connect(Document, &PictureDocument::nameChanged, this, &TForm1::ShowPictureName);
}

void TForm1::ShowInstalledPicture()
{
    State.ZoomPercent = 100;
    Image1->SetPicture(&Document->picture().pixels);
    Image1->SetZoom(State.ZoomFactor());
    Image1->show();
    btnCalc->setEnabled(true);
    btnSave->setEnabled(true);
    mnuSave->setEnabled(true);
    mnuScale->setEnabled(true);
    mnuFind->setEnabled(true);
    mnuStraightenMarks->setEnabled(true);
    mnuReferenceSquare->setEnabled(true);
    SetStatusText(4, ZoomText());
    // Results belong to the picture they were calculated on.
    for (QLineEdit* result : {Edit1, Edit2, Edit3, Edit4})
        result->clear();
    if (Document->Origin().kind == arealyx::PictureOrigin::Kind::Scan) {
        if (const auto status =
                arealyx::LocalizedText(arealyx::ShownText::ScannedImageStatus, State.LangCode))
            SetStatusText(0, *status);
    } else {
        SetStatusText(0, arealyx::MessageFileName(Document->Name()));
    }
    ScrollBox1->horizontalScrollBar()->setValue(0);
    ScrollBox1->verticalScrollBar()->setValue(0);
    UpdateRulerScales();

    // A resolution that is probably wrong is said in the status line until the user sets one.
    const int dpiX = Document->DpiX();
    const int dpiY = Document->DpiY();
    const arealyx::ResolutionSource source = Document->Source();
    doubtStatus_.clear();
    if (arealyx::IsDoubtfulResolution(source, dpiX, dpiY, Document->picture().pixels.size())) {
        statusBeforeDoubt_ = StatusText(0);
        doubtStatus_ = arealyx::DoubtfulResolutionStatus(source, dpiX, dpiY, State.LangCode);
        SetStatusText(0, doubtStatus_);
    }
    RefreshPointerPosition();
}

void TForm1::ShowResolutionChange()
{
    UpdateRulerScales();
    // Once the user sets the resolution, the warning line gives way to what it replaced.
    if (arealyx::IsUserSet(Document->Source())) {
        if (!doubtStatus_.isEmpty() && StatusText(0) == doubtStatus_)
            SetStatusText(0, statusBeforeDoubt_);
        doubtStatus_.clear();
    }
}

void TForm1::ShowPictureName()
{
    if (!doubtStatus_.isEmpty() && StatusText(0) == doubtStatus_)
        statusBeforeDoubt_ = arealyx::MessageFileName(Document->Name());
    else
        SetStatusText(0, arealyx::MessageFileName(Document->Name()));
}

void TForm1::UpdateHistoryCommands()
{
    mnuUndo->setEnabled(Document->CanUndo());
    mnuRedo->setEnabled(Document->CanRedo());
}
