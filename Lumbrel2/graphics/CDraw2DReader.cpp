/*
 * Opens the file through the file reader it owns and copies the whole file into memory in pieces.
 * D3DX then decodes those bytes into a managed A8R8G8B8 texture. The bytes are freed straight
 * away, and only the texture is kept until the next Read or destruction.
 */
#include "graphics/CDraw2DReader.h"

#include "DX9TTrace.h"
#include "d3d9/D3DX9.h"
#include "d3d9/Direct3D9.h"
#include "files/IFileReader.h"
#include "files/ReadInPieces.h"
#include "graphics/DX9TGraphic.h"
#include "picture/PictureLimits.h"
#include "picture/PictureStop.h"

namespace nsDX9T::nsGraphics::nsIDraw2DReader {

namespace {
// No picture that makes a texture needs a larger file: one is refused before
// any of it is read.
constexpr long kMaxFileSize = long(PictureFileBytesFor(D3DX_MAX_PICTURE_TEXELS));
}  // namespace

CDraw2DReader::CDraw2DReader(DX9TGraphic* Graphic, nsFile::nsFileReader::IFileReader* FileReader,
                             const std::string& FileName, D3DCOLOR ColorKey)
    : m_FileReader(FileReader), m_Graphic(Graphic) {
    if (!FileName.empty()) Read(FileName, ColorKey);
}

CDraw2DReader::~CDraw2DReader() {
    if (m_Texture) m_Texture->Release();
    delete[] m_FileData;
    delete m_FileReader;
}

void CDraw2DReader::Release() { delete this; }

bool CDraw2DReader::Read(const std::string& FileName, D3DCOLOR ColorKey) {
    if (!m_FileReader) {
        DX9TTrace("Failed : CDraw2DReader::Read FileReader Not Exists\n");
        return false;
    }
    if (!m_FileReader->fopen(FileName.c_str(), "rb")) {
        DX9TTrace("Failed : CDraw2DReader::Read File Not Found(%s)\n", FileName.c_str());
        return false;
    }
    if (m_Texture) m_Texture->Release();
    m_Texture = nullptr;
    delete[] m_FileData;
    m_FileData = nullptr;

    const long Size = m_FileReader->GetSize();
    bool Whole = false;
    // A size of zero or less, or above kMaxFileSize, reads nothing, so Whole stays false and the
    // reader ends up unread.
    if (Size > 0 && Size <= kMaxFileSize) {
        m_FileData = new char[Size];
        // A stop while it is read leaves the file unread.
        Whole = nsFile::nsFileReader::ReadInPieces(*m_FileReader, m_FileData, static_cast<size_t>(Size),
                                                   IsPictureDecodingStopped);
    }
    m_FileReader->fclose();
    // Without a graphic object or a device, the file is read but no texture is made.
    IDirect3DDevice9* Device = m_Graphic ? m_Graphic->GetDevice() : nullptr;
    bool Made = false;
    if (Whole && Device) {
        // D3DX_DEFAULT sizes take the dimensions from the file, and D3DPOOL_MANAGED keeps the
        // texture across a device Reset. Pixels equal to ColorKey become transparent black, and a
        // key of 0 turns keying off.
        Made = SUCCEEDED(D3DXCreateTextureFromFileInMemoryEx(Device, m_FileData, static_cast<UINT>(Size), D3DX_DEFAULT,
                                                             D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8,
                                                             D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_DEFAULT, ColorKey,
                                                             nullptr, nullptr, &m_Texture));
        // The out pointer is cleared on failure, so IsRead never reports a texture that D3DX did
        // not make.
        if (!Made) m_Texture = nullptr;
    }
    // The texture holds its own pixels; the bytes serve nothing more.
    delete[] m_FileData;
    m_FileData = nullptr;
    return Made;
}

}  // namespace nsDX9T::nsGraphics::nsIDraw2DReader
