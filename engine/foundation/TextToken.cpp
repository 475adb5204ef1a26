/*
 * Gives a text token its empty state and compares two tokens field by field. The constructor sets
 * the same scalar values that Reset does, and Reset also empties both texts and the ruby line.
 */
#include "TextToken.h"

namespace nsTovrelLib {

TextToken::TextToken() : Size(0), Color(0), A(0), IsBold(false), IsItalic(false), Width(0), Height(0), Degree(0.0f) {}

void TextToken::Reset() {
    Text.assign("");
    Size = 0;
    Color = 0;
    FontName.assign("");
    A = 0;
    IsBold = false;
    IsItalic = false;
    Width = 0;
    Height = 0;
    Ruby.clear();
    Degree = 0.0f;
}

bool TextToken::operator!=(const TextToken& Other) const {
    // Tokens differ as soon as any single field differs, the ruby line included.
    return Text != Other.Text || Size != Other.Size || Color != Other.Color || FontName != Other.FontName ||
           A != Other.A || IsBold != Other.IsBold || IsItalic != Other.IsItalic || Width != Other.Width ||
           Height != Other.Height || Ruby != Other.Ruby || Degree != Other.Degree;
}

}  // namespace nsTovrelLib
