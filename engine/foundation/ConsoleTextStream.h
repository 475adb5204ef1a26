// A text stream on standard output. The engine's text is code page 932; the
// console shows it as UTF-8.
#pragma once
#include <string>

#include "BaseTextStream.h"

namespace nsTovrelLib {

class ConsoleTextStream : public BaseTextStream {
public:
    void Print(const char* Format, ...) override __attribute__((format(printf, 2, 3)));
    // Text that is UTF-8 already (a native file name, which may hold
    // characters code page 932 lacks), to the same console as it is.
    static void PrintUtf8(const std::string& Text);
};

}  // namespace nsTovrelLib
