/*
 * Backs the name-to-integer table with one ordered map that every call shares. Get, Exists and Set
 * look up and store names in that map. Load builds a fresh map from the stream and swaps it in
 * only when the read did not fail, so a short record leaves the old table whole.
 */
#include "SingleHeap.h"

#include "IIOStream.h"
#include "IOStreamFunctions.h"
#include "ITextStream.h"
#include "Reporting.h"

namespace nsTovrelLib {

int SingleHeap::Get(const char* Name) const {
    if (Name) {
        const auto It = m_Map.find(Name);
        if (It != m_Map.end()) return It->second;
    }
    // A null or unknown name is reported as a runtime error naming the symbol, not answered with a
    // default value.
    RuntimeError(nullptr, "%sは存在しないシンボルです！", Name ? Name : "(null)");
}

bool SingleHeap::Exists(const char* Name) const { return Name && m_Map.count(Name) != 0; }

void SingleHeap::Set(const char* Name, int Value) {
    // A null name has no entry to hold it.
    if (!Name) return;
    m_Map[Name] = Value;
}

void SingleHeap::Print(ITextStream* Stream) const {
    if (!Stream) return;
    for (const auto& [Name, Value] : m_Map) Stream->Print("%s：%d\n", Name.c_str(), Value);
}

bool SingleHeap::Load(IIOStream* Stream) {
    Map Fresh;
    ReadStringIntMap(Stream, Fresh);
    if (Stream->ReadFailed()) return false;
    m_Map.swap(Fresh);
    return true;
}

void SingleHeap::Save(IIOStream* Stream) const { WriteStringIntMap(Stream, m_Map); }

}  // namespace nsTovrelLib
