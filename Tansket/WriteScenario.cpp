#include <cstdint>

#include "Linker.h"
#include "foundation/BaseIOStream.h"
#include "foundation/ConsoleTextStream.h"
#include "foundation/ICmd_Base.h"

namespace nsTansket {

using nsTovrelLib::NovelEditor;

bool WriteScenario() {
    nsTovrelLib::BaseIOStream Stream;
    if (g_Objects.size() == 1) {
        // Its indices are final already.
        Say(Lines::kDebugHeader);
        PrintObject(*g_Objects[0], kScenarioFileName, kDumpAll);
        Say(Lines::kDumpEnd);
        return g_Objects[0]->SaveScript(kScenarioFileName, &Stream);
    }

    NovelEditor Merged(new nsTovrelLib::ConsoleTextStream);
    // Each object's labels move by the number of commands before it.
    // The sums wrap in 32 bits rather than overflow when a damaged object
    // holds a label far beyond its own commands.
    uint32_t Offset = 0;
    for (NovelEditor* Object : g_Objects) {
        for (auto& [Name, Value] : Object->m_LabelHeap.GetMap()) Value = int32_t(uint32_t(Value) + Offset);
        Offset += uint32_t(Object->m_CommandHeap.GetList().size());
    }
    for (NovelEditor* Object : g_Objects) {
        for (const auto& [Name, Value] : Object->m_LabelHeap.GetMap()) Merged.m_LabelHeap.Set(Name.c_str(), Value);
        for (nsTovrelLib::ICmd_Base* Command : Object->m_CommandHeap.GetList()) {
            Merged.m_CommandHeap.GetList().push_back(Command);
            Command->SetNovelEngine(&Merged);
        }
    }
    for (NovelEditor* Object : g_Objects)
        for (const auto& [Name, Value] : Object->m_SymbolHeap.GetMap()) Merged.m_SymbolHeap.Set(Name.c_str(), Value);

    Say(Lines::kDebugHeader);
    PrintObject(Merged, kScenarioFileName, kDumpAll, Lines::kMergedCommandHeader);
    Say(Lines::kDumpEnd);
    const bool Written = Merged.SaveScript(kScenarioFileName, &Stream);

    // The commands still belong to their objects: hand each back to the engine
    // that will release it, and let the merge engine go without them.
    for (NovelEditor* Object : g_Objects)
        for (nsTovrelLib::ICmd_Base* Command : Object->m_CommandHeap.GetList()) Command->SetNovelEngine(Object);
    Merged.m_CommandHeap.GetList().clear();
    return Written;
}

}  // namespace nsTansket
