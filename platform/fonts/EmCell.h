// The cell of a font that stands in for a Windows Japanese face. Those faces
// have an em as tall as their cell, so a full-width character advances by
// the cell height; the stand-ins draw theirs the same way, with the em box
// laid exactly onto the cell's rows so that no glyph reaches past them.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

struct EmCell {
    FT_F26Dot6 Ppem = 0;  // pixels per em, 26.6: the cell height
    int Height = 0;       // the cell, in pixels
    int Ascent = 0;       // from the cell's top down to the baseline, in pixels
    FT_Pos Shift = 0;     // 26.6, added to every outline's y after loading
};

// The cell of Height pixels (at least 1) for Face. Sets Face's size to the
// cell's em. Glyphs for it are loaded without hinting, which would move
// their edges off the rows the em box was laid onto.
EmCell FitEmToCell(FT_Face Face, int Height);

// The load flags of glyphs drawn in such a cell.
inline constexpr FT_Int32 kEmCellLoadFlags = FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING;
