#pragma once

#include <QSlider>

// The calibration track bar: a horizontal slider that the mouse wheel moves only while it has the
// focus, because moving it overwrites both resolutions.
class TTrackBar : public QSlider {
    Q_OBJECT
public:
    explicit TTrackBar(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};
