/*
 * Tests that the resource hooks route the kit's file reads and picture loads through a reader that
 * knows archives. The fixture makes a temporary game folder the current directory and installs the
 * hooks. Its destructor removes them, then restores the directory and the base folder. Tests write
 * archives whose name is a folder's name plus ".dat" and ask for names under that folder, in any
 * case and with either separator. A picture must either load with its alpha or leave the plane
 * empty; a file over the picture bound and a read that meets a stop are refused.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PathHelpers.h"
#include "ResourceFixtures.h"
#include "ResourceHooks.h"
#include "kit/CFastPlane.h"
#include "kit/CGraphicLoader.h"
#include "kit/KitFileReader.h"
#include "picture/PictureLimits.h"
#include "picture/PictureStop.h"
#include "platform/kit/KitFixtures.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace resource_fixture;
using tovrel_test::WriteFileBytes;

// A game folder as the current directory, with the hooks installed.
class ResourceHooks : public testing::Test {
protected:
    // The directory and base folder are saved in the initializer list, before the body changes the
    // current directory, so the destructor can put both back.
    ResourceHooks() : m_SavedDirectory(fs::current_path()), m_SavedBase(GetCurrentFolder()) {
        fs::create_directories(m_Temp / "game");
        fs::current_path(m_Temp / "game");
        InstallResourceHooks();
    }
    // The hooks come off before the directory is restored, so no later test reads through them.
    ~ResourceHooks() override {
        RemoveResourceHooks();
        fs::current_path(m_SavedDirectory);
        SetCurrentFolder(m_SavedBase);
    }

    // Declared first, so it is destroyed last, after the destructor body has moved the current
    // directory out of it.
    tovrel_test::TempFolder m_Temp;
    fs::path m_SavedDirectory;
    std::string m_SavedBase;
};

TEST_F(ResourceHooks, TheKitReadsThroughTheResourceReader) {
    EXPECT_EQ(GetCurrentFolder(), fs::current_path().string() + "/");
    // se.dat stands for the folder "se", so "se\\ding.wav" finds the entry "Ding.wav" although the
    // case differs.
    WriteFileBytes(m_Temp / "game/se.dat", WriteArchive(2, {{"Ding.wav", Kpk1Scramble("RIFF....WAVE"), true}}));
    std::vector<BYTE> Bytes;
    ASSERT_EQ(KitReadFile("se\\ding.wav", Bytes), 0);
    EXPECT_EQ(std::string(Bytes.begin(), Bytes.end()), "RIFF....WAVE");
    // The failed read must also empty Bytes, which still held the previous file's contents.
    EXPECT_NE(KitReadFile("se\\missing.wav", Bytes), 0);
    EXPECT_TRUE(Bytes.empty());

    // Once the hooks are removed, the same name goes to the plain reader.
    RemoveResourceHooks();
    EXPECT_NE(KitReadFile("se\\ding.wav", Bytes), 0);  // the plain reader knows no archives
}

TEST_F(ResourceHooks, KgaPicturesLoadIntoPlanesWithAlpha) {
    // 2 x 2, B G R A: opaque red, half blue, clear pure green, white.
    const std::string Pixels(
        "\x00\x00\xFF\xFF"
        "\xFF\x00\x00\x80"
        "\x00\xFF\x00\x00"
        "\xFF\xFF\xFF\xFF",
        16);
    const std::string Packed = WriteKga(2, 2, Pixels, true);
    std::string Broken = Packed;
    SetU32(Broken, 16, 12);  // not 2 * 2 * 4
    WriteFileBytes(m_Temp / "game/img.dat", WriteArchive(3, {{"chara\\A.KGA", Kpk1Scramble(Packed), true},
                                                             {"raw.kga", WriteKga(2, 2, Pixels, false)},
                                                             {"kga.bmp", Packed},
                                                             {"broken.kga", Broken},
                                                             {"cut.kga", Packed.substr(0, Packed.size() - 2)}}));
    // Both names must give the same pixels: one through a subfolder entry named in another case,
    // one with a forward slash. Each B G R A quad reads back as 0xAARRGGBB; for example, 00 00 FF
    // FF becomes 0xFFFF0000.
    for (const char* Name : {"img\\chara\\a.kga", "img/raw.kga"}) {
        CFastPlane Plane;
        ASSERT_EQ(Plane.Load(Name), 0) << Name;
        EXPECT_TRUE(Plane.HasAlpha());
        ASSERT_EQ(Plane.GetWidth(), 2);
        ASSERT_EQ(Plane.GetHeight(), 2);
        EXPECT_EQ(Plane.GetPixel(0, 0), 0xFFFF0000u);
        EXPECT_EQ(Plane.GetPixel(1, 0), 0x800000FFu);
        EXPECT_EQ(Plane.GetPixel(0, 1), 0x0000FF00u);
        EXPECT_EQ(Plane.GetPixel(1, 1), 0xFFFFFFFFu);
    }
    // A KGA stored under a .bmp name, a header whose size disagrees with 2 x 2 x 4, and a file cut
    // two bytes short must each fail and leave the plane empty.
    for (const char* Name : {"img\\kga.bmp", "img\\broken.kga", "img\\cut.kga"}) {
        CFastPlane Plane;
        EXPECT_NE(Plane.Load(Name), 0) << Name;
        EXPECT_TRUE(Plane.IsEmpty()) << Name;
    }
}

// A picture file larger than any picture needs is refused before it is
// read, while a picture in an archive is bounded by its entry's size, not
// the archive's; a picture whose read meets a stop is not loaded.
TEST_F(ResourceHooks, PicturesAreReadWithinThePictureBoundAndNotOnceStopped) {
    const std::string Bmp = tovrel_test::MakeBMP24(1, 1, {0x123456});
    WriteFileBytes(m_Temp / "game/big.bmp", Bmp);
    WriteFileBytes(m_Temp / "game/img.dat", WriteArchive(1, {{"a.bmp", Bmp}}));
    // Both files grow to one byte over kMaxPictureFileBytes.
    for (const char* Large : {"game/big.bmp", "game/img.dat"})  // sparse: no disk used
        ASSERT_EQ(truncate((m_Temp / Large).c_str(), off_t(kMaxPictureFileBytes) + 1), 0) << Large;
    CFastPlane Plane;
    // The loose file is refused on its size alone. The entry in the equally large archive loads,
    // because only the entry's own size counts.
    EXPECT_NE(Plane.Load("big.bmp"), 0);
    ASSERT_EQ(Plane.Load("img\\a.bmp"), 0);
    EXPECT_EQ(Plane.GetPixel(0, 0), 0x123456u);

    // While the stop test returns true, a load that would otherwise succeed is refused.
    SetPictureStopTest([] { return true; });
    EXPECT_NE(Plane.Load("img\\a.bmp"), 0);
    SetPictureStopTest(nullptr);
    // The refused load must also clear the picture the plane held from the previous load.
    EXPECT_TRUE(Plane.IsEmpty());
}

}  // namespace
