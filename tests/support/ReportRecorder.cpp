/*
 * The constructor installs an answerer that records the caption, text and type of each box and
 * returns m_Answer. The destructor replaces it with an empty one, so the captured this is not used
 * after the recorder ends.
 */
#include "ReportRecorder.h"

namespace tovrel_test {

ReportRecorder::ReportRecorder(int Answer) : m_Answer(Answer) {
    SetMessageBoxAnswerer([this](HWND, const char* Text, const char* Caption, UINT Type) {
        m_Boxes.push_back({Caption, Text, Type});
        return m_Answer;
    });
}

ReportRecorder::~ReportRecorder() { SetMessageBoxAnswerer({}); }

std::vector<std::string> ReportRecorder::Texts() const {
    std::vector<std::string> Result;
    for (const RecordedBox& Box : m_Boxes) Result.push_back(Box.Text);
    return Result;
}

}  // namespace tovrel_test
