#include "CFile.h"

#include <algorithm>
#include <new>
#include <optional>
#include <vector>

#include "CLZSS.h"
#include "FolderArchive.h"
#include "Kpk1Scramble.h"
#include "PathHelpers.h"
#include "ReadOnlyFile.h"
#include "ResourcePath.h"

namespace {

// The most an LZSS stream can unpack to per stored byte is 144 / 17.
constexpr uint64_t kMaxUnpackRatio = 9;

// Finds the entry for Path in the folder archives, innermost first, and
// leaves File open at its data.
bool FindInArchives(const ResourcePath& Path, ReadOnlyFile& File, ArchiveEntry& Entry) {
    for (const ResourcePath::ArchiveLevel& Level : Path.ArchiveLevels()) {
        const std::optional<std::string> Archive = Path.Find(Level.Folders, ".dat");
        if (!Archive || !File.Open(*Archive)) continue;
        std::string Name = Level.Entry;
        FoldCase(Name);
        if (FindArchiveEntry(File, Name, Entry)) return true;
        File.Close();
    }
    return false;
}

}  // namespace

int CFile::Read(const std::string& Name) { return InnerRead(Name); }

void CFile::Release() {
    m_Buffer.reset();
    m_Size = 0;
    m_Scrambled = false;
    m_FromArchive = false;
}

BYTE* CFile::GetMemory() const {
    if (!m_Buffer) return nullptr;
    return m_Scrambled ? m_Buffer.get() + sizeof kKpk1Marker : m_Buffer.get();
}

DWORD CFile::GetSize() const { return DWORD(m_Scrambled ? m_Size - sizeof kKpk1Marker : m_Size); }

int CFile::InnerRead(const std::string& Name) {
    Release();
    if (Name.empty()) return kReadEmptyName;
    m_Name = Name;

    ResourcePath Path;
    if (!Path.Make(Name)) return kReadNotFound;

    ReadOnlyFile File;
    ArchiveEntry Entry;
    uint64_t Size = 0, Stored = 0;
    bool Packed = false;
    const std::optional<std::string> Plain = Path.Find();
    if (Plain && File.Open(*Plain)) {
        Size = Stored = File.Size();
    } else if (FindInArchives(Path, File, Entry)) {
        m_FromArchive = true;
        Size = Entry.Size;
        Stored = Entry.StoredSize;
        Packed = Entry.IsPacked();
        // Sizes come from the archive: check them against what it holds
        // before anything is allocated for them.
        if (Stored > File.Size() - std::min<uint64_t>(Entry.Offset, File.Size()) ||
            (Packed && Size > Stored * kMaxUnpackRatio)) {
            Release();
            return kReadFailed;
        }
    } else {
        Release();
        return kReadNotFound;
    }

    if (Size > kMaxResourceSize) {
        Release();
        return kReadNoMemory;
    }
    std::unique_ptr<BYTE[]> Buffer(new (std::nothrow) BYTE[size_t(Size) + 1]);
    if (!Buffer) {
        Release();
        return kReadNoMemory;
    }
    Buffer[Size] = 0;

    if (!Packed) {
        if (!File.ReadExact(Buffer.get(), size_t(Size))) {
            Release();
            return kReadFailed;
        }
    } else {
        std::unique_ptr<BYTE[]> Source(new (std::nothrow) BYTE[size_t(Stored)]);
        if (!Source || !File.ReadExact(Source.get(), size_t(Stored))) {
            Release();
            return kReadFailed;
        }
        CLZSS Decoder;
        BYTE* Out = Buffer.get();
        if (Decoder.Decode(Source.get(), size_t(Stored), &Out, int(Size), false) > 1) {
            Release();
            return kReadFailed;
        }
    }
    if (!File.Close()) {
        Release();
        return kReadCloseFailed;
    }

    m_Buffer = std::move(Buffer);
    m_Size = size_t(Size);
    if (HasKpk1Marker(m_Buffer.get(), m_Size)) {
        m_Scrambled = true;
        Kpk1Unscramble(m_Buffer.get() + sizeof kKpk1Marker, m_Size - sizeof kKpk1Marker);
    }
    return kReadOk;
}
