// The engine's typed file stream. Plug-ins call it through its virtual slots,
// so the operations keep this order; new ones go after the destructor.
#pragma once

namespace nsTovrelLib {

class mystr;
class vector_mystr;
class Expression;
class TextTokenSection;
namespace nsTaskManager {
struct DrawTask;
struct Sprite;
struct Button;
struct EffectData;
struct UpdateData;
}  // namespace nsTaskManager
namespace nsTextManager {
struct Record;
}

// Every operation but Open, Close and IsOpen stops the program when no file
// is open.
class IIOStream {
public:
    // Mode is a standard-library open mode ("rb", "wb"). Opening an open
    // stream is fatal; a file the system refuses gives false.
    virtual bool Open(const char* FileName, const char* Mode) = 0;
    // True when nothing was open or everything written reached the file.
    virtual bool Close() = 0;
    virtual bool IsOpen() = 0;
    virtual void WriteInt(int Value) = 0;
    virtual void WriteCString(const char* Str) = 0;
    virtual void Write(const void* Data, int Size) = 0;
    virtual void ReadInt(int* Value) = 0;
    // Buffer must hold 65535 bytes.
    virtual void ReadCString(char* Buffer) = 0;
    virtual void Read(void* Data, int Size) = 0;
    virtual void WriteString(const mystr& Str) = 0;
    virtual void WriteStringVector(const vector_mystr& Vector) = 0;
    virtual void WriteExpression(const Expression& Expr) = 0;
    virtual void WriteTextTokenSection(const TextTokenSection& Section) = 0;
    virtual void ReadString(mystr& Str) = 0;
    virtual void ReadStringVector(vector_mystr& Vector) = 0;
    virtual void ReadExpression(Expression& Expr) = 0;
    virtual void ReadTextTokenSection(TextTokenSection& Section) = 0;
    virtual void WriteDrawTask(const nsTaskManager::DrawTask& Task) = 0;
    virtual void WriteSprite(const nsTaskManager::Sprite& Sprite) = 0;
    virtual void WriteButton(const nsTaskManager::Button& Button) = 0;
    virtual void WriteEffectData(const nsTaskManager::EffectData& Data) = 0;
    virtual void WriteUpdateData(const nsTaskManager::UpdateData& Data) = 0;
    virtual void ReadDrawTask(nsTaskManager::DrawTask& Task) = 0;
    virtual void ReadSprite(nsTaskManager::Sprite& Sprite) = 0;
    virtual void ReadButton(nsTaskManager::Button& Button) = 0;
    virtual void ReadEffectData(nsTaskManager::EffectData& Data) = 0;
    virtual void ReadUpdateData(nsTaskManager::UpdateData& Data) = 0;
    virtual void WriteRecord(const nsTextManager::Record& Record) = 0;
    virtual void ReadRecord(nsTextManager::Record& Record) = 0;

    // Owners may delete a stream through this interface.
    virtual ~IIOStream() {}

    // True once a read since Open came up short (end of file or a read
    // error). Loops driven by a count from the file stop on it, and loaders
    // reject the file. A stream that cannot tell answers false.
    virtual bool ReadFailed() const { return false; }
};

}  // namespace nsTovrelLib
