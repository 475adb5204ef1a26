#include "WindowsFaces.h"

namespace {

// One row of the table; several rows may share one installed family.
struct FaceAlias {
    const char8_t* Windows;  // UTF-8 whatever the execution character set
    const char* Installed;
};

// With and without the space that Windows writes inside the names.
const FaceAlias kAliases[] = {
    {u8"ＭＳ ゴシック", "IPAGothic"},    {u8"ＭＳゴシック", "IPAGothic"},    {u8"MS Gothic", "IPAGothic"},
    {u8"ＭＳ Ｐゴシック", "IPAPGothic"}, {u8"ＭＳＰゴシック", "IPAPGothic"}, {u8"MS PGothic", "IPAPGothic"},
    {u8"MS UI Gothic", "IPAPGothic"},    {u8"メイリオ", "IPAPGothic"},       {u8"Meiryo", "IPAPGothic"},
    {u8"ＭＳ 明朝", "IPAMincho"},        {u8"ＭＳ明朝", "IPAMincho"},        {u8"MS Mincho", "IPAMincho"},
    {u8"ＭＳ Ｐ明朝", "IPAPMincho"},     {u8"ＭＳＰ明朝", "IPAPMincho"},     {u8"MS PMincho", "IPAPMincho"},
};

}  // namespace

// The match is exact and case-sensitive, byte for byte in UTF-8, and the first matching row
// answers.
const char* WindowsFaceStandIn(const std::string& FaceUtf8) {
    for (const FaceAlias& A : kAliases)
        if (FaceUtf8 == reinterpret_cast<const char*>(A.Windows)) return A.Installed;
    return nullptr;
}

std::vector<std::string> WindowsFaceNames() {
    std::vector<std::string> Names;
    for (const FaceAlias& A : kAliases) Names.push_back(reinterpret_cast<const char*>(A.Windows));
    return Names;
}
