/*
 * Starts the player in a fixed order and runs it until its window is gone. WinMain turns away a
 * second copy and an unreadable scenario with a box shown before any window exists. It then brings
 * up graphics, sound and input, builds the engine's managers over the three global devices, and
 * loads the saved data and the script. Its loop handles a waiting message first; otherwise the
 * graphics get an idle turn and the engine one update. Failures from sound on show a box, destroy
 * the window and return 1. Otherwise the loop ends on the WM_QUIT that WndProc posts when the
 * window is destroyed; the persistent files are then saved and the engine freed before the
 * plug-ins are unloaded.
 */
#include "WinMain.h"

#include <SDL.h>

#include <cstring>
#include <memory>

#include "DX9TTrace.h"
#include "SingleInstanceMutex.h"
#include "StopSignals.h"
#include "core/IsScriptFile.h"
#include "core/PersistentData.h"
#include "foundation/BaseIOStream.h"
#include "foundation/CommandHeap.h"
#include "foundation/FileTextStream.h"
#include "foundation/PluginLoader.h"
#include "framework/DrawManagerfD.h"
#include "framework/InputManagerfD.h"
#include "framework/NovelPlayerfD.h"
#include "framework/SoundManagerfD.h"
#include "graphics/DX9TGraphic.h"
#include "input/DX9TInput.h"
#include "sound/DX9TSound.h"
#include "win32/MessageBox.h"
#include "win32/gui/SdlStartup.h"
#include "win32/gui/WinSdlBridge.h"
#include "win32/gui/WinWindow.h"

using nsDX9T::nsFramework::nsTovrelLib::nsDrawManagerfD::DrawManagerfD;
using nsDX9T::nsFramework::nsTovrelLib::nsInputManagerfD::InputManagerfD;
using nsDX9T::nsFramework::nsTovrelLib::nsNovelPlayerfD::NovelPlayerfD;
using nsDX9T::nsFramework::nsTovrelLib::nsSoundManagerfD::SoundManagerfD;
using nsDX9T::nsGraphics::DX9TGraphic;
using nsDX9T::nsInput::DX9TInput;
using nsDX9T::nsSound::DX9TSound;

namespace {

// Built before WinMain runs and destroyed after it returns, in reverse order.
nsTovrelLib::BaseIOStream g_ScenarioStream;
// Destroyed in reverse order after WinMain returns: the graphics first, then the sound, the input
// and the scenario stream last.
DX9TInput g_Input;
DX9TSound g_Sound;
DX9TGraphic g_Graphic;

// 10 × 1024 × 1024 = 10,485,760 bytes, handed to the graphics as the text cache's limit.
constexpr unsigned kTextCacheLimit = 10 * 1024 * 1024;
// The answer of a start that ends after its box because the game cannot be
// played, so that whoever started the player learns of it.
constexpr int kCannotPlay = 1;

// Boxes shown over the player's window are owned by the SDL window behind that handle.
void* BoxOwner(HWND Window) { return GetSdlWindow(Window); }

// Boxes are real dialogs only on a display; under the dummy and offscreen
// drivers they go to standard error.
bool OnRealDisplay() {
    // With no video driver running, the answer is false, so the box goes to standard error.
    const char* Driver = SDL_GetCurrentVideoDriver();
    return Driver && std::strcmp(Driver, "dummy") != 0 && std::strcmp(Driver, "offscreen") != 0;
}

// A box before the window exists: on the display when there is one, so that
// a player started from a desktop is not silently gone.
void BoxBeforeWindow(const char* Text) {
    // The video subsystem is started only to learn the driver, and is shut down again only when
    // this call started it.
    const bool Video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    const bool Display = Video && OnRealDisplay();
    if (Display) SetMessageBoxDisplayAvailable(true);
    MessageBoxA(nullptr, Text, "エラー！", MB_ICONWARNING);
    // Display use is switched off again, so that later boxes before the window are decided afresh.
    if (Display) SetMessageBoxDisplayAvailable(false);
    if (Video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

// The graphics see every message first, including the ones handled here.
LRESULT CALLBACK WndProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    g_Graphic.MsgProc(hWnd, Msg, wParam, lParam);
    switch (Msg) {
        case WM_DESTROY: PostQuitMessage(0); return 0;
        case WM_CLOSE:
            // Only a Yes destroys the window; a No leaves the player running, and 0 tells Windows
            // the close was handled.
            if (MessageBoxA(g_Graphic.GetHWND(), "終了しますか？", "確認", MB_YESNO) == IDYES)
                DestroyWindow(g_Graphic.GetHWND());
            return 0;
        case WM_SYSKEYDOWN:
            // A lone Alt press is swallowed so the default procedure does nothing with it; other
            // system keys go on.
            if (wParam == VK_MENU) return 0;
            break;
        default: break;
    }
    return DefWindowProcA(hWnd, Msg, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
    // Made first so the handlers are in place for everything below, and restored last when WinMain
    // returns.
    StopSignals Signals;
    SetMessageBoxOwnerResolver(BoxOwner);

    SingleInstanceMutex Mutex;
    // A refused second start answers 0, not kCannotPlay.
    if (!Mutex.Create("Lumbrel2")) {
        BoxBeforeWindow("多重起動は禁止されています！");
        return 0;
    }
    if (!nsTovrelLib::IsScriptFile(&g_ScenarioStream, "scenario.dat")) {
        BoxBeforeWindow("scenario.datの読み込みに失敗しました！");
        return kCannotPlay;
    }
    // Read before the graphics start, because the window is created in the mode it gives.
    const bool FullScreen = nsTovrelLib::ReadFullScreenFlag(&g_ScenarioStream, "env.dat");
    // SDL whole before the sound starts its thread.
    SdlStartup Sdl;

    if (!g_Graphic.Init(hInstance, "Lumbrel2", WndProc, 800, 600, kTextCacheLimit, FullScreen, false, false, nullptr,
                        nullptr, nullptr)) {
        MessageBoxA(g_Graphic.GetHWND(), "DirectX Graphicsの初期化に失敗しました！", "エラー！", MB_ICONWARNING);
        DX9TTrace("Failed : DX9TGraphic::Init\n");
        return kCannotPlay;
    }
    const HWND Window = g_Graphic.GetHWND();
    // From here on boxes may appear on the display; they stay possible until the switch is turned
    // off after the loop.
    if (OnRealDisplay()) SetMessageBoxDisplayAvailable(true);
    if (!g_Sound.Init(Window)) {
        MessageBoxA(Window, "DirectSoundの初期化に失敗しました！", "エラー！", MB_ICONWARNING);
        DX9TTrace("Failed : DX9TSound::Init\n");
        // The window already exists here, so it is destroyed before the failure is returned.
        DestroyWindow(Window);
        return kCannotPlay;
    }
    if (!g_Input.Init(hInstance, Window)) {
        MessageBoxA(Window, "DirectInputの初期化に失敗しました！", "エラー！", MB_ICONWARNING);
        DX9TTrace("Failed : DX9TInput::Init\n");
        DestroyWindow(Window);
        return kCannotPlay;
    }

    nsTovrelLib::LoadPlugins();

    // A non-zero colour key, so the draw manager also builds its keyed picture cache.
    auto* Draw = new DrawManagerfD(&g_Graphic, 0xFF00, nullptr, "");
    auto* Sound = new SoundManagerfD(&g_Sound, nullptr, "");
    auto* Input = new InputManagerfD(&g_Input, &g_Graphic);
    auto* Log = new nsTovrelLib::FileTextStream();
    auto Engine = std::make_unique<NovelPlayerfD>(Window, Log, Input, Sound, Draw);

    // The saved data is loaded into the engine before its script.
    nsTovrelLib::LoadPersistentData(Engine.get(), &g_ScenarioStream, 1, "global.dat", "kidoku.dat", "env.dat");
    if (!Engine->LoadScript("scenario.dat", &g_ScenarioStream)) {
        MessageBoxA(Window, "scenario.datの読み込みに失敗しました！", "エラー！", MB_ICONWARNING);
        DX9TTrace("Failed : NovelPlayerfD::LoadScript\n");
        DestroyWindow(Window);
        return kCannotPlay;
    }

    MSG Msg{};
    bool StopTaken = false;
    // Msg starts zeroed, so the first test passes before any message is read.
    while (Msg.message != WM_QUIT) {
        // A stop signal closes as a confirmed close does.
        if (!StopTaken && StopSignals::Requested()) {
            // StopTaken makes the window be destroyed once, however many loop turns pass before
            // WM_QUIT arrives.
            StopTaken = true;
            DestroyWindow(Window);
        }
        if (PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&Msg);
            DispatchMessageA(&Msg);
        } else if (!g_Graphic.AppIdle()) {
            MessageBoxA(Window, "消失したデバイスが復元できません！", "エラー！", MB_ICONWARNING);
            DX9TTrace("Failed : DX9TGraphic::AppIdle\n");
            DestroyWindow(Window);
        } else {
            Engine->Update();
            // An engine that has stopped ends the player after its box, through the same
            // WM_DESTROY path as a close.
            if (Engine->GetSceneID() == nsTovrelLib::SCENE_STOP) {
                MessageBoxA(Window, "ノベルエンジンの動作が停止しました！", "終了", MB_ICONWARNING);
                DestroyWindow(Window);
            }
        }
    }

    // The engine is still alive here, so its state can be written back.
    nsTovrelLib::SavePersistentData(Engine.get(), &g_ScenarioStream, "global.dat", "kidoku.dat", "env.dat");
    nsTovrelLib::ClearEngineCommands(Engine.get());
    // The engine goes before the plug-ins, so that nothing a plug-in made
    // outlives its code.
    Engine.reset();
    nsTovrelLib::UnloadPlugins();
    SetMessageBoxDisplayAvailable(false);
    // The WM_QUIT posted by WndProc carries 0.
    return int(Msg.wParam);
}
