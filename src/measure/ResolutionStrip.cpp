// The resolution strip: the two resolution fields drive the rulers, the track bar sets both, and
// the fields tell where their values came from.
#include "app/Unit1.h"
#include "core/image/ResolutionOrigin.h"
#include "core/measure/Calibration.h"
#include "tools/RsRuler.h"

#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

namespace {

// Amber behind black digits: noticeable beside the tool bar, readable in every style.
const QColor kDoubtfulBackground(255, 224, 138);

} // namespace

void TForm1::SpinEdit1Change()
{
    RsRuler1->SetScale(arealyx::RulerScale(SpinEdit1->value(), State.ZoomPercent,
                                           RsRuler1->ScreenPixelsPerInch()));
    // The scrolled-away length reads differently at the new scale.
    UpdateRulerOffsets();
    ShowResolutionSource();
}

void TForm1::SpinEdit2Change()
{
    RsRuler2->SetScale(arealyx::RulerScale(SpinEdit2->value(), State.ZoomPercent,
                                           RsRuler2->ScreenPixelsPerInch()));
    UpdateRulerOffsets();
    ShowResolutionSource();
}

void TForm1::TrackBar1Change()
{
    const arealyx::CalibrationEffect effect = arealyx::TrackBarCalibration(TrackBar1->value());
    SpinEdit1->setValue(effect.resolutionX);
    SpinEdit2->setValue(effect.resolutionY);
    TrackBar1->setToolTip(effect.trackBarHint);
    PctBtn->setText(QString::number(SpinEdit1->value()));
    SetResolutionSource(arealyx::ResolutionSource::CalibrationBar);
}

void TForm1::PctBtnClick()
{
    TrackBar1->setValue(arealyx::kTrackBarResetPosition);
}

void TForm1::SetResolutionSource(arealyx::ResolutionSource source)
{
    Picture1.resolutionSource = source;
    ShowResolutionSource();
    // Once the user sets the resolution, the warning line gives way to what it replaced.
    if (arealyx::IsUserSet(source) && !doubtStatus_.isEmpty() && StatusText(0) == doubtStatus_)
        SetStatusText(0, statusBeforeDoubt_);
    if (arealyx::IsUserSet(source)) doubtStatus_.clear();
}

void TForm1::ShowResolutionSource()
{
    const arealyx::ResolutionSource source = Picture1.resolutionSource;
    const int dpiX = SpinEdit1->value();
    const int dpiY = SpinEdit2->value();
    // Before the first picture only what the user set has an origin worth telling.
    QString tip;
    bool doubtful = false;
    if (!Picture1.isNull() || arealyx::IsUserSet(source)) {
        const QSize size = Picture1.pixels.size();
        tip = arealyx::ResolutionOriginText(source, dpiX, dpiY, size, State.LangCode);
        doubtful = !Picture1.isNull() && arealyx::IsDoubtfulResolution(source, dpiX, dpiY, size);
    }
    for (QSpinBox* field : {SpinEdit1, SpinEdit2}) {
        field->setToolTip(tip);
        // The text part paints itself under the tool bar's style sheet, so it gets the look too.
        for (QWidget* part : {static_cast<QWidget*>(field),
                              static_cast<QWidget*>(field->findChild<QLineEdit*>())}) {
            QPalette look;
            if (doubtful) {
                look = part->palette();
                look.setColor(QPalette::Base, kDoubtfulBackground);
                look.setColor(QPalette::Text, Qt::black);
            }
            // An empty palette gives the part back its style's own colours.
            part->setPalette(look);
        }
    }
}

void TForm1::RecordResolutionSource(arealyx::ResolutionSource source)
{
    SetResolutionSource(source);
    const int dpiX = SpinEdit1->value();
    const int dpiY = SpinEdit2->value();
    doubtStatus_.clear();
    if (arealyx::IsDoubtfulResolution(source, dpiX, dpiY, Picture1.pixels.size())) {
        statusBeforeDoubt_ = StatusText(0);
        doubtStatus_ = arealyx::DoubtfulResolutionStatus(source, dpiX, dpiY, State.LangCode);
        SetStatusText(0, doubtStatus_);
    }
}
