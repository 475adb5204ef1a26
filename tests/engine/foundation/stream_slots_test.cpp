// The slot order of the two stream interfaces that plug-ins call, and that
// the engine's own streams add nothing to them.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/BaseIOStream.h"
#include "foundation/BaseTextStream.h"
#include "foundation/ConsoleTextStream.h"
#include "foundation/FileTextStream.h"
#include "foundation/IIOStream.h"
#include "foundation/ITextStream.h"
#include "support/VirtualSlot.h"

#if defined(TOVREL_VIRTUAL_SLOTS)

namespace {

using namespace nsTovrelLib;
using tovrel_test::ExpectInOrder;
using tovrel_test::SlotCount;
using tovrel_test::VirtualSlot;

// The 29 operations, then the destructor, then the short-read question.
TEST(StreamSlots, IOStreamKeepsItsTwentyNineSlotsBeforeTheDestructor) {
    using S = IIOStream;
    // The member pointers are listed in declaration order with the starting slot 0, so Open sits
    // at slot 0 and ReadRecord at 28; plug-ins depend on these positions.
    ExpectInOrder({VirtualSlot(&S::Open),
                   VirtualSlot(&S::Close),
                   VirtualSlot(&S::IsOpen),
                   VirtualSlot(&S::WriteInt),
                   VirtualSlot(&S::WriteCString),
                   VirtualSlot(&S::Write),
                   VirtualSlot(&S::ReadInt),
                   VirtualSlot(&S::ReadCString),
                   VirtualSlot(&S::Read),
                   VirtualSlot(&S::WriteString),
                   VirtualSlot(&S::WriteStringVector),
                   VirtualSlot(&S::WriteExpression),
                   VirtualSlot(&S::WriteTextTokenSection),
                   VirtualSlot(&S::ReadString),
                   VirtualSlot(&S::ReadStringVector),
                   VirtualSlot(&S::ReadExpression),
                   VirtualSlot(&S::ReadTextTokenSection),
                   VirtualSlot(&S::WriteDrawTask),
                   VirtualSlot(&S::WriteSprite),
                   VirtualSlot(&S::WriteButton),
                   VirtualSlot(&S::WriteEffectData),
                   VirtualSlot(&S::WriteUpdateData),
                   VirtualSlot(&S::ReadDrawTask),
                   VirtualSlot(&S::ReadSprite),
                   VirtualSlot(&S::ReadButton),
                   VirtualSlot(&S::ReadEffectData),
                   VirtualSlot(&S::ReadUpdateData),
                   VirtualSlot(&S::WriteRecord),
                   VirtualSlot(&S::ReadRecord)},
                  0);
    // A virtual destructor takes two slots under the Itanium C++ ABI, one for the complete
    // destructor and one for the deleting destructor, which explains the gap before ReadFailed.
    EXPECT_EQ(VirtualSlot(&S::ReadFailed), 31) << "the destructor takes slots 29 and 30";
    // 29 operations, 2 destructor entries and ReadFailed give 32.
    EXPECT_EQ(SlotCount<S>(), 32);
    // The same count shows that BaseIOStream declares no virtual functions beyond the interface's.
    EXPECT_EQ(SlotCount<BaseIOStream>(), 32);
}

TEST(StreamSlots, TextStreamPrintsThenPrintsExpressionsThenDestroys) {
    // Print must stay first and PrintExpression second.
    EXPECT_EQ(VirtualSlot(&ITextStream::Print), 0);
    EXPECT_EQ(VirtualSlot(&ITextStream::PrintExpression), 1);
    // Two operations plus the destructor's two entries give 4.
    EXPECT_EQ(SlotCount<ITextStream>(), 4) << "the destructor takes slots 2 and 3";
    // The concrete text streams keep the count at 4, so none of them adds a virtual function.
    EXPECT_EQ(SlotCount<BaseTextStream>(), 4);
    EXPECT_EQ(SlotCount<FileTextStream>(), 4);
    EXPECT_EQ(SlotCount<ConsoleTextStream>(), 4);
}

}  // namespace

#endif
