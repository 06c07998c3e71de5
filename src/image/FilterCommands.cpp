// Tools > Filters: posterize and black and white on the working picture.
#include "app/Unit1.h"
#include "core/image/Filters.h"

void TForm1::mnuPosterizeClick()
{
    arealyx::ApplyPosterizeRule(Picture1);
    RepaintImage();
    RecordSnapshot();
}

void TForm1::mnuBlackWhiteClick()
{
    arealyx::BlackWhite(Picture1);
    RepaintImage();
    RecordSnapshot();
}
