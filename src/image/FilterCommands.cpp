// Tools > Filters: posterize and black and white on the working picture.
#include "app/Unit1.h"
#include "core/image/Filters.h"

void TForm1::mnuPosterizeClick()
{
    RunCommand([this] {
        for (const QRect& changed : arealyx::ApplyPosterizeRule(Picture1))
            NotePictureChange(changed);
        RepaintImage();
        RecordSnapshot();
    });
}

void TForm1::mnuBlackWhiteClick()
{
    RunCommand([this] {
        for (const QRect& changed : arealyx::BlackWhite(Picture1))
            NotePictureChange(changed);
        RepaintImage();
        RecordSnapshot();
    });
}
