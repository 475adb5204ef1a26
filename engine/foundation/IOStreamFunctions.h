// The engine's free functions over a typed file stream: plain values, standard
// strings, string-to-integer maps and the text-token records. Each stops the
// program when the stream has no open file.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "IIOStream.h"
#include "OwnedArray.h"

namespace nsTovrelLib {

struct RubyTextToken;
class RubyTextTokenLine;
struct TextToken;
class TextTokenLine;

// Four bytes, little-endian; long and unsigned long are stored in 32 bits.
// A read that comes up short leaves the value as it was.
void ReadValue(IIOStream* Stream, int& Value);
void ReadValue(IIOStream* Stream, unsigned int& Value);
void ReadValue(IIOStream* Stream, long& Value);
void ReadValue(IIOStream* Stream, unsigned long& Value);
void ReadValue(IIOStream* Stream, float& Value);
// One byte; a bool is true for any byte but 0.
void ReadValue(IIOStream* Stream, unsigned char& Value);
void ReadValue(IIOStream* Stream, bool& Value);

void WriteValue(IIOStream* Stream, int Value);
void WriteValue(IIOStream* Stream, unsigned int Value);
void WriteValue(IIOStream* Stream, long Value);
void WriteValue(IIOStream* Stream, unsigned long Value);
void WriteValue(IIOStream* Stream, float Value);
void WriteValue(IIOStream* Stream, unsigned char Value);
void WriteValue(IIOStream* Stream, bool Value);

void ReadStdString(IIOStream* Stream, std::string& Str);
void WriteStdString(IIOStream* Stream, const std::string& Str);

// Names in ascending byte order, each followed by its value. On reading, the
// first of two equal names stays.
void ReadStringIntMap(IIOStream* Stream, std::map<std::string, int>& Map);
void WriteStringIntMap(IIOStream* Stream, const std::map<std::string, int>& Map);

void ReadRubyTextToken(IIOStream* Stream, RubyTextToken& Token);
void WriteRubyTextToken(IIOStream* Stream, const RubyTextToken& Token);
void ReadRubyTextTokenLine(IIOStream* Stream, RubyTextTokenLine& Line);
void WriteRubyTextTokenLine(IIOStream* Stream, const RubyTextTokenLine& Line);
void ReadTextToken(IIOStream* Stream, TextToken& Token);
void WriteTextToken(IIOStream* Stream, const TextToken& Token);
void ReadTextTokenLine(IIOStream* Stream, TextTokenLine& Line);
void WriteTextTokenLine(IIOStream* Stream, const TextTokenLine& Line);

// Stops the program unless Stream has an open file.
void RequireOpenStream(IIOStream* Stream);

// The file that FileName (a script's name) stands for, written as
// win32/SafeFileWrite.h writes it: the closed Stream is opened on the new
// file, WriteContents fills it, and Stream is closed again on return.
bool WriteFileSafely(IIOStream* Stream, const char* FileName, const std::function<void(IIOStream*)>& WriteContents);

// What ReadCString needs: the longest stored string, 65534 bytes, and its
// terminator.
inline constexpr int kStringBufferSize = 65535;

// Clears Items, reads a count, then for each element appends a fresh one with
// Append(Items) and reads it with ReadOne(Items.back()). Stops at the end of
// the file, dropping the element that was cut short, so that a count from a
// damaged file cannot run on.
template <class Container, class AppendFresh, class ReadInto>
void ReadCountedItems(IIOStream* Stream, Container& Items, AppendFresh Append, ReadInto ReadOne) {
    Items.clear();
    int Count = 0;
    ReadValue(Stream, Count);
    for (int i = 0; i < Count && !Stream->ReadFailed(); ++i) {
        Append(Items);
        ReadOne(Items.back());
        if (Stream->ReadFailed()) Items.pop_back();
    }
}

// How many elements a reader makes ready at once for a count from the file.
// A count up to this is either true, and that many elements are read, or the
// file ends on the way, which ends every reader: a lying count costs at most
// this many spare elements.
inline constexpr uint32_t kMaxElementsAhead = 4096;

// ReadCountedItems for the engine's own containers: the array grows to the
// count at once, and each element is read in place in its reset state.
template <class T, class ReadInto>
void ReadOwnedItems(IIOStream* Stream, OwnedArray<T>& Items, ReadInto ReadOne) {
    Items.clear();
    int Count = 0;
    ReadValue(Stream, Count);
    if (Count <= 0 || Stream->ReadFailed()) return;
    Items.GrowFor(std::min(uint32_t(Count), kMaxElementsAhead));
    for (int i = 0; i < Count && !Stream->ReadFailed(); ++i) {
        ReadOne(Items.AppendFresh());
        if (Stream->ReadFailed()) Items.pop_back();
    }
}

}  // namespace nsTovrelLib
