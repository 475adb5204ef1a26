// Draws the texture of the one reader it holds.
#pragma once
#include "graphics/IDraw2D.h"

namespace nsDX9T::nsGraphics {
class DX9TGraphic;
namespace nsIDraw2D {

class CDraw2D : public IDraw2D {
public:
    // Starts without a reader and offers it Reader.
    CDraw2D(DX9TGraphic* Graphic, nsIDraw2DReader::IDraw2DReader* Reader);
    ~CDraw2D() override;
    CDraw2D(const CDraw2D&) = delete;
    CDraw2D& operator=(const CDraw2D&) = delete;

    void Release() override;
    nsIDraw2DReader::IDraw2DReader* GetReader() override { return m_Reader; }
    nsIDraw2DReader::IDraw2DReader* GetReader() const override { return m_Reader; }
    // Null drops the current reader. A reader that holds no texture is
    // refused and stays its caller's.
    bool SetReader(nsIDraw2DReader::IDraw2DReader* Reader) override;
    void Draw(int X, int Y, BYTE Alpha, const RECT* Src, float ScaleX, float ScaleY, float Degree) override;
    void DrawAdd(int X, int Y, BYTE Alpha, const RECT* Src, float ScaleX, float ScaleY, float Degree) override;
    void DrawSub(int X, int Y, BYTE Alpha, const RECT* Src, float ScaleX, float ScaleY, float Degree) override;

private:
    nsIDraw2DReader::IDraw2DReader* m_Reader = nullptr;
    DX9TGraphic* m_Graphic;
};

}  // namespace nsIDraw2D
}  // namespace nsDX9T::nsGraphics
