/*
 * Turns every plain value into a fixed little-endian byte layout, written through the stream's raw
 * Read and Write, so files do not depend on the host's byte order or on the width of long. Reads
 * go through Read32 and Read8, which leave the target as it was when ReadFailed reports a short
 * read, and the counted readers check ReadFailed before each element. Each Read function mirrors
 * its Write function field by field; a text token nests the shared head, its ruby line and then
 * Degree.
 */
#include "IOStreamFunctions.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "Reporting.h"
#include "RubyTextToken.h"
#include "RubyTextTokenLine.h"
#include "TextToken.h"
#include "TextTokenLine.h"
#include "win32/SafeFileWrite.h"

namespace nsTovrelLib {
namespace {

// Lowest byte first: 258 becomes the bytes 2, 1, 0, 0, whatever the host's own byte order.
void StoreLittleEndian(uint32_t Value, uint8_t* Bytes) {
    for (int i = 0; i < 4; ++i) Bytes[i] = uint8_t(Value >> (8 * i));
}

uint32_t LoadLittleEndian(const uint8_t* Bytes) {
    uint32_t Value = 0;
    for (int i = 0; i < 4; ++i) Value |= uint32_t(Bytes[i]) << (8 * i);
    return Value;
}

// Reads four bytes over the encoding of Value's old contents, so that a
// stream that cannot tell a short read still leaves the bytes it did not
// deliver. False, Value untouched, when the read came up short.
bool Read32(IIOStream* Stream, uint32_t& Value) {
    RequireOpenStream(Stream);
    uint8_t Bytes[4];
    StoreLittleEndian(Value, Bytes);
    Stream->Read(Bytes, 4);
    if (Stream->ReadFailed()) return false;
    Value = LoadLittleEndian(Bytes);
    return true;
}

bool Read8(IIOStream* Stream, uint8_t& Value) {
    RequireOpenStream(Stream);
    uint8_t Byte = Value;
    Stream->Read(&Byte, 1);
    if (Stream->ReadFailed()) return false;
    Value = Byte;
    return true;
}

void Write32(IIOStream* Stream, uint32_t Value) {
    RequireOpenStream(Stream);
    uint8_t Bytes[4];
    StoreLittleEndian(Value, Bytes);
    Stream->Write(Bytes, 4);
}

void Write8(IIOStream* Stream, uint8_t Value) {
    RequireOpenStream(Stream);
    Stream->Write(&Value, 1);
}

// The nine fields that ruby and text tokens share, Text to Height.
template <class T>
void ReadTokenHead(IIOStream* Stream, T& Token) {
    // The field order here is the file format; WriteTokenHead must keep the same order and the
    // same types.
    Stream->ReadString(Token.Text);
    ReadValue(Stream, Token.Size);
    ReadValue(Stream, Token.Color);
    Stream->ReadString(Token.FontName);
    ReadValue(Stream, Token.A);
    ReadValue(Stream, Token.IsBold);
    ReadValue(Stream, Token.IsItalic);
    ReadValue(Stream, Token.Width);
    ReadValue(Stream, Token.Height);
}

template <class T>
void WriteTokenHead(IIOStream* Stream, const T& Token) {
    Stream->WriteString(Token.Text);
    WriteValue(Stream, Token.Size);
    WriteValue(Stream, Token.Color);
    Stream->WriteString(Token.FontName);
    WriteValue(Stream, Token.A);
    WriteValue(Stream, Token.IsBold);
    WriteValue(Stream, Token.IsItalic);
    WriteValue(Stream, Token.Width);
    WriteValue(Stream, Token.Height);
}

}  // namespace

// Stream must not be null; only its open state is checked.
void RequireOpenStream(IIOStream* Stream) {
    if (!Stream->IsOpen()) RuntimeError(nullptr, "ファイルがオープンされていません！");
}

void ReadValue(IIOStream* Stream, int& Value) {
    // Through uint32_t and back: -1 is stored as four bytes of 255 and read back as -1.
    uint32_t Bits = uint32_t(Value);
    if (Read32(Stream, Bits)) Value = int32_t(Bits);
}

void ReadValue(IIOStream* Stream, unsigned int& Value) {
    uint32_t Bits = Value;
    if (Read32(Stream, Bits)) Value = Bits;
}

void ReadValue(IIOStream* Stream, long& Value) {
    // The 32 bits are sign-extended back through int32_t, so a long of -2 reads as -2 whatever the
    // width of long.
    uint32_t Bits = uint32_t(Value);
    if (Read32(Stream, Bits)) Value = int32_t(Bits);
}

void ReadValue(IIOStream* Stream, unsigned long& Value) {
    uint32_t Bits = uint32_t(Value);
    if (Read32(Stream, Bits)) Value = Bits;
}

void ReadValue(IIOStream* Stream, float& Value) {
    static_assert(sizeof(float) == 4);
    uint32_t Bits;
    // The bit pattern is carried, not converted, so every float comes back exactly.
    std::memcpy(&Bits, &Value, 4);
    if (Read32(Stream, Bits)) std::memcpy(&Value, &Bits, 4);
}

void ReadValue(IIOStream* Stream, unsigned char& Value) {
    uint8_t Byte = Value;
    if (Read8(Stream, Byte)) Value = Byte;
}

void ReadValue(IIOStream* Stream, bool& Value) {
    // Seeded with 0 or 1, so a short read keeps the old truth value.
    uint8_t Byte = Value ? 1 : 0;
    if (Read8(Stream, Byte)) Value = Byte != 0;
}

void WriteValue(IIOStream* Stream, int Value) { Write32(Stream, uint32_t(Value)); }
void WriteValue(IIOStream* Stream, unsigned int Value) { Write32(Stream, Value); }
void WriteValue(IIOStream* Stream, long Value) { Write32(Stream, uint32_t(Value)); }
void WriteValue(IIOStream* Stream, unsigned long Value) { Write32(Stream, uint32_t(Value)); }

void WriteValue(IIOStream* Stream, float Value) {
    uint32_t Bits;
    std::memcpy(&Bits, &Value, 4);
    Write32(Stream, Bits);
}

void WriteValue(IIOStream* Stream, unsigned char Value) { Write8(Stream, Value); }
void WriteValue(IIOStream* Stream, bool Value) { Write8(Stream, Value ? 1 : 0); }

void ReadStdString(IIOStream* Stream, std::string& Str) {
    RequireOpenStream(Stream);
    // One buffer per thread: tables read thousands of names.
    thread_local std::unique_ptr<char[]> Buffer(new char[kStringBufferSize]);
    // The buffer is shared between calls, so it is emptied first; a read that delivers nothing
    // then gives an empty Str rather than the previous name.
    Buffer[0] = '\0';
    Stream->ReadCString(Buffer.get());
    Str.assign(Buffer.get());
}

void WriteStdString(IIOStream* Stream, const std::string& Str) {
    RequireOpenStream(Stream);
    Stream->WriteCString(Str.c_str());
}

void ReadStringIntMap(IIOStream* Stream, std::map<std::string, int>& Map) {
    RequireOpenStream(Stream);
    // The map is always replaced, never merged; a count of 0 or less leaves it empty.
    Map.clear();
    int Count = 0;
    ReadValue(Stream, Count);
    // ReadFailed is checked before each entry and again before inserting, so a file cut inside an
    // entry loses only that entry.
    for (int i = 0; i < Count && !Stream->ReadFailed(); ++i) {
        std::string Name;
        int Value = 0;
        ReadStdString(Stream, Name);
        ReadValue(Stream, Value);
        // Files hold the names in ascending order, so each goes in at the end.
        if (!Stream->ReadFailed()) Map.emplace_hint(Map.end(), std::move(Name), Value);
    }
}

void WriteStringIntMap(IIOStream* Stream, const std::map<std::string, int>& Map) {
    RequireOpenStream(Stream);
    // std::map walks its keys in ascending order, which is the order that ReadStringIntMap's end
    // hint expects.
    WriteValue(Stream, int(Map.size()));
    for (const auto& [Name, Value] : Map) {
        WriteStdString(Stream, Name);
        WriteValue(Stream, Value);
    }
}

void ReadRubyTextToken(IIOStream* Stream, RubyTextToken& Token) {
    RequireOpenStream(Stream);
    ReadTokenHead(Stream, Token);
    ReadValue(Stream, Token.Degree);
}

void WriteRubyTextToken(IIOStream* Stream, const RubyTextToken& Token) {
    RequireOpenStream(Stream);
    WriteTokenHead(Stream, Token);
    WriteValue(Stream, Token.Degree);
}

void ReadRubyTextTokenLine(IIOStream* Stream, RubyTextTokenLine& Line) {
    RequireOpenStream(Stream);
    // Line is emptied first, so a ruby line that is read twice keeps no tokens from the first
    // read.
    ReadOwnedItems(Stream, Line, [Stream](RubyTextToken& T) { ReadRubyTextToken(Stream, T); });
}

void WriteRubyTextTokenLine(IIOStream* Stream, const RubyTextTokenLine& Line) {
    RequireOpenStream(Stream);
    WriteValue(Stream, int(Line.size()));
    for (unsigned i = 0; i < Line.size(); ++i) WriteRubyTextToken(Stream, Line.at(i));
}

void ReadTextToken(IIOStream* Stream, TextToken& Token) {
    RequireOpenStream(Stream);
    ReadTokenHead(Stream, Token);
    // A text token nests its own ruby line between the head and Degree; WriteTextToken keeps that
    // order.
    ReadRubyTextTokenLine(Stream, Token.Ruby);
    ReadValue(Stream, Token.Degree);
}

void WriteTextToken(IIOStream* Stream, const TextToken& Token) {
    RequireOpenStream(Stream);
    WriteTokenHead(Stream, Token);
    WriteRubyTextTokenLine(Stream, Token.Ruby);
    WriteValue(Stream, Token.Degree);
}

void ReadTextTokenLine(IIOStream* Stream, TextTokenLine& Line) {
    RequireOpenStream(Stream);
    ReadOwnedItems(Stream, Line, [Stream](TextToken& T) { ReadTextToken(Stream, T); });
}

void WriteTextTokenLine(IIOStream* Stream, const TextTokenLine& Line) {
    RequireOpenStream(Stream);
    WriteValue(Stream, int(Line.size()));
    for (unsigned i = 0; i < Line.size(); ++i) WriteTextToken(Stream, Line.at(i));
}

// When Open fails, the callback answers false without calling WriteContents; otherwise it answers
// with Close's result, so data that did not reach the temporary file is reported to
// ::WriteFileSafely.
bool WriteFileSafely(IIOStream* Stream, const char* FileName, const std::function<void(IIOStream*)>& WriteContents) {
    return ::WriteFileSafely(FileName, [&](const std::string& TemporaryPath) {
        if (!Stream->Open(TemporaryPath.c_str(), "wb")) return false;
        WriteContents(Stream);
        return Stream->Close();
    });
}

}  // namespace nsTovrelLib
