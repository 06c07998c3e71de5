#pragma once

#include <QImage>

// The program's icon, drawn here at any size: a sheet of paper with a contour filled in the fill
// tool's green. The window and the installed desktop icons both come from it.
QImage DrawAppIcon(int size);
