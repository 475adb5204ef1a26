// A draw back-end of an 800 by 600 screen whose every load succeeds, as with
// the silent sound back-end; nothing is drawn. The scratch engine reads
// slots and settings over it.
#pragma once
#include <string>

#include "managers/BaseDrawManager.h"

namespace nsTovrelLib::nsDrawManager {

class SilentDrawManager final : public BaseDrawManager {
public:
    int GetScreenWidth() const override { return 800; }
    int GetScreenHeight() const override { return 600; }
    bool IsFullScreen() const override { return m_FullScreen; }
    void SetFullScreen(bool FullScreen) override { m_FullScreen = FullScreen; }
    void Present() override {}
    bool _LoadGraphic(const char*) override { return true; }
    bool _UnloadGraphic(const char*) override { return true; }
    void _Clear(COLORREF) override {}
    void _Blt(const std::string&, int, int, BYTE, RECT, float, float, float) override {}
    void _AddBlt(const std::string&, int, int, BYTE, RECT, float, float, float) override {}
    void _SubBlt(const std::string&, int, int, BYTE, RECT, float, float, float) override {}
    void _BltNoColorKey(const std::string&, int, int, BYTE, RECT, float, float, float) override {}
    void _AddBltNoColorKey(const std::string&, int, int, BYTE, RECT, float, float, float) override {}
    void _SubBltNoColorKey(const std::string&, int, int, BYTE, RECT, float, float, float) override {}
    void _DrawFreeText(const std::string&, int, int, BYTE, const std::string&, int, COLORREF, bool, bool,
                       float) override {}
    void _DrawRect(RECT, COLORREF, BYTE, float) override {}

private:
    bool m_FullScreen = false;
};

}  // namespace nsTovrelLib::nsDrawManager
