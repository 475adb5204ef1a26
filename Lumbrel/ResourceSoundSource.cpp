/*
 * Opens a sound for the kit. LocateResource finds the plain file or the archive entry. A packed
 * entry is read whole through CFile and served from memory. A stored entry hands its descriptor,
 * offset and size to the kit, and the scramble marker is skipped when present.
 */
#include "ResourceSoundSource.h"

#include <algorithm>
#include <cstring>

#include "CFile.h"
#include "Kpk1Scramble.h"
#include "ReadOnlyFile.h"
#include "ResourceLocation.h"

namespace {

// A packed entry, unpacked by the resource reader.
class UnpackedSource : public KitSoundSource {
public:
    explicit UnpackedSource(std::unique_ptr<CFile> File) : m_File(std::move(File)) {}
    uint64_t Size() const override { return m_File->GetSize(); }
    size_t ReadAt(uint64_t Offset, void* Dst, size_t Count) override {
        // An offset at or past the end gives 0 bytes; otherwise the count is clipped to what
        // remains.
        if (Offset >= Size()) return 0;
        const size_t Got = size_t(std::min<uint64_t>(Count, Size() - Offset));
        std::memcpy(Dst, m_File->GetMemory() + Offset, Got);
        return Got;
    }

private:
    std::unique_ptr<CFile> m_File;
};

}  // namespace

std::unique_ptr<KitSoundSource> OpenResourceSoundSource(const std::string& Name) {
    if (Name.empty()) return nullptr;
    ReadOnlyFile File;
    ResourceLocation Where;
    if (LocateResource(Name, File, Where) != CFile::kReadOk) return nullptr;
    if (Where.Packed) {
        // The size is checked before any CFile is made, so an oversized packed sound fails early.
        if (Where.Size > kMaxPackedSoundSize) return nullptr;
        File.Close();
        auto Unpacked = std::make_unique<CFile>();
        // CFile looks the name up again by itself and unpacks it, which is why File is closed
        // first.
        if (Unpacked->Read(Name) != CFile::kReadOk) return nullptr;
        return std::make_unique<UnpackedSource>(std::move(Unpacked));
    }
    BYTE Marker[sizeof kKpk1Marker] = {};
    const bool Scrambled = File.ReadSome(Marker, sizeof Marker) == sizeof Marker &&
                           HasKpk1Marker(Marker, sizeof Marker);
    // With the marker present, an entry at offset 100 of size 5000 is handed over starting after
    // the marker, shortened by the marker's size.
    const uint64_t Skip = Scrambled ? sizeof kKpk1Marker : 0;
    if (Where.Size < Skip) return nullptr;
    // Detach hands the descriptor to the kit's source, so File's destructor does not close it.
    return MakeKitFileSource(File.Detach(), Where.Offset + Skip, Where.Size - Skip,
                             Scrambled ? Kpk1Unscramble : nullptr);
}
