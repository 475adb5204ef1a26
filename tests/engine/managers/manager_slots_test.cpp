// The slot order of the manager interfaces that plug-ins call and that the
// back-ends of both players are built against: the sound manager, the
// task-manager accessor, and what the Base managers add after their
// interfaces for the back-ends and the scenes.
#include <gtest/gtest.h>

#include <vector>

#include "managers/BaseDrawManager.h"
#include "managers/BaseInputManager.h"
#include "managers/BaseSoundManager.h"
#include "managers/ISoundManager.h"
#include "managers/ITMAccessor.h"
#include "managers/TMAccessor.h"
#include "support/VirtualSlot.h"

#if defined(TOVREL_VIRTUAL_SLOTS)

namespace {

using namespace nsTovrelLib;
using tovrel_test::ExpectInOrder;
using tovrel_test::SlotCount;
using tovrel_test::VirtualSlot;

// A count equal to the thirty-six listed operations means the interface declares no virtual
// destructor of its own, and the base class's destructor lands right after them.
TEST(ManagerSlots, SoundManagerKeepsItsThirtySixSlotsWithoutADestructor) {
    using S = nsSoundManager::ISoundManager;
    // Grouped as volumes, defaults, then sound effects, music and voice, then the three playing
    // queries, all starting at the first slot.
    ExpectInOrder({VirtualSlot(&S::GetSEVolume),
                   VirtualSlot(&S::GetBGMVolume),
                   VirtualSlot(&S::GetVoiceVolume),
                   VirtualSlot(&S::SetSEVolume),
                   VirtualSlot(&S::SetBGMVolume),
                   VirtualSlot(&S::SetVoiceVolume),
                   VirtualSlot(&S::SetSEVolumeAndApply),
                   VirtualSlot(&S::SetBGMVolumeAndApply),
                   VirtualSlot(&S::SetVoiceVolumeAndApply),
                   VirtualSlot(&S::GetDefaultSEVolume),
                   VirtualSlot(&S::GetDefaultBGMVolume),
                   VirtualSlot(&S::GetDefaultVoiceVolume),
                   VirtualSlot(&S::SetDefaultSEVolume),
                   VirtualSlot(&S::SetDefaultBGMVolume),
                   VirtualSlot(&S::SetDefaultVoiceVolume),
                   VirtualSlot(&S::IsDefaultSEVolume),
                   VirtualSlot(&S::IsDefaultBGMVolume),
                   VirtualSlot(&S::IsDefaultVoiceVolume),
                   VirtualSlot(&S::StopAllSE),
                   VirtualSlot(&S::UnloadAllSE),
                   VirtualSlot(&S::PlaySE),
                   VirtualSlot(&S::StopSE),
                   VirtualSlot(&S::LoadSE),
                   VirtualSlot(&S::UnloadSE),
                   VirtualSlot(&S::StopBGM),
                   VirtualSlot(&S::PlayBGM),
                   VirtualSlot(&S::PlayBGMOnce),
                   VirtualSlot(&S::StopAllVoice),
                   VirtualSlot(&S::UnloadAllVoice),
                   VirtualSlot(&S::PlayVoice),
                   VirtualSlot(&S::StopVoice),
                   VirtualSlot(&S::LoadVoice),
                   VirtualSlot(&S::UnloadVoice),
                   VirtualSlot(&S::IsPlayingSE),
                   VirtualSlot(&S::IsPlayingBGM),
                   VirtualSlot(&S::IsPlayingVoice)},
                  0);
    EXPECT_EQ(SlotCount<S>(), 36);
}

// The destructor, then the back-end's eighteen primitives.
TEST(ManagerSlots, BaseSoundManagerAddsTheDestructorThenThePrimitives) {
    using S = nsSoundManager::BaseSoundManager;
    // The start of 38 below is 36 plus the destructor's two entries, so the check stops the test
    // if the interface's size changed.
    ASSERT_EQ(SlotCount<nsSoundManager::ISoundManager>(), 36);
    // Six primitives per channel in the same order for sound effects, music and voice: volume,
    // play, stop, load, unload, playing query.
    ExpectInOrder({VirtualSlot(&S::_SetSEVolume), VirtualSlot(&S::_PlaySE), VirtualSlot(&S::_StopSE),
                   VirtualSlot(&S::_LoadSE), VirtualSlot(&S::_UnloadSE), VirtualSlot(&S::_IsPlayingSE),
                   VirtualSlot(&S::_SetBGMVolume), VirtualSlot(&S::_PlayBGM), VirtualSlot(&S::_StopBGM),
                   VirtualSlot(&S::_LoadBGM), VirtualSlot(&S::_UnloadBGM), VirtualSlot(&S::_IsPlayingBGM),
                   VirtualSlot(&S::_SetVoiceVolume), VirtualSlot(&S::_PlayVoice), VirtualSlot(&S::_StopVoice),
                   VirtualSlot(&S::_LoadVoice), VirtualSlot(&S::_UnloadVoice), VirtualSlot(&S::_IsPlayingVoice)},
                  38);  // the destructor takes 36 and 37
    // 38 plus the eighteen primitives gives 56, so the voice query is the last slot.
    EXPECT_EQ(SlotCount<S>(), 56);
}

TEST(ManagerSlots, BaseInputManagerAddsTheDestructorThenUpdate) {
    ASSERT_EQ(SlotCount<IInputManager>(), 43);
    // 43 plus the destructor's two entries puts Update at 45.
    EXPECT_EQ(VirtualSlot(&BaseInputManager::Update), 45);  // the destructor takes 43 and 44
    // 46 is one past Update, so Update is the only slot the base adds after its destructor.
    EXPECT_EQ(SlotCount<BaseInputManager>(), 46);
}

// The destructor, the frame's drawing steps the scenes call, then the
// back-end's primitives; the head of a text comes after all of them, so that
// no slot before it moves.
TEST(ManagerSlots, BaseDrawManagerAddsTheDestructorTheDrawingStepsThenThePrimitives) {
    using D = nsDrawManager::BaseDrawManager;
    using Blit = void (D::*)(const std::string&, int, int, BYTE, RECT, float, float, float);
    // The interface's 78 slots, so the destructor takes 78 and 79 and the additions start at 80.
    ASSERT_EQ(SlotCount<nsDrawManager::IDrawManager>(), 78);
    // The casts pick single overloads of DrawText, DrawName and the blit functions; each overload
    // has its own slot, and naming an overloaded member alone would not compile here.
    ExpectInOrder({VirtualSlot(&D::Present),
                   VirtualSlot(static_cast<void (D::*)(COLORREF)>(&D::DrawText)),
                   VirtualSlot(static_cast<void (D::*)()>(&D::DrawText)),
                   VirtualSlot(static_cast<void (D::*)(COLORREF)>(&D::DrawName)),
                   VirtualSlot(static_cast<void (D::*)()>(&D::DrawName)),
                   VirtualSlot(&D::DrawTaskList),
                   VirtualSlot(&D::DrawTextWindow),
                   VirtualSlot(&D::DrawTextCursor),
                   VirtualSlot(&D::DrawSelectWindow),
                   VirtualSlot(&D::BeginDraw),
                   VirtualSlot(&D::_LoadGraphic),
                   VirtualSlot(&D::_UnloadGraphic),
                   VirtualSlot(&D::_Clear),
                   VirtualSlot(static_cast<Blit>(&D::_Blt)),
                   VirtualSlot(static_cast<Blit>(&D::_AddBlt)),
                   VirtualSlot(static_cast<Blit>(&D::_SubBlt)),
                   VirtualSlot(static_cast<Blit>(&D::_BltNoColorKey)),
                   VirtualSlot(static_cast<Blit>(&D::_AddBltNoColorKey)),
                   VirtualSlot(static_cast<Blit>(&D::_SubBltNoColorKey)),
                   VirtualSlot(&D::_DrawFreeText),
                   VirtualSlot(&D::_DrawRect),
                   VirtualSlot(&D::_DrawFreeTextHead)},
                  80);  // the destructor takes 78 and 79
    // Ten drawing steps and twelve primitives after slot 80 give 102, so the text-head primitive
    // is the last slot.
    EXPECT_EQ(SlotCount<D>(), 102);
}

TEST(ManagerSlots, TaskManagerAccessorKeepsItsThirtyTwoSlotsWithoutADestructor) {
    using A = nsTaskManager::ITMAccessor;
    // Page handling first, then the update and effect accessors for each value type in the same
    // order: I, By, S, Dw, D, C.
    ExpectInOrder({VirtualSlot(&A::ClearTaskList), VirtualSlot(&A::SortTaskList),    VirtualSlot(&A::SyncBackPage),
                   VirtualSlot(&A::PushTaskList),  VirtualSlot(&A::PushTaskListRaw), VirtualSlot(&A::GetTaskList),
                   VirtualSlot(&A::GetBG),         VirtualSlot(&A::GetLCh),          VirtualSlot(&A::GetCCh),
                   VirtualSlot(&A::GetRCh),        VirtualSlot(&A::GetSprites),      VirtualSlot(&A::GetSprite),
                   VirtualSlot(&A::GetButtons),    VirtualSlot(&A::GetButton),       VirtualSlot(&A::LayoutCharacters),
                   VirtualSlot(&A::FlipPage),      VirtualSlot(&A::GetPage),         VirtualSlot(&A::GetEffectData),
                   VirtualSlot(&A::GetUpdateData), VirtualSlot(&A::ClearTempVars),   VirtualSlot(&A::GetUpdateI),
                   VirtualSlot(&A::GetUpdateBy),   VirtualSlot(&A::GetUpdateS),      VirtualSlot(&A::GetUpdateDw),
                   VirtualSlot(&A::GetUpdateD),    VirtualSlot(&A::GetUpdateC),      VirtualSlot(&A::GetEffectI),
                   VirtualSlot(&A::GetEffectBy),   VirtualSlot(&A::GetEffectS),      VirtualSlot(&A::GetEffectDw),
                   VirtualSlot(&A::GetEffectD),    VirtualSlot(&A::GetEffectC)},
                  0);
    // A count equal to the thirty-two listed operations means no destructor slot in the interface.
    EXPECT_EQ(SlotCount<A>(), 32);
    // The implementing class adds no virtual function of its own, so its table has the same size.
    EXPECT_EQ(SlotCount<nsTaskManager::TMAccessor>(), 32);
}

}  // namespace

#endif
