#include "BaseIOStream.h"

#include <endian.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "Button.h"
#include "DrawTask.h"
#include "EffectData.h"
#include "Expression.h"
#include "IOStreamFunctions.h"
#include "ReadAhead.h"
#include "Record.h"
#include "Reporting.h"
#include "Sprite.h"
#include "TextTokenSection.h"
#include "Token.h"
#include "UpdateData.h"
#include "mystr.h"
#include "vector_mystr.h"
#include "win32/NativeFileName.h"

namespace nsTovrelLib {
namespace {

// Longest text a string may hold, so that every reader's buffer takes it.
constexpr size_t kMaxStringBytes = kStringBufferSize - 1;
constexpr size_t kFileBufferSize = 64 * 1024;

int32_t LoadInt32(const uint8_t* Bytes) {
    return int32_t(uint32_t(Bytes[0]) | uint32_t(Bytes[1]) << 8 | uint32_t(Bytes[2]) << 16 | uint32_t(Bytes[3]) << 24);
}

// The bytes of Stored (Count of them) before the first that ends a stored
// text, 0x00 or 0xFF; Count when none does. A load scans every string, so
// sixteen bytes at a time, then eight: in a word the lowest flagged byte is
// the first match (a borrow only runs upwards), which is all that is asked.
size_t StoredTextLength(const unsigned char* Stored, size_t Count) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i Zeros = _mm_setzero_si128();
    const __m128i Fulls = _mm_set1_epi8(char(0xFF));
    for (; i + 16 <= Count; i += 16) {
        const __m128i Bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Stored + i));
        const int Ends = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(Bytes, Zeros), _mm_cmpeq_epi8(Bytes, Fulls)));
        if (Ends) return i + size_t(__builtin_ctz(unsigned(Ends)));
    }
#endif
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHighs = 0x8080808080808080u;
    for (; i + 8 <= Count; i += 8) {
        uint64_t Word;
        std::memcpy(&Word, Stored + i, 8);
        Word = le64toh(Word);
        const uint64_t Ends = ((Word - kOnes) & ~Word & kHighs) | ((~Word - kOnes) & Word & kHighs);
        if (Ends) return i + size_t(__builtin_ctzll(Ends)) / 8;
    }
    while (i<Count&& static_cast<unsigned char>(Stored[i] + 1)> 1) ++i;
    return i;
}

// Text[0..Length) = the complement of Stored[0..Length), in whole words: the
// last one overlaps the one before instead of a loop over the rest.
template <class Word>
void ComplementWords(char* Text, const unsigned char* Stored, size_t Length) {
    Word W;
    for (size_t i = 0; i + sizeof(Word) < Length; i += sizeof(Word)) {
        std::memcpy(&W, Stored + i, sizeof(Word));
        W = Word(~W);
        std::memcpy(Text + i, &W, sizeof(Word));
    }
    std::memcpy(&W, Stored + Length - sizeof(Word), sizeof(Word));
    W = Word(~W);
    std::memcpy(Text + Length - sizeof(Word), &W, sizeof(Word));
}

void ComplementInto(char* Text, const unsigned char* Stored, size_t Length) {
    if (Length >= 8) {
        ComplementWords<uint64_t>(Text, Stored, Length);
    } else if (Length >= 4) {
        ComplementWords<uint32_t>(Text, Stored, Length);
    } else if (Length >= 2) {
        ComplementWords<uint16_t>(Text, Stored, Length);
    } else if (Length == 1) {
        Text[0] = static_cast<char>(~Stored[0]);
    }
}

// Type, SubType and Value in one read. A short one changes none of them; the
// token is dropped then anyway.
void ReadTokenHead(IIOStream* Stream, Token& T) {
    uint8_t Bytes[12];
    Stream->Read(Bytes, sizeof Bytes);
    if (Stream->ReadFailed()) return;
    T.Type = LoadInt32(Bytes);
    T.SubType = LoadInt32(Bytes + 4);
    T.Value = LoadInt32(Bytes + 8);
}

void ReadRect(IIOStream* Stream, RECT& Rect) {
    ReadValue(Stream, Rect.left);
    ReadValue(Stream, Rect.top);
    ReadValue(Stream, Rect.right);
    ReadValue(Stream, Rect.bottom);
}

void WriteRect(IIOStream* Stream, const RECT& Rect) {
    WriteValue(Stream, Rect.left);
    WriteValue(Stream, Rect.top);
    WriteValue(Stream, Rect.right);
    WriteValue(Stream, Rect.bottom);
}

// Type, Time, Color, then the plug-in arguments pairwise: EffectData and
// UpdateData share this layout.
template <class T>
void ReadPatternData(IIOStream* Stream, T& Data) {
    ReadValue(Stream, Data.Type);
    ReadValue(Stream, Data.Time);
    ReadValue(Stream, Data.Color);
    for (int k = 0; k < 10; ++k) {
        ReadValue(Stream, Data.nArg[k]);
        Stream->ReadString(Data.strArg[k]);
    }
}

template <class T>
void WritePatternData(IIOStream* Stream, const T& Data) {
    WriteValue(Stream, Data.Type);
    WriteValue(Stream, Data.Time);
    WriteValue(Stream, Data.Color);
    for (int k = 0; k < 10; ++k) {
        WriteValue(Stream, Data.nArg[k]);
        Stream->WriteString(Data.strArg[k]);
    }
}

}  // namespace

BaseIOStream::~BaseIOStream() { Close(); }

void BaseIOStream::StopNotOpen() { RuntimeError(nullptr, "ファイルがオープンされていません！"); }

bool BaseIOStream::Open(const char* FileName, const char* Mode) {
    if (IsOpen()) RuntimeError(nullptr, "ファイルは既にオープンされています！");
    if (!FileName || !Mode) return Attach(nullptr);
    std::FILE* File = std::fopen(NativeFileName(FileName).c_str(), Mode);
    // The library's own buffer is a disk block: a scenario of megabytes
    // would take a system call per few kilobytes.
    if (File) {
        if (!m_FileBuffer) m_FileBuffer.reset(new char[kFileBufferSize]);
        std::setvbuf(File, m_FileBuffer.get(), _IOFBF, kFileBufferSize);
    }
    return Attach(File);
}

bool BaseIOStream::Attach(std::FILE* File) {
    if (IsOpen()) RuntimeError(nullptr, "ファイルは既にオープンされています！");
    m_ReadFailed = false;
    m_WriteFailed = false;
    m_File = File;
    return IsOpen();
}

bool BaseIOStream::Close() {
    if (!m_File) return true;
    // A write that failed on the way, or bytes the flush could not place,
    // make the file incomplete: the caller hears false, not success.
    const bool Complete = !m_WriteFailed && std::fflush(m_File) == 0 && !std::ferror(m_File);
    const int Result = std::fclose(m_File);
    m_File = nullptr;
    if (!Complete) return false;
    if (Result != 0) RuntimeError(nullptr, "ファイルのクローズに失敗しました！");
    return true;
}

bool BaseIOStream::IsOpen() { return m_File != nullptr; }

void BaseIOStream::WriteInt(int Value) {
    RequireOpen();
    WriteValue(this, Value);
}

void BaseIOStream::WriteCString(const char* Str) {
    RequireOpen();
    // A text byte 0xFF would be stored as 0x00 and end the string there.
    std::string Stored;
    for (size_t i = 0; i < kMaxStringBytes; ++i) {
        const unsigned char Byte = static_cast<unsigned char>(Str[i]);
        if (Byte == 0x00 || Byte == 0xFF) break;
        Stored.push_back(static_cast<char>(~Byte));
    }
    Stored.push_back('\0');
    Write(Stored.data(), static_cast<int>(Stored.size()));
}

void BaseIOStream::Write(const void* Data, int Size) {
    RequireOpen();
    if (Size <= 0) return;
    if (std::fwrite(Data, 1, size_t(Size), m_File) != size_t(Size)) m_WriteFailed = true;
}

void BaseIOStream::ReadInt(int* Value) {
    RequireOpen();
    size_t Count;
    const unsigned char* Ahead = BufferedAhead(m_File, Count);
    if (Count < 4 || m_ReadFailed) {
        ReadValue(this, *Value);
        return;
    }
    // Command types and payload numbers: one of the commonest reads.
    *Value = LoadInt32(Ahead);
    TakeBuffered(m_File, 4);
}

void BaseIOStream::ReadCString(char* Buffer) {
    RequireOpen();
    size_t Length = 0;
    for (;;) {
        size_t Count;
        const unsigned char* Ahead = BufferedAhead(m_File, Count);
        if (Count == 0) {
            // The stream belongs to one thread at a time; the locking getc
            // would take a lock per byte.
            const int Byte = getc_unlocked(m_File);
            if (Byte == EOF) {
                m_ReadFailed = true;
                break;
            }
            if (Byte == 0x00) break;
            if (Length < kMaxStringBytes) Buffer[Length++] = static_cast<char>(~Byte);
            continue;
        }
        const void* Zero = std::memchr(Ahead, 0x00, Count);
        const size_t Run = Zero ? size_t(static_cast<const unsigned char*>(Zero) - Ahead) : Count;
        // Past the limit the rest is skipped, so the next value still lines up.
        const size_t Kept = std::min(Run, kMaxStringBytes - Length);
        for (size_t i = 0; i < Kept; ++i) Buffer[Length + i] = static_cast<char>(~Ahead[i]);
        Length += Kept;
        TakeBuffered(m_File, Zero ? Run + 1 : Run);
        if (Zero) break;
    }
    Buffer[Length] = '\0';
}

void BaseIOStream::Read(void* Data, int Size) {
    RequireOpen();
    if (Size <= 0) return;
    size_t Count;
    const unsigned char* Ahead = BufferedAhead(m_File, Count);
    if (Count >= size_t(Size)) {
        // Most values lie wholly in the buffer: no library call for them.
        std::memcpy(Data, Ahead, size_t(Size));
        TakeBuffered(m_File, size_t(Size));
        return;
    }
    if (fread_unlocked(Data, 1, size_t(Size), m_File) != size_t(Size)) m_ReadFailed = true;
}

void BaseIOStream::WriteString(const mystr& Str) {
    RequireOpen();
    WriteCString(Str.c_str());
}

void BaseIOStream::WriteStringVector(const vector_mystr& Vector) {
    RequireOpen();
    WriteValue(this, int(Vector.size()));
    for (unsigned i = 0; i < Vector.size(); ++i) WriteString(Vector.at(i));
}

void BaseIOStream::WriteExpression(const Expression& Expr) {
    RequireOpen();
    WriteValue(this, int(Expr.size()));
    for (unsigned i = 0; i < Expr.size(); ++i) {
        const Token& T = Expr.at(i);
        WriteValue(this, T.Type);
        WriteValue(this, T.SubType);
        WriteValue(this, T.Value);
        WriteString(T.Name);
    }
}

void BaseIOStream::WriteTextTokenSection(const TextTokenSection& Section) {
    RequireOpen();
    WriteValue(this, int(Section.size()));
    for (unsigned i = 0; i < Section.size(); ++i) WriteTextTokenLine(this, Section.at(i));
}

void BaseIOStream::ReadString(mystr& Str) {
    RequireOpen();
    // A load reads hundreds of thousands of strings, nearly all of them
    // whole in the file's buffer: each goes straight into its own buffer.
    size_t Count;
    const unsigned char* Ahead = BufferedAhead(m_File, Count);
    const size_t Window = std::min(Count, kMaxStringBytes + 1);
    const size_t Length = StoredTextLength(Ahead, Window);
    // A stored 0xFF is a text byte 0: the text ends there and the rest of
    // the string is skipped.
    const void* Zero = nullptr;
    if (Length < Window)
        Zero = Ahead[Length] == 0x00 ? Ahead + Length : std::memchr(Ahead + Length, 0x00, Window - Length);
    if (Zero) {
        char* const Text = Str.m_Capacity > Length ? Str.m_Buffer : Str.PrepareFor(static_cast<uint32_t>(Length));
        ComplementInto(Text, Ahead, Length);
        Text[Length] = '\0';
        TakeBuffered(m_File, size_t(static_cast<const unsigned char*>(Zero) - Ahead) + 1);
        return;
    }
    // Cut by the end of the buffer, or longer than a string may be: the
    // byte-wise reader refills, cuts and skips.
    if (!m_StringBuffer) m_StringBuffer.reset(new char[kStringBufferSize]);
    m_StringBuffer[0] = '\0';
    ReadCString(m_StringBuffer.get());
    Str.assign(m_StringBuffer.get());
}

void BaseIOStream::ReadStringVector(vector_mystr& Vector) {
    RequireOpen();
    ReadOwnedItems(this, Vector, [this](mystr& S) { ReadString(S); });
}

void BaseIOStream::ReadExpression(Expression& Expr) {
    RequireOpen();
    ReadOwnedItems(this, Expr, [this](Token& T) {
        ReadTokenHead(this, T);
        ReadString(T.Name);
    });
}

void BaseIOStream::ReadTextTokenSection(TextTokenSection& Section) {
    RequireOpen();
    ReadOwnedItems(this, Section, [this](TextTokenLine& L) { ReadTextTokenLine(this, L); });
}

void BaseIOStream::WriteDrawTask(const nsTaskManager::DrawTask& Task) {
    RequireOpen();
    WriteValue(this, Task.A);
    WriteValue(this, Task.X);
    WriteValue(this, Task.Y);
    WriteValue(this, Task.Z);
    WriteValue(this, Task.IsShow);
    WriteValue(this, Task.BltType);
    WriteValue(this, Task.Degree);
    WriteRect(this, Task.RectPos);
    WriteValue(this, Task.RectColor);
    WriteTextTokenSection(Task.Text);
    WriteRect(this, Task.SrcRect);
    WriteString(Task.FileName);
    WriteValue(this, Task.ScalingX);
    WriteValue(this, Task.ScalingY);
    WriteValue(this, Task.ZZ);
    WriteValue(this, Task.Type);
    for (int k = 0; k < 10; ++k) {
        WriteValue(this, Task.nArg[k]);
        WriteString(Task.strArg[k]);
    }
}

void BaseIOStream::WriteSprite(const nsTaskManager::Sprite& Sprite) {
    RequireOpen();
    WriteDrawTask(Sprite[0]);
    WriteDrawTask(Sprite[1]);
}

void BaseIOStream::WriteButton(const nsTaskManager::Button& Button) {
    RequireOpen();
    WriteValue(this, Button.IsHold);
    WriteValue(this, Button.IsOnCursor);
    WriteValue(this, Button.IsEnable);
    WriteRect(this, Button.ClickRect);
    for (int Page = 0; Page < 2; ++Page)
        for (int State = 0; State < 4; ++State) WriteRect(this, Button.SrcRect[Page][State]);
    WriteString(Button.DestLabel);
    WriteString(Button.OnClickSE);
    WriteString(Button.OnCursorSE);
    WriteSprite(Button.Sprite);
}

void BaseIOStream::WriteEffectData(const nsTaskManager::EffectData& Data) {
    RequireOpen();
    WritePatternData(this, Data);
}

void BaseIOStream::WriteUpdateData(const nsTaskManager::UpdateData& Data) {
    RequireOpen();
    WritePatternData(this, Data);
}

void BaseIOStream::ReadDrawTask(nsTaskManager::DrawTask& Task) {
    RequireOpen();
    ReadValue(this, Task.A);
    ReadValue(this, Task.X);
    ReadValue(this, Task.Y);
    ReadValue(this, Task.Z);
    ReadValue(this, Task.IsShow);
    ReadValue(this, Task.BltType);
    ReadValue(this, Task.Degree);
    ReadRect(this, Task.RectPos);
    ReadValue(this, Task.RectColor);
    ReadTextTokenSection(Task.Text);
    ReadRect(this, Task.SrcRect);
    ReadString(Task.FileName);
    ReadValue(this, Task.ScalingX);
    ReadValue(this, Task.ScalingY);
    ReadValue(this, Task.ZZ);
    ReadValue(this, Task.Type);
    for (int k = 0; k < 10; ++k) {
        ReadValue(this, Task.nArg[k]);
        ReadString(Task.strArg[k]);
    }
}

void BaseIOStream::ReadSprite(nsTaskManager::Sprite& Sprite) {
    RequireOpen();
    ReadDrawTask(Sprite[0]);
    ReadDrawTask(Sprite[1]);
}

void BaseIOStream::ReadButton(nsTaskManager::Button& Button) {
    RequireOpen();
    ReadValue(this, Button.IsHold);
    ReadValue(this, Button.IsOnCursor);
    ReadValue(this, Button.IsEnable);
    ReadRect(this, Button.ClickRect);
    for (int Page = 0; Page < 2; ++Page)
        for (int State = 0; State < 4; ++State) ReadRect(this, Button.SrcRect[Page][State]);
    ReadString(Button.DestLabel);
    ReadString(Button.OnClickSE);
    ReadString(Button.OnCursorSE);
    ReadSprite(Button.Sprite);
}

void BaseIOStream::ReadEffectData(nsTaskManager::EffectData& Data) {
    RequireOpen();
    ReadPatternData(this, Data);
}

void BaseIOStream::ReadUpdateData(nsTaskManager::UpdateData& Data) {
    RequireOpen();
    ReadPatternData(this, Data);
}

void BaseIOStream::WriteRecord(const nsTextManager::Record& Record) {
    RequireOpen();
    WriteTextTokenSection(Record.Text);
    WriteTextTokenSection(Record.Name);
    WriteStringVector(Record.Strings);
}

void BaseIOStream::ReadRecord(nsTextManager::Record& Record) {
    RequireOpen();
    ReadTextTokenSection(Record.Text);
    ReadTextTokenSection(Record.Name);
    ReadStringVector(Record.Strings);
}

}  // namespace nsTovrelLib
