/*
 * Formats each Print, then writes the text through "%s" so its percent signs stay literal.
 */
#include "DialogStream.h"

#include <cstdarg>

void DialogStream::Print(const char* Format, ...) {
    if (!m_Output) return;
    char Text[kPrintBufferSize];
    va_list Args;
    va_start(Args, Format);
    FormatPrint(Text, Format, Args);
    va_end(Args);
    m_Output->Write("%s", Text);
}
