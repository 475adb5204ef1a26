/*
 * Keeps two planes: the secondary, which the program draws on, and the frame, which each Present
 * copies into and uploads to a streaming texture when a renderer exists. Without a window, or when
 * the renderer or texture cannot be made, it runs in memory: Present still copies, so GetFrame
 * shows what was presented. ChangeDisplay resizes both planes and the texture and hands the
 * full-screen choice to the WindowPlacement, which Present settles before each draw.
 */
#include "CFastDraw.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "CAppBase.h"
#include "sdl/WindowLoss.h"

CFastDraw::CFastDraw(int Width, int Height, CAppBase* Window) : m_Width(Width), m_Height(Height), m_Window(Window) {
    m_Secondary.Create(Width, Height);
    m_Frame.Create(Width, Height);
    SDL_Window* Sdl = Window ? Window->GetSDLWindow() : nullptr;
    if (!Sdl) return;
    // Presents as fast as the loop runs, on the window's own surface.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    m_Renderer = SDL_CreateRenderer(Sdl, -1, SDL_RENDERER_SOFTWARE);
    // Either failure falls back to memory mode, with no renderer kept.
    if (!m_Renderer || !MakeTexture()) {
        std::fprintf(stderr, "CFastDraw: no renderer (%s); drawing in memory\n", SDL_GetError());
        if (m_Renderer) SDL_DestroyRenderer(m_Renderer);
        m_Renderer = nullptr;
    }
}

CFastDraw::~CFastDraw() {
    // With the display gone, SDL is not called and the handles are left as they are.
    if (IsDisplayLost()) return;
    if (m_Texture) SDL_DestroyTexture(m_Texture);
    if (m_Renderer) SDL_DestroyRenderer(m_Renderer);
}

bool CFastDraw::MakeTexture() {
    // Remade at the current size; the logical size then scales it into whatever size the window
    // has.
    if (m_Texture) SDL_DestroyTexture(m_Texture);
    m_Texture = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, m_Width, m_Height);
    if (!m_Texture) return false;
    // The alpha byte of the back buffer means nothing.
    SDL_SetTextureBlendMode(m_Texture, SDL_BLENDMODE_NONE);
    SDL_RenderSetLogicalSize(m_Renderer, m_Width, m_Height);
    return true;
}

int CFastDraw::ChangeDisplay(bool FullScreen, int Width, int Height, int Bpp) {
    const int NewWidth = Width > 0 ? Width : m_Width;
    const int NewHeight = Height > 0 ? Height : m_Height;
    if (NewWidth != m_Width || NewHeight != m_Height) {
        // A trial plane checks the size against the plane limits first, so a refused size returns
        // 1 with the mode unchanged.
        CFastPlane Probe;
        if (Probe.Create(NewWidth, NewHeight) != 0) return 1;
        m_Width = NewWidth;
        m_Height = NewHeight;
        // Recreating discards both planes' contents.
        m_Secondary.Create(m_Width, m_Height);
        m_Frame.Create(m_Width, m_Height);
        if (m_Renderer) {
            // A covering window keeps the display's size.
            if (m_Window && m_Window->GetSDLWindow() && !m_Placement.IsCovering())
                SDL_SetWindowSize(m_Window->GetSDLWindow(), m_Width, m_Height);
            // A texture that cannot be remade drops to memory mode.
            if (!MakeTexture()) {
                SDL_DestroyRenderer(m_Renderer);
                m_Renderer = nullptr;
                m_Texture = nullptr;
            }
        }
    }
    // The depth is only recorded; the planes stay 32 bits a pixel.
    m_Bpp = Bpp > 0 ? Bpp : 16;
    m_FullScreen = FullScreen;
    SDL_Window* Sdl = m_Renderer && m_Window ? m_Window->GetSDLWindow() : nullptr;
    if (!Sdl) return 0;
    // The renderer's logical size scales the picture into the window and
    // maps the pointer back.
    if (FullScreen) m_Placement.Cover(Sdl);
    else m_Placement.Uncover(Sdl, m_Width, m_Height);
    return 0;
}

int CFastDraw::Present(const RECT* Clip) {
    // Clip is clamped to the buffer: {-10, 0, 50, 20} on 640x480 becomes {0, 0, 50, 20}.
    RECT Area = {0, 0, m_Width, m_Height};
    if (Clip) {
        Area.left = std::max<LONG>(Clip->left, 0);
        Area.top = std::max<LONG>(Clip->top, 0);
        Area.right = std::min<LONG>(Clip->right, m_Width);
        Area.bottom = std::min<LONG>(Clip->bottom, m_Height);
    }
    // Counted even when the area is empty.
    ++m_PresentCount;
    if (Area.right <= Area.left || Area.bottom <= Area.top) return 0;
    m_Secondary.BltCopy(m_Frame, Area.left, Area.top, &Area, false);
    if (m_Renderer && !IsDisplayLost()) {
        if (m_Window && m_Window->GetSDLWindow()) m_Placement.Settle(m_Window->GetSDLWindow());
        SDL_Rect Part{Area.left, Area.top, Area.right - Area.left, Area.bottom - Area.top};
        const BYTE* Pixels =
            m_Frame.GetPixels() + size_t(Area.top) * size_t(m_Frame.GetPitch()) + size_t(Area.left) * 4;
        SDL_UpdateTexture(m_Texture, &Part, Pixels, m_Frame.GetPitch());
        SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 255);
        // Cleared to black so the bars around a scaled picture stay black.
        SDL_RenderClear(m_Renderer);
        SDL_RenderCopy(m_Renderer, m_Texture, nullptr, nullptr);
        SDL_RenderPresent(m_Renderer);
    }
    return 0;
}
