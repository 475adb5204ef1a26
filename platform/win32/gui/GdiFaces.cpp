/*
 * Caches fonts for the GDI layer in three maps. Choose turns a face name and style into a match
 * and opens its file once through Open; Size hands out one FreeType size per face and pixel size,
 * making it active on every call. Ready must succeed first, since Open uses the library handle.
 */
#include "win32/gui/GdiFaces.h"

#include <fontconfig/fontconfig.h>

#include "fonts/FaceMatch.h"
#include "win32/CodePage.h"

GdiFaces::~GdiFaces() {
    // Sizes go with their faces.
    for (auto& Entry : m_Files)
        if (Entry.second) FT_Done_Face(Entry.second);
    if (m_Library) FT_Done_FreeType(m_Library);
}

bool GdiFaces::Ready() {
    if (!m_Library && FT_Init_FreeType(&m_Library) != 0) m_Library = nullptr;
    if (!m_FontconfigReady) m_FontconfigReady = FcInit() == FcTrue;
    return m_Library && m_FontconfigReady;
}

FT_Face GdiFaces::Open(const std::string& File, int Index) {
    auto Key = std::make_pair(File, Index);
    auto It = m_Files.find(Key);
    if (It != m_Files.end()) return It->second;
    FT_Face Face = nullptr;
    // Counted before the attempt, so failed opens count too; a failed or unscalable face is stored
    // as null and never retried.
    ++m_FilesOpened;
    if (FT_New_Face(m_Library, File.c_str(), Index, &Face) != 0) Face = nullptr;
    if (Face && !FT_IS_SCALABLE(Face)) {
        FT_Done_Face(Face);
        Face = nullptr;
    }
    return m_Files[Key] = Face;
}

GdiFaceChoice GdiFaces::Choose(const char* FaceNameCp932, bool Bold, bool Italic, bool NeedJapanese) {
    // The name is copied into the key, so the caller's buffer need not outlive the call.
    auto Key = std::make_tuple(std::string(FaceNameCp932), Bold, Italic, NeedJapanese);
    auto It = m_Choices.find(Key);
    if (It != m_Choices.end()) return It->second;

    GdiFaceChoice Choice;
    const FaceFile File = MatchFace(Cp932ToUtf8(FaceNameCp932), Bold, Italic, NeedJapanese);
    if (!File.Path.empty()) {
        Choice.Face = Open(File.Path, File.Index);
        Choice.StandIn = File.StandIn;
    }
    return m_Choices[Key] = Choice;
}

FT_Size GdiFaces::Size(FT_Face Face, FT_F26Dot6 Ppem) {
    auto Key = std::make_pair(Face, Ppem);
    auto It = m_Sizes.find(Key);
    if (It != m_Sizes.end()) {
        // Activated on a hit too, since the face may have switched to another of its sizes
        // meanwhile.
        FT_Activate_Size(It->second);
        return It->second;
    }
    FT_Size Made = nullptr;
    if (FT_New_Size(Face, &Made) != 0) return nullptr;
    FT_Activate_Size(Made);
    // At 72 dpi a 26.6 char size equals pixels per em: a Ppem of 16×64 gives a 16-pixel em.
    if (FT_Set_Char_Size(Face, 0, Ppem, 72, 72) != 0) {
        FT_Done_Size(Made);
        return nullptr;
    }
    return m_Sizes[Key] = Made;
}
