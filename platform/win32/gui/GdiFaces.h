// The font files behind the GDI stand-in's fonts: the Windows faces that
// games ask for answered by the installed IPA fonts as the desktop player's
// kit answers them (fonts/FaceMatch.h), each fontconfig answer
// and each opened face kept for the program's life, and one FreeType size
// object per face and size. Not locked: the GDI state's lock covers it.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <map>
#include <string>
#include <tuple>
#include <utility>

struct GdiFaceChoice {
    FT_Face Face = nullptr;  // null when no font can be found
    // The face stands in for a Windows face (named, or answered in place of
    // an unknown one): its em fills the cell, as the Windows faces' do.
    bool StandIn = false;
};

class GdiFaces {
public:
    GdiFaces() = default;
    ~GdiFaces();
    GdiFaces(const GdiFaces&) = delete;
    GdiFaces& operator=(const GdiFaces&) = delete;

    // FreeType and fontconfig are up.
    bool Ready();
    FT_Library Library() const { return m_Library; }

    // The face for a font's face name (CP932). A Japanese character set
    // needs a face that has the characters, as Windows would substitute one.
    GdiFaceChoice Choose(const char* FaceNameCp932, bool Bold, bool Italic, bool NeedJapanese);

    // Face at Ppem (26.6), made the face's active size.
    FT_Size Size(FT_Face Face, FT_F26Dot6 Ppem);

    // How many font files were opened so far (each is opened once).
    int FilesOpened() const { return m_FilesOpened; }

private:
    FT_Face Open(const std::string& File, int Index);

    FT_Library m_Library = nullptr;
    bool m_FontconfigReady = false;
    int m_FilesOpened = 0;
    std::map<std::tuple<std::string, bool, bool, bool>, GdiFaceChoice> m_Choices;
    std::map<std::pair<std::string, int>, FT_Face> m_Files;
    std::map<std::pair<FT_Face, FT_F26Dot6>, FT_Size> m_Sizes;
};
