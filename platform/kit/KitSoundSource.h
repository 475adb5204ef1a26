// The bytes of one sound file, read where they lie rather than whole: the
// mixer reads the parts of a file that it plays, so a file's size costs no
// memory. The player plugs in an opener of its own (plain files and folder
// archives); until then a name is opened as a plain file, or, while a kit
// file reader is set (KitFileReader.h), read whole through that reader.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "win32/windows_types.h"

class KitSoundSource {
public:
    virtual ~KitSoundSource() = default;
    virtual uint64_t Size() const = 0;
    // Up to Count bytes from Offset; fewer only at the end or on an error.
    virtual size_t ReadAt(uint64_t Offset, void* Dst, size_t Count) = 0;
};

// A file's bytes held in memory.
std::unique_ptr<KitSoundSource> MakeKitMemorySource(std::vector<BYTE> Bytes);

// Size bytes of the open file Fd from Offset on, each byte put through
// Transform (when not null) as it is read. Takes Fd over.
using KitByteTransform = void (*)(BYTE* Data, size_t Size);
std::unique_ptr<KitSoundSource> MakeKitFileSource(int Fd, uint64_t Offset, uint64_t Size,
                                                  KitByteTransform Transform = nullptr);

// Null when Name cannot be opened.
using KitSoundSourceOpenFunc = std::unique_ptr<KitSoundSource> (*)(const std::string& Name);

// Null puts the default back. Set it before the window thread loads anything.
void SetKitSoundSourceOpener(KitSoundSourceOpenFunc Opener);

// Opens Name through the opener that is set. A file read whole (through a
// kit file reader) larger than MaxWholeSize is not opened.
std::unique_ptr<KitSoundSource> KitOpenSoundSource(const std::string& Name, uint64_t MaxWholeSize);

// The default opener: a regular file found as win32/NativeFileName.h says.
std::unique_ptr<KitSoundSource> KitOpenPlainSoundSource(const std::string& Name);
