#include "EmCell.h"

#include FT_TRUETYPE_TABLES_H

#include <algorithm>

namespace {

// The em box in font units: the typographic ascender and descender where
// the font gives them, as the IPA fonts do.
void EmBox(FT_Face Face, FT_Long& Ascent, FT_Long& Descent) {
    const auto* Os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(Face, FT_SFNT_OS2));
    if (Os2 && Os2->version != 0xFFFF && Os2->sTypoAscender - Os2->sTypoDescender > 0) {
        Ascent = Os2->sTypoAscender;
        Descent = Os2->sTypoDescender;
    } else if (Face->ascender - Face->descender > 0) {
        Ascent = Face->ascender;
        Descent = Face->descender;
    } else {
        const FT_Long Units = Face->units_per_EM > 0 ? Face->units_per_EM : 1000;
        Ascent = Units * 88 / 100;
        Descent = Ascent - Units;
    }
}

}  // namespace

EmCell FitEmToCell(FT_Face Face, int Height) {
    EmCell Cell;
    Cell.Height = std::max(Height, 1);
    Cell.Ppem = FT_F26Dot6(Cell.Height) * 64;
    FT_Set_Char_Size(Face, 0, Cell.Ppem, 72, 72);
    FT_Long Top = 0, Bottom = 0;
    EmBox(Face, Top, Bottom);
    // Where the outlines put the box's edges at this size, and the place
    // within the cell its top belongs (the box is centred when it is not
    // one em tall).
    const FT_Fixed Scale = Face->size->metrics.y_scale;
    const FT_Pos BoxTop = FT_MulFix(Top, Scale);
    const FT_Pos BoxHeight = BoxTop - FT_MulFix(Bottom, Scale);
    const FT_Pos TopInCell = (Cell.Ppem - BoxHeight) / 2;
    // The baseline is the whole row nearest to where the box would put it;
    // the shift of at most half a pixel moves the box onto the rows.
    const FT_Pos Baseline = TopInCell + BoxTop;
    Cell.Ascent = int((Baseline + 32) >> 6);
    Cell.Shift = FT_Pos(Cell.Ascent) * 64 - Baseline;
    return Cell;
}
