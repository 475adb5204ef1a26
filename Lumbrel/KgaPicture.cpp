/*
 * Detects and unpacks kga pictures. Detect checks the name's suffix, the magic and the header's
 * sizes, and keeps a pointer to the caller's bytes plus a usable flag. Render relies on that
 * state, so it must follow a Detect that answered kIsKga while those bytes are still alive. Render
 * copies raw pixels row by row, or unpacks LZSS first: straight into the target when rows are
 * contiguous and no converter is given, otherwise into a temporary block.
 */
#include "KgaPicture.h"

#include <cstring>
#include <memory>
#include <new>

#include "CLZSS.h"
#include "PathHelpers.h"

namespace {

constexpr BYTE kKgaMagic[4] = {'k', 'g', 'a', 0};

DWORD ReadU32(const BYTE* P) { return DWORD(P[0]) | (DWORD(P[1]) << 8) | (DWORD(P[2]) << 16) | (DWORD(P[3]) << 24); }

}  // namespace

int KgaPicture::Detect(const std::string& Name, const BYTE* Data, size_t Size) {
    // Everything is cleared first so that any failed Detect leaves Render refusing with
    // kRenderBadSize.
    m_Header = KGAHeader{};
    m_Data = nullptr;
    m_Size = 0;
    m_Usable = false;

    std::string Suffix = GetSuffix(Name);
    FoldCase(Suffix);
    if (Suffix != "kga") return kNotKgaName;
    // The name is checked before the bytes, so a .kga name with the wrong magic answers
    // kNotKgaData.
    if (!Data || Size < kKgaHeaderSize || std::memcmp(Data, kKgaMagic, sizeof kKgaMagic) != 0) return kNotKgaData;

    std::memcpy(m_Header.Magic, Data, 4);
    m_Header.Width = ReadU32(Data + 4);
    m_Header.Height = ReadU32(Data + 8);
    m_Header.Packed = ReadU32(Data + 12);
    m_Header.UnpackedSize = ReadU32(Data + 16);
    m_Header.StoredSize = ReadU32(Data + 20);
    m_Data = Data;
    m_Size = Size;

    // For sides within kMaxSide the product stays at most 2^30. For example, 640 x 480 gives
    // 1,228,800 bytes, which UnpackedSize must equal.
    const uint64_t PixelBytes = uint64_t(m_Header.Width) * m_Header.Height * 4;
    if (m_Header.Width == 0 || m_Header.Height == 0 || m_Header.Width > kMaxSide || m_Header.Height > kMaxSide ||
        PixelBytes > kMaxPixelBytes || m_Header.UnpackedSize != PixelBytes)
        return kBrokenKga;
    // The pixels, raw, or packed into no less than LZSS can pack them.
    const uint64_t Stored = Size - kKgaHeaderSize;
    // Size is at least the header here, so Stored cannot wrap. Raw data needs every pixel byte;
    // packed data needs enough bytes to expand, at the codec's best ratio, to PixelBytes.
    if (m_Header.Packed == 0 ? Stored < PixelBytes : Stored * CLZSS::kMaxUnpackRatio < PixelBytes) return kBrokenKga;
    m_Usable = true;
    return kIsKga;
}

int KgaPicture::Render(BYTE* Pixels, DWORD Width, DWORD Height, size_t Pitch, const RowConverter& Convert) const {
    // The pitch may exceed a row's bytes, for padded planes, but it may not be shorter.
    if (!m_Usable || !Pixels || Width != m_Header.Width || Height != m_Header.Height || Pitch < size_t(Width) * 4)
        return kRenderBadSize;
    const size_t Row = size_t(Width) * 4;
    const size_t Bytes = Row * Height;
    const BYTE* Source = m_Data + kKgaHeaderSize;
    const size_t SourceSize = m_Size - kKgaHeaderSize;

    std::unique_ptr<BYTE[]> Unpacked;
    if (m_Header.Packed != 0) {
        CLZSS Decoder;
        // Only this case unpacks straight into the target, because the output must be one
        // contiguous block in the kga layout.
        if (!Convert && Pitch == Row) {
            BYTE* Out = Pixels;
            // Bytes is at most kMaxPixelBytes, so it fits an int.
            return Decoder.Decode(Source, SourceSize, &Out, int(Bytes), false) == 0 ? kRenderOk : kRenderFailed;
        }
        // nothrow turns an allocation failure into kRenderFailed instead of an exception.
        Unpacked.reset(new (std::nothrow) BYTE[Bytes]);
        if (!Unpacked) return kRenderFailed;
        BYTE* Out = Unpacked.get();
        if (Decoder.Decode(Source, SourceSize, &Out, int(Bytes), false) != 0) return kRenderFailed;
        Source = Unpacked.get();
    }
    // Source now points at unpacked or raw pixels with no padding, so rows are read Row bytes
    // apart and written Pitch bytes apart.
    for (DWORD Y = 0; Y < Height; ++Y) {
        const BYTE* From = Source + Row * Y;
        BYTE* To = Pixels + Pitch * Y;
        if (Convert) Convert(From, To, Width);
        else std::memcpy(To, From, Row);
    }
    return kRenderOk;
}
