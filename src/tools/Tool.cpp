/*
 * Commits a drag's edit, opening one if needed; a local destructor then empties the optional.
 */
#include "tools/Tool.h"

void Tool::CommitDrag(std::optional<arealyx::PictureEdit>& edit)
{
    if (!edit) edit.emplace(context_.Document());
    struct End {
        std::optional<arealyx::PictureEdit>& edit;
        ~End() { edit.reset(); }
    } end{edit};
    edit->Commit();
}
