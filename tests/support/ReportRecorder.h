// Test helpers for the message boxes: a recorder that takes the place of the
// display, and UTF-8 literals for what reaches standard error.
#pragma once
#include <string>
#include <vector>

#include "win32/MessageBox.h"

namespace tovrel_test {

// A UTF-8 literal as plain chars (sources are compiled to CP932 otherwise).
#define U8(literal) (reinterpret_cast<const char*>(u8##literal))

struct RecordedBox {
    std::string Caption;  // CP932
    std::string Text;     // CP932
    UINT Type;
};

// Records every message box while it lives and answers with Answer.
class ReportRecorder {
public:
    explicit ReportRecorder(int Answer = IDOK);
    ~ReportRecorder();
    const std::vector<RecordedBox>& Boxes() const { return m_Boxes; }
    std::vector<std::string> Texts() const;
    void Clear() { m_Boxes.clear(); }

private:
    std::vector<RecordedBox> m_Boxes;
    int m_Answer;
};

}  // namespace tovrel_test
