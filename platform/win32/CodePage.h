// Conversion of the engine's CP932 text to UTF-8 where it meets the outside
// world. Invalid bytes become U+FFFD and a cut double-byte character is dropped.
#pragma once
#include <string>
#include <string_view>

std::string Cp932ToUtf8(std::string_view Cp932);
std::string Utf8ToCp932(std::string_view Utf8);

// The same without replacement, for names that must match exactly: false
// (and Out empty) when any byte does not convert.
bool Cp932ToUtf8Exactly(std::string_view Cp932, std::string& Out);
bool Utf8ToCp932Exactly(std::string_view Utf8, std::string& Out);

// True for the first byte of a double-byte character; a plain char passes
// as its byte.
inline bool IsCp932LeadByte(unsigned char Byte) {
    return (Byte >= 0x81 && Byte <= 0x9F) || (Byte >= 0xE0 && Byte <= 0xFC);
}
