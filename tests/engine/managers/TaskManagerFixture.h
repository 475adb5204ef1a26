// A task manager wired to a test engine and a recording draw back-end, as the
// engine object wires its own.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "managers/TaskManager.h"
#include "support/FakeNovelEngine.h"
#include "support/RecordingDrawManager.h"

namespace tovrel_test {

struct TaskManagerRig {
    TaskManagerRig() {
        Engine.SetDrawManager(&Draw);
        Engine.SetTaskManager(&Tasks);
        Engine.SetWindowHandle(reinterpret_cast<HWND>(0x5150));
        Tasks.SetNovelEngine(&Engine);
    }

    // The pictures handed to the back-end so far, in order.
    std::vector<std::string> Loads() const {
        std::vector<std::string> Names;
        for (const std::string& Call : Draw.CallsOf("_LoadGraphic"))
            Names.push_back(Call.substr(13, Call.size() - 14));  // inside "_LoadGraphic(...)"
        return Names;
    }

    // Buttons can be made only while input is accepted (BRCS off).
    void AddButtons(std::initializer_list<const char*> Names) {
        const bool WasBRCS = Tasks.m_IsBRCS;
        if (WasBRCS) Tasks.LeaveBRCS();
        for (const char* Name : Names) Tasks.AddButton(Name);
        if (WasBRCS) Tasks.EnterBRCS();
    }

    FakeNovelEngine Engine;
    RecordingDrawManager Draw;
    nsTovrelLib::nsTaskManager::TaskManager Tasks;
};

class TaskManagerTest : public testing::Test, public TaskManagerRig {
protected:
    // A shown picture task of FileName drawing {0, 0, Width, Height}.
    static nsTovrelLib::nsTaskManager::DrawTask Picture(const char* FileName, int Width = 10, int Height = 10) {
        nsTovrelLib::nsTaskManager::DrawTask Task;
        Task.Type = nsTovrelLib::nsTaskManager::TYPE_GRAPHIC;
        Task.FileName = FileName;
        Task.SrcRect = RECT{0, 0, Width, Height};
        Task.IsShow = true;
        return Task;
    }
};

}  // namespace tovrel_test
