#include "CallCommand.h"

#include "foundation/IIOStream.h"
#include "foundation/ISingleHeap.h"
#include "foundation/ITextStream.h"

namespace nsBasicPlugin {

// The entry below the new top is where return comes back to.
int CallCommand::Execute() {
    const int Target = m_Engine->GetLabelHeap()->Get(m_Label.c_str());
    Commands()->AddIterator(1);
    Commands()->PushIterator(Target);
    return 0;
}

int CallCommand::Print(nsTovrelLib::ITextStream* Stream) {
    Stream->Print("call %s\n", m_Label.c_str());
    return 0;
}

int CallCommand::Save(nsTovrelLib::IIOStream* Stream) {
    Stream->WriteString(m_Label);
    return 0;
}

int CallCommand::Load(nsTovrelLib::IIOStream* Stream) {
    Stream->ReadString(m_Label);
    return 0;
}

}  // namespace nsBasicPlugin
