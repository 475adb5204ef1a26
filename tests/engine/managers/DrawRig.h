// A draw manager wired as the player wires it: a test engine with a task
// manager, scripted mouse, modelled sound and the recording draw back-end;
// plus a small layout helper standing in for the plug-ins that measure text.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/DrawTask.h"
#include "foundation/TextTokenSection.h"
#include "managers/TaskManager.h"
#include "scenes/GameScreen.h"
#include "support/FakeNovelEngine.h"
#include "support/ModelSoundManager.h"
#include "support/RecordingDrawManager.h"
#include "support/ScriptedInputManager.h"

namespace tovrel_test {

// Text pieces with their measures set by hand, as a layout plug-in would
// set them.
struct MeasuredRuby {
    std::string Text;
    unsigned Width;
    unsigned Height;
};

struct MeasuredToken {
    std::string Text;
    unsigned Width;
    unsigned Height;
    std::vector<MeasuredRuby> Ruby = {};
    COLORREF Color = RGB(255, 255, 255);
    uint8_t A = 255;
};

inline nsTovrelLib::TextTokenLine MakeLine(const std::vector<MeasuredToken>& Tokens) {
    nsTovrelLib::TextTokenLine Line;
    for (const MeasuredToken& Measured : Tokens) {
        nsTovrelLib::TextToken Token;
        Token.Text = Measured.Text.c_str();
        Token.FontName = "font";
        Token.Size = Measured.Height;
        Token.Color = Measured.Color;
        Token.A = Measured.A;
        Token.Width = Measured.Width;
        Token.Height = Measured.Height;
        for (const MeasuredRuby& R : Measured.Ruby) {
            nsTovrelLib::RubyTextToken Ruby;
            Ruby.Text = R.Text.c_str();
            Ruby.FontName = "ruby";
            Ruby.Size = R.Height;
            Ruby.Color = RGB(0, 0, 255);
            Ruby.A = 255;
            Ruby.Width = R.Width;
            Ruby.Height = R.Height;
            Token.Ruby.push_back(Ruby);
        }
        Line.push_back(Token, 0xFFFFFFFFu);
    }
    return Line;
}

inline nsTovrelLib::TextTokenSection MakeSection(const std::vector<std::vector<MeasuredToken>>& Lines) {
    nsTovrelLib::TextTokenSection Section;
    for (const auto& Tokens : Lines) Section.push_back(MakeLine(Tokens), 0xFFFFFFFFu, 0xFFFFFFFFu);
    return Section;
}

struct DrawRig {
    DrawRig() {
        Engine.SetDrawManager(&Draw);
        Engine.SetTaskManager(&Tasks);
        Engine.SetInputManager(&Input);
        Engine.SetSoundManager(&Sound);
        Engine.SetWindowHandle(reinterpret_cast<HWND>(0x5150));
        Draw.SetNovelEngine(&Engine);
        Tasks.SetNovelEngine(&Engine);
    }

    std::vector<nsTovrelLib::nsTaskManager::DrawTask>& List() { return Tasks.GetTaskList(); }

    // One frame's drawing as a scene does it, with the window shown and the
    // list as it stands.
    void DrawFrame() {
        nsTovrelLib::nsScene::GameScreen(Draw, Tasks).Draw(false);
        Draw.Present();
    }

    // The primitive calls only, without the screen-size questions.
    std::vector<std::string> Drawn() const {
        std::vector<std::string> Lines;
        for (const std::string& Call : Draw.Calls())
            if (Call.rfind("GetScreen", 0) != 0) Lines.push_back(Call);
        return Lines;
    }

    FakeNovelEngine Engine;
    RecordingDrawManager Draw;
    nsTovrelLib::nsTaskManager::TaskManager Tasks;
    ScriptedInputManager Input;
    ModelSoundManager Sound;
};

inline nsTovrelLib::nsTaskManager::DrawTask Picture(const char* FileName, int X, int Y, RECT Src, unsigned BltType = 0,
                                                    uint8_t A = 255) {
    nsTovrelLib::nsTaskManager::DrawTask Task;
    Task.Type = nsTovrelLib::nsTaskManager::TYPE_GRAPHIC;
    Task.FileName = FileName;
    Task.X = X;
    Task.Y = Y;
    Task.SrcRect = Src;
    Task.BltType = BltType;
    Task.A = A;
    Task.IsShow = true;
    return Task;
}

}  // namespace tovrel_test
