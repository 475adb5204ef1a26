// Plug-ins are built against these interfaces and call them by slot, so each
// operation must sit in its slot.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "foundation/ICmd_Base.h"
#include "foundation/ICommandHeap.h"
#include "foundation/INovelEngine.h"
#include "foundation/ISingleHeap.h"

using namespace nsTovrelLib;

namespace {

// The slot of a virtual member function: in the Itanium C++ ABI on x86-64 a
// pointer to one holds 1 + the slot's byte offset in the table.
template <class Pointer>
long SlotOf(Pointer Member) {
    static_assert(sizeof(Pointer) == 2 * sizeof(std::ptrdiff_t));
    std::ptrdiff_t Raw[2];
    std::memcpy(Raw, &Member, sizeof Raw);
    return (Raw[0] - 1) / static_cast<long>(sizeof(void*));
}

template <class R, class C, class... A>
auto Const(R (C::*Member)(A...) const) {
    return Member;
}
template <class R, class C, class... A>
auto Mutable(R (C::*Member)(A...)) {
    return Member;
}

}  // namespace

#if defined(__x86_64__)

TEST(EngineInterface, OperationsSitInTheirSlots) {
    using E = INovelEngine;
    EXPECT_EQ(SlotOf(&E::Reset), 0);
    EXPECT_EQ(SlotOf(Const(&E::GetLabelHeap)), 1);
    EXPECT_EQ(SlotOf(Mutable(&E::GetLabelHeap)), 2);
    EXPECT_EQ(SlotOf(Const(&E::GetLocalVariableHeap)), 3);
    EXPECT_EQ(SlotOf(Mutable(&E::GetLocalVariableHeap)), 4);
    EXPECT_EQ(SlotOf(Const(&E::GetGlobalVariableHeap)), 5);
    EXPECT_EQ(SlotOf(Mutable(&E::GetGlobalVariableHeap)), 6);
    EXPECT_EQ(SlotOf(Const(&E::GetSymbolHeap)), 7);
    EXPECT_EQ(SlotOf(Mutable(&E::GetSymbolHeap)), 8);
    EXPECT_EQ(SlotOf(Const(&E::GetCommandHeap)), 9);
    EXPECT_EQ(SlotOf(Mutable(&E::GetCommandHeap)), 10);
    EXPECT_EQ(SlotOf(Const(&E::GetTaskManager)), 11);
    EXPECT_EQ(SlotOf(Mutable(&E::GetTaskManager)), 12);
    EXPECT_EQ(SlotOf(Const(&E::GetTextManager)), 13);
    EXPECT_EQ(SlotOf(Mutable(&E::GetTextManager)), 14);
    EXPECT_EQ(SlotOf(Const(&E::GetTextStream)), 15);
    EXPECT_EQ(SlotOf(Mutable(&E::GetTextStream)), 16);
    EXPECT_EQ(SlotOf(Const(&E::GetInputManager)), 17);
    EXPECT_EQ(SlotOf(Mutable(&E::GetInputManager)), 18);
    EXPECT_EQ(SlotOf(Const(&E::GetSoundManager)), 19);
    EXPECT_EQ(SlotOf(Mutable(&E::GetSoundManager)), 20);
    EXPECT_EQ(SlotOf(Const(&E::GetDrawManager)), 21);
    EXPECT_EQ(SlotOf(Mutable(&E::GetDrawManager)), 22);
    EXPECT_EQ(SlotOf(&E::GetWindowHandle), 23);
    EXPECT_EQ(SlotOf(&E::GetSceneID), 24);
    EXPECT_EQ(SlotOf(&E::SetSceneID), 25);
    EXPECT_EQ(SlotOf(&E::PushSceneID), 26);
    EXPECT_EQ(SlotOf(&E::IsSystemMenuEnabled), 27);
    EXPECT_EQ(SlotOf(&E::SetSystemMenuEnabled), 28);
    EXPECT_EQ(SlotOf(&E::IsSEUsed), 29);
    EXPECT_EQ(SlotOf(&E::IsBGMUsed), 30);
    EXPECT_EQ(SlotOf(&E::IsVoiceUsed), 31);
    EXPECT_EQ(SlotOf(&E::IsGraphicUsed), 32);
    EXPECT_EQ(SlotOf(&E::SaveLocalData), 33);
    EXPECT_EQ(SlotOf(&E::LoadLocalData), 34);
    EXPECT_EQ(SlotOf(&E::LinkObject), 35);
    EXPECT_EQ(SlotOf(&E::SetIOStream), 36);
    EXPECT_EQ(SlotOf(&E::GetIOStream), 37);
}

TEST(EngineInterface, CommandAndTableSlots) {
    EXPECT_EQ(SlotOf(&ICmd_Base::Init), 0);
    EXPECT_EQ(SlotOf(&ICmd_Base::Release), 1);
    EXPECT_EQ(SlotOf(&ICmd_Base::Execute), 2);
    EXPECT_EQ(SlotOf(&ICmd_Base::SetNovelEngine), 3);
    EXPECT_EQ(SlotOf(&ICmd_Base::Setup), 4);
    EXPECT_EQ(SlotOf(&ICmd_Base::GetType), 5);
    EXPECT_EQ(SlotOf(&ICmd_Base::Print), 6);
    EXPECT_EQ(SlotOf(&ICmd_Base::Save), 7);
    EXPECT_EQ(SlotOf(&ICmd_Base::Load), 8);

    EXPECT_EQ(SlotOf(&ISingleHeap::Get), 0);
    EXPECT_EQ(SlotOf(&ISingleHeap::Exists), 1);
    EXPECT_EQ(SlotOf(&ISingleHeap::Set), 2);
    EXPECT_EQ(SlotOf(&ISingleHeap::Print), 3);

    EXPECT_EQ(SlotOf(&ICommandHeap::Print), 0);
    EXPECT_EQ(SlotOf(&ICommandHeap::GetIterator), 1);
    EXPECT_EQ(SlotOf(&ICommandHeap::AddIterator), 2);
    EXPECT_EQ(SlotOf(&ICommandHeap::SetIterator), 3);
    EXPECT_EQ(SlotOf(&ICommandHeap::PopIterator), 4);
    EXPECT_EQ(SlotOf(&ICommandHeap::PushIterator), 5);
    EXPECT_EQ(SlotOf(&ICommandHeap::PrintIterators), 6);
}

#endif

TEST(EngineInterface, InterfacesHoldNoData) {
    EXPECT_EQ(sizeof(INovelEngine), sizeof(void*));
    EXPECT_EQ(sizeof(ICmd_Base), sizeof(void*));
    EXPECT_EQ(sizeof(ISingleHeap), sizeof(void*));
    EXPECT_EQ(sizeof(ICommandHeap), sizeof(void*));
}
