/*
 * Turns hex-pair text into bytes in one pass. HexValue maps one digit to 0–15 or -1, and
 * ParseHexCorpusFile holds a pending high nibble until its partner digit arrives, skipping white
 * space and comment lines.
 */
#include "HexCorpus.h"

namespace {

int HexValue(char C) {
    if (C >= '0' && C <= '9') return C - '0';
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    return -1;
}

}  // namespace

bool ParseHexCorpusFile(const std::string& Text, std::string& Bytes) {
    Bytes.clear();
    int High = -1;
    bool LineStart = true;
    for (size_t i = 0; i < Text.size(); ++i) {
        const char C = Text[i];
        // A "#" counts only at a line's start. The skip stops on the newline, which the loop's ++i
        // then passes, so LineStart stays true for the next line.
        if (LineStart && C == '#') {
            while (i < Text.size() && Text[i] != '\n') ++i;
            continue;
        }
        LineStart = C == '\n';
        if (C == ' ' || C == '\t' || C == '\r' || C == '\n') continue;
        const int Value = HexValue(C);
        if (Value < 0) return false;
        if (High < 0) {
            High = Value;
        } else {
            Bytes.push_back(char(High * 16 + Value));
            High = -1;
        }
    }
    // An odd count of digits, such as "abc", leaves a nibble pending and fails.
    return High < 0;
}
