// Collects the framework's trace texts while it lives.
#pragma once
#include <string>
#include <vector>

#include "DX9TTrace.h"

namespace d3d_test {

class TraceLog {
public:
    TraceLog() {
        Texts().clear();
        SetDX9TTraceSink([](const char* Text) { Texts().push_back(Text); });
    }
    ~TraceLog() { SetDX9TTraceSink(nullptr); }
    TraceLog(const TraceLog&) = delete;
    TraceLog& operator=(const TraceLog&) = delete;

    static std::vector<std::string>& Texts() {
        static std::vector<std::string> s_Texts;
        return s_Texts;
    }
    // The texts so far, then forgets them.
    std::vector<std::string> Take() {
        std::vector<std::string> Out;
        Out.swap(Texts());
        return Out;
    }
};

}  // namespace d3d_test
