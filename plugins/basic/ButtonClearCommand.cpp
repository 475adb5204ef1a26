/*
 * Carries out buttonclear: hides and disables every button, moves to the next command, and prints
 * as a bare keyword.
 */
#include "ButtonClearCommand.h"

#include "foundation/ITextStream.h"

namespace nsBasicPlugin {

int ButtonClearCommand::Execute() {
    Tasks()->SetAllButtonsShow(false);
    Tasks()->SetAllButtonsEnable(false);
    Next();
    return 0;
}

int ButtonClearCommand::Print(nsTovrelLib::ITextStream* Stream) {
    Stream->Print("buttonclear\n");
    return 0;
}

}  // namespace nsBasicPlugin
