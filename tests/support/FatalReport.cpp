/*
 * The printing answerer and the matcher both build their line with Line, so a box is expected as
 * exactly "owner <pointer>: <text>" and a newline.
 */
#include "support/FatalReport.h"

#include <cstdio>

#include "win32/CodePage.h"
#include "win32/MessageBox.h"

namespace tovrel_test {
namespace {

std::string Line(HWND Owner, const std::string& Utf8Text) {
    char Prefix[64];
    std::snprintf(Prefix, sizeof Prefix, "owner %p: ", static_cast<void*>(Owner));
    return Prefix + Utf8Text + "\n";
}

}  // namespace

void PrintBoxesWithOwner() {
    SetMessageBoxAnswerer([](HWND Owner, const char* Text, const char*, UINT Type) {
        std::fputs(Line(Owner, Cp932ToUtf8(Text)).c_str(), stderr);
        // Flushed at once, so the line is out before the child exits.
        std::fflush(stderr);
        return DefaultMessageBoxAnswer(Type);
    });
}

testing::Matcher<const std::string&> FatalBox(HWND Owner, const char* Utf8Text) {
    return testing::Eq(Line(Owner, Utf8Text));
}

}  // namespace tovrel_test
