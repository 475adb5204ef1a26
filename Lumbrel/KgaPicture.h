// kga pictures: a 24-byte header and 32-bit pixels with straight alpha, raw
// or LZSS-packed. A picture counts as kga only when its name's suffix is
// "kga" (any case) and its bytes begin with the magic.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "win32/windows_types.h"

struct KGAHeader {
    BYTE Magic[4];  // 'k', 'g', 'a', 0
    DWORD Width;
    DWORD Height;
    DWORD Packed;        // 0 raw, anything else LZSS
    DWORD UnpackedSize;  // Width * Height * 4
    DWORD StoredSize;    // not relied on
};
inline constexpr size_t kKgaHeaderSize = 24;

class KgaPicture {
public:
    // Results of Detect.
    enum { kIsKga = 0, kNotKgaName = 1, kNotKgaData = 2, kBrokenKga = 3 };
    // Results of Render.
    enum { kRenderOk = 0, kRenderBadSize = -1, kRenderFailed = 3 };
    // No kga picture is wider or taller, or holds more pixel bytes.
    static constexpr DWORD kMaxSide = 16384;
    static constexpr uint64_t kMaxPixelBytes = uint64_t(256) << 20;

    // Converts one row of Width pixels from the kga kind (B, G, R, A bytes)
    // into a target plane of another kind.
    using RowConverter = std::function<void(const BYTE* Source, BYTE* Target, DWORD Width)>;

    // Looks at the Size bytes at Data, which must outlive the render. A kga
    // whose header cannot be right (sizes out of range or inconsistent, raw
    // pixels missing) is kBrokenKga: fail the load, no decoder would do better.
    int Detect(const std::string& Name, const BYTE* Data, size_t Size);
    DWORD GetWidth() const { return m_Header.Width; }
    DWORD GetHeight() const { return m_Header.Height; }
    // Every kga picture carries alpha.
    bool HasAlpha() const { return true; }
    bool IsPacked() const { return m_Header.Packed != 0; }

    // Writes the detected picture into a target plane of Width x Height
    // pixels whose rows are Pitch bytes apart. Without Convert the target is
    // of the kga kind. kRenderBadSize when nothing usable was detected or
    // the target's size differs from the picture's.
    int Render(BYTE* Pixels, DWORD Width, DWORD Height, size_t Pitch, const RowConverter& Convert = {}) const;

private:
    KGAHeader m_Header{};
    const BYTE* m_Data = nullptr;
    size_t m_Size = 0;
    bool m_Usable = false;
};
