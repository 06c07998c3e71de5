// Making a new picture the working one: what opening a file and acquiring a scan share.
#include "app/Unit1.h"
#include "tools/PictureView.h"

#include <QAction>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

// Built from the button's current tooltip, so the text changes with it; at 150 percent it ends in
// "=150%".
QString TForm1::ZoomText() const
{
    return btnZoom->toolTip() + QLatin1Char('=') + QString::number(State.ZoomPercent) +
           QLatin1Char('%');
}

void TForm1::RepaintImage()
{
    // The whole picture is shown anew, so a pending partial area is dropped.
    unpainted_ = QRect();
    Image1->SetPicture(Picture1.isNull() ? nullptr : &Picture1.pixels);
}

void TForm1::RepaintChangedPixels()
{
    const QRect changed = unpainted_;
    // Cleared before the view is told, so the same area is not reported twice.
    unpainted_ = QRect();
    Image1->PictureChanged(changed);
}

void TForm1::InstallPicture(arealyx::Picture picture)
{
    // Replaces the entire picture, so the size and pixels below must be read after it.
    Picture1 = std::move(picture);
    unpainted_ = QRect();
    State.ImageWidth = Picture1.width();
    State.ImageHeight = Picture1.height();
    Image1->SetPicture(&Picture1.pixels);
    Image1->SetZoom(State.ZoomFactor());
    Image1->show();
    btnCalc->setEnabled(true);
    btnSave->setEnabled(true);
    mnuSave->setEnabled(true);
    mnuScale->setEnabled(true);
    SetStatusText(4, ZoomText());
    ResetHistory();
    ShowResolutionSource();
    RefreshPointerPosition();
}

void TForm1::InstallOpenedPicture(arealyx::Picture picture, const QString& statusName)
{
    InstallPicture(std::move(picture));
    // Set after the install, which would overwrite an earlier name.
    Picture1.name = statusName;
    btnHand->setChecked(true);
    // setChecked does not emit clicked, so the handler is called by hand.
    btnHandClick();
    for (QLineEdit* result : {Edit1, Edit2, Edit3, Edit4})
        result->clear();
    SetStatusText(0, statusName);
    ScrollBox1->horizontalScrollBar()->setValue(0);
    ScrollBox1->verticalScrollBar()->setValue(0);
    // InstallPicture refreshed the read-out at the old scroll position; the rulers' hair lines
    // depend on it, so they are placed again.
    RefreshPointerPosition();
}
