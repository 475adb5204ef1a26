#include "EndCommand.h"

#include "foundation/ITextStream.h"

namespace nsBasicPlugin {

// The index stays: the program closes before the next frame would run it.
int EndCommand::Execute() {
    m_Engine->SetSceneID(nsTovrelLib::SCENE_EXIT);
    return 0;
}

int EndCommand::Print(nsTovrelLib::ITextStream* Stream) {
    Stream->Print("end\n");
    return 0;
}

}  // namespace nsBasicPlugin
