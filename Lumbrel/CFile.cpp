/*
 * Reads a resource whole into one byte vector with a spare 0 byte after it. LocateResource finds
 * the plain file or archive entry, and the bytes are then read plainly or unpacked with CLZSS.
 * Bytes that begin with the KPK1 marker are unscrambled in place after it. Each failing step calls
 * Release, so no bytes or flags outlast a failed read. GetMemory and GetSize skip the marker and
 * the trailing 0, and TakeBytes strips both.
 */
#include "CFile.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "CLZSS.h"
#include "Kpk1Scramble.h"
#include "ReadOnlyFile.h"
#include "ResourceLocation.h"

// The forms without bounds use a default ReadBounds: the 512 MiB limit and no stop check.
int CFile::Read(const std::string& Name) { return InnerRead(Name); }

int CFile::Read(const std::string& Name, const ReadBounds& Bounds) { return InnerRead(Name, Bounds); }

int CFile::InnerRead(const std::string& Name) { return InnerRead(Name, ReadBounds{}); }

// m_Name is left as it was, so after a failed read GetName still names that read.
void CFile::Release() {
    m_Bytes = {};
    m_Scrambled = false;
    m_FromArchive = false;
}

BYTE* CFile::GetMemory() const {
    if (m_Bytes.empty()) return nullptr;
    return const_cast<BYTE*>(m_Bytes.data()) + (m_Scrambled ? sizeof kKpk1Marker : 0);
}

DWORD CFile::GetSize() const {
    if (m_Bytes.empty()) return 0;
    // The size less the trailing 0 and, when scrambled, the marker: a 100-byte scrambled resource
    // holds 101 bytes and answers 100 minus sizeof kKpk1Marker.
    return DWORD(m_Bytes.size() - 1 - (m_Scrambled ? sizeof kKpk1Marker : 0));
}

std::vector<BYTE> CFile::TakeBytes() {
    std::vector<BYTE> Bytes = std::move(m_Bytes);
    if (!Bytes.empty()) {
        Bytes.pop_back();
        if (m_Scrambled) Bytes.erase(Bytes.begin(), Bytes.begin() + sizeof kKpk1Marker);
    }
    // The moved-from vector is in an unspecified state; Release empties it and clears both flags.
    Release();
    return Bytes;
}

bool CFile::Unpack(ReadOnlyFile& File, uint64_t Stored, size_t Size, const ReadBounds& Bounds) {
    // Bytes past what any stream needs to make Size bytes are never unpacked.
    const size_t Needed = size_t(std::min(Stored, CLZSS::MostStoredBytesFor(Size)));
    std::unique_ptr<BYTE[]> Source(new (std::nothrow) BYTE[Needed]);
    if (!Source || !File.ReadExact(Source.get(), Needed, Bounds.Stopped)) return false;
    CLZSS Decoder;
    BYTE* Out = m_Bytes.data();
    // Size 0 makes Decode answer 1 before it reads anything, so an empty packed entry still counts
    // as read; 2 and 3 fail.
    return Decoder.Decode(Source.get(), Needed, &Out, int(Size), false) <= 1;
}

int CFile::InnerRead(const std::string& Name, const ReadBounds& Bounds) {
    Release();
    // An empty name keeps the previous m_Name.
    if (Name.empty()) return kReadEmptyName;
    m_Name = Name;

    ReadOnlyFile File;
    ResourceLocation Where;
    const int Located = LocateResource(Name, File, Where);
    if (Located != kReadOk) {
        Release();
        return Located;
    }
    m_FromArchive = Where.FromArchive;
    const uint64_t Size = Where.Size, Stored = Where.Stored;
    const bool Packed = Where.Packed;

    // Checked before any allocation and before size_t(Size) is taken, so that cast and the + 1
    // below cannot narrow or wrap.
    if (Size > std::min(Bounds.MaxSize, kMaxResourceSize)) {
        Release();
        return kReadNoMemory;
    }
    try {
        // resize zero-fills, which gives the trailing 0 that GetMemory promises.
        m_Bytes.resize(size_t(Size) + 1);
    } catch (const std::bad_alloc&) {
        Release();
        return kReadNoMemory;
    }

    if (Packed ? !Unpack(File, Stored, size_t(Size), Bounds)
               : !File.ReadExact(m_Bytes.data(), size_t(Size), Bounds.Stopped)) {
        Release();
        return kReadFailed;
    }
    if (!File.Close()) {
        Release();
        return kReadCloseFailed;
    }

    if (HasKpk1Marker(m_Bytes.data(), size_t(Size))) {
        m_Scrambled = true;
        // Only the bytes after the marker are unscrambled; the trailing 0 at index Size stays
        // outside the range.
        Kpk1Unscramble(m_Bytes.data() + sizeof kKpk1Marker, size_t(Size) - sizeof kKpk1Marker);
    }
    return kReadOk;
}
