#include "RecordingDrawManager.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>

namespace tovrel_test {

namespace {

std::string Format(const char* Fmt, ...) __attribute__((format(printf, 1, 2)));

std::string Format(const char* Fmt, ...) {
    char Buffer[512];
    va_list Args;
    va_start(Args, Fmt);
    vsnprintf(Buffer, sizeof Buffer, Fmt, Args);
    va_end(Args);
    return Buffer;
}

const char* Flag(bool Value) { return Value ? "true" : "false"; }

}  // namespace

std::string RectText(RECT Rect) {
    return Format("{%d, %d, %d, %d}", int(Rect.left), int(Rect.top), int(Rect.right), int(Rect.bottom));
}

std::vector<std::string> RecordingDrawManager::CallsOf(const std::string& Primitive) const {
    const std::string Head = Primitive + "(";
    std::vector<std::string> Lines;
    for (const std::string& Line : m_Calls) {
        if (Line.compare(0, Head.size(), Head) == 0) {
            Lines.push_back(Line);
        }
    }
    return Lines;
}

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
    Record(Format("_LoadGraphic(%s)", FileName));
    // The manager promises one load per name while the name is registered.
    if (m_Loaded.count(FileName)) {
        ADD_FAILURE() << "_LoadGraphic of a picture already held: " << FileName;
    }
    if (m_FailLoad.count(FileName)) {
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
        return false;
    }
    m_Loaded.erase(FileName);
    return true;
}

void RecordingDrawManager::_Clear(COLORREF Color) { Record(Format("_Clear(0x%06X)", unsigned(Color))); }

void RecordingDrawManager::RecordBlt(const char* Primitive, const std::string& FileName, int X, int Y, BYTE A,
                                     RECT SrcRect, float ScalingX, float ScalingY, float Degree) {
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

void RecordingDrawManager::_DrawRect(RECT Rect, COLORREF Color, BYTE A, float Degree) {
    Record(Format("_DrawRect(%s, 0x%06X, %u, %g)", RectText(Rect).c_str(), unsigned(Color), unsigned(A),
                  double(Degree)));
}

}  // namespace tovrel_test
