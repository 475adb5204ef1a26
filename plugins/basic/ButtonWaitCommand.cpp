/*
 * Prints buttonwait as a bare keyword; the command has no payload.
 */
#include "ButtonWaitCommand.h"

#include "foundation/ITextStream.h"

namespace nsBasicPlugin {

int ButtonWaitCommand::Print(nsTovrelLib::ITextStream* Stream) {
    Stream->Print("buttonwait\n");
    return 0;
}

}  // namespace nsBasicPlugin
