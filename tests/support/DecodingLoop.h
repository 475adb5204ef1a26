// A game that keeps a player in its picture decoder: a picture whose pixel
// chunk has a wrong check sum, shown as the background again and again. All
// its rows are decoded before the check fails, and a picture that failed to
// load is loaded anew the next time it is shown.
#pragma once
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/Eventually.h"
#include "support/PictureBytes.h"
#include "support/TempFolder.h"

namespace tovrel_test {

// Png with a wrong check sum on its first pixel chunk.
inline std::string WithDamagedPixelChunk(std::string Png) {
    for (size_t At = 8; At + 8 <= Png.size();) {
        const size_t Length = size_t(uint8_t(Png[At])) << 24 | size_t(uint8_t(Png[At + 1])) << 16 |
                              size_t(uint8_t(Png[At + 2])) << 8 | size_t(uint8_t(Png[At + 3]));
        if (Png.compare(At + 4, 4, "IDAT") == 0) {
            Png[At + 8 + Length] ^= 0xFF;
            break;
        }
        At += 12 + Length;
    }
    return Png;
}

// Writes the picture into Folder and answers the scenario's description: by
// default a large picture of one colour.
inline std::string DecodingLoopScenario(const TempFolder& Folder, const std::string& Png = "") {
    Folder.Write("damaged.png", WithDamagedPixelChunk(Png.empty() ? picture_bytes::MakeOneColourPng(2048, 2048) : Png));
    return "@start:\n"
           "bg damaged.png 0 0 255 0 0 800 600\n"
           "bg damaged.png 0 0 255 0 0 800 600\n"
           "jump @start\n";
}

// Writes Bytes into Folder as Name and answers a scenario that shows it as
// the background again and again: a picture that fails to load (one that is
// refused once it was read, say) is read anew each time.
inline std::string LoadingLoopScenario(const TempFolder& Folder, const std::string& Name, const std::string& Bytes) {
    Folder.Write(Name, Bytes);
    return "@start:\n"
           "bg " +
           Name +
           " 0 0 255 0 0 800 600\n"
           "bg " +
           Name +
           " 0 0 255 0 0 800 600\n"
           "jump @start\n";
}

// A scenario that shows Bytes, written into Folder as Name, as its
// background once and then waits for a click.
inline std::string ShowingScenario(const TempFolder& Folder, const std::string& Name, const std::string& Bytes) {
    Folder.Write(Name, Bytes);
    return "@start:\n"
           "bg " +
           Name +
           " 0 0 255 0 0 800 600\n"
           "message \"待っています\"\n"
           "end\n";
}

// A 24-bit bitmap of Width x Height in one grey: a large valid picture.
inline std::string MakeGreyBitmap(int Width, int Height) {
    const uint32_t Row = uint32_t(Width) * 3;
    std::string Bmp = picture_bytes::BmpHeaders(Width, Height, 24, 0, 0, Row * uint32_t(Height));
    Bmp.append(size_t(Row) * size_t(Height), '\x80');
    return Bmp;
}

// A 1 x 1 GIF whose comment is Blocks blocks of one byte: a large file that
// the players read whole and only then refuse, when the blocks are more
// than any picture needs.
inline std::string GifAfterLongComment(size_t Blocks) {
    std::string Gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF\x21\xFE", 21);
    Gif.reserve(Gif.size() + Blocks * 2 + 17);
    for (size_t I = 0; I < Blocks; ++I)
        Gif +=
            "\x01"
            "c";
    return Gif + std::string("\x00\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x4C\x01\x00\x3B", 17);
}

// The bytes Pid has read from files, -1 once it cannot be told.
inline long long BytesReadBy(pid_t Pid) {
    const std::string Io = ReadFileBytes("/proc/" + std::to_string(Pid) + "/io");
    long long Read = -1;
    if (std::sscanf(Io.c_str(), "rchar: %lld", &Read) != 1) return -1;
    return Read;
}

// Waits until Pid has read at least Bytes more; false if it ended first.
inline bool WaitForBytesRead(pid_t Pid, long long Bytes) {
    const long long Start = BytesReadBy(Pid);
    long long Now = Start;
    const bool Read = Eventually([&] {
        Now = BytesReadBy(Pid);
        return Now < 0 || Now >= Start + Bytes;
    });
    return Read && Start >= 0 && Now >= 0;
}

// The processor time Pid has taken in ms, -1 once it has ended.
inline long long ProcessorMs(pid_t Pid) {
    const std::string Stat = ReadFileBytes("/proc/" + std::to_string(Pid) + "/stat");
    const size_t Name = Stat.rfind(')');
    if (Name == std::string::npos) return -1;
    char State = '?';
    unsigned long long User = 0, System = 0;
    if (std::sscanf(Stat.c_str() + Name + 1, " %c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &State, &User,
                    &System) != 3 ||
        State == 'Z' || State == 'X')
        return -1;
    return (User + System) * 1000 / sysconf(_SC_CLK_TCK);
}

// Waits until Pid has worked for half a second of processor time more, long
// enough for several decodings: by then it decodes one after another. False
// if it ended first or stayed idle.
inline bool WaitForDecoding(pid_t Pid) {
    const long long Start = ProcessorMs(Pid);
    long long Now = Start;
    const bool Worked = Eventually([&] {
        Now = ProcessorMs(Pid);
        return Now < 0 || Now >= Start + 500;
    });
    return Worked && Start >= 0 && Now >= 0;
}

}  // namespace tovrel_test
