#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tools/Cp932Literals.h"

namespace {

// Sources are UTF-8, as the files of the tree are; this file's own plain
// literals are compiled to code page 932.
std::string Utf8(const char8_t* Text) { return reinterpret_cast<const char*>(Text); }

std::string Convert(const std::string& Source, const std::set<std::string>& Macros = {}) {
    std::string Out, Error;
    EXPECT_TRUE(ConvertLiteralsToCp932(Source, Macros, Out, Error)) << Error;
    return Out;
}

// The bytes a rewritten literal (or several adjacent ones) stands for.
std::string BytesOf(const std::string& Literals) {
    std::string Bytes;
    bool Inside = false;
    for (size_t i = 0; i < Literals.size(); ++i) {
        const char C = Literals[i];
        if (C == '"') {
            Inside = !Inside;
        } else if (Inside && C == '\\') {
            const char Kind = Literals[++i];
            if (Kind == 'x') {
                Bytes.push_back(char(std::stoi(Literals.substr(i + 1, 2), nullptr, 16)));
                i += 2;
            } else {
                Bytes.push_back(Kind == 'n' ? '\n' : Kind);
            }
        } else if (Inside) {
            Bytes.push_back(C);
        }
    }
    return Bytes;
}

TEST(Cp932Literals, TextLiteralsBecomeTheBytesThatGccMakesOfThem) {
    // This file is compiled to code page 932: its literals are the reference.
    const std::pair<const char*, std::string> Cases[] = {
        {"表示", Utf8(u8"\"表示\"")},
        {"エラー！: %s", Utf8(u8"\"エラー！: %s\"")},
        {"表a1", Utf8(u8"\"表a1\"")},  // a hex digit after the escapes stays a character
        {"\\表\"\n", Utf8(u8"\"\\\\表\\\"\\n\"")},
        {"a\x41表", Utf8(u8"\"a\\x41表\"")},
        {"（CommandType = %d）", Utf8(u8"\"（CommandType = %d）\"")},
    };
    for (const auto& [Compiled, Source] : Cases) {
        const std::string Out = Convert(Source);
        for (unsigned char C : Out) EXPECT_LT(C, 0x80) << Out;
        EXPECT_EQ(BytesOf(Out), std::string(Compiled)) << Source;
    }
    EXPECT_EQ(BytesOf(Convert(Utf8(u8"R\"x(表\\n\")x\""))), std::string("表\\n\""));
}

TEST(Cp932Literals, EverythingElseStaysAsItIs) {
    const std::string Kept[] = {
        Utf8(u8"// 表 in a comment \"表\"\n"),
        Utf8(u8"/* 表 */ int a = 1'000'000; auto b = 0x1'FF; char c = 'a';"),
        Utf8(u8"auto u = u8\"表\"; auto w = L\"表\"; auto r = u8R\"(表)\";"),
        "#include \"plain.h\"\nconst char* s = \"ascii only\\x41\";",
        Utf8(u8"U8(\"表\")"),
    };
    for (const std::string& Source : Kept) EXPECT_EQ(Convert(Source, {"U8"}), Source);
    // After a digit separator the scan goes on as before.
    EXPECT_EQ(BytesOf(Convert(Utf8(u8"int n = 1'000; const char* t = \"表\";"))), std::string("表"));
}

TEST(Cp932Literals, WhatCannotBeRewrittenIsRefused) {
    std::string Out, Error;
    EXPECT_FALSE(ConvertLiteralsToCp932(Utf8(u8"char c = '表';"), {}, Out, Error));
    EXPECT_FALSE(Error.empty());
    EXPECT_FALSE(ConvertLiteralsToCp932("auto s = \"\xC4\x81\";", {}, Out, Error));  // ā has no CP932 form
    EXPECT_FALSE(ConvertLiteralsToCp932("auto s = R\"x(never closed", {}, Out, Error));
}

TEST(Cp932Literals, MacrosThatPasteAPrefixAreFound) {
    std::set<std::string> Names;
    FindPrefixingMacros(
        "#define U8(literal) (reinterpret_cast<const char*>(u8##literal))\n"
        "#define WIDE(x) L##x\n#define PLAIN(x) x\n#define NOARGS u8##x\n",
        Names);
    EXPECT_EQ(Names, (std::set<std::string>{"U8", "WIDE"}));
}

}  // namespace
