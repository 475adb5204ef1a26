// Splits Shift_JIS text into 16-bit character codes, a double-byte character
// being one code (lead byte × 256 + trail byte).
#pragma once
#include <cstdint>
#include <string>

namespace nsDX9T::nsGraphics {

// Codes of Text, ended by a zero code. A lead byte without its trail byte
// takes 0 as the trail and ends the text.
void SplitSJIS(const std::string& Text, std::u16string& Codes);

}  // namespace nsDX9T::nsGraphics
