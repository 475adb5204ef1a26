/*
 * Checks CFastPlane's pixel blits and fills against values worked out by hand or by a reference
 * formula. The Fill helper sets the fill colour before Create, so each new plane starts in that
 * colour. Pixels are then set one by one, a Blt method mixes the source into the destination, and
 * GetPixel reads the result. The tests cover the five mixing kinds, colour keys, source alpha,
 * clipping with extreme coordinates, blits within one plane and refused sizes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "kit/CFastPlane.h"

namespace {

// Reads one row left to right so a whole row can be compared in one EXPECT.
std::vector<DWORD> Row(const CFastPlane& Plane, int Y) {
    std::vector<DWORD> Out;
    for (int X = 0; X < Plane.GetWidth(); ++X) Out.push_back(Plane.GetPixel(X, Y));
    return Out;
}

// The fill colour must be set before Create, which paints the new plane with it; the ASSERT leaves
// only this helper on failure.
void Fill(CFastPlane& Plane, int W, int H, DWORD Color, bool Alpha = false) {
    Plane.SetFillColor(Color);
    ASSERT_EQ(Plane.Create(W, H, Alpha), 0);
}

TEST(FastPlaneTest, EachMixingRuleGivesTheHandComputedPixel) {
    struct Case {
        const char* Name;
        int Mode;  // 0 copy, 1 blend, 2 alpha, 3 add, 4 sub
        BYTE A;
        DWORD Expected;
    };
    // Source (200, 100, 0) over destination (100, 200, 50).
    const Case Cases[] = {
        {"copy", 0, 255, KitRGB(200, 100, 0)},
        {"blend 255 copies", 1, 255, KitRGB(200, 100, 0)},
        {"blend 128", 1, 128, KitRGB(150, 150, 25)},
        {"plain source by alpha counts as opaque", 2, 128, KitRGB(150, 150, 25)},
        {"add saturates", 3, 255, KitRGB(255, 255, 50)},
        {"add weighted", 3, 128, KitRGB(200, 250, 50)},
        {"sub saturates", 4, 255, KitRGB(0, 100, 50)},
        {"sub weighted", 4, 128, KitRGB(0, 150, 50)},
    };
    // Blend 128 on red gives (200 * 128 + 100 * 127 + 127) / 255 = 150, and on blue (0 + 50 * 127
    // + 127) / 255 = 25. Add 128 weights the source by 255 * 128 = 32640 of 65025, so red gains
    // (200 * 32640 + 32512) / 65025 = 100 to reach 200, and green gains 50 to reach 250. Sub takes
    // the same amounts away, stopping at 0.
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Fresh 1 x 1 planes for each case, so no result carries over into the next.
        CFastPlane Src, Dst;
        Fill(Src, 1, 1, KitRGB(200, 100, 0));
        Fill(Dst, 1, 1, KitRGB(100, 200, 50));
        switch (C.Mode) {
            case 0: Src.BltCopy(Dst, 0, 0, nullptr, false); break;
            case 1: Src.BltBlend(Dst, 0, 0, nullptr, C.A, false); break;
            case 2: Src.BltAlpha(Dst, 0, 0, nullptr, C.A); break;
            case 3: Src.BltAdd(Dst, 0, 0, nullptr, C.A, false); break;
            case 4: Src.BltSub(Dst, 0, 0, nullptr, C.A, false); break;
        }
        EXPECT_EQ(Dst.GetPixel(0, 0), C.Expected);
    }
}

TEST(FastPlaneTest, AlphaChannelDecidesWhateverTheColourAndIsWeightedByA) {
    CFastPlane Src, Dst;
    Fill(Src, 3, 1, 0, true);
    Src.SetPixel(0, 0, 0x0000FF00u);  // transparent pure green
    Src.SetPixel(1, 0, 0xFFFF0000u);  // opaque red
    Src.SetPixel(2, 0, 0x80FF0000u);  // half red
    Src.SetColorKey(255, 0, 0);       // never used by the alpha blit
    Fill(Dst, 3, 1, KitRGB(0, 0, 255));
    // With A = 255 the half-red pixel weighs 128 * 255 = 32640. Red comes to (255 * 32640 + 32512)
    // / 65025 = 128, and blue keeps (255 * 32385 + 32512) / 65025 = 127.
    Src.BltAlpha(Dst, 0, 0, nullptr, 255);
    EXPECT_EQ(Row(Dst, 0), (std::vector<DWORD>{KitRGB(0, 0, 255), KitRGB(255, 0, 0), KitRGB(128, 0, 127)}));

    Fill(Dst, 3, 1, KitRGB(0, 0, 255));
    // At A = 128 the weight drops to 128 * 128 = 16384. Red becomes (255 * 16384 + 32512) / 65025
    // = 64, and blue (255 * 48641 + 32512) / 65025 = 191.
    Src.BltAlpha(Dst, 0, 0, nullptr, 128);
    EXPECT_EQ(Dst.GetPixel(2, 0), KitRGB(64, 0, 191));
}

TEST(FastPlaneTest, ColourKeySkipsExactlyTheKeyColourWhereHonoured) {
    CFastPlane Src, Dst;
    Fill(Src, 3, 1, 0);
    Src.SetPixel(0, 0, KitRGB(0, 255, 0));
    // One step off the key in green, so only the exact key colour is skipped.
    Src.SetPixel(1, 0, KitRGB(0, 254, 0));
    Src.SetPixel(2, 0, KitRGB(255, 0, 0));
    Src.SetColorKey(0, 255, 0);
    const DWORD Blue = KitRGB(0, 0, 255);

    Fill(Dst, 3, 1, Blue);
    Src.BltCopy(Dst, 0, 0, nullptr, true);
    EXPECT_EQ(Row(Dst, 0), (std::vector<DWORD>{Blue, KitRGB(0, 254, 0), KitRGB(255, 0, 0)}));

    Fill(Dst, 3, 1, Blue);
    Src.BltCopy(Dst, 0, 0, nullptr, false);
    EXPECT_EQ(Dst.GetPixel(0, 0), KitRGB(0, 255, 0));

    Fill(Dst, 3, 1, Blue);
    Src.BltBlend(Dst, 0, 0, nullptr, 128, true);
    EXPECT_EQ(Dst.GetPixel(0, 0), Blue);

    Fill(Dst, 3, 1, 0);
    // On a black destination, the keyed add leaves the key pixel at 0, and the unkeyed add below
    // brings in full green.
    Src.BltAdd(Dst, 0, 0, nullptr, 255, true);
    EXPECT_EQ(Row(Dst, 0), (std::vector<DWORD>{0, KitRGB(0, 254, 0), KitRGB(255, 0, 0)}));
    Src.BltAdd(Dst, 0, 0, nullptr, 255, false);
    EXPECT_EQ(Dst.GetPixel(0, 0), KitRGB(0, 255, 0));

    Fill(Dst, 3, 1, KitRGB(255, 255, 255));
    // From white, a green of 254 leaves 1 and full red leaves 0, while the keyed pixel stays
    // untouched.
    Src.BltSub(Dst, 0, 0, nullptr, 255, true);
    EXPECT_EQ(Row(Dst, 0), (std::vector<DWORD>{KitRGB(255, 255, 255), KitRGB(255, 1, 255), KitRGB(0, 255, 255)}));

    // A plane without a key draws everything even when asked to use one.
    Src.ClearColorKey();
    Fill(Dst, 3, 1, Blue);
    Src.BltCopy(Dst, 0, 0, nullptr, true);
    EXPECT_EQ(Dst.GetPixel(0, 0), KitRGB(0, 255, 0));
}

// The blits mix whole rows at once; each pixel must still come out as the
// channel formula of its kind gives it, in every lane, for any colours.
uint32_t Ch(uint32_t P, int Shift) { return (P >> Shift) & 0xFFu; }

// Reference result for A from 0 to 255. W is the source weight on a 0..65025 (255 * 255) scale,
// taken from the source's alpha byte or from 255 for a plain source; adding 32512, just under half
// of 65025, rounds to nearest. The destination's alpha byte passes through. Mode 1 ignores source
// alpha, mode 2 mixes by W, and modes 3 and 4 add or subtract the weighted source, clamped to
// 0..255.
uint32_t Expected(int Mode, uint32_t S, uint32_t D, uint32_t A, bool SrcAlpha) {
    const uint32_t W = (SrcAlpha ? Ch(S, 24) : 255u) * A;
    uint32_t Out = D & 0xFF000000u;
    for (int Shift = 0; Shift < 24; Shift += 8) {
        const int32_t Part = int32_t((Ch(S, Shift) * W + 32512) / 65025);
        int32_t C = 0;
        switch (Mode) {
            case 1: C = int32_t((Ch(S, Shift) * A + Ch(D, Shift) * (255 - A) + 127) / 255); break;
            case 2: C = int32_t((Ch(S, Shift) * W + Ch(D, Shift) * (65025 - W) + 32512) / 65025); break;
            case 3: C = std::min(int32_t(Ch(D, Shift)) + Part, 255); break;
            case 4: C = std::max(int32_t(Ch(D, Shift)) - Part, 0); break;
        }
        Out |= uint32_t(C) << Shift;
    }
    return Out;
}

// Keyed: every third source pixel is the key colour, which every kind but
// the alpha blit leaves out, and the target has an alpha byte of its own,
// which every kind keeps.
TEST(FastPlaneTest, EveryKindMatchesItsChannelFormulaOnRandomRows) {
    // A fixed seed, so a failing pixel comes back on the next run.
    std::mt19937 Random(12345);
    constexpr int W = 37;  // not a multiple of any vector width
    const DWORD Key = KitRGB(0, 255, 0);
    for (int Mode = 1; Mode <= 4; ++Mode)
        for (bool SrcAlpha : {false, true})
            for (uint32_t A : {1u, 77u, 128u, 254u, 255u})
                for (bool Keyed : {false, true}) {
                    SCOPED_TRACE(testing::Message()
                                 << "mode " << Mode << " alpha " << SrcAlpha << " A " << A << " keyed " << Keyed);
                    CFastPlane Src, Dst;
                    Fill(Src, W, 2, 0, SrcAlpha);
                    // The destination has an alpha byte exactly in the keyed runs, so both kinds
                    // of target are covered.
                    Fill(Dst, W, 2, 0, Keyed);
                    Src.SetColorKey(0, 255, 0);
                    std::vector<uint32_t> Before;
                    for (int Y = 0; Y < 2; ++Y)
                        for (int X = 0; X < W; ++X) {
                            const DWORD S = Random();
                            // Key pixels keep a random alpha byte, since only the colour bits
                            // decide the key.
                            Src.SetPixel(X, Y, Keyed && (X + Y) % 3 == 0 ? (S & 0xFF000000u) | Key : S);
                            Dst.SetPixel(X, Y, Random());
                            // Before stores what the plane kept, not the random value, because a
                            // plane without alpha drops the alpha byte.
                            Before.push_back(Dst.GetPixel(X, Y));
                        }
                    switch (Mode) {
                        case 1: Src.BltBlend(Dst, 0, 0, nullptr, BYTE(A), Keyed); break;
                        case 2: Src.BltAlpha(Dst, 0, 0, nullptr, BYTE(A)); break;
                        case 3: Src.BltAdd(Dst, 0, 0, nullptr, BYTE(A), Keyed); break;
                        case 4: Src.BltSub(Dst, 0, 0, nullptr, BYTE(A), Keyed); break;
                    }
                    for (int Y = 0; Y < 2; ++Y)
                        for (int X = 0; X < W; ++X) {
                            // The source is read back for the same reason, so S holds an alpha
                            // byte only when the source plane has one.
                            const uint32_t S = Src.GetPixel(X, Y), D = Before[size_t(Y * W + X)];
                            uint32_t Want = Expected(Mode, S, D, A, SrcAlpha);
                            // A copy, which into a target with alpha brings the source's, or opaque.
                            if (Mode == 1 && A == 255) Want = !Keyed ? S & 0xFFFFFFu : SrcAlpha ? S : S | 0xFF000000u;
                            // Every kind except the alpha blit, which ignores the key, leaves key
                            // pixels as they were.
                            if (Keyed && Mode != 2 && (S & 0xFFFFFFu) == Key) Want = D;
                            ASSERT_EQ(Dst.GetPixel(X, Y), Want) << "at " << X << "," << Y;
                        }
                }
}

// Source pixels name their own coordinates, so that every destination pixel
// shows which source pixel reached it, if any.
DWORD Mark(int X, int Y) { return KitRGB(BYTE(X + 1), BYTE(Y + 1), 0x77); }

TEST(FastPlaneTest, BlitsClipSourceAndDestinationWithoutOverflow) {
    struct Case {
        const char* Name;
        int X, Y;
        bool HasRect;
        RECT Src;
    };
    const Case Cases[] = {
        {"inside", 2, 2, false, {}},
        {"left of the destination", -2, 1, false, {}},
        {"source rectangle far larger than the picture", 0, 0, true, {0, 0, 10000, 10000}},
        {"one column at the right edge", 7, 0, false, {}},
        {"above and right", 5, -3, false, {}},
        {"source rectangle starting before the picture", 3, 3, true, {-1, -1, 2, 2}},
        {"part of the picture at the corner", 6, 6, true, {1, 1, 3, 3}},
        {"far off the destination", INT_MIN, INT_MAX, false, {}},
        {"extreme source rectangle", INT_MAX, INT_MIN, true, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
        {"extreme source rectangle at the origin", 0, 0, true, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
        {"malformed source rectangle", 0, 0, true, {3, 3, 1, 1}},
    };
    CFastPlane Src;
    Fill(Src, 4, 4, 0);
    for (int Y = 0; Y < 4; ++Y)
        for (int X = 0; X < 4; ++X) Src.SetPixel(X, Y, Mark(X, Y));

    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        CFastPlane Dst;
        Fill(Dst, 8, 8, 0);
        Src.BltCopy(Dst, C.X, C.Y, C.HasRect ? &C.Src : nullptr, false);
        // Expected results are worked out in 64 bits so that offsets such as INT_MIN and INT_MAX
        // cannot overflow in the test itself.
        const int64_t L = C.HasRect ? C.Src.left : 0, T = C.HasRect ? C.Src.top : 0;
        const int64_t R = C.HasRect ? C.Src.right : 4, B = C.HasRect ? C.Src.bottom : 4;
        for (int DY = 0; DY < 8; ++DY) {
            for (int DX = 0; DX < 8; ++DX) {
                // Destination column DX takes source column DX - X + L, and is a hit only inside
                // both the rectangle and the 4 x 4 picture. For X = -2 with no rectangle, DX = 0
                // takes column 2, and DX = 2 would take column 4, which is outside. The malformed
                // {3,3,1,1} has 3 as its lower bound and 1 as its upper bound, so nothing is hit.
                const int64_t SX = DX - int64_t(C.X) + L, SY = DY - int64_t(C.Y) + T;
                const bool Hit = SX >= std::max<int64_t>(L, 0) && SX < std::min<int64_t>(R, 4) &&
                                 SY >= std::max<int64_t>(T, 0) && SY < std::min<int64_t>(B, 4);
                ASSERT_EQ(Dst.GetPixel(DX, DY), Hit ? Mark(int(SX), int(SY)) : 0u) << DX << "," << DY;
            }
        }
    }
}

TEST(FastPlaneTest, HandCountedClipsOfTheEdgeCases) {
    CFastPlane Src, Dst;
    Fill(Src, 4, 4, KitRGB(9, 9, 9));
    Fill(Dst, 8, 8, 0);
    // Shifted two to the left, source column 3 lands on column 1 and nothing reaches column 2.
    Src.BltCopy(Dst, -2, 0, nullptr, false);
    EXPECT_EQ(Dst.GetPixel(1, 3), KitRGB(9, 9, 9));
    EXPECT_EQ(Dst.GetPixel(2, 0), 0u);

    Fill(Dst, 8, 8, 0);
    const RECT Part = {-1, -1, 2, 2};  // source pixel (0, 0) lands one step in
    Src.BltCopy(Dst, 3, 3, &Part, false);
    EXPECT_EQ(Dst.GetPixel(3, 3), 0u);
    EXPECT_EQ(Dst.GetPixel(4, 4), KitRGB(9, 9, 9));
    EXPECT_EQ(Dst.GetPixel(5, 5), KitRGB(9, 9, 9));
    EXPECT_EQ(Dst.GetPixel(6, 6), 0u);
}

TEST(FastPlaneTest, FillsClipAndKeepTheirColour) {
    CFastPlane Plane;
    Fill(Plane, 4, 4, KitRGB(1, 1, 1));
    Plane.SetFillColor(KitRGB(7, 8, 9));
    // The INT_MIN..INT_MAX span is clipped to the 4 columns, and rows 2 to 3 exclusive are row 2
    // only.
    const RECT Band = {INT_MIN, 2, INT_MAX, 3};
    Plane.Clear(&Band);
    EXPECT_EQ(Row(Plane, 2), std::vector<DWORD>(4, KitRGB(7, 8, 9)));
    EXPECT_EQ(Row(Plane, 1), std::vector<DWORD>(4, KitRGB(1, 1, 1)));
    const RECT Malformed = {3, 3, 1, 1};
    Plane.SetFillColor(0);
    // A rectangle whose right and bottom lie before its left and top clears nothing, so row 2
    // keeps its colour.
    Plane.Clear(&Malformed);
    EXPECT_EQ(Plane.GetPixel(2, 2), KitRGB(7, 8, 9));
    // A plain plane keeps no alpha byte.
    Plane.SetFillColor(0xFF123456u);
    Plane.Clear();
    EXPECT_EQ(Plane.GetPixel(0, 0), 0x123456u);
}

TEST(FastPlaneTest, BlitOntoItselfReadsTheOldPixels) {
    CFastPlane Plane;
    Fill(Plane, 4, 1, 0);
    for (int X = 0; X < 4; ++X) Plane.SetPixel(X, 0, DWORD(X + 1));
    const RECT Src = {0, 0, 3, 1};
    // Source columns 0..2 go to columns 1..3 of the same row. A left-to-right copy that read
    // pixels it had already written would give 1, 1, 1, 1 instead of 1, 1, 2, 3.
    Plane.BltCopy(Plane, 1, 0, &Src, false);
    EXPECT_EQ(Row(Plane, 0), (std::vector<DWORD>{1, 1, 2, 3}));
}

TEST(FastPlaneTest, SizesBeyondTheLimitsMakeNoPlane) {
    CFastPlane Plane;
    EXPECT_EQ(Plane.Create(0, 5), 1);
    EXPECT_EQ(Plane.Create(-1, 5), 1);
    EXPECT_EQ(Plane.Create(CFastPlane::kMaxSide + 1, 1), 1);
    // Each side is within the limit, but kMaxSide squared is refused too, so the limit also covers
    // the total size.
    EXPECT_EQ(Plane.Create(CFastPlane::kMaxSide, CFastPlane::kMaxSide), 1);
    EXPECT_TRUE(Plane.IsEmpty());
    // Blits from or onto an empty plane draw nothing.
    CFastPlane Dst;
    Fill(Dst, 2, 2, 5);
    // An empty source draws nothing, and the destination keeps its fill colour 5.
    Plane.BltCopy(Dst, 0, 0, nullptr, false);
    EXPECT_EQ(Dst.GetPixel(0, 0), 5u);
}

}  // namespace
