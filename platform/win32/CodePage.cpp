#include "CodePage.h"

#include <iconv.h>
#include <cerrno>

namespace {

enum Direction { kToUtf8, kToCp932 };

// One converter per direction and thread, opened on first use and closed
// with the thread: text is converted per glyph and per line, and opening a
// converter costs far more than a conversion. The handles are plain values,
// so a conversion made while the thread's objects are being destroyed still
// finds them; it then opens a converter of its own.
thread_local iconv_t t_Converters[2] = {(iconv_t)-1, (iconv_t)-1};
thread_local bool t_ConvertersClosed = false;

struct ConverterCloser {
    ~ConverterCloser() {
        for (iconv_t& Cd : t_Converters) {
            if (Cd != (iconv_t)-1) iconv_close(Cd);
            Cd = (iconv_t)-1;
        }
        t_ConvertersClosed = true;
    }
};
thread_local ConverterCloser t_ConverterCloser;

iconv_t OpenConverter(Direction D) {
    return D == kToUtf8 ? iconv_open("UTF-8", "CP932") : iconv_open("CP932", "UTF-8");
}

// The converter for one conversion: the thread's own, or a new one once
// the thread's have been closed.
class Converter {
public:
    explicit Converter(Direction D) {
        if (t_ConvertersClosed) {
            m_Cd = OpenConverter(D);
            m_Owned = true;
            return;
        }
        (void)&t_ConverterCloser;  // registers the closing of this thread's converters
        if (t_Converters[D] == (iconv_t)-1) t_Converters[D] = OpenConverter(D);
        m_Cd = t_Converters[D];
    }
    ~Converter() {
        if (m_Owned && IsOpen()) iconv_close(m_Cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool IsOpen() const { return m_Cd != (iconv_t)-1; }
    iconv_t Handle() const { return m_Cd; }

private:
    iconv_t m_Cd = (iconv_t)-1;
    bool m_Owned = false;
};

// Runs iconv over the whole input. Tolerant, it puts Replacement in place of
// each byte that does not convert and drops a character cut at the end;
// otherwise it answers false at the first such byte.
bool Convert(Direction D, std::string_view In, std::string_view Replacement, bool Tolerant, std::string& Out) {
    Out.clear();
    Converter C(D);
    if (!C.IsOpen()) {
        if (Tolerant) Out.assign(In.begin(), In.end());
        return Tolerant;
    }
    // A conversion that stopped half-way must not leave its state behind.
    iconv(C.Handle(), nullptr, nullptr, nullptr, nullptr);
    char* InPtr = const_cast<char*>(In.data());
    size_t InLeft = In.size();
    char Buffer[1024];
    while (InLeft > 0) {
        char* OutPtr = Buffer;
        size_t OutLeft = sizeof Buffer;
        size_t Result = iconv(C.Handle(), &InPtr, &InLeft, &OutPtr, &OutLeft);
        Out.append(Buffer, OutPtr - Buffer);
        if (Result != (size_t)-1) break;
        if (errno == E2BIG) continue;
        if (!Tolerant) {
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
    return true;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view Cp932) {
    std::string Out;
    Convert(kToUtf8, Cp932, "\xEF\xBF\xBD", true, Out);
    return Out;
}

std::string Utf8ToCp932(std::string_view Utf8) {
    std::string Out;
    Convert(kToCp932, Utf8, "?", true, Out);
    return Out;
}

bool Cp932ToUtf8Exactly(std::string_view Cp932, std::string& Out) { return Convert(kToUtf8, Cp932, {}, false, Out); }

bool Utf8ToCp932Exactly(std::string_view Utf8, std::string& Out) { return Convert(kToCp932, Utf8, {}, false, Out); }
