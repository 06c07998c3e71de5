// Tools > Filters: posterize and black and white on the working picture.
#include "app/Unit1.h"
#include "core/image/Filters.h"

void TForm1::mnuPosterizeClick()
{
    RunCommand([this] {
        NotePictureChanges(arealyx::ApplyPosterizeRule(Picture1));
        RepaintImage();
        RecordSnapshot();
    });
}

void TForm1::mnuBlackWhiteClick()
{
    RunCommand([this] {
        NotePictureChanges(arealyx::BlackWhite(Picture1));
        RepaintImage();
        RecordSnapshot();
    });
}
