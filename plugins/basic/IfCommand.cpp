/*
 * Carries out if: Execute evaluates the stored condition against the engine, then jumps or steps
 * on. Save writes the condition before the label, and Load reads them in that same order.
 */
#include "IfCommand.h"

#include "foundation/CalcExpression.h"
#include "foundation/IIOStream.h"
#include "foundation/ISingleHeap.h"
#include "foundation/ITextStream.h"

namespace nsBasicPlugin {

int IfCommand::Execute() {
    // A result of 5 or -1 jumps; only 0 moves to the next command.
    if (CalcExpression(&m_Condition, m_Engine) != 0)
        Commands()->SetIterator(m_Engine->GetLabelHeap()->Get(m_Label.c_str()));
    else Commands()->AddIterator(1);
    return 0;
}

int IfCommand::Print(nsTovrelLib::ITextStream* Stream) {
    Stream->Print("if %s ", m_Label.c_str());
    Stream->PrintExpression(m_Condition);
    Stream->Print("\n");
    return 0;
}

int IfCommand::Save(nsTovrelLib::IIOStream* Stream) {
    Stream->WriteExpression(m_Condition);
    Stream->WriteString(m_Label);
    return 0;
}

int IfCommand::Load(nsTovrelLib::IIOStream* Stream) {
    Stream->ReadExpression(m_Condition);
    Stream->ReadString(m_Label);
    return 0;
}

}  // namespace nsBasicPlugin
