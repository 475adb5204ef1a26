/*
 * Implements the recording draw back-end and two helpers for comparing manager state. Each
 * primitive formats its arguments into one line through Format and appends it to m_Calls,
 * including the const queries, which is why that vector is mutable. Loading and unloading keep
 * m_Loaded as the set of held pictures. They report a failed test through ADD_FAILURE when a load
 * or unload breaks the one-load-per-name rule. SettingsOf feeds every listed manager field to
 * SettingsWriter, which turns each value into "name=value" lines. WithoutFields then drops whole
 * fields, including their indexed and ".size" lines.
 */
#include "RecordingDrawManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <list>

namespace tovrel_test {

namespace {

// The format attribute lets the compiler check each Format call's arguments against its pattern.
std::string Format(const char* Fmt, ...) __attribute__((format(printf, 1, 2)));

std::string Format(const char* Fmt, ...) {
    char Buffer[512];
    va_list Args;
    va_start(Args, Fmt);
    // vsnprintf cuts longer output at 511 bytes and keeps the terminator, so an over-long line is
    // shortened rather than overrunning Buffer.
    vsnprintf(Buffer, sizeof Buffer, Fmt, Args);
    va_end(Args);
    return Buffer;
}

const char* Flag(bool Value) { return Value ? "true" : "false"; }

}  // namespace

std::string RectText(RECT Rect) {
    return Format("{%d, %d, %d, %d}", int(Rect.left), int(Rect.top), int(Rect.right), int(Rect.bottom));
}

namespace {

// Joins the token texts of each line and separates lines with '|'. For example, lines {"ab","c"}
// and {"d"} in a 100 by 50 section give "[abc|d] 100x50".
std::string SectionText(const nsTovrelLib::TextTokenSection& Section) {
    std::string Text = "[";
    for (unsigned l = 0; l < Section.size(); ++l) {
        if (l) Text += "|";
        const nsTovrelLib::TextTokenLine& Line = Section.at(l);
        for (unsigned t = 0; t < Line.size(); ++t) Text += Line.at(t).Text.c_str();
    }
    return Text + Format("] %ux%u", Section.GetWidth(), Section.GetHeight());
}

// Overloads pick the text form by the field's type, and each one ends in the string overload,
// which appends the line.
class SettingsWriter {
public:
    void operator()(const char* Name, const std::string& Value) { m_Lines.push_back(std::string(Name) + "=" + Value); }
    void operator()(const char* Name, int Value) { (*this)(Name, std::to_string(Value)); }
    void operator()(const char* Name, unsigned Value) { (*this)(Name, std::to_string(Value)); }
    void operator()(const char* Name, bool Value) { (*this)(Name, std::string(Flag(Value))); }
    // BYTE gets its own overload so it is written through unsigned as a decimal number, such as
    // "m_TextWindowA=176".
    void operator()(const char* Name, BYTE Value) { (*this)(Name, std::to_string(unsigned(Value))); }
    void operator()(const char* Name, RECT Value) { (*this)(Name, RectText(Value)); }
    void operator()(const char* Name, const nsTovrelLib::TextTokenSection& Value) { (*this)(Name, SectionText(Value)); }
    template <class T, size_t N>
    void operator()(const char* Name, const T (&Values)[N]) {
        for (size_t i = 0; i < N; ++i) (*this)((std::string(Name) + "[" + std::to_string(i) + "]").c_str(), Values[i]);
    }
    template <class T>
    void operator()(const char* Name, const std::vector<T>& Values) {
        Sequence(Name, Values);
    }
    template <class T>
    void operator()(const char* Name, const std::list<T>& Values) {
        Sequence(Name, Values);
    }
    // Moves the lines out and leaves the writer moved from, so it is called once, after every
    // field.
    std::vector<std::string> Lines() { return std::move(m_Lines); }

private:
    template <class Container>
    void Sequence(const char* Name, const Container& Values) {
        (*this)((std::string(Name) + ".size").c_str(), unsigned(Values.size()));
        size_t i = 0;
        for (const auto& Value : Values) {
            (*this)((std::string(Name) + "[" + std::to_string(i++) + "]").c_str(),
                    typename Container::value_type(Value));
        }
    }

    std::vector<std::string> m_Lines;
};

}  // namespace

std::vector<std::string> SettingsOf(const nsTovrelLib::nsDrawManager::BaseDrawManager& M) {
    SettingsWriter W;
// #Field turns the member name into the line's name, and the order of the lines below is the order
// of the output. A field not listed here never appears in the lines.
#define TOVREL_FIELD(Field) W(#Field, M.Field)
    TOVREL_FIELD(m_GraphicList);
    TOVREL_FIELD(m_TextSpeed);
    TOVREL_FIELD(m_DefaultTextSpeed);
    TOVREL_FIELD(m_IsTextWindowShow);
    TOVREL_FIELD(m_IsTextWindowForceShow);
    TOVREL_FIELD(m_IsTextWindowGraphic);
    TOVREL_FIELD(m_TextWindowA);
    TOVREL_FIELD(m_TextWindowFileName);
    TOVREL_FIELD(m_TextWindowX);
    TOVREL_FIELD(m_TextWindowY);
    TOVREL_FIELD(m_TextWindowSrcRect);
    TOVREL_FIELD(m_TextWindowPosition);
    TOVREL_FIELD(m_TextWindowColor);
    TOVREL_FIELD(m_TextWindowFrameColor);
    TOVREL_FIELD(m_TextWindowFrameWidth);
    TOVREL_FIELD(m_RubyFont);
    TOVREL_FIELD(m_RubyFontSize);
    TOVREL_FIELD(m_TextPositionX);
    TOVREL_FIELD(m_TextPositionY);
    TOVREL_FIELD(m_NamePositionX);
    TOVREL_FIELD(m_NamePositionY);
    TOVREL_FIELD(m_TextWidth);
    TOVREL_FIELD(m_TextHeight);
    TOVREL_FIELD(m_NameWidth);
    TOVREL_FIELD(m_NameHeight);
    TOVREL_FIELD(m_TextColor);
    TOVREL_FIELD(m_NameColor);
    TOVREL_FIELD(m_TextFont);
    TOVREL_FIELD(m_NameFont);
    TOVREL_FIELD(m_TextFontSize);
    TOVREL_FIELD(m_NameFontSize);
    TOVREL_FIELD(m_Text);
    TOVREL_FIELD(m_Name);
    TOVREL_FIELD(m_TextCursorMode);
    TOVREL_FIELD(m_TextCursorShow);
    TOVREL_FIELD(m_TextCursorFileName);
    TOVREL_FIELD(m_TextCursorX);
    TOVREL_FIELD(m_TextCursorY);
    TOVREL_FIELD(m_TextCursorA);
    TOVREL_FIELD(m_TextCursorSrcRect);
    TOVREL_FIELD(m_TextCursorIsFixed);
    TOVREL_FIELD(m_SelectState);
    TOVREL_FIELD(m_SelectResultName);
    TOVREL_FIELD(m_SelectChoices);
    TOVREL_FIELD(m_SelectFontSize);
    TOVREL_FIELD(m_SelectFont);
    TOVREL_FIELD(m_SelectIsHold);
    TOVREL_FIELD(m_SelectIsOnCursor);
    TOVREL_FIELD(m_SelectWidth);
    TOVREL_FIELD(m_SelectHeight);
    TOVREL_FIELD(m_SelectTextColor);
    TOVREL_FIELD(m_SelectTextColorOnCursor);
    TOVREL_FIELD(m_SelectTextColorOnHold);
    TOVREL_FIELD(m_SelectBottomMargin);
    TOVREL_FIELD(m_SelectOnCursorSE);
    TOVREL_FIELD(m_SelectOnClickSE);
    TOVREL_FIELD(m_IsSelectWindowGraphic);
    TOVREL_FIELD(m_SelectWindowA);
    TOVREL_FIELD(m_SelectWindowFileName);
    TOVREL_FIELD(m_SelectSrcRect);
    TOVREL_FIELD(m_SelectPadding);
    TOVREL_FIELD(m_SelectColor);
    TOVREL_FIELD(m_SelectFrameWidth);
    TOVREL_FIELD(m_SelectFrameColor);
    TOVREL_FIELD(m_BackColor);
    TOVREL_FIELD(m_ClearColor);
#undef TOVREL_FIELD
    return W.Lines();
}

std::vector<std::string> WithoutFields(const std::vector<std::string>& Settings,
                                       const std::vector<std::string>& Names) {
    std::vector<std::string> Kept;
    for (const std::string& Line : Settings) {
        // The field name runs up to the first '=', '[' or '.'. "m_SelectChoices[0]=x" and
        // "m_SelectChoices.size=2" both give "m_SelectChoices". A line with none of those
        // characters is taken whole.
        const std::string Field = Line.substr(0, Line.find_first_of("=[."));
        if (std::find(Names.begin(), Names.end(), Field) == Names.end()) Kept.push_back(Line);
    }
    return Kept;
}

std::vector<std::string> RecordingDrawManager::CallsOf(const std::string& Primitive) const {
    // The "(" stops a prefix name from matching longer ones: "_Blt(" matches no "_BltNoColorKey("
    // line.
    const std::string Head = Primitive + "(";
    std::vector<std::string> Lines;
    for (const std::string& Line : m_Calls) {
        if (Line.compare(0, Head.size(), Head) == 0) {
            Lines.push_back(Line);
        }
    }
    return Lines;
}

// Not recorded, unlike the getters, so test setup adds no lines to Calls.
void RecordingDrawManager::SetScreenSize(int Width, int Height) {
    m_ScreenWidth = Width;
    m_ScreenHeight = Height;
}

int RecordingDrawManager::GetScreenWidth() const {
    Record("GetScreenWidth()");
    return m_ScreenWidth;
}

int RecordingDrawManager::GetScreenHeight() const {
    Record("GetScreenHeight()");
    return m_ScreenHeight;
}

bool RecordingDrawManager::IsFullScreen() const {
    Record("IsFullScreen()");
    return m_FullScreen;
}

void RecordingDrawManager::SetFullScreen(bool FullScreen) {
    Record(Format("SetFullScreen(%s)", Flag(FullScreen)));
    m_FullScreen = FullScreen;
}

void RecordingDrawManager::Present() { Record("Present()"); }

bool RecordingDrawManager::_LoadGraphic(const char* FileName) {
    // Recorded before any check, so duplicate and failing loads still appear in Calls.
    Record(Format("_LoadGraphic(%s)", FileName));
    // The manager promises one load per name while the name is registered.
    if (m_Loaded.count(FileName)) {
        // ADD_FAILURE does not stop the test, and the load still goes on. Inserting an existing
        // name leaves the set unchanged.
        ADD_FAILURE() << "_LoadGraphic of a picture already held: " << FileName;
    }
    if (m_FailLoad.count(FileName)) {
        // A failing name is not added to m_Loaded, so a later unload of it reports "not held".
        return false;
    }
    m_Loaded.insert(FileName);
    return true;
}

bool RecordingDrawManager::_UnloadGraphic(const char* FileName) {
    Record(Format("_UnloadGraphic(%s)", FileName));
    if (!m_Loaded.count(FileName)) {
        ADD_FAILURE() << "_UnloadGraphic of a picture not held: " << FileName;
    }
    if (m_FailUnload.count(FileName)) {
        // The name stays in m_Loaded, so after SucceedUnload a retried unload passes without a
        // failure.
        return false;
    }
    m_Loaded.erase(FileName);
    return true;
}

// Written with at least six hex digits, such as 0x3C1E14 for RGB(20, 30, 60).
void RecordingDrawManager::_Clear(COLORREF Color) { Record(Format("_Clear(0x%06X)", unsigned(Color))); }

void RecordingDrawManager::RecordBlt(const char* Primitive, const std::string& FileName, int X, int Y, BYTE A,
                                     RECT SrcRect, float ScalingX, float ScalingY, float Degree) {
    // For example, FileName a.png at 0, 0 with A 128, SrcRect {0, 0, 16, 8}, scaling 0.5 and
    // Degree 90 writes "_AddBlt(a.png, 0, 0, 128, {0, 0, 16, 8}, 0.5, 0.5, 90)".
    Record(Format("%s(%s, %d, %d, %u, %s, %g, %g, %g)", Primitive, FileName.c_str(), X, Y, unsigned(A),
                  RectText(SrcRect).c_str(), double(ScalingX), double(ScalingY), double(Degree)));
}

void RecordingDrawManager::_Blt(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX,
                                float ScalingY, float Degree) {
    RecordBlt("_Blt", FileName, X, Y, A, SrcRect, ScalingX, ScalingY, Degree);
}

void RecordingDrawManager::_AddBlt(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX,
                                   float ScalingY, float Degree) {
    RecordBlt("_AddBlt", FileName, X, Y, A, SrcRect, ScalingX, ScalingY, Degree);
}

void RecordingDrawManager::_SubBlt(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX,
                                   float ScalingY, float Degree) {
    RecordBlt("_SubBlt", FileName, X, Y, A, SrcRect, ScalingX, ScalingY, Degree);
}

void RecordingDrawManager::_BltNoColorKey(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect,
                                          float ScalingX, float ScalingY, float Degree) {
    RecordBlt("_BltNoColorKey", FileName, X, Y, A, SrcRect, ScalingX, ScalingY, Degree);
}

void RecordingDrawManager::_AddBltNoColorKey(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect,
                                             float ScalingX, float ScalingY, float Degree) {
    RecordBlt("_AddBltNoColorKey", FileName, X, Y, A, SrcRect, ScalingX, ScalingY, Degree);
}

void RecordingDrawManager::_SubBltNoColorKey(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect,
                                             float ScalingX, float ScalingY, float Degree) {
    RecordBlt("_SubBltNoColorKey", FileName, X, Y, A, SrcRect, ScalingX, ScalingY, Degree);
}

void RecordingDrawManager::_DrawFreeText(const std::string& Text, int X, int Y, BYTE A, const std::string& FontName,
                                         int FontSize, COLORREF Color, bool IsBold, bool IsItalic, float Degree) {
    Record(Format("_DrawFreeText(%s, %d, %d, %u, %s, %d, 0x%06X, %s, %s, %g)", Text.c_str(), X, Y, unsigned(A),
                  FontName.c_str(), FontSize, unsigned(Color), Flag(IsBold), Flag(IsItalic), double(Degree)));
}

void RecordingDrawManager::_DrawFreeTextHead(const std::string& Text, size_t HeadBytes, int X, int Y, BYTE A,
                                             const std::string& FontName, int FontSize, COLORREF Color, bool IsBold,
                                             bool IsItalic, float Degree) {
    // The whole text is written together with HeadBytes, the number of leading bytes the call was
    // given.
    Record(Format("_DrawFreeTextHead(%s, %zu, %d, %d, %u, %s, %d, 0x%06X, %s, %s, %g)", Text.c_str(), HeadBytes, X, Y,
                  unsigned(A), FontName.c_str(), FontSize, unsigned(Color), Flag(IsBold), Flag(IsItalic),
                  double(Degree)));
}

void RecordingDrawManager::_DrawRect(RECT Rect, COLORREF Color, BYTE A, float Degree) {
    Record(Format("_DrawRect(%s, 0x%06X, %u, %g)", RectText(Rect).c_str(), unsigned(Color), unsigned(A),
                  double(Degree)));
}

}  // namespace tovrel_test
