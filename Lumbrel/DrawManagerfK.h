// The desktop player's draw manager: the base's primitives drawn with the
// kit's planes onto the back buffer of the current application's draw object.
// Pictures and texts are drawn unscaled and unturned.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "kit/CFastPlane.h"
#include "kit/CTextFastPlane.h"
#include "managers/BaseDrawManager.h"

class CFastDraw;

class DrawManagerfK : public nsTovrelLib::nsDrawManager::BaseDrawManager {
public:
    // Needs the current application of the calling thread (its draw object
    // gives the screen size of the work plane).
    DrawManagerfK();
    ~DrawManagerfK() override;

    int GetScreenWidth() const override;
    int GetScreenHeight() const override;
    bool IsFullScreen() const override;
    void SetFullScreen(bool FullScreen) override;

    void Present() override;

    bool _LoadGraphic(const char* FileName) override;
    bool _UnloadGraphic(const char* FileName) override;
    void _Clear(COLORREF Color) override;
    void _Blt(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX, float ScalingY,
              float Degree) override;
    void _AddBlt(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX, float ScalingY,
                 float Degree) override;
    void _SubBlt(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX, float ScalingY,
                 float Degree) override;
    void _BltNoColorKey(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX, float ScalingY,
                        float Degree) override;
    void _AddBltNoColorKey(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX,
                           float ScalingY, float Degree) override;
    void _SubBltNoColorKey(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX,
                           float ScalingY, float Degree) override;
    void _DrawFreeText(const std::string& Text, int X, int Y, BYTE A, const std::string& FontName, int FontSize,
                       COLORREF Color, bool IsBold, bool IsItalic, float Degree) override;
    void _DrawFreeTextHead(const std::string& Text, size_t HeadBytes, int X, int Y, BYTE A, const std::string& FontName,
                           int FontSize, COLORREF Color, bool IsBold, bool IsItalic, float Degree) override;
    void _DrawRect(RECT Rect, COLORREF Color, BYTE A, float Degree) override;

    // The loaded planes, by the name the engine loaded them under.
    const std::map<std::string, std::unique_ptr<CFastPlane>>& Planes() const { return m_PlaneMap; }
    // The plane that renders and keeps the texts.
    CTextFastPlane& TextPlane() { return m_TextPlane; }

private:
    enum class Kind { Normal, Add, Sub };
    void Draw(const std::string& FileName, int X, int Y, BYTE A, const RECT& SrcRect, Kind How, bool UseKey);
    // The text plane showing Text, rendered or kept.
    void ShowText(const std::string& Text, const std::string& FontName, int FontSize, COLORREF Color, bool IsBold,
                  bool IsItalic);

    std::unique_ptr<CFastPlane> m_WorkPlane;
    CTextFastPlane m_TextPlane;
    std::map<std::string, std::unique_ptr<CFastPlane>> m_PlaneMap;
};
