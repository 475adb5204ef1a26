// The typed file stream over a buffered standard-library file.
#pragma once
#include <cstdio>
#include <memory>

#include "IIOStream.h"

namespace nsTovrelLib {

class BaseIOStream : public IIOStream {
public:
    BaseIOStream() = default;
    ~BaseIOStream() override;
    BaseIOStream(const BaseIOStream&) = delete;
    BaseIOStream& operator=(const BaseIOStream&) = delete;

    // FileName is a script's name (see win32/NativeFileName.h); a null name
    // or mode opens nothing.
    bool Open(const char* FileName, const char* Mode) override;
    // False, with the file closed, when a write failed on the way.
    bool Close() override;
    bool IsOpen() override;
    void WriteInt(int Value) override;
    // At most 65534 bytes of Str are stored, so that a reader can hold them.
    void WriteCString(const char* Str) override;
    void Write(const void* Data, int Size) override;
    void ReadInt(int* Value) override;
    // Keeps at most 65534 bytes and skips the rest up to the terminator.
    void ReadCString(char* Buffer) override;
    void Read(void* Data, int Size) override;
    void WriteString(const mystr& Str) override;
    void WriteStringVector(const vector_mystr& Vector) override;
    void WriteExpression(const Expression& Expr) override;
    void WriteTextTokenSection(const TextTokenSection& Section) override;
    void ReadString(mystr& Str) override;
    void ReadStringVector(vector_mystr& Vector) override;
    void ReadExpression(Expression& Expr) override;
    void ReadTextTokenSection(TextTokenSection& Section) override;
    void WriteDrawTask(const nsTaskManager::DrawTask& Task) override;
    void WriteSprite(const nsTaskManager::Sprite& Sprite) override;
    void WriteButton(const nsTaskManager::Button& Button) override;
    void WriteEffectData(const nsTaskManager::EffectData& Data) override;
    void WriteUpdateData(const nsTaskManager::UpdateData& Data) override;
    void ReadDrawTask(nsTaskManager::DrawTask& Task) override;
    void ReadSprite(nsTaskManager::Sprite& Sprite) override;
    void ReadButton(nsTaskManager::Button& Button) override;
    void ReadEffectData(nsTaskManager::EffectData& Data) override;
    void ReadUpdateData(nsTaskManager::UpdateData& Data) override;
    void WriteRecord(const nsTextManager::Record& Record) override;
    void ReadRecord(nsTextManager::Record& Record) override;

    bool ReadFailed() const override { return m_ReadFailed; }

protected:
    // Takes File (null: none) as the open file, as Open does with the one it
    // opens; a stream that is open already is a fatal error.
    bool Attach(std::FILE* File);

    // Null while no file is open.
    std::FILE* m_File = nullptr;

private:
    void RequireOpen() {
        if (!IsOpen()) StopNotOpen();
    }
    [[noreturn]] static void StopNotOpen();

    bool m_ReadFailed = false;
    bool m_WriteFailed = false;
    // What ReadString reads into, made at its first use.
    std::unique_ptr<char[]> m_StringBuffer;
    // The buffer of every file Open opens, made at its first use.
    std::unique_ptr<char[]> m_FileBuffer;
};

}  // namespace nsTovrelLib
