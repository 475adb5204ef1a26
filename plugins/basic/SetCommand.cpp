/*
 * Evaluates the stored expression, writes the integer result to the global table when the scope is
 * global and to the local one otherwise, and steps to the next command, all in one call.
 */
#include "SetCommand.h"

#include "foundation/CalcExpression.h"
#include "foundation/IIOStream.h"
#include "foundation/ISingleHeap.h"
#include "foundation/ITextStream.h"

namespace nsBasicPlugin {

int SetCommand::Execute() {
    const int Value = CalcExpression(&m_Value, m_Engine);
    // Any scope value other than kGlobalScope selects the local table.
    nsTovrelLib::ISingleHeap* Variables = m_Scope == kGlobalScope ? m_Engine->GetGlobalVariableHeap()
                                                                  : m_Engine->GetLocalVariableHeap();
    Variables->Set(m_Name.c_str(), Value);
    Commands()->AddIterator(1);
    return 0;
}

int SetCommand::Print(nsTovrelLib::ITextStream* Stream) {
    Stream->Print("set %s %s ", m_Scope == kGlobalScope ? "global" : "local", m_Name.c_str());
    Stream->PrintExpression(m_Value);
    Stream->Print("\n");
    return 0;
}

int SetCommand::Save(nsTovrelLib::IIOStream* Stream) {
    Stream->WriteInt(m_Scope);
    Stream->WriteString(m_Name);
    Stream->WriteExpression(m_Value);
    return 0;
}

int SetCommand::Load(nsTovrelLib::IIOStream* Stream) {
    // Seeding with the current scope keeps it when the stream gives no int, as Payload::Read does.
    int Scope = m_Scope;
    Stream->ReadInt(&Scope);
    m_Scope = Scope;
    Stream->ReadString(m_Name);
    Stream->ReadExpression(m_Value);
    return 0;
}

}  // namespace nsBasicPlugin
