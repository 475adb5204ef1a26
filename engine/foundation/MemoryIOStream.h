// A typed stream over bytes in memory, for state that is kept aside for a
// moment and must not touch a file.
#pragma once
#include <string>

#include "BaseIOStream.h"

namespace nsTovrelLib {

class MemoryIOStream final : public BaseIOStream {
public:
    MemoryIOStream() = default;
    ~MemoryIOStream() override;

    // FileName is not looked at. A mode that begins with "w" starts the bytes
    // afresh; any other reads from the start of what was written last.
    bool Open(const char* FileName, const char* Mode) override;
    // The bytes written become Bytes().
    bool Close() override;

    const std::string& Bytes() const { return m_Bytes; }

private:
    std::string m_Bytes;
    char* m_Written = nullptr;
    size_t m_WrittenSize = 0;
    bool m_Writing = false;
};

}  // namespace nsTovrelLib
