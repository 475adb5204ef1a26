// A draw back-end for tests: it draws nothing and writes every primitive call
// as one line of text, such as
//   _LoadGraphic(bg.png)
//   _Blt(bg.png, 10, 20, 255, {0, 0, 32, 32}, 1, 1, 0)
// Colours are written as 0xBBGGRR in hex, floats with %g, names and texts as
// their bytes. The screen is 800 x 600 unless told otherwise.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "managers/BaseDrawManager.h"

namespace tovrel_test {

class RecordingDrawManager : public nsTovrelLib::nsDrawManager::BaseDrawManager {
public:
    RecordingDrawManager() = default;
    ~RecordingDrawManager() override = default;

    // Every call so far, oldest first.
    const std::vector<std::string>& Calls() const { return m_Calls; }
    // The calls of one primitive, such as "_Blt".
    std::vector<std::string> CallsOf(const std::string& Primitive) const;
    void ClearCalls() { m_Calls.clear(); }

    // _LoadGraphic or _UnloadGraphic of this name answers false.
    void FailLoad(const std::string& FileName) { m_FailLoad.insert(FileName); }
    void FailUnload(const std::string& FileName) { m_FailUnload.insert(FileName); }
    void SucceedUnload(const std::string& FileName) { m_FailUnload.erase(FileName); }
    // The pictures the back-end holds now.
    const std::set<std::string>& Loaded() const { return m_Loaded; }

    void SetScreenSize(int Width, int Height);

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

private:
    void Record(std::string Line) const { m_Calls.push_back(std::move(Line)); }
    void RecordBlt(const char* Primitive, const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect,
                   float ScalingX, float ScalingY, float Degree);

    // Queries are calls too.
    mutable std::vector<std::string> m_Calls;
    std::set<std::string> m_FailLoad;
    std::set<std::string> m_FailUnload;
    std::set<std::string> m_Loaded;
    int m_ScreenWidth = 800;
    int m_ScreenHeight = 600;
    bool m_FullScreen = false;
};

// "{left, top, right, bottom}", as the call lines write a rectangle.
std::string RectText(RECT Rect);

// Every field of a draw manager but the engine pointer, one "m_Name=value"
// line each in declaration order, so that two managers compare line by line.
// A section is written as its token texts, lines split by '|', and its size.
std::vector<std::string> SettingsOf(const nsTovrelLib::nsDrawManager::BaseDrawManager& Manager);
// The lines of Settings whose field name is not among Names.
std::vector<std::string> WithoutFields(const std::vector<std::string>& Settings, const std::vector<std::string>& Names);

}  // namespace tovrel_test
