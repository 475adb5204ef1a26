// Reading and writing the pieces that the media commands' payloads share.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/IIOStream.h"
#include "foundation/ITextStream.h"
#include "win32/windows_types.h"

namespace nsBasicPlugin {

class Payload {
public:
    // A value the stream could not give keeps what it held.
    static void Read(nsTovrelLib::IIOStream* Stream, int32_t& Value) {
        int Read = Value;
        Stream->ReadInt(&Read);
        Value = Read;
    }
    static void Read(nsTovrelLib::IIOStream* Stream, uint32_t& Value) {
        int Read = static_cast<int>(Value);
        Stream->ReadInt(&Read);
        Value = static_cast<uint32_t>(Read);
    }
    static void Read(nsTovrelLib::IIOStream* Stream, RECT& Rect) {
        Read(Stream, Rect.left);
        Read(Stream, Rect.top);
        Read(Stream, Rect.right);
        Read(Stream, Rect.bottom);
    }
    static void Write(nsTovrelLib::IIOStream* Stream, int32_t Value) { Stream->WriteInt(Value); }
    static void Write(nsTovrelLib::IIOStream* Stream, uint32_t Value) { Stream->WriteInt(static_cast<int>(Value)); }
    static void Write(nsTovrelLib::IIOStream* Stream, const RECT& Rect) {
        Stream->WriteInt(Rect.left);
        Stream->WriteInt(Rect.top);
        Stream->WriteInt(Rect.right);
        Stream->WriteInt(Rect.bottom);
    }

    // A string as the fixture statements write it: in double quotes, a line
    // feed as \n.
    static std::string Quoted(const char* Text) {
        std::string Out = "\"";
        for (const char* p = Text; *p; ++p) {
            if (*p == '\n') Out += "\\n";
            else Out += *p;
        }
        return Out + "\"";
    }
    static std::string RectText(const RECT& Rect) {
        return std::to_string(Rect.left) + " " + std::to_string(Rect.top) + " " + std::to_string(Rect.right) + " " +
               std::to_string(Rect.bottom);
    }
};

}  // namespace nsBasicPlugin
