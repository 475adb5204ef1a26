/*
 * The link-time engine that the tools use to load, save and print object and scenario files. It
 * keeps label, local, global and symbol tables and a command list. Every player-side service
 * (tasks, text, sound, drawing, scenes, save slots, linking, I/O stream) stops with a diagnostic
 * naming the operation. Both file kinds pass through one Load and one Save, which differ only in
 * their four-byte magic. Save writes magic, labels, commands and symbols in the order Load reads
 * them back, and Load swaps in what it read only after the whole file has loaded and closed.
 */
#include "NovelEditor.h"

#include <cstdio>
#include <cstring>

#include "IsScriptFile.h"
#include "foundation/IIOStream.h"
#include "foundation/IOStreamFunctions.h"
#include "foundation/ITextStream.h"
#include "foundation/Reporting.h"
#include "win32/SafeFileWrite.h"

namespace nsTovrelLib {
namespace {

// The tools have nothing behind these operations, and a command that asks for
// one while it is loaded, saved or printed is a fault of its plug-in: stop,
// and say which operation it was, since no caption or text exists for it.
[[noreturn]] void Unserved(const char* Operation) {
    // Unserved is [[noreturn]], so the getters below that return a value can end on this call with
    // no return statement.
    StopWithDiagnostic("NovelEditor::%s: not available in the link-time engine", Operation);
}

}  // namespace

// The command heap is told of this engine so that its commands can reach it while they are loaded,
// saved or printed. TextStream is owned, and may be null.
NovelEditor::NovelEditor(ITextStream* TextStream) : m_Engine(this), m_TextStream(TextStream) {
    m_CommandHeap.SetNovelEngine(this);
}

// Nothing is done with the local and global variable tables here or in Load and Save; they are
// only handed out by their getters.
NovelEditor::~NovelEditor() {
    // The commands go first: they may still print to this engine's stream
    // while they are released.
    m_CommandHeap.Clear();
    delete m_TextStream;
}

void NovelEditor::SetTextStream(ITextStream* TextStream) {
    // Without this check, setting the current stream again would delete it and leave m_TextStream
    // dangling.
    if (TextStream == m_TextStream) return;
    delete m_TextStream;
    m_TextStream = TextStream;
}

void NovelEditor::Reset() { Unserved("Reset"); }

const ISingleHeap* NovelEditor::GetLabelHeap() const { return &m_LabelHeap; }
ISingleHeap* NovelEditor::GetLabelHeap() { return &m_LabelHeap; }
const ISingleHeap* NovelEditor::GetLocalVariableHeap() const { return &m_LocalVariableHeap; }
ISingleHeap* NovelEditor::GetLocalVariableHeap() { return &m_LocalVariableHeap; }
const ISingleHeap* NovelEditor::GetGlobalVariableHeap() const { return &m_GlobalVariableHeap; }
ISingleHeap* NovelEditor::GetGlobalVariableHeap() { return &m_GlobalVariableHeap; }
const ISingleHeap* NovelEditor::GetSymbolHeap() const { return &m_SymbolHeap; }
ISingleHeap* NovelEditor::GetSymbolHeap() { return &m_SymbolHeap; }
const ICommandHeap* NovelEditor::GetCommandHeap() const { return &m_CommandHeap; }
ICommandHeap* NovelEditor::GetCommandHeap() { return &m_CommandHeap; }

const nsTaskManager::ITaskManager* NovelEditor::GetTaskManager() const { Unserved("GetTaskManager"); }
nsTaskManager::ITaskManager* NovelEditor::GetTaskManager() { Unserved("GetTaskManager"); }
const nsTextManager::ITextManager* NovelEditor::GetTextManager() const { Unserved("GetTextManager"); }
nsTextManager::ITextManager* NovelEditor::GetTextManager() { Unserved("GetTextManager"); }

// A null stream, as in an editor built with nullptr, stops here instead of handing null to a
// command that prints.
const ITextStream* NovelEditor::GetTextStream() const {
    if (!m_TextStream) Unserved("GetTextStream");
    return m_TextStream;
}

ITextStream* NovelEditor::GetTextStream() {
    if (!m_TextStream) Unserved("GetTextStream");
    return m_TextStream;
}

const IInputManager* NovelEditor::GetInputManager() const { Unserved("GetInputManager"); }
IInputManager* NovelEditor::GetInputManager() { Unserved("GetInputManager"); }
const nsSoundManager::ISoundManager* NovelEditor::GetSoundManager() const { Unserved("GetSoundManager"); }
nsSoundManager::ISoundManager* NovelEditor::GetSoundManager() { Unserved("GetSoundManager"); }
const nsDrawManager::IDrawManager* NovelEditor::GetDrawManager() const { Unserved("GetDrawManager"); }
nsDrawManager::IDrawManager* NovelEditor::GetDrawManager() { Unserved("GetDrawManager"); }
HWND NovelEditor::GetWindowHandle() { Unserved("GetWindowHandle"); }
int NovelEditor::GetSceneID() { Unserved("GetSceneID"); }
void NovelEditor::SetSceneID(int) { Unserved("SetSceneID"); }
void NovelEditor::PushSceneID(int) { Unserved("PushSceneID"); }
bool NovelEditor::IsSystemMenuEnabled() { Unserved("IsSystemMenuEnabled"); }
void NovelEditor::SetSystemMenuEnabled(bool) { Unserved("SetSystemMenuEnabled"); }
bool NovelEditor::IsSEUsed(const char*) const { Unserved("IsSEUsed"); }
bool NovelEditor::IsBGMUsed(const char*) const { Unserved("IsBGMUsed"); }
bool NovelEditor::IsVoiceUsed(const char*) const { Unserved("IsVoiceUsed"); }
bool NovelEditor::IsGraphicUsed(const char*) const { Unserved("IsGraphicUsed"); }
bool NovelEditor::SaveLocalData(const char*, IIOStream*) { Unserved("SaveLocalData"); }
bool NovelEditor::LoadLocalData(const char*, IIOStream*) { Unserved("LoadLocalData"); }
bool NovelEditor::LinkObject(const char*, IIOStream*) { Unserved("LinkObject"); }
void NovelEditor::SetIOStream(IIOStream*) { Unserved("SetIOStream"); }
IIOStream* NovelEditor::GetIOStream() { Unserved("GetIOStream"); }

bool NovelEditor::LoadObject(const std::string& FileName, IIOStream* Stream) {
    return Load(FileName, Stream, kObjectMagic);
}

bool NovelEditor::LoadScript(const std::string& FileName, IIOStream* Stream) {
    return Load(FileName, Stream, kScenarioMagic);
}

bool NovelEditor::SaveObject(const std::string& FileName, IIOStream* Stream) {
    return Save(FileName, Stream, kObjectMagic);
}

bool NovelEditor::SaveScript(const std::string& FileName, IIOStream* Stream) {
    return Save(FileName, Stream, kScenarioMagic);
}

bool NovelEditor::Load(const std::string& FileName, IIOStream* Stream, const char* Magic) {
    RollBackInterruptedWrite(FileName.c_str());
    if (!Stream->Open(FileName.c_str(), "rb")) return false;
    // Zeroed, so a file shorter than four bytes never matches. It is sized by kObjectMagic, which
    // has the same length as kScenarioMagic, so it serves either Magic.
    char Read[sizeof kObjectMagic] = {};
    Stream->Read(Read, sizeof Read);
    if (Stream->ReadFailed() || std::memcmp(Read, Magic, sizeof Read) != 0) {
        Stream->Close();
        return false;
    }

    // Read into fresh tables and list and keep them only when the whole file
    // was there, so that a file cut short changes nothing.
    SingleHeap Labels, Symbols;
    CommandHeap Commands;
    Commands.SetNovelEngine(this);
    // The sections are read in the order Save writes them, and && stops at the first that fails.
    // ReadFailed also rejects a short read that the section loaders did not report.
    const bool Complete = Labels.Load(Stream) && Commands.Load(Stream) && Symbols.Load(Stream) && !Stream->ReadFailed();
    // A failed close also refuses the load, even after every section was read.
    const bool Closed = Stream->Close();
    if (!Complete || !Closed) return false;  // the new commands go with Commands

    // Swapping leaves the old tables in the locals, which are dropped when Load returns; the
    // editor's heaps keep their own objects.
    m_LabelHeap.GetMap().swap(Labels.GetMap());
    m_CommandHeap.SwapList(Commands);  // the old commands are released with Commands
    m_SymbolHeap.GetMap().swap(Symbols.GetMap());
    return true;
}

bool NovelEditor::Save(const std::string& FileName, IIOStream* Stream, const char* Magic) {
    // The writer lambda receives the output stream. Magic is written with the length of
    // kObjectMagic, four bytes for either magic, and the section order must stay that of Load.
    return WriteFileSafely(Stream, FileName.c_str(), [&](IIOStream* Out) {
        Out->Write(Magic, sizeof kObjectMagic);
        m_LabelHeap.Save(Out);
        m_CommandHeap.Save(Out);
        m_SymbolHeap.Save(Out);
    });
}

}  // namespace nsTovrelLib
