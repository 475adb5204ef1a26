/*
 * Turns a text script into per-pass SDL input, answers message boxes and writes a flushed
 * transcript for a headless run. Load fills a multimap of actions keyed by pass number and a queue
 * of replies per CP932 caption. Start opens the transcript and installs the driver as shell
 * observer and box answerer, and Finish removes both and closes the transcript, so the order is
 * Load, Start, the shell's loop, then Finish. While the loop runs, BeforePass sets the fake clock
 * and pushes the events for that pass, and AfterFrame records counters and takes shots. One mutex
 * serialises transcript writes and guards the reply queues.
 */
#include "HeadlessDriver.h"

#include <SDL.h>

#include <fstream>
#include <sstream>

#include "LumbrelApp.h"
#include "kit/CAppBase.h"
#include "kit/CDbg.h"
#include "win32/CodePage.h"
#include "win32/MessageBox.h"
#include "win32/WinTimeTestHooks.h"

namespace {

// Only L, M and R set bits, so "-" or any other word gives 0 (all up); for example "LR" gives 1|4
// = 5, and a repeated letter changes nothing.
int ButtonsOf(const std::string& Word) {
    int Buttons = 0;
    for (char c : Word) {
        if (c == 'L') Buttons |= 1;
        if (c == 'M') Buttons |= 2;
        if (c == 'R') Buttons |= 4;
    }
    return Buttons;
}

// Only the low four bits of the box type are read; any button set other than yes/no or ok/cancel
// is reported as "ok".
const char* ButtonsText(UINT Type) {
    switch (Type & 0xF) {
        case MB_YESNO: return "yesno";
        case MB_OKCANCEL: return "okcancel";
        default: return "ok";
    }
}

// IDOK and any answer not listed both read as "ok".
const char* AnswerText(int Answer) {
    switch (Answer) {
        case IDYES: return "yes";
        case IDNO: return "no";
        case IDCANCEL: return "cancel";
        default: return "ok";
    }
}

// A failed push is only reported on stderr; that event is lost and the run goes on.
void Push(SDL_Event& Event) {
    if (SDL_PushEvent(&Event) < 0) std::fprintf(stderr, "headless: SDL_PushEvent: %s\n", SDL_GetError());
}

}  // namespace

bool HeadlessDriver::Load(const std::string& ScriptPath, std::string& Error) {
    std::ifstream In(ScriptPath);
    if (!In) {
        Error = "cannot read " + ScriptPath;
        return false;
    }
    std::string Text;
    // Number counts every physical line, blank and comment lines included, so an error names the
    // line as it stands in the file.
    for (int Number = 1; std::getline(In, Text); ++Number) {
        // The comment is cut before parsing, so Bad reports the line without its comment.
        if (auto Hash = Text.find('#'); Hash != std::string::npos) Text.erase(Hash);
        std::istringstream Words(Text);
        std::string Verb;
        // A line that is empty after the cut has no verb and is skipped.
        if (!(Words >> Verb)) continue;
        auto Bad = [&] {
            Error = ScriptPath + ":" + std::to_string(Number) + ": " + Text;
            return false;
        };
        if (Verb == "max-frames") {
            if (!(Words >> m_MaxFrames)) return Bad();
        } else if (Verb == "video") {
            if (!(Words >> m_VideoDriver)) return Bad();
        } else if (Verb == "frame-rate") {
            // The rate must be positive because BeforePass divides by it.
            if (!(Words >> m_FrameRate) || m_FrameRate <= 0) return Bad();
        } else if (Verb == "hold") {
            // 0 turns the limit off, since BeforePass closes only while m_MaxFrames is above 0.
            m_MaxFrames = 0;
        } else if (Verb == "on-raise") {
            std::string What;
            if (!(Words >> What) || What != "close") return Bad();
            m_CloseOnRaise = true;
        } else if (Verb == "answer") {
            std::string Caption, Reply;
            if (!(Words >> Caption >> Reply)) return Bad();
            // 0 marks a reply other than yes, no or ok, which is rejected below.
            int Answer = Reply == "yes" ? IDYES : Reply == "no" ? IDNO : Reply == "ok" ? IDOK : 0;
            if (!Answer) return Bad();
            // The key is the CP932 caption because AnswerBox looks up the caption as the
            // application passes it; several answer lines for one caption queue up in script
            // order.
            m_Answers[Utf8ToCp932(Caption)].push_back(Answer);
        } else if (Verb == "at") {
            int64_t Frame;
            std::string Kind;
            if (!(Words >> Frame >> Kind)) return Bad();
            Action A{};
            if (Kind == "mouse") {
                std::string Buttons;
                if (!(Words >> A.X >> A.Y >> Buttons)) return Bad();
                A.Type = Action::Mouse;
                A.Buttons = ButtonsOf(Buttons);
            } else if (Kind == "wheel") {
                if (!(Words >> A.Notches)) return Bad();
                A.Type = Action::Wheel;
            } else if (Kind == "close") {
                A.Type = Action::Close;
            } else if (Kind == "shot") {
                if (!(Words >> A.File)) return Bad();
                A.Type = Action::Shot;
            } else {
                return Bad();
            }
            // The multimap keeps every action for the same pass, in script order.
            m_Actions.emplace(Frame, A);
        } else {
            return Bad();
        }
    }
    return true;
}

bool HeadlessDriver::Start(const std::string& TranscriptPath) {
    m_Transcript = std::fopen(TranscriptPath.c_str(), "w");
    if (!m_Transcript) return false;
    // The answerer captures this, so Finish must remove it before the driver goes away.
    SetMessageBoxAnswerer([this](HWND Owner, const char* Text, const char* Caption, UINT Type) {
        return AnswerBox(Owner, Text, Caption, Type);
    });
    SetShellObserver(this);
    SetDebugWindowMirror(nullptr);
    Line("start");
    return true;
}

void HeadlessDriver::Finish(int ExitCode) {
    SetShellObserver(nullptr);
    SetMessageBoxAnswerer({});
    // The debug lines are the ones copied at the last AfterFrame.
    for (const std::string& Debug : m_DebugLines) Line("debug " + Cp932ToUtf8(Debug));
    Line("frames " + std::to_string(m_Frames) + " presents " + std::to_string(m_Presents));
    Line("exit " + std::to_string(ExitCode));
    std::fclose(m_Transcript);
    m_Transcript = nullptr;
}

void HeadlessDriver::Line(const std::string& Text) {
    std::lock_guard<std::mutex> Guard(m_Lock);
    // Before Start or after Finish the transcript is null and the line is dropped; each line is
    // flushed so a watcher sees it at once.
    if (!m_Transcript) return;
    std::fprintf(m_Transcript, "%s\n", Text.c_str());
    std::fflush(m_Transcript);
}

int HeadlessDriver::AnswerBox(HWND Owner, const char* Text, const char* Caption, UINT Type) {
    // The type's default is used when the caption has no queue or its queue has run out.
    int Answer = DefaultMessageBoxAnswer(Type);
    {
        // The lock is released before Line is called, because Line takes the same non-recursive
        // mutex.
        std::lock_guard<std::mutex> Guard(m_Lock);
        auto Found = m_Answers.find(Caption);
        if (Found != m_Answers.end() && !Found->second.empty()) {
            Answer = Found->second.front();
            Found->second.pop_front();
        }
    }
    Line(std::string("box owner=") + (Owner ? "window" : "none") + " caption=" + Cp932ToUtf8(Caption) +
         " buttons=" + ButtonsText(Type) + " answer=" + AnswerText(Answer) + " text=" + Cp932ToUtf8(Text));
    return Answer;
}

void HeadlessDriver::BeforePass(LumbrelApp& App, int64_t Pass) {
    if (Pass == 1) Line("loop");
    // Integer milliseconds: at frame-rate 60, pass 3 puts the clock at 3 * 1000 / 60 = 50.
    if (m_FrameRate > 0) win32_test::SetFakeTime(DWORD(Pass * 1000 / m_FrameRate));
    // Passes count from 1, so with the default 10000 passes 1 to 10000 run and pass 10001 closes.
    if (m_MaxFrames > 0 && Pass > m_MaxFrames) {
        Line("max-frames " + std::to_string(m_MaxFrames));
        CloseNow();
        return;
    }
    CAppBase* Window = App.GetMyApp();
    // The ID is 0 while the application has no SDL window.
    const Uint32 WindowID = Window && Window->GetSDLWindow() ? SDL_GetWindowID(Window->GetSDLWindow()) : 0;
    auto [First, Last] = m_Actions.equal_range(Pass);
    for (auto It = First; It != Last; ++It) {
        const Action& A = It->second;
        SDL_Event Event{};
        switch (A.Type) {
            case Action::Mouse: {
                // The motion goes first so that the pointer is already at X,Y when the button
                // events arrive.
                Event.type = SDL_MOUSEMOTION;
                Event.motion.windowID = WindowID;
                Event.motion.x = A.X;
                Event.motion.y = A.Y;
                Push(Event);
                static const Uint8 kSdlButtons[3] = {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT};
                // The edges come from one mask of changed bits: g++ 12.2 at -O2
                // folded a comparison of two bools taken from the masks into
                // "was it down", and no press was ever sent.
                const int Changed = m_Buttons ^ A.Buttons;
                // Only changed buttons get an event: going from left (1) to right (4) gives
                // Changed 5, a left up and a right down, while a line that repeats the held
                // buttons sends no press.
                for (int b = 0; b < 3; ++b) {
                    if (!(Changed & (1 << b))) continue;
                    const bool Now = (A.Buttons & (1 << b)) != 0;
                    SDL_Event Press{};
                    Press.type = Now ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                    Press.button.windowID = WindowID;
                    Press.button.button = kSdlButtons[b];
                    Press.button.state = Now ? SDL_PRESSED : SDL_RELEASED;
                    Press.button.x = A.X;
                    Press.button.y = A.Y;
                    Push(Press);
                }
                // m_Buttons keeps what has been sent, which the next mouse action is compared
                // against.
                m_Buttons = A.Buttons;
                break;
            }
            case Action::Wheel:
                Event.type = SDL_MOUSEWHEEL;
                Event.wheel.windowID = WindowID;
                Event.wheel.y = A.Notches;
                Event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
                Push(Event);
                break;
            case Action::Close:
                Line("close " + std::to_string(Pass));
                Event.type = SDL_WINDOWEVENT;
                Event.window.windowID = WindowID;
                Event.window.event = SDL_WINDOWEVENT_CLOSE;
                Push(Event);
                break;
            // Shots are taken in AfterFrame, once the frame has been drawn.
            case Action::Shot: break;
        }
    }
}

void HeadlessDriver::AfterFrame(LumbrelApp& App, int64_t Frame) {
    // The counters are copied each frame so that Finish can report them after the loop has ended.
    m_Frames = Frame;
    m_Presents = App.GetDraw().GetPresentCount();
    m_DebugLines = LumbrelApp::GetDebugWindow().Lines();
    // Shots use the same frame keys as the passes in BeforePass.
    auto [First, Last] = m_Actions.equal_range(Frame);
    for (auto It = First; It != Last; ++It)
        if (It->second.Type == Action::Shot) Shoot(App, It->second.File);
}

void HeadlessDriver::OnRaise() {
    Line("raise");
    if (m_CloseOnRaise) CloseNow();
}

void HeadlessDriver::OnWayOut(const char* Step) { Line(std::string("way-out ") + Step); }

void HeadlessDriver::Shoot(LumbrelApp& App, const std::string& File) {
    const CFastPlane& Frame = App.GetDraw().GetFrame();
    // The surface borrows the frame's pixels without copying them; an empty frame gives no
    // surface, and the shot is logged as failed.
    SDL_Surface* Surface = Frame.IsEmpty()
                               ? nullptr
                               : SDL_CreateRGBSurfaceWithFormatFrom(const_cast<BYTE*>(Frame.GetPixels()),
                                                                    Frame.GetWidth(), Frame.GetHeight(), 32,
                                                                    Frame.GetPitch(), SDL_PIXELFORMAT_XRGB8888);
    bool Saved = Surface && SDL_SaveBMP(Surface, File.c_str()) == 0;
    if (Surface) SDL_FreeSurface(Surface);
    // A saved shot logs its size, for example "shot a.bmp 640x480".
    Line("shot " + File +
         (Saved ? " " + std::to_string(Frame.GetWidth()) + "x" + std::to_string(Frame.GetHeight()) : " failed"));
}
