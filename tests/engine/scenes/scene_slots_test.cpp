// The slot order of the scene and UI-component interfaces and of the
// operations the system scenes add after them. A virtual destructor comes
// first in both interfaces and takes slots 0 and 1.
#include <gtest/gtest.h>

#include <vector>

#include "core/IScene_Base.h"
#include "scenes/DefaultBackLogScene.h"
#include "scenes/DefaultConfigScene.h"
#include "scenes/DefaultLoadScene.h"
#include "scenes/DefaultMenuScene.h"
#include "scenes/DefaultNormalScene.h"
#include "scenes/DefaultSaveScene.h"
#include "scenes/IUIComponent.h"
#include "scenes/UICBarDraw.h"
#include "scenes/UICButtonDraw.h"
#include "support/VirtualSlot.h"

#if defined(TOVREL_VIRTUAL_SLOTS)

namespace {

using namespace nsTovrelLib;
using namespace nsTovrelLib::nsScene;
using tovrel_test::ExpectInOrder;
using tovrel_test::SlotCount;
using tovrel_test::VirtualSlot;

TEST(SceneSlots, SceneInterfaceDestroysThenRunsItsFrameThenTakesTheEngine) {
    using S = IScene_Base;
    // With the destructor in slots 0 and 1, these six are expected one after another from slot 2,
    // so SetNovelEngine lands at 7 and the interface ends there.
    ExpectInOrder({VirtualSlot(&S::Reset), VirtualSlot(&S::BeginFrame), VirtualSlot(&S::Update), VirtualSlot(&S::Draw),
                   VirtualSlot(&S::EndFrame), VirtualSlot(&S::SetNovelEngine)},
                  2);
    // Slots 0 to 7 make eight in all, and the normal and backlog scenes below keep that count, so
    // they add no virtual operations of their own.
    EXPECT_EQ(SlotCount<S>(), 8);
    EXPECT_EQ(SlotCount<DefaultNormalScene>(), 8);
    EXPECT_EQ(SlotCount<DefaultBackLogScene>(), 8);
}

TEST(SceneSlots, SystemScenesAddTheirOperationsAfterTheInterface) {
    // Save and load each put Confirm in slot 8, the first slot after the interface's last at 7.
    for (long Added : {VirtualSlot(&DefaultSaveScene::Confirm), VirtualSlot(&DefaultLoadScene::Confirm)})
        EXPECT_EQ(Added, 8);
    // GetFileName at 9 and RefreshSlotLabel at 10 give the 11 slots checked below.
    ExpectInOrder({VirtualSlot(&DefaultSaveScene::GetFileName), VirtualSlot(&DefaultSaveScene::RefreshSlotLabel)}, 9);
    ExpectInOrder({VirtualSlot(&DefaultLoadScene::GetFileName), VirtualSlot(&DefaultLoadScene::RefreshSlotLabel)}, 9);
    EXPECT_EQ(SlotCount<DefaultSaveScene>(), 11);
    EXPECT_EQ(SlotCount<DefaultLoadScene>(), 11);

    using C = DefaultConfigScene;
    // The config scene adds six operations from slot 8 to 13, hence 14 slots.
    ExpectInOrder({VirtualSlot(&C::ApplyAutoSpeed), VirtualSlot(&C::ApplyTextSpeed), VirtualSlot(&C::ApplyBGMVolume),
                   VirtualSlot(&C::ApplySEVolume), VirtualSlot(&C::ApplyVoiceVolume), VirtualSlot(&C::RefreshBars)},
                  8);
    EXPECT_EQ(SlotCount<C>(), 14);

    // The menu adds Confirm alone: 8 + 1 = 9 slots.
    EXPECT_EQ(VirtualSlot(&DefaultMenuScene::Confirm), 8);
    EXPECT_EQ(SlotCount<DefaultMenuScene>(), 9);
}

TEST(SceneSlots, UIComponentDestroysThenDrawsUpdatesAndTellsItsType) {
    using U = nsComponent::IUIComponent;
    // Draw, Update and GetType take slots 2 to 4 after the destructor, five in all, and the button
    // and bar components add none.
    ExpectInOrder({VirtualSlot(&U::Draw), VirtualSlot(&U::Update), VirtualSlot(&U::GetType)}, 2);
    EXPECT_EQ(SlotCount<U>(), 5);
    EXPECT_EQ(SlotCount<nsComponent::UICButtonDraw>(), 5);
    EXPECT_EQ(SlotCount<nsComponent::UICBarDraw>(), 5);
}

}  // namespace

#endif
