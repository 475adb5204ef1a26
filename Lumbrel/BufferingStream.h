// A text stream that keeps everything in memory and writes it to its file
// when it is destroyed, under a header line. The debug logs use it, so no
// file is touched while the player runs.
#pragma once
#include <cstddef>
#include <string>

#include "foundation/BaseTextStream.h"

class BufferingStream : public nsTovrelLib::BaseTextStream {
public:
    // A log that changes every frame of a loop that never waits would grow
    // without end; past this size only one closing line is added.
    static constexpr size_t kDefaultCap = size_t(64) << 20;

    BufferingStream(const char* FileName, int ReserveSize, size_t Cap = kDefaultCap);
    // Writes the file (mode "w", relative to the current folder then); a file
    // that cannot be opened is skipped without a report.
    ~BufferingStream();
    BufferingStream(const BufferingStream&) = delete;
    BufferingStream& operator=(const BufferingStream&) = delete;

    void Print(const char* Format, ...) override __attribute__((format(printf, 2, 3)));

    const std::string& GetFileName() const { return m_FileName; }
    const std::string& GetBuffer() const { return m_Buffer; }

private:
    std::string m_FileName;
    std::string m_Buffer;
    size_t m_Cap;
    bool m_Full = false;
};
