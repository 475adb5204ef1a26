#include "MemoryIOStream.h"

#include <cstdio>
#include <cstdlib>

#include "Reporting.h"

namespace nsTovrelLib {

MemoryIOStream::~MemoryIOStream() { Close(); }

bool MemoryIOStream::Open(const char*, const char* Mode) {
    if (IsOpen()) RuntimeError(nullptr, "ファイルは既にオープンされています！");
    if (Mode && Mode[0] == 'w') {
        m_Bytes.clear();
        m_Writing = Attach(open_memstream(&m_Written, &m_WrittenSize));
        return m_Writing;
    }
    // A memory file cannot be empty; nothing to read is read from nowhere.
    if (m_Bytes.empty()) return Attach(std::fopen("/dev/null", "rb"));
    return Attach(fmemopen(m_Bytes.data(), m_Bytes.size(), "rb"));
}

bool MemoryIOStream::Close() {
    const bool Closed = BaseIOStream::Close();
    if (m_Writing) {
        // The buffer holds what was written once the stream is closed.
        if (m_Written) m_Bytes.assign(m_Written, m_WrittenSize);
        std::free(m_Written);
        m_Written = nullptr;
        m_WrittenSize = 0;
        m_Writing = false;
    }
    return Closed;
}

}  // namespace nsTovrelLib
