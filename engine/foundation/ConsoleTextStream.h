// A text stream on standard output. The engine's text is code page 932; the
// console shows it as UTF-8.
#pragma once
#include "BaseTextStream.h"

namespace nsTovrelLib {

class ConsoleTextStream : public BaseTextStream {
public:
    void Print(const char* Format, ...) override __attribute__((format(printf, 2, 3)));
};

}  // namespace nsTovrelLib
