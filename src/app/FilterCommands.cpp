// Tools > Filters: posterize and black and white on the working picture, each one undo step.
#include "app/Unit1.h"
#include "core/image/Filters.h"

void TForm1::mnuPosterizeClick()
{
    RunCommand([this] {
        arealyx::PictureEdit edit(*Document);
        edit.NoteAll(arealyx::ApplyPosterizeRule(edit.EditedPicture()));
        edit.Commit();
    });
}

void TForm1::mnuBlackWhiteClick()
{
    RunCommand([this] {
        arealyx::PictureEdit edit(*Document);
        edit.NoteAll(arealyx::BlackWhite(edit.EditedPicture()));
        edit.Commit();
    });
}
