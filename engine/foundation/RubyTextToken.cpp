/*
 * Gives a ruby token its reset state, through the constructor or through Reset, and compares two
 * tokens field by field.
 */
#include "RubyTextToken.h"

namespace nsTovrelLib {

RubyTextToken::RubyTextToken()
    : Size(0), Color(0), A(0), IsBold(false), IsItalic(false), Width(0), Height(0), Degree(0.0f) {}

void RubyTextToken::Reset() {
    Text.assign("");
    Size = 0;
    Color = 0;
    FontName.assign("");
    A = 0;
    IsBold = false;
    IsItalic = false;
    Width = 0;
    Height = 0;
    Degree = 0.0f;
}

bool RubyTextToken::operator!=(const RubyTextToken& Other) const {
    // Degree uses float !=, so a NaN degree makes a token differ even from itself, while 0.0 and
    // -0.0 compare equal.
    return Text != Other.Text || Size != Other.Size || Color != Other.Color || FontName != Other.FontName ||
           A != Other.A || IsBold != Other.IsBold || IsItalic != Other.IsItalic || Width != Other.Width ||
           Height != Other.Height || Degree != Other.Degree;
}

}  // namespace nsTovrelLib
