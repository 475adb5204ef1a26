// A draw back-end for the benchmarks: an 800 by 600 screen whose every load
// succeeds and on which nothing is drawn. It counts the primitives it is
// handed, so that a benchmark can tell drawing took place and its drawing is
// not optimised away.
#pragma once
#include <cstdint>
#include <string>

#include "managers/BaseDrawManager.h"

namespace tovrel_bench {

class CountingDrawManager final : public nsTovrelLib::nsDrawManager::BaseDrawManager {
public:
    uint64_t Calls = 0;

    int GetScreenWidth() const override { return 800; }
    int GetScreenHeight() const override { return 600; }
    bool IsFullScreen() const override { return m_FullScreen; }
    void SetFullScreen(bool FullScreen) override { m_FullScreen = FullScreen; }
    void Present() override { ++Calls; }
    bool _LoadGraphic(const char*) override { return true; }
    bool _UnloadGraphic(const char*) override { return true; }
    void _Clear(COLORREF) override { ++Calls; }
    void _Blt(const std::string&, int, int, BYTE, RECT, float, float, float) override { ++Calls; }
    void _AddBlt(const std::string&, int, int, BYTE, RECT, float, float, float) override { ++Calls; }
    void _SubBlt(const std::string&, int, int, BYTE, RECT, float, float, float) override { ++Calls; }
    void _BltNoColorKey(const std::string&, int, int, BYTE, RECT, float, float, float) override { ++Calls; }
    void _AddBltNoColorKey(const std::string&, int, int, BYTE, RECT, float, float, float) override { ++Calls; }
    void _SubBltNoColorKey(const std::string&, int, int, BYTE, RECT, float, float, float) override { ++Calls; }
    void _DrawFreeText(const std::string&, int, int, BYTE, const std::string&, int, COLORREF, bool, bool,
                       float) override {
        ++Calls;
    }
    void _DrawRect(RECT, COLORREF, BYTE, float) override { ++Calls; }

private:
    bool m_FullScreen = false;
};

}  // namespace tovrel_bench
