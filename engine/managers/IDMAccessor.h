// The draw manager's face for plug-ins: the clear colour, the guarded blits,
// free and laid-out text, rectangles and framed boxes, with plain strings
// where the draw manager takes owned ones. Plug-ins call it through its table
// of operations, so the order below is fixed and there is no destructor slot.
#pragma once
#include "win32/windows_types.h"

namespace nsTovrelLib {
class INovelEngine;
class TextTokenSection;

namespace nsDrawManager {

class IDMAccessor {
public:
    // 0 to 3: the colour every frame is cleared with. Reset takes the
    // scripted background colour again.
    virtual void Clear() = 0;
    virtual void ResetClearColor() = 0;
    virtual COLORREF GetClearColor() = 0;
    virtual void SetClearColor(COLORREF Color) = 0;

    // 4 to 9: the six blits. An empty or null name, alpha 0 or a malformed
    // source rectangle draws nothing.
    virtual void Blt(const char* FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX, float ScalingY,
                     float Degree) = 0;
    virtual void AddBlt(const char* FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX, float ScalingY,
                        float Degree) = 0;
    virtual void SubBlt(const char* FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX, float ScalingY,
                        float Degree) = 0;
    virtual void BltNoColorKey(const char* FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX, float ScalingY,
                               float Degree) = 0;
    virtual void AddBltNoColorKey(const char* FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX,
                                  float ScalingY, float Degree) = 0;
    virtual void SubBltNoColorKey(const char* FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX,
                                  float ScalingY, float Degree) = 0;

    // 10 to 12: plain text, then laid-out text all in one colour, then in
    // its tokens' own colours.
    virtual void DrawFreeText(const char* Text, int X, int Y, BYTE A, const char* FontName, int FontSize,
                              COLORREF Color, bool IsBold, bool IsItalic, float Degree) = 0;
    virtual void DrawFreeText(const TextTokenSection& Text, int X, int Y, BYTE A, COLORREF Color) = 0;
    virtual void DrawFreeText(const TextTokenSection& Text, int X, int Y, BYTE A) = 0;

    // 13, 14: a filled rectangle, and one with a frame outside it.
    virtual void DrawRect(RECT Rect, COLORREF Color, BYTE A, float Degree) = 0;
    virtual void DrawBox(RECT Rect, COLORREF Color, BYTE A, unsigned FrameWidth, COLORREF FrameColor) = 0;

protected:
    // The one accessor lives for the whole run and is never deleted.
    ~IDMAccessor() = default;
};

}  // namespace nsDrawManager
}  // namespace nsTovrelLib

extern "C" {
// The one accessor of the program; always the same address.
nsTovrelLib::nsDrawManager::IDMAccessor* GetDMAccessor();
// Points the accessor at an engine; a plug-in calls it with the engine its
// callback received before it uses the accessor.
void SetDMAccessor(nsTovrelLib::INovelEngine* Engine);
}
