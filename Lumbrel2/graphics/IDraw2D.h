// Something that draws a picture's texture in one of three blendings.
#pragma once
#include "win32/windows_types.h"

namespace nsDX9T::nsGraphics::nsIDraw2DReader {
class IDraw2DReader;
}

namespace nsDX9T::nsGraphics::nsIDraw2D {

// Places the texture of the reader it holds; Draw, DrawAdd and DrawSub take the same position,
// alpha, source rectangle, scales and angle, and differ only in how they blend.
class IDraw2D {
public:
    virtual ~IDraw2D() = default;
    virtual void Release() = 0;
    virtual nsIDraw2DReader::IDraw2DReader* GetReader() = 0;
    // The const overload still returns a non-const reader, so a const drawer can hand its texture
    // on.
    virtual nsIDraw2DReader::IDraw2DReader* GetReader() const = 0;
    virtual bool SetReader(nsIDraw2DReader::IDraw2DReader* Reader) = 0;
    virtual void Draw(int X, int Y, BYTE Alpha, const RECT* Src, float ScaleX, float ScaleY, float Degree) = 0;
    virtual void DrawAdd(int X, int Y, BYTE Alpha, const RECT* Src, float ScaleX, float ScaleY, float Degree) = 0;
    virtual void DrawSub(int X, int Y, BYTE Alpha, const RECT* Src, float ScaleX, float ScaleY, float Degree) = 0;
};

}  // namespace nsDX9T::nsGraphics::nsIDraw2D
