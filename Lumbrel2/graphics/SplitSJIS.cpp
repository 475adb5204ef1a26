/*
 * Converts Shift_JIS bytes into 16-bit codes, one per character, stopping at a zero byte and
 * always closing the codes with a zero code.
 */
#include "graphics/SplitSJIS.h"

namespace nsDX9T::nsGraphics {

namespace {
bool IsLeadByte(unsigned char Byte) { return (Byte >= 0x81 && Byte <= 0x9F) || Byte >= 0xE0; }
}  // namespace

void SplitSJIS(const std::string& Text, std::u16string& Codes) {
    Codes.clear();
    for (size_t i = 0; i < Text.size(); ++i) {
        const unsigned char Byte = static_cast<unsigned char>(Text[i]);
        if (Byte == 0) break;
        if (!IsLeadByte(Byte)) {
            Codes.push_back(Byte);
            continue;
        }
        // Example: bytes 0x82 0xA0 give the code 0x82A0, while a lone trailing 0x82 gives 0x8200
        // and ends the text.
        if (i + 1 >= Text.size() || Text[i + 1] == '\0') {
            Codes.push_back(static_cast<char16_t>(Byte << 8));
            break;
        }
        Codes.push_back(static_cast<char16_t>(Byte << 8 | static_cast<unsigned char>(Text[i + 1])));
        ++i;
    }
    Codes.push_back(0);
}

}  // namespace nsDX9T::nsGraphics
