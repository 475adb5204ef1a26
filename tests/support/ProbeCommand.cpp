/*
 * Probe command objects come only from the registered factory, and each one raises g_Live until
 * Release deletes it. While journalling is on, Init and Execute append "init N" or "run N" to one
 * process-wide journal. Setup sets the number, Save and Load stream it, and Execute returns it
 * after moving the engine's command heap on by one.
 */
#include "support/ProbeCommand.h"

#include "foundation/ICommandHeap.h"
#include "foundation/IIOStream.h"
#include "foundation/INovelEngine.h"
#include "foundation/ITextStream.h"
#include "foundation/PluginRegistry.h"

namespace tovrel_test {
namespace {
int g_Live = 0;
bool g_Journalling = true;

void Note(const char* What, int Number) {
    if (g_Journalling) ProbeCommand::Journal().push_back(What + std::to_string(Number));
}
}  // namespace

void ProbeCommand::Register() { RegisterPFactory(kType, &ProbeCommand::Make); }
int ProbeCommand::Live() { return g_Live; }
void ProbeCommand::SetJournalling(bool On) { g_Journalling = On; }

// A function-local static, so the journal exists on first use and every object and test shares it
// until it is cleared.
std::vector<std::string>& ProbeCommand::Journal() {
    static std::vector<std::string> Entries;
    return Entries;
}

nsTovrelLib::ICmd_Base* ProbeCommand::Make() { return new ProbeCommand(); }
ProbeCommand::ProbeCommand() { ++g_Live; }
ProbeCommand::~ProbeCommand() { --g_Live; }

int ProbeCommand::Init() {
    Note("init ", m_Number);
    return 0;
}

// The destructor is private and Make uses new, so Release is the only end of an object and lowers
// the live count.
void ProbeCommand::Release() { delete this; }

int ProbeCommand::Execute() {
    Note("run ", m_Number);
    // m_Engine starts null, so SetNovelEngine must come before Execute.
    m_Engine->GetCommandHeap()->AddIterator(1);
    return m_Number;
}

int ProbeCommand::SetNovelEngine(nsTovrelLib::INovelEngine* Engine) {
    m_Engine = Engine;
    return 0;
}

int32_t ProbeCommand::Setup(int32_t Value) {
    m_Number = Value;
    return Value;
}

int ProbeCommand::Print(nsTovrelLib::ITextStream* Stream) {
    Stream->Print("probe %d\n", m_Number);
    return 0;
}

int ProbeCommand::Save(nsTovrelLib::IIOStream* Stream) {
    Stream->WriteInt(m_Number);
    return 0;
}

int ProbeCommand::Load(nsTovrelLib::IIOStream* Stream) {
    Stream->ReadInt(&m_Number);
    return 0;
}

}  // namespace tovrel_test
