/*
 * Formats each Print into a stack buffer of kPrintBufferSize bytes through FormatPrint, then
 * appends that text to m_FileName.
 */
#include "FileTextStream.h"

#include <cstdio>

namespace nsTovrelLib {

FileTextStream::FileTextStream() : m_FileName("error.log") {}

FileTextStream::FileTextStream(const std::string& FileName) : m_FileName(FileName) {}

void FileTextStream::Print(const char* Format, ...) {
    char Buffer[kPrintBufferSize];
    va_list Args;
    va_start(Args, Format);
    FormatPrint(Buffer, Format, Args);
    va_end(Args);

    // Mode "a" creates a missing file and keeps the text already in it.
    std::FILE* File = std::fopen(m_FileName.c_str(), "a");
    if (!File) return;
    std::fputs(Buffer, File);
    std::fclose(File);
}

}  // namespace nsTovrelLib
