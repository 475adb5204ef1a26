/*
 * Formats debug lines and keeps them under one lock, so any thread may write; each line is also
 * copied, converted from CP932 to UTF-8, to the mirror file when one is set.
 */
#include "CDbg.h"

#include <cstdarg>

#include "win32/CodePage.h"

void CDbg::Write(const char* Format, ...) {
    if (!Format) return;
    va_list Args;
    va_start(Args, Format);
    va_list Copy;
    va_copy(Copy, Args);
    // Measured on a copy, because a va_list used by one vsnprintf cannot be read again; the +1 is
    // room for the terminator, trimmed afterwards ("ab": 2, buffer 3, then 2).
    int Length = std::vsnprintf(nullptr, 0, Format, Copy);
    va_end(Copy);
    std::string Line;
    if (Length > 0) {
        Line.resize(size_t(Length) + 1);
        std::vsnprintf(Line.data(), Line.size(), Format, Args);
        Line.resize(size_t(Length));
    }
    va_end(Args);
    // One trailing newline is dropped, since the mirror adds its own.
    if (!Line.empty() && Line.back() == '\n') Line.pop_back();

    std::lock_guard<std::mutex> Guard(m_Lock);
    if (m_Mirror) {
        std::string Shown = Cp932ToUtf8(Line);
        std::fprintf(m_Mirror, "%s\n", Shown.c_str());
        std::fflush(m_Mirror);
    }
    m_Lines.push_back(std::move(Line));
    // Counts on across Clear, which empties only m_Lines.
    ++m_Total;
}

void CDbg::Clear() {
    std::lock_guard<std::mutex> Guard(m_Lock);
    m_Lines.clear();
}

void CDbg::SetMirror(std::FILE* Mirror) {
    std::lock_guard<std::mutex> Guard(m_Lock);
    m_Mirror = Mirror;
}

std::vector<std::string> CDbg::Lines() const {
    std::lock_guard<std::mutex> Guard(m_Lock);
    return m_Lines;
}

long long CDbg::TotalWritten() const {
    std::lock_guard<std::mutex> Guard(m_Lock);
    return m_Total;
}
