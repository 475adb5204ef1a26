/*
 * Prints formatted engine text, which is in code page 932, to standard output as UTF-8.
 */
#include "ConsoleTextStream.h"

#include <cstdio>
#include <string>

#include "win32/CodePage.h"

namespace nsTovrelLib {

void ConsoleTextStream::Print(const char* Format, ...) {
    char Buffer[kPrintBufferSize];
    va_list Args;
    va_start(Args, Format);
    // Output longer than 1024 characters is cut before conversion.
    FormatPrint(Buffer, Format, Args);
    va_end(Args);

    const std::string Text = Cp932ToUtf8(Buffer);
    std::fputs(Text.c_str(), stdout);
}

// Writes the bytes exactly as given, with no formatting or conversion.
void ConsoleTextStream::PrintUtf8(const std::string& Text) { std::fwrite(Text.data(), 1, Text.size(), stdout); }

}  // namespace nsTovrelLib
