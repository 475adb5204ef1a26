#include "TextCommand.h"

#include "foundation/IIOStream.h"
#include "foundation/ITextStream.h"

namespace nsBasicPlugin {

// The text window comes with the draw manager; until then the text is only
// carried, and the script goes on.
int TextCommand::Execute() {
    Commands()->AddIterator(1);
    return 0;
}

int TextCommand::Print(nsTovrelLib::ITextStream* Stream) {
    Stream->Print("text \"%s\" \"%s\"\n", m_Name.c_str(), m_Text.c_str());
    return 0;
}

int TextCommand::Save(nsTovrelLib::IIOStream* Stream) {
    Stream->WriteString(m_Name);
    Stream->WriteString(m_Text);
    return 0;
}

int TextCommand::Load(nsTovrelLib::IIOStream* Stream) {
    Stream->ReadString(m_Name);
    Stream->ReadString(m_Text);
    return 0;
}

}  // namespace nsBasicPlugin
