// The one draw-manager accessor of the program. It keeps nothing but the
// engine it was last pointed at, and draws through that engine's draw
// manager.
#pragma once
#include "managers/IDMAccessor.h"

namespace nsTovrelLib {
class INovelEngine;

namespace nsDrawManager {
class BaseDrawManager;

class DMAccessor : public IDMAccessor {
public:
    constexpr DMAccessor() : m_pEngine(nullptr) {}
    DMAccessor(const DMAccessor&) = delete;
    DMAccessor& operator=(const DMAccessor&) = delete;

    void Clear() override;
    void ResetClearColor() override;
    COLORREF GetClearColor() override;
    void SetClearColor(COLORREF Color) override;

    void Blt(const char* FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX, float ScalingY,
             float Degree) override;
    void AddBlt(const char* FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX, float ScalingY,
                float Degree) override;
    void SubBlt(const char* FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX, float ScalingY,
                float Degree) override;
    void BltNoColorKey(const char* FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX, float ScalingY,
                       float Degree) override;
    void AddBltNoColorKey(const char* FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX, float ScalingY,
                          float Degree) override;
    void SubBltNoColorKey(const char* FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX, float ScalingY,
                          float Degree) override;

    void DrawFreeText(const char* Text, int X, int Y, BYTE A, const char* FontName, int FontSize, COLORREF Color,
                      bool IsBold, bool IsItalic, float Degree) override;
    void DrawFreeText(const TextTokenSection& Text, int X, int Y, BYTE A, COLORREF Color) override;
    void DrawFreeText(const TextTokenSection& Text, int X, int Y, BYTE A) override;

    void DrawRect(RECT Rect, COLORREF Color, BYTE A, float Degree) override;
    void DrawBox(RECT Rect, COLORREF Color, BYTE A, unsigned FrameWidth, COLORREF FrameColor) override;

    void SetNovelEngine(INovelEngine* Engine) { m_pEngine = Engine; }

    // Null until SetDMAccessor is first called.
    INovelEngine* m_pEngine;

private:
    // The engine's draw manager; without an engine or a draw manager the
    // program ends with the name of the operation asked.
    BaseDrawManager& Manager(const char* Operation) const;
};

// Built before the program's entry point runs; never deleted.
extern DMAccessor g_DMAccessor;

}  // namespace nsDrawManager
}  // namespace nsTovrelLib
