// A picture turned into a texture.
#pragma once

struct IDirect3DTexture9;

namespace nsDX9T::nsGraphics::nsIDraw2DReader {

class IDraw2DReader {
public:
    virtual ~IDraw2DReader() = default;
    virtual void Release() = 0;
    virtual bool IsRead() = 0;
    virtual IDirect3DTexture9* GetTexture() = 0;
    virtual IDirect3DTexture9* GetTexture() const = 0;
};

}  // namespace nsDX9T::nsGraphics::nsIDraw2DReader
