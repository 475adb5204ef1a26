// A current application for the sound and input back-ends: a mouse
// snapshot and a sound factory (a real one unless the test hands its own),
// and no window or draw object.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>

#include "kit/CAppFrame.h"
#include "kit/CFixMouse.h"
#include "kit/CSoundFactory.h"

namespace tovrel_test {

class SoundInputApp : public CAppFrame {
public:
    explicit SoundInputApp(CSoundFactory* Factory = nullptr) : m_Factory(Factory ? Factory : &m_OwnFactory) {}

    void MainRoutine() override {}
    CFastDraw& GetDraw() override {
        ADD_FAILURE() << "the sound and input back-ends asked for the draw object";
        std::abort();
    }
    CFixMouse& GetMouse() override { return m_Mouse; }
    CSoundFactory& GetSoundFactory() override { return *m_Factory; }

    CFixMouse& Mouse() { return m_Mouse; }

private:
    CFixMouse m_Mouse;
    CSoundFactory m_OwnFactory;
    CSoundFactory* m_Factory;
};

}  // namespace tovrel_test
