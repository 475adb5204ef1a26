#include "win32/gui/GdiFaces.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include "win32/CodePage.h"

namespace {

// The faces Windows games ask for, answered by the IPA fonts.
struct FaceAlias {
    const char8_t* Windows;  // UTF-8 whatever the execution character set
    const char* Installed;
};
const FaceAlias Aliases[] = {
    {u8"ＭＳ ゴシック", "IPAGothic"},   {u8"ＭＳゴシック", "IPAGothic"},   {u8"MS Gothic", "IPAGothic"},
    {u8"ＭＳ Ｐゴシック", "IPAPGothic"}, {u8"ＭＳＰゴシック", "IPAPGothic"}, {u8"MS PGothic", "IPAPGothic"},
    {u8"MS UI Gothic", "IPAPGothic"},   {u8"メイリオ", "IPAPGothic"},      {u8"Meiryo", "IPAPGothic"},
    {u8"ＭＳ 明朝", "IPAMincho"},       {u8"ＭＳ明朝", "IPAMincho"},       {u8"MS Mincho", "IPAMincho"},
    {u8"ＭＳ Ｐ明朝", "IPAPMincho"},     {u8"ＭＳＰ明朝", "IPAPMincho"},     {u8"MS PMincho", "IPAPMincho"},
};
const char* const FallbackFamily = "IPAGothic";

struct FontFile {
    std::string Path;  // empty when fontconfig knows no fitting font
    int Index = 0;
    bool Named = false;  // one of its families is the one asked for
};

FontFile Match(const std::string& Family, bool Bold, bool Italic, bool NeedJapanese) {
    FontFile Out;
    FcPattern* Pattern = FcPatternCreate();
    if (!Pattern) return Out;
    if (!Family.empty()) FcPatternAddString(Pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(Family.c_str()));
    FcPatternAddString(Pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddInteger(Pattern, FC_WEIGHT, Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(Pattern, FC_SLANT, Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, Pattern, FcMatchPattern);
    FcDefaultSubstitute(Pattern);
    FcResult Result;
    FcPattern* Found = FcFontMatch(nullptr, Pattern, &Result);
    FcPatternDestroy(Pattern);
    if (!Found) return Out;
    FcChar8* File = nullptr;
    FcLangSet* Langs = nullptr;
    bool Japanese = FcPatternGetLangSet(Found, FC_LANG, 0, &Langs) == FcResultMatch &&
                    FcLangSetHasLang(Langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
    if ((Japanese || !NeedJapanese) && FcPatternGetString(Found, FC_FILE, 0, &File) == FcResultMatch) {
        Out.Path = reinterpret_cast<const char*>(File);
        FcPatternGetInteger(Found, FC_INDEX, 0, &Out.Index);
        FcChar8* Name = nullptr;
        for (int i = 0; !Family.empty() && FcPatternGetString(Found, FC_FAMILY, i, &Name) == FcResultMatch; ++i)
            if (strcasecmp(reinterpret_cast<const char*>(Name), Family.c_str()) == 0) Out.Named = true;
    }
    FcPatternDestroy(Found);
    return Out;
}

}  // namespace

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
    ++m_FilesOpened;
    if (FT_New_Face(m_Library, File.c_str(), Index, &Face) != 0) Face = nullptr;
    if (Face && !FT_IS_SCALABLE(Face)) {
        FT_Done_Face(Face);
        Face = nullptr;
    }
    return m_Files[Key] = Face;
}

GdiFaceChoice GdiFaces::Choose(const char* FaceNameCp932, bool Bold, bool Italic, bool NeedJapanese) {
    auto Key = std::make_tuple(std::string(FaceNameCp932), Bold, Italic, NeedJapanese);
    auto It = m_Choices.find(Key);
    if (It != m_Choices.end()) return It->second;

    std::string Family = Cp932ToUtf8(FaceNameCp932);
    bool Aliased = false;
    for (const FaceAlias& A : Aliases)
        if (Family == reinterpret_cast<const char*>(A.Windows)) {
            Family = A.Installed;
            Aliased = true;
        }

    GdiFaceChoice Choice;
    for (const std::string& Try : {Family, std::string(FallbackFamily)}) {
        FontFile File = Match(Try, Bold, Italic, NeedJapanese);
        if (File.Path.empty()) continue;
        if (FT_Face Face = Open(File.Path, File.Index)) {
            Choice.Face = Face;
            Choice.StandIn = Aliased || !File.Named || Try != Family;
            break;
        }
    }
    return m_Choices[Key] = Choice;
}

FT_Size GdiFaces::Size(FT_Face Face, FT_F26Dot6 Ppem) {
    auto Key = std::make_pair(Face, Ppem);
    auto It = m_Sizes.find(Key);
    if (It != m_Sizes.end()) {
        FT_Activate_Size(It->second);
        return It->second;
    }
    FT_Size Made = nullptr;
    if (FT_New_Size(Face, &Made) != 0) return nullptr;
    FT_Activate_Size(Made);
    if (FT_Set_Char_Size(Face, 0, Ppem, 72, 72) != 0) {
        FT_Done_Size(Made);
        return nullptr;
    }
    return m_Sizes[Key] = Made;
}
