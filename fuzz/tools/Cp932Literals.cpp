/*
 * Copies C++ source text token by token, leaving comments, numbers, identifiers, punctuation,
 * prefixed literals and ASCII literals as written. A plain narrow string literal, quoted or R raw,
 * whose body holds bytes of 0x80 or above is rewritten as \x escapes of that text converted from
 * UTF-8 to CP932 by iconv. Converter borrows the input, keeps one forward-only position m_Pos and
 * an output buffer; Run dispatches on the current character and each helper consumes one token and
 * advances m_Pos. FindPrefixingMacros gathers macro names from #define lines, so it has to run
 * over the sources before any conversion that should honour them.
 */
#include "Cp932Literals.h"

#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

// Only ASCII letters, digits and underscore count; bytes of non-ASCII identifiers reach the last
// branch of Run and are copied one by one.
bool IsIdentifierChar(char C) {
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_';
}
bool IsHexDigit(char C) { return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F'); }

// Out starts at twice the input plus four bytes and is cut back to what iconv wrote. Ok is false
// when the conversion cannot be opened, when iconv stops on a character, or when input is left
// over; Out then holds only what was written before the stop.
std::string ToCp932(const std::string& Utf8, bool& Ok) {
    iconv_t Cd = iconv_open("CP932", "UTF-8");
    std::string Out(Utf8.size() * 2 + 4, '\0');
    char* In = const_cast<char*>(Utf8.data());
    size_t InLeft = Utf8.size();
    char* To = Out.data();
    size_t ToLeft = Out.size();
    // The && chain calls iconv only on a descriptor that opened, and the descriptor is still
    // closed on every path below.
    Ok = Cd != iconv_t(-1) && iconv(Cd, &In, &InLeft, &To, &ToLeft) != size_t(-1) && InLeft == 0;
    if (Cd != iconv_t(-1)) iconv_close(Cd);
    // ToLeft is the unused tail of the buffer, so this keeps exactly the converted bytes.
    Out.resize(Out.size() - ToLeft);
    return Out;
}

// Holds references to the text and the macro set, so both must outlive it; it is used for one
// pass, since m_Pos and m_Out are never reset.
class Converter {
public:
    Converter(const std::string& Text, const std::set<std::string>& PrefixingMacros)
        : m_In(Text), m_PrefixingMacros(PrefixingMacros) {}

    // False, with Error set, for a literal that cannot be rewritten.
    bool Run(std::string& Out, std::string& Error) {
        // Comment checks come before the plain '/' branch, and digits before identifiers, so the
        // letters inside 1e+5 or 0x1F are never read as a literal prefix such as u or L.
        while (m_Pos < m_In.size()) {
            const char C = m_In[m_Pos];
            if (C == '/' && Peek(1) == '/') {
                CopyUntil("\n");
            } else if (C == '/' && Peek(1) == '*') {
                CopyUntil("*/");
            } else if (C >= '0' && C <= '9') {
                CopyNumber();
            } else if (IsIdentifierChar(C)) {
                if (!Identifier(Error)) return false;
            } else if (C == '"') {
                // The result is dropped here; a failure is still caught below because it sets
                // Error.
                Literal("", Error);
            } else if (C == '\'') {
                if (!CharLiteral("", Error)) return false;
            } else {
                m_Out.push_back(C);
                ++m_Pos;
            }
            // Error is tested after every token, which is also how a failed plain literal ends the
            // run.
            if (!Error.empty()) return false;
        }
        // Out is assigned only on success and is left as it was when Run returns false.
        Out = m_Out;
        return true;
    }

private:
    // Answers '\0' past the end, so callers may look ahead without their own bounds checks.
    char Peek(size_t Ahead) const { return m_Pos + Ahead < m_In.size() ? m_In[m_Pos + Ahead] : '\0'; }

    void CopyUntil(const std::string& End) {
        const size_t Found = m_In.find(End, m_Pos + 2);
        const size_t Stop = Found == std::string::npos ? m_In.size() : Found + End.size();
        m_Out.append(m_In, m_Pos, Stop - m_Pos);
        m_Pos = Stop;
    }

    // A preprocessing number, digit separators and exponents included.
    void CopyNumber() {
        const size_t Start = m_Pos;
        while (m_Pos < m_In.size()) {
            const char C = m_In[m_Pos];
            // A sign belongs to the number only right after e, E, p or P: "1e-5" is one token,
            // while "1-5" stops at the '-'. The first character is a digit, so m_Pos - 1 never
            // falls before Start here.
            if ((C == '+' || C == '-') && (m_In[m_Pos - 1] == 'e' || m_In[m_Pos - 1] == 'E' || m_In[m_Pos - 1] == 'p' ||
                                           m_In[m_Pos - 1] == 'P')) {
                ++m_Pos;
            } else if (IsIdentifierChar(C) || C == '.' || (C == '\'' && IsIdentifierChar(Peek(1)))) {
                ++m_Pos;
            } else {
                break;
            }
        }
        m_Out.append(m_In, Start, m_Pos - Start);
    }

    bool Identifier(std::string& Error) {
        const size_t Start = m_Pos;
        while (m_Pos < m_In.size() && IsIdentifierChar(m_In[m_Pos])) ++m_Pos;
        const std::string Word = m_In.substr(Start, m_Pos - Start);
        const char Next = Peek(0);
        // Only the whole word counts as a prefix, and the quote must follow at once: fooL"x"
        // copies fooL, and the literal is then read as a plain one.
        const bool Prefix = Word == "L" || Word == "u" || Word == "U" || Word == "u8";
        const bool RawPrefix = Word == "R" || Word == "LR" || Word == "uR" || Word == "UR" || Word == "u8R";
        if (Next == '"' && RawPrefix) return RawLiteral(Word, Error);
        if (Next == '"' && Prefix) return Literal(Word, Error);
        if (Next == '\'' && Prefix) return CharLiteral(Word, Error);
        m_Out += Word;
        return true;
    }

    // The body of a quoted literal from m_Pos (at the opening quote) to its
    // closing quote, escapes kept as they are.
    std::string QuotedBody(char Quote) {
        // A backslash skips the next character, so \" does not end the body. The scan also stops
        // at a newline, which ends an unclosed literal at its line. A trailing backslash can carry
        // End one past the input, hence the std::min calls below.
        size_t End = m_Pos + 1;
        while (End < m_In.size() && m_In[End] != Quote && m_In[End] != '\n') End += m_In[End] == '\\' ? 2 : 1;
        std::string Body = m_In.substr(m_Pos + 1, std::min(End, m_In.size()) - m_Pos - 1);
        // m_Pos lands one past the character that stopped the scan, the closing quote or the
        // newline.
        m_Pos = std::min(End + 1, m_In.size());
        return Body;
    }

    static bool HasNonAscii(const std::string& S) {
        for (unsigned char C : S)
            if (C >= 0x80) return true;
        return false;
    }

    // Non-ASCII runs become \x escapes; a literal is split after an escape
    // that a hex digit follows, so that the digit stays a character.
    bool EmitConverted(const std::string& Body, bool Raw, std::string& Error) {
        // Always emits a plain narrow quoted literal, even for a raw body. AfterHex records that a
        // \x escape was just written; C++ lets a hex escape swallow every hex digit after it.
        m_Out.push_back('"');
        bool AfterHex = false;
        for (size_t i = 0; i < Body.size();) {
            const unsigned char C = Body[i];
            if (C >= 0x80) {
                size_t End = i;
                while (End < Body.size() && static_cast<unsigned char>(Body[End]) >= 0x80) ++End;
                bool Ok = false;
                const std::string Bytes = ToCp932(Body.substr(i, End - i), Ok);
                if (!Ok) {
                    Error = "text that code page 932 cannot hold";
                    return false;
                }
                for (unsigned char B : Bytes) {
                    char Hex[8];
                    // "\\x%02X" writes four characters plus the terminator, which fits in the
                    // eight-byte buffer.
                    std::snprintf(Hex, sizeof Hex, "\\x%02X", B);
                    m_Out += Hex;
                }
                AfterHex = true;
                i = End;
                continue;
            }
            // Closing and reopening the literal keeps a following hex digit a character of its
            // own: \x82\xA0 followed by 1 becomes \x82\xA0""1, and adjacent literals join again.
            if (AfterHex && IsHexDigit(char(C))) m_Out += "\"\"";
            AfterHex = false;
            if (Raw) {
                // Everything of a raw literal is taken as it stands.
                if (C == '\\' || C == '"') m_Out.push_back('\\');
                if (C == '\n') {
                    m_Out += "\\n";
                } else {
                    m_Out.push_back(char(C));
                }
                ++i;
            } else if (C == '\\' && i + 1 < Body.size()) {
                const size_t Start = i;
                i += 2;
                const char Kind = Body[Start + 1];
                // In the source, every hex digit after \x belongs to that escape, so the escape is
                // copied with all of them.
                if (Kind == 'x') {
                    while (i < Body.size() && IsHexDigit(Body[i])) ++i;
                    m_Out.append(Body, Start, i - Start);
                    AfterHex = true;
                    continue;
                }
                // An octal escape takes at most three digits, the backslash and three more
                // characters: "\1234" copies "\123" and then '4' as a plain character. Other
                // escapes, such as \n or \", are copied as their two characters.
                if (Kind >= '0' && Kind <= '7')
                    while (i < Body.size() && i < Start + 4 && Body[i] >= '0' && Body[i] <= '7') ++i;
                m_Out.append(Body, Start, i - Start);
            } else {
                m_Out.push_back(char(C));
                ++i;
            }
        }
        m_Out.push_back('"');
        return true;
    }

    bool Literal(const std::string& Prefix, std::string& Error) {
        const size_t Start = m_Pos;
        const std::string Body = QuotedBody('"');
        // Identifier consumed the prefix without writing it, so it is written here, then the
        // literal exactly as written, escapes and closing quote included.
        if (!Prefix.empty() || !HasNonAscii(Body) || InsidePrefixingMacro(Start)) {
            m_Out += Prefix;
            m_Out.append(m_In, Start, m_Pos - Start);
            return true;
        }
        // m_Pos is already past the literal, so only the converted form is written.
        return EmitConverted(Body, false, Error);
    }

    bool CharLiteral(const std::string& Prefix, std::string& Error) {
        const size_t Start = m_Pos;
        const std::string Body = QuotedBody('\'');
        // A plain character literal holding non-ASCII text stops the whole run; prefixed character
        // literals are copied unchanged.
        if (Prefix.empty() && HasNonAscii(Body)) {
            Error = "a character literal of non-ASCII text";
            return false;
        }
        m_Out += Prefix;
        m_Out.append(m_In, Start, m_Pos - Start);
        return true;
    }

    bool RawLiteral(const std::string& Prefix, std::string& Error) {
        // m_Pos is at the opening quote, since Identifier consumed the prefix. Everything between
        // the quote and '(' is the delimiter: R"xy(a)xy" closes at ")xy\"".
        const size_t Open = m_In.find('(', m_Pos);
        if (Open == std::string::npos) {
            Error = "a raw literal without its opening";
            return false;
        }
        const std::string Delimiter = ")" + m_In.substr(m_Pos + 1, Open - m_Pos - 1) + "\"";
        const size_t Close = m_In.find(Delimiter, Open);
        if (Close == std::string::npos) {
            Error = "a raw literal without its end";
            return false;
        }
        const std::string Body = m_In.substr(Open + 1, Close - Open - 1);
        const size_t End = Close + Delimiter.size();
        // Only a bare R literal is converted; u8R, LR, uR and UR literals, and raw literals
        // without non-ASCII text, are copied with their prefix.
        if (Prefix != "R" || !HasNonAscii(Body)) {
            m_Out += Prefix;
            m_Out.append(m_In, m_Pos, End - m_Pos);
            m_Pos = End;
            return true;
        }
        // m_Pos moves past the literal before the body is emitted, so it is past the literal even
        // if conversion fails.
        m_Pos = End;
        return EmitConverted(Body, true, Error);
    }

    // Whether the literal just read stands alone inside a call of a macro
    // that pastes a prefix onto its argument: it is then not a plain literal.
    bool InsidePrefixingMacro(size_t Start) const {
        // Only the text before the literal is examined: blanks, one '(' and the identifier before
        // it, with blanks allowed in between. With WIDE in the set, WIDE( "abc") answers true.
        size_t i = Start;
        while (i > 0 && (m_In[i - 1] == ' ' || m_In[i - 1] == '\t')) --i;
        if (i == 0 || m_In[i - 1] != '(') return false;
        --i;
        while (i > 0 && (m_In[i - 1] == ' ' || m_In[i - 1] == '\t')) --i;
        const size_t End = i;
        while (i > 0 && IsIdentifierChar(m_In[i - 1])) --i;
        return m_PrefixingMacros.count(m_In.substr(i, End - i)) != 0;
    }

    // Borrowed, not copied: ConvertLiteralsToCp932 builds a temporary Converter, which keeps the
    // source alive for the Converter's whole life.
    const std::string& m_In;
    const std::set<std::string>& m_PrefixingMacros;
    size_t m_Pos = 0;
    std::string m_Out;
};

}  // namespace

bool ConvertLiteralsToCp932(const std::string& Source, const std::set<std::string>& PrefixingMacros, std::string& Out,
                            std::string& Error) {
    // Run treats a non-empty Error as failure after every token, so a message left from an earlier
    // call would stop the run at once.
    Error.clear();
    return Converter(Source, PrefixingMacros).Run(Out, Error);
}

// Searches the raw text for "#define", even inside comments or strings. The name must be followed
// directly by '(', and the parameter list must close on the same line. Only the rest of that line
// is searched for a prefix joined to the parameter text as written: "#define WIDE(x) L##x" adds
// WIDE.
void FindPrefixingMacros(const std::string& Source, std::set<std::string>& Names) {
    size_t Pos = 0;
    while ((Pos = Source.find("#define", Pos)) != std::string::npos) {
        // Skips the seven characters of "#define", so the next search starts after this one.
        Pos += 7;
        size_t i = Pos;
        while (i < Source.size() && (Source[i] == ' ' || Source[i] == '\t')) ++i;
        const size_t NameStart = i;
        while (i < Source.size() && IsIdentifierChar(Source[i])) ++i;
        const std::string Name = Source.substr(NameStart, i - NameStart);
        // With no '(' right after the name the macro is object-like, a space before '(' included,
        // and is skipped.
        if (i >= Source.size() || Source[i] != '(') continue;
        const size_t Close = Source.find(')', i);
        const size_t LineEnd = Source.find('\n', i);
        // When the last line has no newline, LineEnd is npos and any close parenthesis passes this
        // test.
        if (Close == std::string::npos || Close > LineEnd) continue;
        const std::string Parameter = Source.substr(i + 1, Close - i - 1);
        const std::string Body =
            Source.substr(Close + 1, LineEnd == std::string::npos ? std::string::npos : LineEnd - Close - 1);
        for (const char* Prefix : {"u8##", "u##", "U##", "L##"})
            if (Body.find(Prefix + Parameter) != std::string::npos) Names.insert(Name);
    }
}
