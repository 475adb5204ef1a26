#include "CodePage.h"

#include <cerrno>
#include <iconv.h>

namespace {

// Runs iconv over the whole input. Tolerant, it puts Replacement in place of
// each byte that does not convert and drops a character cut at the end;
// otherwise it answers false at the first such byte.
bool Convert(const char* To, const char* From, std::string_view In, std::string_view Replacement, bool Tolerant,
             std::string& Out) {
    Out.clear();
    iconv_t Cd = iconv_open(To, From);
    if (Cd == (iconv_t)-1) {
        if (Tolerant) Out.assign(In.begin(), In.end());
        return Tolerant;
    }
    char* InPtr = const_cast<char*>(In.data());
    size_t InLeft = In.size();
    char Buffer[1024];
    while (InLeft > 0) {
        char* OutPtr = Buffer;
        size_t OutLeft = sizeof Buffer;
        size_t Result = iconv(Cd, &InPtr, &InLeft, &OutPtr, &OutLeft);
        Out.append(Buffer, OutPtr - Buffer);
        if (Result != (size_t)-1) break;
        if (errno == E2BIG) continue;
        if (!Tolerant) {
            iconv_close(Cd);
            Out.clear();
            return false;
        }
        if (errno == EILSEQ) {
            Out.append(Replacement);
            ++InPtr;
            --InLeft;
            continue;
        }
        break;  // EINVAL: an incomplete character at the end
    }
    iconv_close(Cd);
    return true;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view Cp932) {
    std::string Out;
    Convert("UTF-8", "CP932", Cp932, "\xEF\xBF\xBD", true, Out);
    return Out;
}

std::string Utf8ToCp932(std::string_view Utf8) {
    std::string Out;
    Convert("CP932", "UTF-8", Utf8, "?", true, Out);
    return Out;
}

bool Cp932ToUtf8Exactly(std::string_view Cp932, std::string& Out) {
    return Convert("UTF-8", "CP932", Cp932, {}, false, Out);
}

bool Utf8ToCp932Exactly(std::string_view Utf8, std::string& Out) {
    return Convert("CP932", "UTF-8", Utf8, {}, false, Out);
}
