// BaseDrawManager: laid-out text with its ruby, the text window, the message
// and name texts, and the text cursors.
#include <algorithm>
#include <cstdint>

#include "BaseDrawManager.h"
#include "managers/ClampToInt32.h"

namespace nsTovrelLib {
namespace nsDrawManager {

namespace {

std::string TextOf(const mystr& Text) { return Text.c_str() ? std::string(Text.c_str()) : std::string(); }

BYTE ScaledAlpha(uint8_t Own, BYTE A) { return static_cast<BYTE>(unsigned(Own) * unsigned(A) / 255u); }

// A token followed by a hidden one (alpha 0, no ruby) in the same face and
// style is the shown head of the run the two make, as a text appears
// character by character: it is drawn as it stands in the whole run.
bool IsHiddenRest(const TextToken& Head, const TextToken& Next) {
    return Next.A == 0 && Next.Ruby.empty() && !TextOf(Next.Text).empty() && Next.Size == Head.Size &&
           Next.IsBold == Head.IsBold && Next.IsItalic == Head.IsItalic && Next.Degree == Head.Degree &&
           TextOf(Next.FontName) == TextOf(Head.FontName);
}

// Every token of a line stands on the line's bottom; the narrower of a token
// and its ruby is centred over the wider. The measures are the layout
// plug-in's; they are trusted, but not allowed to wrap.
void DrawSection(BaseDrawManager& Manager, const TextTokenSection& Text, int X, int Y, BYTE A,
                 const COLORREF* OneColor) {
    if (Text.empty() || A == 0) return;
    int64_t LineBottom = 0;
    for (unsigned l = 0; l < Text.size(); ++l) {
        const TextTokenLine& Line = Text.at(l);
        LineBottom += Line.GetHeight();
        int64_t x = 0;
        for (unsigned t = 0; t < Line.size(); ++t) {
            const TextToken& Token = Line.at(t);
            const int64_t w = Token.Width;
            const int64_t rw = Token.Ruby.GetWidth();
            const int64_t TokenShift = w < rw ? (rw - w) / 2 : 0;
            const int64_t TokenTop = int64_t(Y) + LineBottom - Token.Height;
            const std::string Text = TextOf(Token.Text);
            const int TokenX = ClampToInt32(X + x + TokenShift);
            const BYTE TokenA = ScaledAlpha(Token.A, A);
            const COLORREF TokenColor = OneColor ? *OneColor : Token.Color;
            if (t + 1 < Line.size() && IsHiddenRest(Token, Line.at(t + 1))) {
                Manager.DrawFreeTextHead(Text + TextOf(Line.at(t + 1).Text), Text.size(), TokenX,
                                         ClampToInt32(TokenTop), TokenA, TextOf(Token.FontName), int(Token.Size),
                                         TokenColor, Token.IsBold, Token.IsItalic, Token.Degree);
            } else {
                Manager.DrawFreeText(Text, TokenX, ClampToInt32(TokenTop), TokenA, TextOf(Token.FontName),
                                     int(Token.Size), TokenColor, Token.IsBold, Token.IsItalic, Token.Degree);
            }

            int64_t rx = x + (rw < w ? (w - rw) / 2 : 0);
            for (unsigned r = 0; r < Token.Ruby.size(); ++r) {
                const RubyTextToken& Ruby = Token.Ruby.at(r);
                Manager.DrawFreeText(TextOf(Ruby.Text), ClampToInt32(X + rx), ClampToInt32(TokenTop - Ruby.Height),
                                     ScaledAlpha(Ruby.A, A), TextOf(Ruby.FontName), int(Ruby.Size),
                                     OneColor ? *OneColor : Ruby.Color, Ruby.IsBold, Ruby.IsItalic, Ruby.Degree);
                rx += Ruby.Width;
            }
            x += std::max(w, rw);
        }
    }
}

}  // namespace

void GetCursorPosition(const TextTokenSection& Text, int* X, int* Y) {
    const unsigned Width = Text.empty() ? 0 : Text.back().GetWidth();
    const unsigned Height = Text.GetHeight();
    if (X) *X = ClampToInt32(Width);
    if (Y) *Y = ClampToInt32(Height);
}

void BaseDrawManager::DrawFreeText(const TextTokenSection& Text, int X, int Y, BYTE A) {
    DrawSection(*this, Text, X, Y, A, nullptr);
}

void BaseDrawManager::DrawFreeText(const TextTokenSection& Text, int X, int Y, BYTE A, COLORREF Color) {
    DrawSection(*this, Text, X, Y, A, &Color);
}

void BaseDrawManager::DrawText(COLORREF Color) { DrawFreeText(m_Text, m_TextPositionX, m_TextPositionY, 255, Color); }
void BaseDrawManager::DrawText() { DrawFreeText(m_Text, m_TextPositionX, m_TextPositionY, 255); }
void BaseDrawManager::DrawName(COLORREF Color) { DrawFreeText(m_Name, m_NamePositionX, m_NamePositionY, 255, Color); }
void BaseDrawManager::DrawName() { DrawFreeText(m_Name, m_NamePositionX, m_NamePositionY, 255); }

void BaseDrawManager::DrawTextWindow() {
    if (m_IsTextWindowGraphic) {
        Blt(m_TextWindowFileName, m_TextWindowX, m_TextWindowY, m_TextWindowA, m_TextWindowSrcRect, 1.0f, 1.0f, 0.0f);
    } else {
        DrawBox(m_TextWindowPosition, m_TextWindowColor, m_TextWindowA, m_TextWindowFrameWidth, m_TextWindowFrameColor);
    }
}

void BaseDrawManager::DrawTextCursor() {
    // The mode comes unchecked from scripts and save slots.
    const int k = m_TextCursorMode;
    if (k < 0 || k >= TEXT_CURSOR_COUNT || !m_TextCursorShow[k]) return;
    int64_t X = m_TextCursorX[k];
    int64_t Y = m_TextCursorY[k];
    if (!m_TextCursorIsFixed[k]) {
        // An offset from the end of the message.
        int EndX = 0, EndY = 0;
        GetCursorPosition(m_Text, &EndX, &EndY);
        X += int64_t(m_TextPositionX) + EndX;
        Y += int64_t(m_TextPositionY) + EndY;
    }
    Blt(m_TextCursorFileName[k], ClampToInt32(X), ClampToInt32(Y), m_TextCursorA[k], m_TextCursorSrcRect[k], 1.0f, 1.0f,
        0.0f);
}

}  // namespace nsDrawManager
}  // namespace nsTovrelLib
