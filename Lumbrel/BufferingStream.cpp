/*
 * Collects formatted text in one string up to a cap, and on destruction writes it under a header
 * line to the named file; nothing reaches the file before then.
 */
#include "BufferingStream.h"

#include <cstdarg>
#include <cstdio>

namespace {
const char kHeader[] = "/-----出力結果-----/\n";
const char kCutLine[] = "\n/-----以降は容量を超えたため省略-----/\n";
}  // namespace

BufferingStream::BufferingStream(const char* FileName, int ReserveSize, size_t Cap)
    : m_FileName(FileName ? FileName : ""), m_Cap(Cap) {
    if (ReserveSize > 0) m_Buffer.reserve(size_t(ReserveSize));
}

BufferingStream::~BufferingStream() {
    std::FILE* File = std::fopen(m_FileName.c_str(), "w");
    if (!File) return;
    std::fputs(kHeader, File);
    std::fwrite(m_Buffer.data(), 1, m_Buffer.size(), File);
    std::fclose(File);
}

void BufferingStream::Print(const char* Format, ...) {
    if (m_Full) return;
    char Text[kPrintBufferSize];
    va_list Args;
    va_start(Args, Format);
    int Length = FormatPrint(Text, Format, Args);
    va_end(Args);
    // A print that would pass the cap is dropped whole. The cut line is appended once, even though
    // that goes past the cap, and m_Full then makes every later print return at once.
    if (m_Buffer.size() + size_t(Length) > m_Cap) {
        m_Buffer += kCutLine;
        m_Full = true;
        return;
    }
    m_Buffer.append(Text, size_t(Length));
}
