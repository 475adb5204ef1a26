/*
 * Draws through the drawing object of the application current in this thread, which each call
 * looks up afresh. Pictures are loaded into planes kept by file name and keyed with pure green.
 * Blits go onto the back plane with normal, additive or subtractive blending, keyed or not. Text
 * is rendered into one text plane that every text call reuses. A work plane sized to the screen at
 * construction carries the colour of translucent rectangles.
 */
#include "DrawManagerfK.h"

#include <algorithm>

#include "foundation/Reporting.h"
#include "kit/CAppFrame.h"
#include "kit/CFastDraw.h"

namespace {

// Every picture is keyed with pure green.
constexpr BYTE kKeyR = 0, kKeyG = 255, kKeyB = 0;

CFastDraw& CurrentDraw() {
    CAppFrame* App = GetCurrentApp();
    // RuntimeError is called with no context object when this thread has no current application.
    if (!App) RuntimeError(nullptr, "DrawManagerfK: no application in this thread");
    return App->GetDraw();
}

}  // namespace

DrawManagerfK::DrawManagerfK() {
    CFastDraw& Screen = CurrentDraw();
    // Sized from the screen once, here; _DrawRect fills and blends from it.
    m_WorkPlane = Screen.GetPlaneFactory().CreatePlane();
    m_WorkPlane->Create(Screen.GetWidth(), Screen.GetHeight(), false);
}

DrawManagerfK::~DrawManagerfK() {
    m_PlaneMap.clear();
    m_TextPlane.Release();
    m_WorkPlane.reset();
}

int DrawManagerfK::GetScreenWidth() const { return CurrentDraw().GetWidth(); }

int DrawManagerfK::GetScreenHeight() const { return CurrentDraw().GetHeight(); }

bool DrawManagerfK::IsFullScreen() const { return CurrentDraw().IsFullScreen(); }

void DrawManagerfK::SetFullScreen(bool FullScreen) { CurrentDraw().ChangeDisplay(FullScreen, 0, 0, 0); }

void DrawManagerfK::Present() { CurrentDraw().Present(nullptr); }

bool DrawManagerfK::_LoadGraphic(const char* FileName) {
    const std::string Name = FileName ? FileName : "";
    // emplace keeps an existing entry, so loading a name again reloads into the same plane. A
    // failed load erases the entry, and with it any plane that was already loaded there.
    auto Entry = m_PlaneMap.emplace(Name, nullptr);
    if (Entry.second) Entry.first->second = CurrentDraw().GetPlaneFactory().CreatePlane();
    CFastPlane& Plane = *Entry.first->second;
    if (Plane.Load(Name) != 0) {
        m_PlaneMap.erase(Entry.first);
        return false;
    }
    Plane.SetColorKey(kKeyR, kKeyG, kKeyB);
    return true;
}

bool DrawManagerfK::_UnloadGraphic(const char* FileName) {
    auto It = m_PlaneMap.find(FileName ? FileName : "");
    if (It == m_PlaneMap.end()) return false;
    // A plane whose Release answers non-zero stays in the map, and the unload answers false.
    if (It->second->Release() != 0) return false;
    m_PlaneMap.erase(It);
    return true;
}

void DrawManagerfK::_Clear(COLORREF Color) {
    CFastPlane& Back = *CurrentDraw().GetSecondary();
    // The back plane's fill colour is put back afterwards, so this clear leaves no colour behind
    // for other clears.
    const DWORD Saved = Back.GetFillColor();
    Back.SetFillColor(KitColorOf(Color));
    Back.Clear(nullptr);
    Back.SetFillColor(Saved);
}

void DrawManagerfK::Draw(const std::string& FileName, int X, int Y, BYTE A, const RECT& SrcRect, Kind How,
                         bool UseKey) {
    auto It = m_PlaneMap.find(FileName);
    if (It == m_PlaneMap.end()) return;
    const CFastPlane& Plane = *It->second;
    CFastPlane& Back = *CurrentDraw().GetSecondary();
    // The source rectangle and A reach every blit unchanged, and UseKey decides whether the green
    // key applies.
    switch (How) {
        case Kind::Normal:
            // A picture with its own alpha is drawn by it and never keyed.
            if (Plane.HasAlpha()) Plane.BltAlpha(Back, X, Y, &SrcRect, A);
            else Plane.BltBlend(Back, X, Y, &SrcRect, A, UseKey);
            break;
        case Kind::Add: Plane.BltAdd(Back, X, Y, &SrcRect, A, UseKey); break;
        case Kind::Sub: Plane.BltSub(Back, X, Y, &SrcRect, A, UseKey); break;
    }
}

// The three float parameters are ignored; none of the blits here scales or rotates.
void DrawManagerfK::_Blt(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect, float, float, float) {
    Draw(FileName, X, Y, A, SrcRect, Kind::Normal, true);
}

void DrawManagerfK::_AddBlt(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect, float, float, float) {
    Draw(FileName, X, Y, A, SrcRect, Kind::Add, true);
}

void DrawManagerfK::_SubBlt(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect, float, float, float) {
    Draw(FileName, X, Y, A, SrcRect, Kind::Sub, true);
}

void DrawManagerfK::_BltNoColorKey(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect, float, float,
                                   float) {
    Draw(FileName, X, Y, A, SrcRect, Kind::Normal, false);
}

void DrawManagerfK::_AddBltNoColorKey(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect, float, float,
                                      float) {
    Draw(FileName, X, Y, A, SrcRect, Kind::Add, false);
}

void DrawManagerfK::_SubBltNoColorKey(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect, float, float,
                                      float) {
    Draw(FileName, X, Y, A, SrcRect, Kind::Sub, false);
}

void DrawManagerfK::ShowText(const std::string& Text, const std::string& FontName, int FontSize, COLORREF Color,
                             bool IsBold, bool IsItalic) {
    // Weight 700 for bold, 300 otherwise. Font, text and colour are all set before UpdateText
    // renders them into the text plane.
    m_TextPlane.SetFont(FontName, FontSize, IsBold ? 700 : 300, IsItalic);
    m_TextPlane.SetText(Text);
    m_TextPlane.SetTextColor(KitColorOf(Color));
    m_TextPlane.UpdateText();
}

void DrawManagerfK::_DrawFreeText(const std::string& Text, int X, int Y, BYTE A, const std::string& FontName,
                                  int FontSize, COLORREF Color, bool IsBold, bool IsItalic, float) {
    ShowText(Text, FontName, FontSize, Color, IsBold, IsItalic);
    // Drawn by its coverage, so a text of the key colour shows too.
    m_TextPlane.BltAlpha(*CurrentDraw().GetSecondary(), X, Y, nullptr, A);
}

// The part of the whole text's rendering up to the head's end: a text that
// appears character by character is rendered and kept once.
void DrawManagerfK::_DrawFreeTextHead(const std::string& Text, size_t HeadBytes, int X, int Y, BYTE A,
                                      const std::string& FontName, int FontSize, COLORREF Color, bool IsBold,
                                      bool IsItalic, float Degree) {
    // A head that reaches the end of the text is the whole text.
    if (HeadBytes >= Text.size())
        return _DrawFreeText(Text, X, Y, A, FontName, FontSize, Color, IsBold, IsItalic, Degree);
    ShowText(Text, FontName, FontSize, Color, IsBold, IsItalic);
    // The head's width within the whole text's rendering, at most the plane's width; a width of 0
    // or less draws nothing.
    const int Width = std::min(m_TextPlane.HeadWidth(Text.substr(0, HeadBytes)), m_TextPlane.GetWidth());
    if (Width <= 0) return;
    const RECT Head{0, 0, Width, m_TextPlane.GetHeight()};
    m_TextPlane.BltAlpha(*CurrentDraw().GetSecondary(), X, Y, &Head, A);
}

void DrawManagerfK::_DrawRect(RECT Rect, COLORREF Color, BYTE A, float) {
    CFastPlane& Back = *CurrentDraw().GetSecondary();
    // Opaque rectangles are filled straight onto the back plane with its fill colour, which is
    // then restored.
    if (A == 255) {
        const DWORD Saved = Back.GetFillColor();
        Back.SetFillColor(KitColorOf(Color));
        Back.Clear(&Rect);
        Back.SetFillColor(Saved);
        return;
    }
    // The part of the rectangle on the screen, so that one reaching past its
    // left or top edge covers as much as an opaque one.
    const int64_t Left = std::max<int64_t>(Rect.left, 0);
    const int64_t Top = std::max<int64_t>(Rect.top, 0);
    const int64_t Right = std::min<int64_t>(Rect.right, Back.GetWidth());
    const int64_t Bottom = std::min<int64_t>(Rect.bottom, Back.GetHeight());
    // Rect (-10, 5, 30, 700) on an 800 x 600 back plane gives Left 0, Top 5, Right 30 and Bottom
    // 600, so a 30 x 595 area is blended.
    if (Right <= Left || Bottom <= Top) return;
    // The colour is filled at the work plane's origin and blended at (Left, Top) without the key,
    // so a green rectangle still shows.
    const RECT Part = {0, 0, LONG(Right - Left), LONG(Bottom - Top)};
    m_WorkPlane->SetFillColor(KitColorOf(Color));
    m_WorkPlane->Clear(&Part);
    m_WorkPlane->BltBlend(Back, int(Left), int(Top), &Part, A, false);
}
