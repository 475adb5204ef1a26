// The picture formats the players know, told from a file's own bytes.
#pragma once
#include <cstddef>
#include <cstdint>

enum class PictureType { Unknown, BMP, JPEG, GIF, PNG, ICO, TGA, PNM };

// A set of picture types, one bit each.
using PictureTypes = unsigned;
constexpr PictureTypes PictureTypeBit(PictureType Type) { return 1u << unsigned(Type); }

// The type whose signature the data begins with, when it is in Allowed.
// TGA has no signature: it is taken only for a header whose every field is
// one TGA allows, and only when no other type matched. Unknown otherwise.
PictureType DetectPictureType(const uint8_t* Data, size_t Size, PictureTypes Allowed);

// The white space that separates the fields of a PNM header.
inline bool IsPnmSpace(uint8_t C) { return C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '\v' || C == '\f'; }

// "BMP", "JPEG", ... for messages and tests.
const char* PictureTypeName(PictureType Type);
