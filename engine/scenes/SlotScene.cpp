/*
 * Lays out and runs the slot, page and back buttons that the save and load screens share. The
 * constructor places every button once. RefreshPage relabels the slots from their files' times and
 * disables the shown page's button. DrawScreen paints the dimmed game and the controls only while
 * its scene is current. Slot file names come from GetFileName, written into one buffer the scene
 * keeps.
 */
#include "scenes/SlotScene.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include "core/NovelPlayer.h"
#include "foundation/BaseIOStream.h"
#include "foundation/MakeRect.h"
#include "managers/BaseDrawManager.h"
#include "scenes/GameScreen.h"
#include "win32/MessageBox.h"
#include "win32/NativeFileName.h"

namespace nsTovrelLib::nsScene {
namespace {

constexpr const char* kFont = "ＭＳ ゴシック";
constexpr unsigned int kFontSize = 20;
constexpr int kFrameWidth = 1;

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kSilver = RGB(192, 192, 192);
const COLORREF kGrey = RGB(128, 128, 128);
const COLORREF kBlack = RGB(0, 0, 0);

// One look for every button: opaque, white-to-grey text and frame over black fill, and no sounds.
void Lay(nsComponent::UICButtonDraw& Button, RECT Rect, const char* Caption) {
    Button.SetRect(Rect, 255);
    Button.SetFrameWidth(kFrameWidth);
    Button.SetSE("", "");
    Button.SetText(Caption, kFont, kFontSize);
    Button.SetTextColor(kWhite, kSilver, kGrey, kGrey);
    Button.SetFillColor(kBlack, kBlack, kBlack, kBlack);
    Button.SetFrameColor(kWhite, kSilver, kGrey, kGrey);
}

// The slots stand edge to edge and each frame widens its hit box into the
// next slot. A row that two boxes take belongs to the slot whose own
// rectangle holds it, its top edge in and its bottom edge out, so that one
// click acts on one slot.
RECT SlotHitBox(const RECT& Own, bool First, bool Last) {
    // With frame width 1, a middle slot's box runs from its own top to its own bottom minus one;
    // the first slot's box starts one row higher, and the last slot's box ends one row lower.
    return RECT{Own.left - kFrameWidth, First ? Own.top - kFrameWidth : Own.top, Own.right + kFrameWidth,
                Last ? Own.bottom + kFrameWidth : Own.bottom - 1};
}

}  // namespace

// A null Stream is replaced by a new BaseIOStream, so m_pIOStream is never null and the destructor
// always has one to delete.
SlotScene::SlotScene(IIOStream* Stream) : m_pIOStream(Stream ? Stream : new BaseIOStream()) {
    for (int i = 0; i < kSlotsPerPage; ++i) {
        const RECT Own = MakeRect(360, 80 + 40 * i, 220, 40);
        Lay(m_SlotButtons[i], Own, "");
        m_SlotButtons[i].SetHitBox(SlotHitBox(Own, i == 0, i == kSlotsPerPage - 1));
    }
    for (int i = 0; i < kPages; ++i) {
        char Caption[4];
        std::snprintf(Caption, sizeof Caption, "%d", i);
        // Two columns of five: page 7 sits in column 7 / 5 = 1 and row 7 % 5 = 2, at x 270, y 340.
        Lay(m_PageButtons[i], MakeRect(220 + 50 * (i / 5), 240 + 50 * (i % 5), 40, 40), Caption);
    }
    Lay(m_BackButton, MakeRect(460, 490, 120, 30), "戻る");
}

SlotScene::~SlotScene() { delete m_pIOStream; }

void SlotScene::Reset() { m_Page = 0; }
void SlotScene::BeginFrame() {}
void SlotScene::EndFrame() {}

void SlotScene::SetNovelEngine(NovelPlayer* Engine) {
    IScene_Base::SetNovelEngine(Engine);
    for (int i = 0; i < kSlotsPerPage; ++i) {
        m_SlotButtons[i].SetNovelEngine(Engine);
        m_PageButtons[i].SetNovelEngine(Engine);
    }
    m_BackButton.SetNovelEngine(Engine);
}

const char* SlotScene::GetFileName(int Index) {
    // Page 3, slot 4 gives index 34 and "Save34.dat".
    std::snprintf(m_FileName, sizeof m_FileName, "Save%02d.dat", Index);
    return m_FileName;
}

void SlotScene::RefreshSlotLabel(int Slot) {
    if (Slot < 0 || Slot >= kSlotsPerPage) return;
    const int Number = Slot + static_cast<int>(m_Page) * kSlotsPerPage;
    char Caption[64];
    // Found by the same rule as the save and the load, or a slot that loads
    // would read as empty.
    struct stat Info;
    std::tm Local;
    // A failure of either the stat or the time conversion falls back to the dashed caption.
    if (stat(NativeFileName(GetFileName(Number)).c_str(), &Info) == 0 && localtime_r(&Info.st_mtime, &Local)) {
        std::snprintf(Caption, sizeof Caption, "%02d：%04d/%02d/%02d %02d:%02d", Number, Local.tm_year + 1900,
                      Local.tm_mon + 1, Local.tm_mday, Local.tm_hour, Local.tm_min);
    } else {
        std::snprintf(Caption, sizeof Caption, "%02d：----/--/-- --:--", Number);
    }
    m_SlotButtons[Slot].SetText(Caption, kFont, kFontSize);
}

void SlotScene::RefreshPage() {
    for (int i = 0; i < kSlotsPerPage; ++i) RefreshSlotLabel(i);
    for (int i = 0; i < kPages; ++i) m_PageButtons[i].SetDisable(false);
    // m_Page must stay below kPages, as the page buttons keep it, or this indexes past the array.
    m_PageButtons[m_Page].SetDisable(true);
}

bool SlotScene::Ask(const char* Question) {
    // The box is modal and blocks until the user answers; any answer but Yes counts as No.
    return MessageBoxA(m_Engine->GetWindowHandle(), Question, "確認", MB_YESNO) == IDYES;
}

void SlotScene::DrawScreen(int ID, const char* Title) {
    NovelPlayer& Engine = *m_Engine;
    // Returns before drawing anything, so a slot scene that is not current leaves the screen
    // untouched, Present included.
    if (Engine.GetSceneID() != ID) return;
    nsDrawManager::BaseDrawManager& Draw = Engine.Drawing();
    GameScreen(Engine).DrawDimmed();
    Draw.DrawFreeText(Title, 240, 80, 255, "Times New Roman", 30, kWhite, false, false, 0);
    for (int i = 0; i < kSlotsPerPage; ++i) {
        m_SlotButtons[i].Draw();
        m_PageButtons[i].Draw();
    }
    m_BackButton.Draw();
    Draw.Present();
}

}  // namespace nsTovrelLib::nsScene
