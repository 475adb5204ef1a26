// Reads a whole picture file through a file reader and makes a texture of it,
// optionally keying one ARGB value out to transparent black.
#pragma once
#include <string>
#include "d3d9/Direct3D9.h"
#include "graphics/IDraw2DReader.h"

namespace nsDX9T::nsFile::nsFileReader {
class IFileReader;
}

namespace nsDX9T::nsGraphics {
class DX9TGraphic;
namespace nsIDraw2DReader {

class CDraw2DReader : public IDraw2DReader {
public:
    // Takes FileReader; reads FileName at once unless it is empty.
    CDraw2DReader(DX9TGraphic* Graphic, nsFile::nsFileReader::IFileReader* FileReader, const std::string& FileName,
                  D3DCOLOR ColorKey);
    ~CDraw2DReader() override;
    CDraw2DReader(const CDraw2DReader&) = delete;
    CDraw2DReader& operator=(const CDraw2DReader&) = delete;

    void Release() override;
    bool IsRead() override { return m_Texture != nullptr; }
    IDirect3DTexture9* GetTexture() override { return m_Texture; }
    IDirect3DTexture9* GetTexture() const override { return m_Texture; }

    // ColorKey 0 keys nothing. A file that cannot be opened keeps the texture
    // read before; any later failure leaves the reader unread.
    bool Read(const std::string& FileName, D3DCOLOR ColorKey);

private:
    nsFile::nsFileReader::IFileReader* m_FileReader;
    char* m_FileData = nullptr;
    IDirect3DTexture9* m_Texture = nullptr;
    DX9TGraphic* m_Graphic;
};

}  // namespace nsIDraw2DReader
}  // namespace nsDX9T::nsGraphics
