#pragma once

#include <QIcon>

// The glyphs of the menu items and tool buttons, drawn for this program.
enum class Glyph {
    Open,
    Save,
    Scan,
    Calc,
    Hand,
    Brush,
    Pen,
    Line,
    Rect,
    Ellipse,
    Eraser,
    Zoom,
    Surface,
    Border,
    Polygon
};

QIcon GlyphIcon(Glyph glyph);
// A square of the pen-width palette: a dot of the given diameter.
QIcon PenWidthIcon(int width);
