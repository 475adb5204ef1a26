#include "FaceMatch.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include "WindowsFaces.h"

namespace {

struct Found {
    FaceFile File;
    bool Named = false;  // one of its families is the one asked for
};

// fontconfig's best answer for Family; no path when it has none that fits.
Found Ask(const std::string& Family, bool Bold, bool Italic, bool NeedJapanese) {
    Found Out;
    if (FcInit() != FcTrue) return Out;
    FcPattern* Pattern = FcPatternCreate();
    if (!Pattern) return Out;
    if (!Family.empty()) FcPatternAddString(Pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(Family.c_str()));
    FcPatternAddString(Pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddInteger(Pattern, FC_WEIGHT, Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(Pattern, FC_SLANT, Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, Pattern, FcMatchPattern);
    FcDefaultSubstitute(Pattern);
    FcResult Result;
    FcPattern* Match = FcFontMatch(nullptr, Pattern, &Result);
    FcPatternDestroy(Pattern);
    if (!Match) return Out;
    FcLangSet* Langs = nullptr;
    const bool Japanese = FcPatternGetLangSet(Match, FC_LANG, 0, &Langs) == FcResultMatch &&
                          FcLangSetHasLang(Langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
    FcChar8* File = nullptr;
    if ((Japanese || !NeedJapanese) && FcPatternGetString(Match, FC_FILE, 0, &File) == FcResultMatch) {
        Out.File.Path = reinterpret_cast<const char*>(File);
        FcPatternGetInteger(Match, FC_INDEX, 0, &Out.File.Index);
        FcChar8* Name = nullptr;
        for (int i = 0; FcPatternGetString(Match, FC_FAMILY, i, &Name) == FcResultMatch; ++i) {
            if (i == 0) Out.File.Family = reinterpret_cast<const char*>(Name);
            if (!Family.empty() && strcasecmp(reinterpret_cast<const char*>(Name), Family.c_str()) == 0)
                Out.Named = true;
        }
    }
    FcPatternDestroy(Match);
    return Out;
}

}  // namespace

FaceFile MatchFace(const std::string& FaceUtf8, bool Bold, bool Italic, bool NeedJapanese) {
    const char* StandIn = WindowsFaceStandIn(FaceUtf8);
    const std::string Family = StandIn ? StandIn : FaceUtf8;
    // The face itself, by the family it names.
    Found Own = Ask(Family, Bold, Italic, NeedJapanese);
    if (!Own.File.Path.empty() && Own.Named) {
        Own.File.StandIn = StandIn != nullptr;
        return Own.File;
    }
    // Else the fallback, and failing that whatever fontconfig offers, with
    // Japanese when it has any: all of them drawn as a Windows face.
    Found Other = Ask(kFallbackFamily, Bold, Italic, NeedJapanese);
    if (Other.File.Path.empty()) Other = Ask(kFallbackFamily, Bold, Italic, false);
    Other.File.StandIn = true;
    return Other.File;
}
