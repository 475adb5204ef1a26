// The headless player's driver: it reads a script of per-frame actions,
// plays them into the shell's frame loop through SDL events, answers the
// message boxes and writes a transcript (UTF-8, one line per event, flushed
// at once so that a test can watch it while the player runs).
//
// Script lines (UTF-8; "#" starts a comment):
//   max-frames N            close without a question after N frames (default 10000)
//   hold                    no frame limit: the player runs until it is closed
//   frame-rate N            the clock (timeGetTime) stands at P * 1000 / N ms
//                           through pass P, as if N frames ran each second;
//                           without it the clock is the real one
//   on-raise close          close without a question when a later start asks for the window
//   at N mouse X Y BUTTONS  pointer and buttons from frame N on; BUTTONS is any of L, M, R, or -
//   at N wheel NOTCHES      the wheel turned in frame N (positive away from the user)
//   at N close              the user closes the window in frame N
//   at N shot FILE          after frame N, the picture shown as a BMP file
//   answer CAPTION REPLY    the next box with that caption gets yes, no or ok
//   video DRIVER            SDL's video driver (default dummy)
#pragma once
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "ShellObserver.h"
#include "win32/windows_types.h"

class HeadlessDriver : public IShellObserver {
public:
    // False, with Error set, when the script cannot be read.
    bool Load(const std::string& ScriptPath, std::string& Error);
    const std::string& VideoDriver() const { return m_VideoDriver; }
    // Opens the transcript and installs the driver and its box answerer.
    bool Start(const std::string& TranscriptPath);
    // Writes the closing lines and removes what Start installed.
    void Finish(int ExitCode);

    void BeforePass(LumbrelApp& App, int64_t Pass) override;
    void AfterFrame(LumbrelApp& App, int64_t Frame) override;
    void OnRaise() override;
    void OnWayOut(const char* Step) override;

private:
    struct Action {
        enum Kind { Mouse, Wheel, Close, Shot } Type;
        int X = 0, Y = 0;
        int Buttons = 0;  // bit 0 left, 1 middle, 2 right
        int Notches = 0;
        std::string File;
    };

    int AnswerBox(HWND Owner, const char* Text, const char* Caption, UINT Type);
    void Line(const std::string& Text);
    void Shoot(LumbrelApp& App, const std::string& File);

    std::multimap<int64_t, Action> m_Actions;
    std::map<std::string, std::deque<int>> m_Answers;  // by CP932 caption
    std::string m_VideoDriver = "dummy";
    int64_t m_MaxFrames = 10000;
    int64_t m_FrameRate = 0;  // 0: the real clock
    bool m_CloseOnRaise = false;
    int m_Buttons = 0;  // as the events have it
    int64_t m_Frames = 0;
    int m_Presents = 0;
    std::vector<std::string> m_DebugLines;

    std::mutex m_Lock;
    std::FILE* m_Transcript = nullptr;
};
