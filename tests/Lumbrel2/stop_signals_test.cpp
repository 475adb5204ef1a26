// The second player's stop signals: noted for the run loop, and any message
// box up at that moment is taken down with its default answer.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>

#include "StopSignals.h"
#include "files/CFileReader.h"
#include "picture/PictureDecoder.h"
#include "sound/COggReader.h"
#include "sound/SoundTrouble.h"
#include "support/FakeBoxHelper.h"
#include "support/OggFiles.h"
#include "support/PictureBytes.h"
#include "support/TempFolder.h"
#include "win32/MessageBox.h"

namespace {

// The helper script records its process id and sleeps in place of a shown box. SIGHUP raised while
// that box is up must set Requested, end the helper and make the asking thread get IDNO, the
// default of MB_YESNO. ResumeMessageBoxes lets later boxes show again.
TEST(StopSignalsTest, ASignalIsNotedAndTakesDownTheBoxThatIsUp) {
    tovrel_test::FakeBoxHelper Helper("echo $$ > helper.pid\nexec sleep 60\n");
    std::atomic<int> Answer{0};
    {
        StopSignals Signals;
        std::thread Asking([&] { Answer = MessageBoxA(nullptr, "終了しますか？", "確認", MB_YESNO); });
        const pid_t Shown = Helper.WaitForPid("helper.pid");
        std::raise(SIGHUP);
        Asking.join();
        EXPECT_TRUE(StopSignals::Requested());
        ASSERT_GT(Shown, 0);
        EXPECT_TRUE(tovrel_test::IsProcessGone(Shown));
    }
    EXPECT_EQ(Answer.load(), IDNO);
    ResumeMessageBoxes();
}

// A SIGTERM noted while StopSignals lives makes a valid PNG decode as Broken; once the handlers
// are gone and boxes resume, the same bytes decode.
TEST(StopSignalsTest, ASignalFailsThePicturesDecodedWhileTheHandlersLive) {
    const std::string Png = tovrel_test::picture_bytes::MakePng(3, 2, {1, 2, 3, 4, 5, 6});
    auto DecodedAs = [](const std::string& Bytes) {
        return DecodePicture(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size(), ~0u).Result;
    };
    {
        StopSignals Signals;
        std::raise(SIGTERM);
        EXPECT_EQ(DecodedAs(Png), PictureDecodeResult::Broken);
    }
    ResumeMessageBoxes();
    EXPECT_EQ(DecodedAs(Png), PictureDecodeResult::Decoded);
}

// While a stop is noted, an Ogg file fails to open and ReportSoundTrouble writes nothing to
// stderr; after the scope ends and boxes resume, the same file opens.
TEST(StopSignalsTest, ASignalFailsTheSoundsReadWhileTheHandlersLiveAndTheyComplainOfNothing) {
    using nsDX9T::nsSound::nsISoundReader::COggReader;
    tovrel_test::TempFolder Folder;
    Folder.Write("tone.ogg", tovrel_test::EncodeOgg(2000, 2, 44100));
    auto Opens = [&] {
        COggReader Reader(new nsDX9T::nsFile::nsFileReader::CFileReader, Folder / "tone.ogg");
        return Reader.IsOpen();
    };
    {
        StopSignals Signals;
        std::raise(SIGTERM);
        EXPECT_FALSE(Opens());
        testing::internal::CaptureStderr();
        nsDX9T::nsSound::ReportSoundTrouble("tone.ogg", "not played: stopped");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    ResumeMessageBoxes();
    EXPECT_TRUE(Opens());
}

}  // namespace
