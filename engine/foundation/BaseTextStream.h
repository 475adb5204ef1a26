// The base of every concrete text stream.
#pragma once
#include <cstdarg>

#include "ITextStream.h"

namespace nsTovrelLib {

class BaseTextStream : public ITextStream {
public:
    void PrintExpression(const Expression& Expr) override;

protected:
    // Room for one formatted Print: 1024 characters and the terminator.
    static constexpr int kPrintBufferSize = 1025;
    // Formats into Buffer (kPrintBufferSize bytes), cutting at 1024
    // characters, and answers the length kept.
    static int FormatPrint(char* Buffer, const char* Format, va_list Args);
};

}  // namespace nsTovrelLib
