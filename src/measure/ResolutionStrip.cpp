#include "measure/ResolutionStrip.h"

#include "core/document/PictureDocument.h"
#include "core/image/ResolutionOrigin.h"
#include "core/measure/Calibration.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

namespace {

// Amber behind black digits: noticeable beside the tool bar, readable in every style.
const QColor kDoubtfulBackground(255, 224, 138);

} // namespace

ResolutionStrip::ResolutionStrip(arealyx::PictureDocument& document, QSpinBox* fieldX,
                                 QSpinBox* fieldY, QSlider* bar, QToolButton* barReset,
                                 std::function<QString()> langCode)
    : QObject(fieldX), document_(document), fieldX_(fieldX), fieldY_(fieldY), bar_(bar),
      barReset_(barReset), langCode_(std::move(langCode))
{
    // The fields' first values are the document's until a picture brings its own.
    document_.SetResolution(fieldX_->value(), fieldY_->value());
    connect(&document_, &arealyx::PictureDocument::resolutionChanged, this, &ResolutionStrip::Show);
}

void ResolutionStrip::FieldsChanged()
{
    document_.SetResolution(fieldX_->value(), fieldY_->value());
}

void ResolutionStrip::FieldStepped()
{
    document_.SetResolutionSource(arealyx::ResolutionSource::SpinButtons);
}

void ResolutionStrip::BarMoved()
{
    const arealyx::CalibrationEffect effect = arealyx::TrackBarCalibration(bar_->value());
    document_.SetResolution(effect.resolutionX, effect.resolutionY);
    bar_->setToolTip(effect.trackBarHint);
    barReset_->setText(QString::number(fieldX_->value()));
    document_.SetResolutionSource(arealyx::ResolutionSource::CalibrationBar);
}

void ResolutionStrip::ResetBar()
{
    bar_->setValue(arealyx::kTrackBarResetPosition);
}

void ResolutionStrip::Show()
{
    {
        // Set from the document, not typed: the fields must not hand the values straight back.
        const QSignalBlocker blockX(fieldX_);
        const QSignalBlocker blockY(fieldY_);
        fieldX_->setValue(document_.DpiX());
        fieldY_->setValue(document_.DpiY());
    }
    // A value beyond what the fields hold is what they show, and what is measured with.
    if (fieldX_->value() != document_.DpiX() || fieldY_->value() != document_.DpiY()) {
        document_.SetResolution(fieldX_->value(), fieldY_->value());
        return;
    }
    ShowSource();
}

void ResolutionStrip::ShowSource()
{
    const arealyx::ResolutionSource source = document_.Source();
    const int dpiX = document_.DpiX();
    const int dpiY = document_.DpiY();
    const arealyx::Picture& picture = document_.picture();
    // Before the first picture only what the user set has an origin worth telling.
    QString tip;
    bool doubtful = false;
    if (!picture.isNull() || arealyx::IsUserSet(source)) {
        const QSize size = picture.pixels.size();
        tip = arealyx::ResolutionOriginText(source, dpiX, dpiY, size, langCode_());
        doubtful = !picture.isNull() && arealyx::IsDoubtfulResolution(source, dpiX, dpiY, size);
    }
    for (QSpinBox* field : {fieldX_, fieldY_}) {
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
