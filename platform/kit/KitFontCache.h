// The fonts behind the kit's text planes: faces found as both players find
// them (fonts/FaceMatch.h: the Windows face names that scripts use are
// mapped onto the installed Japanese fonts, and an unknown face falls back
// to a Japanese Gothic), glyphs
// rendered by FreeType and kept in a bounded cache. One cache serves the
// process; its lock makes it safe from any thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct KitFontRequest {
    std::string Face;  // CP932, as the engine names it
    int Height = 0;    // > 0 cell height in pixels; < 0 character (em) height; 0 draws nothing
    int Weight = 400;  // 600 and above is bold
    bool Italic = false;
};

// One line of text as coverage: Width x Height bytes, 0 to 255, rows top down.
struct KitTextCoverage {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Alpha;
};

class KitFontCache {
public:
    // Heights beyond this are drawn at it; a line is cut at this width.
    static constexpr int kMaxHeight = 512;
    static constexpr int kMaxWidth = 8192;

    static KitFontCache& Instance();

    // Renders Text (UTF-32) on one line, its cell's top at row 0. Empty
    // coverage when nothing can be drawn (no font, height 0, no glyph).
    KitTextCoverage Render(const KitFontRequest& Request, const std::u32string& Text);

    // Where the pen stands after Text as Render places it (at most the
    // width of a line): the end of a head of a longer text in its rendering.
    int Advance(const KitFontRequest& Request, const std::u32string& Text);

    // The family name that a face resolves to (for tests and diagnostics).
    std::string ResolveFamily(const std::string& FaceCp932);
    // Drops every rendered glyph, so that the next texts render theirs anew
    // (for tests and benchmarks).
    void ForgetGlyphs();

    KitFontCache(const KitFontCache&) = delete;
    KitFontCache& operator=(const KitFontCache&) = delete;

private:
    KitFontCache();
    ~KitFontCache();
    struct Impl;
    Impl* m_Impl;
};

// CP932 bytes to code points; a byte that does not convert becomes U+FFFD.
std::u32string KitCp932ToUtf32(const std::string& Cp932);
