#pragma once

#include "app/Unit1.h"
#include "core/image/PictureFile.h"

#include <QImage>
#include <QPainter>
#include <QSpinBox>

// A white picture with black rectangle outlines, the shape of a scanned drawing.
inline arealyx::Picture DrawingWithFrames(QSize size, std::initializer_list<QRect> frames)
{
    arealyx::Picture picture;
    picture.pixels = QImage(size, QImage::Format_RGB32);
    picture.pixels.fill(Qt::white);
    QPainter painter(&picture.pixels);
    painter.setPen(QPen(Qt::black, 1));
    for (const QRect& frame : frames)
        painter.drawRect(frame);
    painter.end();
    picture.format.bitsPerPixel = 24;
    return picture;
}

// Installs a picture as opening a file would, at zoom 1 and the given resolution.
inline void InstallForTest(TForm1& form, arealyx::Picture picture, int dpi)
{
    form.State.ZoomPercent = 100;
    form.SpinEdit1->setValue(dpi);
    form.SpinEdit2->setValue(dpi);
    form.InstallOpenedPicture(std::move(picture), QStringLiteral("test.bmp"));
}
