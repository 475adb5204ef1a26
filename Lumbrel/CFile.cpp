#include "CFile.h"

#include <algorithm>
#include <new>
#include <vector>

#include "CLZSS.h"
#include "Kpk1Scramble.h"
#include "ReadOnlyFile.h"
#include "ResourceLocation.h"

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
