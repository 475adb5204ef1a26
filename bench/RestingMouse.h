// An input back-end for the benchmarks: a mouse resting at one place with
// every button up and the wheel still.
#pragma once

#include "managers/BaseInputManager.h"

namespace tovrel_bench {

class RestingMouse final : public nsTovrelLib::BaseInputManager {
public:
    RestingMouse(int X, int Y) : m_X(X), m_Y(Y) {}
    void Update() override {}
    bool IsLButtonHold() override { return false; }
    bool IsLButtonPush() override { return false; }
    bool IsLButtonRelease() override { return false; }
    bool IsMButtonHold() override { return false; }
    bool IsMButtonPush() override { return false; }
    bool IsMButtonRelease() override { return false; }
    bool IsRButtonHold() override { return false; }
    bool IsRButtonPush() override { return false; }
    bool IsRButtonRelease() override { return false; }
    void GetMousePos(int* X, int* Y) override {
        *X = m_X;
        *Y = m_Y;
    }
    void GetMouseWheel(int* Delta) override { *Delta = 0; }

private:
    int m_X, m_Y;
};

}  // namespace tovrel_bench
