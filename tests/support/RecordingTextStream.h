// A text stream that keeps everything printed to it, for reading back in
// tests.
#pragma once
#include <string>

#include "foundation/BaseTextStream.h"

namespace tovrel_test {

class RecordingTextStream : public nsTovrelLib::BaseTextStream {
public:
    void Print(const char* Format, ...) override __attribute__((format(printf, 2, 3)));

    // Everything printed so far, as the stream received it (CP932).
    const std::string& Text() const { return m_Text; }
    void Clear() { m_Text.clear(); }

private:
    std::string m_Text;
};

}  // namespace tovrel_test
