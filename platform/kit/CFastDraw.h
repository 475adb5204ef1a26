// The kit's draw object: a back buffer in memory (a plane of the plain kind)
// presented in a window through SDL's software renderer on the window's own
// surface (no OpenGL, see sdl/SoftwarePresentation.h) and a streaming
// texture, with no wait for the display's refresh. Without a window it runs
// in memory: a present then only copies the frame, which tests read back.
#pragma once
#include "CFastPlane.h"
#include "CFastPlaneFactory.h"
#include "sdl/WindowPlacement.h"

class CAppBase;
struct SDL_Renderer;
struct SDL_Texture;

class CFastDraw {
public:
    // A Width x Height back buffer, presented in Window's window when there is
    // one (call it in that window's thread), else in memory.
    CFastDraw(int Width, int Height, CAppBase* Window = nullptr);
    ~CFastDraw();
    CFastDraw(const CFastDraw&) = delete;
    CFastDraw& operator=(const CFastDraw&) = delete;

    // The current display mode.
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    bool IsFullScreen() const { return m_FullScreen; }
    int GetBpp() const { return m_Bpp; }
    // Switches between window and full screen; a width or height of 0 keeps
    // that side, a depth of 0 means 16 bits. The flag is kept even when the
    // desktop refuses the switch. The back buffer keeps 32 bits a pixel, so
    // that the colour key stays exact. Full screen is the window over the
    // whole display with the picture scaled in, its aspect kept; the
    // monitor keeps its mode. 0, or 1 for a size the kit cannot make.
    int ChangeDisplay(bool FullScreen, int Width = 0, int Height = 0, int Bpp = 0);

    CFastPlane* GetSecondary() { return &m_Secondary; }
    CFastPlaneFactory& GetPlaneFactory() { return m_Factory; }

    // Shows the back buffer (only the part Clip of it when given). 0.
    int Present(const RECT* Clip = nullptr);
    int GetPresentCount() const { return m_PresentCount; }
    // The frame as the last present showed it.
    const CFastPlane& GetFrame() const { return m_Frame; }
    bool IsMemoryMode() const { return m_Renderer == nullptr; }

private:
    bool MakeTexture();

    CFastPlaneFactory m_Factory;
    CFastPlane m_Secondary;
    CFastPlane m_Frame;
    int m_Width;
    int m_Height;
    bool m_FullScreen = false;
    int m_Bpp = 32;
    int m_PresentCount = 0;
    CAppBase* m_Window;
    SDL_Renderer* m_Renderer = nullptr;
    SDL_Texture* m_Texture = nullptr;
    // Full screen covers the display with the window.
    WindowPlacement m_Placement;
};
