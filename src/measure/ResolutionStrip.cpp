// The resolution strip: the two resolution fields drive the rulers, the track bar sets both.
#include "app/Unit1.h"
#include "core/measure/Calibration.h"
#include "tools/RsRuler.h"

#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

void TForm1::SpinEdit1Change()
{
    RsRuler1->SetScale(arealyx::RulerScale(SpinEdit1->value(), State.ZoomPercent,
                                           RsRuler1->ScreenPixelsPerInch()));
    // The scrolled-away length reads differently at the new scale.
    UpdateRulerOffsets();
}

void TForm1::SpinEdit2Change()
{
    RsRuler2->SetScale(arealyx::RulerScale(SpinEdit2->value(), State.ZoomPercent,
                                           RsRuler2->ScreenPixelsPerInch()));
    UpdateRulerOffsets();
}

void TForm1::TrackBar1Change()
{
    const arealyx::CalibrationEffect effect = arealyx::TrackBarCalibration(TrackBar1->value());
    SpinEdit1->setValue(effect.resolutionX);
    SpinEdit2->setValue(effect.resolutionY);
    TrackBar1->setToolTip(effect.trackBarHint);
    PctBtn->setText(QString::number(SpinEdit1->value()));
}

void TForm1::PctBtnClick()
{
    TrackBar1->setValue(arealyx::kTrackBarResetPosition);
}
