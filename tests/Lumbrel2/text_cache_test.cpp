#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/DX9TTextCache.h"
#include "graphics/SplitSJIS.h"

namespace {

using nsDX9T::nsGraphics::DX9TTextCache;
using nsDX9T::nsGraphics::SplitSJIS;

TEST(SplitSJISTest, DoubleByteCharactersAreOneCodeAndTheTextEndsWithZero) {
    struct Case {
        const char* What;
        std::string Text;
        std::u16string Codes;
    };
    const Case Cases[] = {
        {"ascii and a line break", "a\nb", {u'a', 10, u'b', 0}},
        {"full-width space and hiragana", "\x81\x40\x82\xA0", {0x8140, 0x82A0, 0}},
        {"upper lead range", "\xE0\x40\xFC\xFC", {0xE040, 0xFCFC, 0}},
        {"half-width kana and 0x80 stand alone", "\xA0\xDF\x80", {0xA0, 0xDF, 0x80, 0}},
        {"a lead byte at the end takes 0", "a\x82", {u'a', 0x8200, 0}},
        {"the trail of a pair may be any byte",
         "\x82\x0A"
         "b",
         {0x820A, u'b', 0}},
        {"empty", "", {0}},
    };
    for (const Case& C : Cases) {
        std::u16string Codes = u"stale";
        SplitSJIS(C.Text, Codes);
        EXPECT_EQ(Codes, C.Codes) << C.What;
    }
}

TEST(TextCacheKeyTest, ColourIsNotPartOfTheKeyButFontAndStyleAre) {
    EXPECT_EQ(DX9TTextCache::MakeKey("abc", "Gothic", 20, false, false), "abc_Gothic_20_0");
    EXPECT_EQ(DX9TTextCache::MakeKey("abc", "Gothic", 20, true, true), "abc_Gothic_20_3");
    EXPECT_EQ(DX9TTextCache::MakeKey("abc", "Gothic", 20, false, true), "abc_Gothic_20_2");
    // The joiner is not escaped: these two share one texture.
    EXPECT_EQ(DX9TTextCache::MakeKey("a_b", "c", 16, false, false),
              DX9TTextCache::MakeKey("a", "b_c", 16, false, false));
    // Long texts are never cut to one key.
    const std::string Long(2000, 'x');
    EXPECT_NE(DX9TTextCache::MakeKey(Long + "1", "f", 16, false, false),
              DX9TTextCache::MakeKey(Long + "2", "f", 16, false, false));
}

// Entries booked by hand: sizes in texture pixels, last use from a fake clock.
struct Booked {
    const char* Key;
    unsigned Side;
    DWORD LastUse;
};

void Fill(DX9TTextCache& Cache, const std::vector<Booked>& Entries) {
    for (const Booked& B : Entries) Cache.Book(B.Key, nullptr, B.Side, B.Side, 1, 1).lastUse = B.LastUse;
}

std::vector<std::string> Keys(const DX9TTextCache& Cache) {
    std::vector<std::string> Out;
    for (const auto& [Key, Entry] : Cache.GetEntries()) Out.push_back(Key);
    return Out;
}

TEST(TextCacheEvictionTest, OldestGoesFirstThenTheLargestThenKeyOrder) {
    DX9TTextCache Cache(4 * 16 * 16 * 4);  // room for four 16 × 16 textures
    Fill(Cache, {{"d", 16, 500}, {"b", 16, 100}, {"a", 16, 100}, {"c", 32, 100}, {"e", 16, 900}});
    EXPECT_EQ(Cache.GetBytes(), 4u * 1024 + 4096);

    Cache.Evict(1000);  // a, b and c are equally old: c is the largest
    EXPECT_EQ(Keys(Cache), (std::vector<std::string>{"a", "b", "d", "e"}));
    EXPECT_EQ(Cache.GetBytes(), 4u * 1024);

    Cache.Book("f", nullptr, 16, 16, 1, 1).lastUse = 1000;
    Cache.Evict(1000);  // a and b are equal in age and size: a is first in key order
    EXPECT_EQ(Keys(Cache), (std::vector<std::string>{"b", "d", "e", "f"}));

    Cache.SetLimit(2 * 1024);
    Cache.Evict(1000);
    EXPECT_EQ(Keys(Cache), (std::vector<std::string>{"e", "f"}));
    EXPECT_EQ(Cache.GetBytes(), 2u * 1024);
}

TEST(TextCacheEvictionTest, AgesAreTakenAcrossTheClockWrap) {
    DX9TTextCache Cache(16 * 16 * 4);
    // Drawn just before the wrap, and just after it.
    Fill(Cache, {{"after", 16, 0x00000005u}, {"before", 16, 0xFFFFFFF0u}});
    Cache.Evict(0x00000010u);
    EXPECT_EQ(Keys(Cache), (std::vector<std::string>{"after"}));

    // Without a wrap a later time is younger as usual.
    DX9TTextCache Plain(16 * 16 * 4);
    Fill(Plain, {{"late", 16, 0xFFFFFFF0u}, {"early", 16, 0x00000005u}});
    Plain.Evict(0xFFFFFFFFu);
    EXPECT_EQ(Keys(Plain), (std::vector<std::string>{"late"}));
}

TEST(TextCacheEvictionTest, AnEntryLargerThanTheLimitRaisesItAndStays) {
    DX9TTextCache Cache(1000);
    Cache.Book("big", nullptr, 32, 32, 30, 20);
    EXPECT_EQ(Cache.GetLimit(), 4096u);
    Cache.Evict(123456);
    EXPECT_EQ(Keys(Cache), (std::vector<std::string>{"big"}));
    // The limit never shrinks again; the next text pushes the big one out.
    Cache.Book("small", nullptr, 8, 8, 5, 5).lastUse = 123456;
    Cache.Evict(123456);
    EXPECT_EQ(Keys(Cache), (std::vector<std::string>{"small"}));
    EXPECT_EQ(Cache.GetLimit(), 4096u);
}

}  // namespace
