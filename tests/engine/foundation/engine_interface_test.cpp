// Plug-ins are built against these interfaces and call them by slot, so each
// operation must sit in its slot.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "foundation/ICmd_Base.h"
#include "foundation/ICommandHeap.h"
#include "foundation/INovelEngine.h"
#include "foundation/ISingleHeap.h"
#include "support/VirtualSlot.h"

using namespace nsTovrelLib;

namespace {

// Const accepts only a pointer to a const-qualified member function, so passing &E::GetLabelHeap
// selects the const overload of that name; the pointer is handed back unchanged for VirtualSlot.
template <class R, class C, class... A>
auto Const(R (C::*Member)(A...) const) {
    return Member;
}
// Mutable accepts only a non-const member function pointer, so the same overloaded name resolves
// to its non-const version instead.
template <class R, class C, class... A>
auto Mutable(R (C::*Member)(A...)) {
    return Member;
}

}  // namespace

#if defined(TOVREL_VIRTUAL_SLOTS)
using tovrel_test::VirtualSlot;

// The expected slots run from 0 to 37 with no gap, in the order the operations are listed, so
// inserting, removing or reordering a virtual function in INovelEngine shifts every later slot and
// fails here. Each getter pair puts its const form one slot before its non-const form.
TEST(EngineInterface, OperationsSitInTheirSlots) {
    using E = INovelEngine;
    EXPECT_EQ(VirtualSlot(&E::Reset), 0);
    EXPECT_EQ(VirtualSlot(Const(&E::GetLabelHeap)), 1);
    EXPECT_EQ(VirtualSlot(Mutable(&E::GetLabelHeap)), 2);
    EXPECT_EQ(VirtualSlot(Const(&E::GetLocalVariableHeap)), 3);
    EXPECT_EQ(VirtualSlot(Mutable(&E::GetLocalVariableHeap)), 4);
    EXPECT_EQ(VirtualSlot(Const(&E::GetGlobalVariableHeap)), 5);
    EXPECT_EQ(VirtualSlot(Mutable(&E::GetGlobalVariableHeap)), 6);
    EXPECT_EQ(VirtualSlot(Const(&E::GetSymbolHeap)), 7);
    EXPECT_EQ(VirtualSlot(Mutable(&E::GetSymbolHeap)), 8);
    EXPECT_EQ(VirtualSlot(Const(&E::GetCommandHeap)), 9);
    EXPECT_EQ(VirtualSlot(Mutable(&E::GetCommandHeap)), 10);
    EXPECT_EQ(VirtualSlot(Const(&E::GetTaskManager)), 11);
    EXPECT_EQ(VirtualSlot(Mutable(&E::GetTaskManager)), 12);
    EXPECT_EQ(VirtualSlot(Const(&E::GetTextManager)), 13);
    EXPECT_EQ(VirtualSlot(Mutable(&E::GetTextManager)), 14);
    EXPECT_EQ(VirtualSlot(Const(&E::GetTextStream)), 15);
    EXPECT_EQ(VirtualSlot(Mutable(&E::GetTextStream)), 16);
    EXPECT_EQ(VirtualSlot(Const(&E::GetInputManager)), 17);
    EXPECT_EQ(VirtualSlot(Mutable(&E::GetInputManager)), 18);
    EXPECT_EQ(VirtualSlot(Const(&E::GetSoundManager)), 19);
    EXPECT_EQ(VirtualSlot(Mutable(&E::GetSoundManager)), 20);
    EXPECT_EQ(VirtualSlot(Const(&E::GetDrawManager)), 21);
    EXPECT_EQ(VirtualSlot(Mutable(&E::GetDrawManager)), 22);
    EXPECT_EQ(VirtualSlot(&E::GetWindowHandle), 23);
    EXPECT_EQ(VirtualSlot(&E::GetSceneID), 24);
    EXPECT_EQ(VirtualSlot(&E::SetSceneID), 25);
    EXPECT_EQ(VirtualSlot(&E::PushSceneID), 26);
    EXPECT_EQ(VirtualSlot(&E::IsSystemMenuEnabled), 27);
    EXPECT_EQ(VirtualSlot(&E::SetSystemMenuEnabled), 28);
    EXPECT_EQ(VirtualSlot(&E::IsSEUsed), 29);
    EXPECT_EQ(VirtualSlot(&E::IsBGMUsed), 30);
    EXPECT_EQ(VirtualSlot(&E::IsVoiceUsed), 31);
    EXPECT_EQ(VirtualSlot(&E::IsGraphicUsed), 32);
    EXPECT_EQ(VirtualSlot(&E::SaveLocalData), 33);
    EXPECT_EQ(VirtualSlot(&E::LoadLocalData), 34);
    EXPECT_EQ(VirtualSlot(&E::LinkObject), 35);
    EXPECT_EQ(VirtualSlot(&E::SetIOStream), 36);
    EXPECT_EQ(VirtualSlot(&E::GetIOStream), 37);
}

// Slot numbers restart at 0 for each interface because each class has its own table; nine
// ICmd_Base slots, four ISingleHeap slots and seven ICommandHeap slots are checked in declared
// order.
TEST(EngineInterface, CommandAndTableSlots) {
    EXPECT_EQ(VirtualSlot(&ICmd_Base::Init), 0);
    EXPECT_EQ(VirtualSlot(&ICmd_Base::Release), 1);
    EXPECT_EQ(VirtualSlot(&ICmd_Base::Execute), 2);
    EXPECT_EQ(VirtualSlot(&ICmd_Base::SetNovelEngine), 3);
    EXPECT_EQ(VirtualSlot(&ICmd_Base::Setup), 4);
    EXPECT_EQ(VirtualSlot(&ICmd_Base::GetType), 5);
    EXPECT_EQ(VirtualSlot(&ICmd_Base::Print), 6);
    EXPECT_EQ(VirtualSlot(&ICmd_Base::Save), 7);
    EXPECT_EQ(VirtualSlot(&ICmd_Base::Load), 8);

    EXPECT_EQ(VirtualSlot(&ISingleHeap::Get), 0);
    EXPECT_EQ(VirtualSlot(&ISingleHeap::Exists), 1);
    EXPECT_EQ(VirtualSlot(&ISingleHeap::Set), 2);
    EXPECT_EQ(VirtualSlot(&ISingleHeap::Print), 3);

    // Print is slot 0 here but slot 3 in ISingleHeap and slot 6 in ICmd_Base, so a slot belongs to
    // a class, not to a name.
    EXPECT_EQ(VirtualSlot(&ICommandHeap::Print), 0);
    EXPECT_EQ(VirtualSlot(&ICommandHeap::GetIterator), 1);
    EXPECT_EQ(VirtualSlot(&ICommandHeap::AddIterator), 2);
    EXPECT_EQ(VirtualSlot(&ICommandHeap::SetIterator), 3);
    EXPECT_EQ(VirtualSlot(&ICommandHeap::PopIterator), 4);
    EXPECT_EQ(VirtualSlot(&ICommandHeap::PushIterator), 5);
    EXPECT_EQ(VirtualSlot(&ICommandHeap::PrintIterators), 6);
}

#endif

// This test sits outside the TOVREL_VIRTUAL_SLOTS guard, so it runs in every build. On the usual
// C++ ABIs, a polymorphic class with no data members is exactly one vtable pointer, so a field
// added to any of these interfaces changes its size and fails the check.
TEST(EngineInterface, InterfacesHoldNoData) {
    EXPECT_EQ(sizeof(INovelEngine), sizeof(void*));
    EXPECT_EQ(sizeof(ICmd_Base), sizeof(void*));
    EXPECT_EQ(sizeof(ISingleHeap), sizeof(void*));
    EXPECT_EQ(sizeof(ICommandHeap), sizeof(void*));
}
