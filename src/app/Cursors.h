#pragma once

#include <QCursor>
#include <map>

// The program's own cursors, registered under fixed numbers like a screen cursor table.
// Pen widths use their own width as number; 11 is the fill bucket, 16 the magnifier.
enum CursorNumber { crHandPoint = -21, crDefault = 0, crBrush = 11, crZoom = 16 };

class CursorTable {
public:
    void Register(int number, const QCursor& cursor) { cursors_[number] = cursor; }
    // crHandPoint is the system's pointing hand; any other number with no registered cursor shows
    // the default arrow.
    QCursor Get(int number) const;
    bool Has(int number) const { return cursors_.count(number) != 0; }

private:
    std::map<int, QCursor> cursors_;
};

// The cursors drawn for this program: 32 x 32 monochrome, hot spot at the top-left corner.
QCursor MakePenCursor(int discDiameter); // crosshair 19 x 19 centred at (9, 9), disc when > 1
QCursor MakeBucketCursor();              // paint bucket with its drip at (2, 15)
QCursor MakeZoomCursor();                // magnifying glass

// Registers "P1CUR" .. "P15CUR", "BRUSHCUR" and "ZOOM" under 1, 3, 5, 7, 9, 15, 11 and 16.
void RegisterProgramCursors(CursorTable& table);
