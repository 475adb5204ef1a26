/*
 * Print formats each call into a stack buffer with the base's FormatPrint and appends the Length
 * bytes it reports to m_Text.
 */
#include "RecordingTextStream.h"

#include <cstdarg>

namespace tovrel_test {

void RecordingTextStream::Print(const char* Format, ...) {
    char Buffer[kPrintBufferSize];
    va_list Args;
    va_start(Args, Format);
    const int Length = FormatPrint(Buffer, Format, Args);
    va_end(Args);
    m_Text.append(Buffer, Length);
}

}  // namespace tovrel_test
