/*
 * Shared helpers for text streams: PrintExpression sends tokens through the derived class's Print,
 * and FormatPrint gives each Print the same bounded formatting.
 */
#include "BaseTextStream.h"

#include <cstdio>

#include "Expression.h"

namespace nsTovrelLib {

void BaseTextStream::PrintExpression(const Expression& Expr) {
    for (unsigned i = 0; i < Expr.size(); ++i) {
        const Token& T = Expr.at(i);
        // A number token (Type 0) prints its Value and any other token prints its Name, each in
        // parentheses with no separator.
        if (T.Type == 0) Print("(%d)", T.Value);
        else Print("(%s)", T.Name.c_str());
    }
}

int BaseTextStream::FormatPrint(char* Buffer, const char* Format, va_list Args) {
    Buffer[0] = '\0';
    if (!Format) return 0;
    int Length = std::vsnprintf(Buffer, kPrintBufferSize, Format, Args);
    if (Length < 0) {
        Buffer[0] = '\0';
        return 0;
    }
    // vsnprintf answers the full length it wanted, so a 2000-character result reports the 1024
    // characters kept.
    return Length < kPrintBufferSize ? Length : kPrintBufferSize - 1;
}

}  // namespace nsTovrelLib
