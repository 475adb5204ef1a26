// BaseDrawManager: the choice window, its geometry, the per-frame check of
// the mouse over its boxes, and its drawing.
#include <algorithm>
#include <cstdint>

#include "BaseDrawManager.h"
#include "foundation/INovelEngine.h"
#include "foundation/ISingleHeap.h"
#include "foundation/Reporting.h"
#include "managers/ClampToInt32.h"
#include "managers/IInputManager.h"
#include "managers/ISoundManager.h"

namespace nsTovrelLib {
namespace nsDrawManager {

namespace {

// The boxes stand centred across the screen, one under the other, with equal
// gaps above the bottom margin. Worked out in 64 bits: boxes that do not fit
// close their gaps and stay as near the screen as they can instead of
// wrapping far away, so that a choice can always be made.
struct SelectGeometry {
    int64_t Width = 0;  // of the drawn box, as the settings give it
    int64_t Height = 0;
    int64_t Left = 0;
    int64_t Right = 0;
    int64_t Gap = 0;

    int64_t Top(size_t i) const { return Gap * int64_t(i + 1) + Height * int64_t(i); }
    int64_t Bottom(size_t i) const { return Top(i) + Height; }
};

SelectGeometry GeometryOf(const BaseDrawManager& M) {
    SelectGeometry G;
    if (M.m_IsSelectWindowGraphic) {
        const RECT& Src = M.m_SelectSrcRect[BaseDrawManager::Normal];
        G.Width = int64_t(Src.right) - Src.left;
        G.Height = int64_t(Src.bottom) - Src.top;
    } else {
        G.Width = int64_t(M.GetSelectWidth()) + 2 * int64_t(M.m_SelectPadding);
        G.Height = int64_t(M.GetSelectHeight()) + 2 * int64_t(M.m_SelectPadding);
    }
    // A size that came negative from a save is no box at all.
    G.Width = std::max<int64_t>(G.Width, 0);
    G.Height = std::max<int64_t>(G.Height, 0);

    const int64_t ScreenWidth = M.GetScreenWidth();
    const int64_t ScreenHeight = M.GetScreenHeight();
    const int64_t n = int64_t(M.m_SelectChoices.size());
    G.Left = FloorDiv(ScreenWidth - G.Width, 2);
    G.Right = ScreenWidth - G.Left;
    G.Gap = std::max<int64_t>(0, FloorDiv(ScreenHeight - int64_t(M.m_SelectBottomMargin) - n * G.Height, n + 1));
    return G;
}

// The variable that receives the chosen number: the local one, else the
// global one of that name.
void StoreChoice(INovelEngine* Engine, HWND Owner, const std::string& Name, int Value) {
    ISingleHeap* Local = Engine->GetLocalVariableHeap();
    if (Local && Local->Exists(Name.c_str())) {
        Local->Set(Name.c_str(), Value);
        return;
    }
    ISingleHeap* Global = Engine->GetGlobalVariableHeap();
    if (Global && Global->Exists(Name.c_str())) {
        Global->Set(Name.c_str(), Value);
        return;
    }
    RuntimeError(Owner, "%sは計算不可能なシンボルか存在しません！", Name.c_str());
}

}  // namespace

bool BaseDrawManager::CheckSelect() {
    if (m_SelectState < 0) return false;
    IInputManager* Input = m_pEngine->GetInputManager();
    nsSoundManager::ISoundManager* Sound = m_pEngine->GetSoundManager();
    const SelectGeometry G = GeometryOf(*this);
    int MouseX = 0, MouseY = 0;
    Input->GetMousePos(&MouseX, &MouseY);

    // The walk stops at the box under the mouse. The boxes after it are not
    // under the mouse either: they lose their cursor and hold flags, so that
    // a press cannot survive a trip over another box and a box entered again
    // sounds again.
    const size_t n = m_SelectChoices.size();
    // The flags go with the choices; keep them so even if a caller did not.
    m_SelectIsOnCursor.resize(n, false);
    m_SelectIsHold.resize(n, false);
    auto StopAt = [&](size_t i, int State) {
        for (size_t j = i + 1; j < n; ++j) {
            m_SelectIsOnCursor[j] = false;
            m_SelectIsHold[j] = false;
        }
        m_SelectState = State;
    };

    for (size_t i = 0; i < n; ++i) {
        const int Box = int(i);
        const bool Inside = G.Left <= MouseX && MouseX <= G.Right && G.Top(i) <= MouseY && MouseY <= G.Bottom(i);

        if (m_SelectIsOnCursor[i]) {
            m_SelectIsOnCursor[i] = Inside;
        } else if (Inside) {
            Sound->PlaySE(m_SelectOnCursorSE.c_str());
            m_SelectIsOnCursor[i] = true;
        }

        if (m_SelectIsHold[i]) {
            m_SelectIsHold[i] = m_SelectIsOnCursor[i] && Input->IsHoldSelect();
            if (m_SelectIsHold[i]) {
                StopAt(i, Box + 101);
                return false;
            }
            if (m_SelectIsOnCursor[i] && Input->IsClickSelect()) {
                StoreChoice(m_pEngine, OwnerWindow(), m_SelectResultName, Box + 1);
                StopAt(i, Box + 1001);
                return true;
            }
        } else if (m_SelectIsOnCursor[i] && Input->IsPushSelect()) {
            Sound->PlaySE(m_SelectOnClickSE.c_str());
            m_SelectIsHold[i] = true;
            StopAt(i, Box + 101);
            return false;
        }

        if (m_SelectIsOnCursor[i]) {
            StopAt(i, Input->IsHoldSelect() ? Box + 101 : Box + 1);
            return false;
        }
    }
    m_SelectState = 0;
    return false;
}

void BaseDrawManager::DrawSelectWindow() {
    if (m_SelectState < 0 || m_SelectChoices.empty()) return;
    const SelectGeometry G = GeometryOf(*this);
    const COLORREF TextColor[SELECT_LOOK_COUNT] = {m_SelectTextColor, m_SelectTextColorOnCursor,
                                                   m_SelectTextColorOnHold};

    for (size_t i = 0; i < m_SelectChoices.size(); ++i) {
        int Look = Normal;
        if (m_SelectState % 100 == int(i) + 1) {
            Look = (101 <= m_SelectState && m_SelectState <= 999) ? OnHold : OnCursor;
        }
        const int64_t Top = G.Top(i);
        if (m_IsSelectWindowGraphic) {
            Blt(m_SelectWindowFileName, ClampToInt32(G.Left), ClampToInt32(Top), m_SelectWindowA, m_SelectSrcRect[Look],
                1.0f, 1.0f, 0.0f);
        } else {
            const RECT Box = {ClampToInt32(G.Left), ClampToInt32(Top), ClampToInt32(G.Right),
                              ClampToInt32(G.Bottom(i))};
            DrawBox(Box, m_SelectColor[Look], m_SelectWindowA, m_SelectFrameWidth, m_SelectFrameColor[Look]);
        }
        // A text wider or taller than its box is centred over it all the same.
        const TextTokenSection& Text = m_SelectChoices[i];
        const int64_t TextX = G.Left + FloorDiv(G.Right - G.Left - int64_t(Text.GetWidth()), 2);
        const int64_t TextY = Top + FloorDiv(G.Height - int64_t(Text.GetHeight()), 2);
        DrawFreeText(Text, ClampToInt32(TextX), ClampToInt32(TextY), 255, TextColor[Look]);
    }
}

}  // namespace nsDrawManager
}  // namespace nsTovrelLib
