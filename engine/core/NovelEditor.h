// The engine object of the console tools: the tables and the command list of
// one object or scenario file, and the reader and writer of that container.
// The tools have no managers, window, scenes or save slots; asking for one
// ends the program.
#pragma once
#include <string>

#include "foundation/CommandHeap.h"
#include "foundation/INovelEngine.h"
#include "foundation/SingleHeap.h"

namespace nsTovrelLib {

class IIOStream;
class ITextStream;

// Held and destroyed as a NovelEditor, never through INovelEngine.
class NovelEditor final : public INovelEngine {
public:
    // Takes TextStream over; it is where the tables and commands print.
    explicit NovelEditor(ITextStream* TextStream);
    ~NovelEditor();
    NovelEditor(const NovelEditor&) = delete;
    NovelEditor& operator=(const NovelEditor&) = delete;

    void Reset() override;
    const ISingleHeap* GetLabelHeap() const override;
    ISingleHeap* GetLabelHeap() override;
    const ISingleHeap* GetLocalVariableHeap() const override;
    ISingleHeap* GetLocalVariableHeap() override;
    const ISingleHeap* GetGlobalVariableHeap() const override;
    ISingleHeap* GetGlobalVariableHeap() override;
    const ISingleHeap* GetSymbolHeap() const override;
    ISingleHeap* GetSymbolHeap() override;
    const ICommandHeap* GetCommandHeap() const override;
    ICommandHeap* GetCommandHeap() override;
    const nsTaskManager::ITaskManager* GetTaskManager() const override;
    nsTaskManager::ITaskManager* GetTaskManager() override;
    const nsTextManager::ITextManager* GetTextManager() const override;
    nsTextManager::ITextManager* GetTextManager() override;
    const ITextStream* GetTextStream() const override;
    ITextStream* GetTextStream() override;
    const IInputManager* GetInputManager() const override;
    IInputManager* GetInputManager() override;
    const nsSoundManager::ISoundManager* GetSoundManager() const override;
    nsSoundManager::ISoundManager* GetSoundManager() override;
    const nsDrawManager::IDrawManager* GetDrawManager() const override;
    nsDrawManager::IDrawManager* GetDrawManager() override;
    HWND GetWindowHandle() override;
    int GetSceneID() override;
    void SetSceneID(int ID) override;
    void PushSceneID(int ID) override;
    bool IsSystemMenuEnabled() override;
    void SetSystemMenuEnabled(bool Enabled) override;
    bool IsSEUsed(const char* Name) const override;
    bool IsBGMUsed(const char* Name) const override;
    bool IsVoiceUsed(const char* Name) const override;
    bool IsGraphicUsed(const char* Name) const override;
    bool SaveLocalData(const char* FileName, IIOStream* Stream) override;
    bool LoadLocalData(const char* FileName, IIOStream* Stream) override;
    bool LinkObject(const char* FileName, IIOStream* Stream) override;
    void SetIOStream(IIOStream* Stream) override;
    IIOStream* GetIOStream() override;

    // Each takes a closed Stream, opens FileName and closes it again. A read
    // that fails (missing file, other magic, a file cut short) answers false
    // and leaves the tables and commands as they were; a write that fails
    // answers false and leaves an existing file as it was.
    bool LoadObject(const std::string& FileName, IIOStream* Stream);
    bool LoadScript(const std::string& FileName, IIOStream* Stream);
    bool SaveObject(const std::string& FileName, IIOStream* Stream);
    bool SaveScript(const std::string& FileName, IIOStream* Stream);
    // Takes TextStream over in place of the stream it prints to now, which it
    // destroys; its commands print to the new one from then on.
    void SetTextStream(ITextStream* TextStream);

    INovelEngine* m_Engine;
    SingleHeap m_LabelHeap;
    SingleHeap m_LocalVariableHeap;
    SingleHeap m_GlobalVariableHeap;
    SingleHeap m_SymbolHeap;
    CommandHeap m_CommandHeap;
    ITextStream* m_TextStream;

private:
    bool Load(const std::string& FileName, IIOStream* Stream, const char* Magic);
    bool Save(const std::string& FileName, IIOStream* Stream, const char* Magic);
};

}  // namespace nsTovrelLib
