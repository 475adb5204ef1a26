/*
 * Returns from a subroutine by popping the command list's iterator, and stores no payload.
 */
#include "ReturnCommand.h"

#include "foundation/ITextStream.h"

namespace nsBasicPlugin {

int ReturnCommand::Execute() {
    Commands()->PopIterator();
    return 0;
}

int ReturnCommand::Print(nsTovrelLib::ITextStream* Stream) {
    Stream->Print("return\n");
    return 0;
}

}  // namespace nsBasicPlugin
