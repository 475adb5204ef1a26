#include "CodePage.h"

#include <cerrno>
#include <iconv.h>

namespace {

// Runs iconv over the whole input, putting Replacement in place of each byte
// that does not convert and dropping a character cut at the end.
std::string Convert(const char* To, const char* From, std::string_view In, std::string_view Replacement) {
    std::string Out;
    iconv_t Cd = iconv_open(To, From);
    if (Cd == (iconv_t)-1) {
        Out.assign(In.begin(), In.end());
        return Out;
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
        if (errno == EILSEQ) {
            Out.append(Replacement);
            ++InPtr;
            --InLeft;
            continue;
        }
        break;  // EINVAL: an incomplete character at the end
    }
    iconv_close(Cd);
    return Out;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view Cp932) {
    return Convert("UTF-8", "CP932", Cp932, "\xEF\xBF\xBD");
}

std::string Utf8ToCp932(std::string_view Utf8) {
    return Convert("CP932", "UTF-8", Utf8, "?");
}
