// The status bar's panels.
#include "app/Unit1.h"

#include "app/StatusPanel.h"

QString TForm1::StatusText(int panel) const
{
    return StatusPanels[panel]->text();
}

// Giving a panel the text it already holds returns early, without a new layout.
void TForm1::SetStatusText(int panel, const QString& text)
{
    StatusPanels[panel]->SetText(text);
}
