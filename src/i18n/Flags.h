#pragma once

#include <QIcon>
#include <QPixmap>

// The flags of the five interface languages, drawn for this program. languageIndex is a position
// in arealyx::kLanguages; any other index gives a null picture.
QPixmap FlagPixmap(int languageIndex, int size = 16);
QIcon FlagIcon(int languageIndex);
