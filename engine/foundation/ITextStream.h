// Formatted text output: the log, the tools' console, the debug dumps.
// Plug-ins call it through its virtual slots, so they keep this order.
#pragma once

namespace nsTovrelLib {

class Expression;

class ITextStream {
public:
    // At most 1024 characters per call; adds no line break of its own.
    virtual void Print(const char* Format, ...) __attribute__((format(printf, 2, 3))) = 0;
    // Each token as "(value)" for a number, "(name)" otherwise, run together.
    virtual void PrintExpression(const Expression& Expr) = 0;
    virtual ~ITextStream() {}
};

}  // namespace nsTovrelLib
