/*
 * Carries out jump: Execute looks the label up in the engine's label heap and sets the command
 * index to it. The label is the whole payload, printed and stored as it is.
 */
#include "JumpCommand.h"

#include "foundation/IIOStream.h"
#include "foundation/ISingleHeap.h"
#include "foundation/ITextStream.h"

namespace nsBasicPlugin {

int JumpCommand::Execute() {
    Commands()->SetIterator(m_Engine->GetLabelHeap()->Get(m_Label.c_str()));
    return 0;
}

int JumpCommand::Print(nsTovrelLib::ITextStream* Stream) {
    Stream->Print("jump %s\n", m_Label.c_str());
    return 0;
}

int JumpCommand::Save(nsTovrelLib::IIOStream* Stream) {
    Stream->WriteString(m_Label);
    return 0;
}

int JumpCommand::Load(nsTovrelLib::IIOStream* Stream) {
    Stream->ReadString(m_Label);
    return 0;
}

}  // namespace nsBasicPlugin
