// BaseDrawManager: the guarded drawing operations over the primitives, framed
// boxes, and the drawing of the task manager's draw-task list.
#include <cstdint>
#include <vector>

#include "BaseDrawManager.h"
#include "foundation/DrawTask.h"
#include "foundation/INovelEngine.h"
#include "foundation/PluginRegistry.h"
#include "foundation/Reporting.h"
#include "managers/ClampToInt32.h"
#include "managers/EngineParts.h"
#include "managers/TaskManager.h"

namespace nsTovrelLib {
namespace nsDrawManager {

using nsTaskManager::DrawTask;

namespace {

// What a blit needs before the back-end is bothered with it.
bool IsDrawableBlt(const std::string& FileName, BYTE A, const RECT& SrcRect) {
    // A blit with an empty file name, zero alpha or a source rectangle that IsValidSrcRect turns
    // down never reaches the back-end; the guarded blits below and the built-in blits of the task
    // list all pass this one test.
    return !FileName.empty() && A != 0 && IsValidSrcRect(SrcRect);
}

// The sides arrive as 64-bit values so that a sum such as right plus a frame width cannot overflow
// int before each side goes through ClampToInt32.
RECT ClampedRect(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom) {
    return {ClampToInt32(Left), ClampToInt32(Top), ClampToInt32(Right), ClampToInt32(Bottom)};
}

// A plug-in may have taken the buffer of a name away.
std::string NameOf(const mystr& Name) { return Name.c_str() ? std::string(Name.c_str()) : std::string(); }

}  // namespace

void BaseDrawManager::Clear() { _Clear(m_ClearColor); }

// Each of the six blit wrappers tests with IsDrawableBlt, then hands every argument unchanged to
// the underscored primitive of the same name.
void BaseDrawManager::Blt(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX,
                          float ScalingY, float Degree) {
    if (IsDrawableBlt(FileName, A, SrcRect)) _Blt(FileName, X, Y, A, SrcRect, ScalingX, ScalingY, Degree);
}

void BaseDrawManager::AddBlt(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX,
                             float ScalingY, float Degree) {
    if (IsDrawableBlt(FileName, A, SrcRect)) _AddBlt(FileName, X, Y, A, SrcRect, ScalingX, ScalingY, Degree);
}

void BaseDrawManager::SubBlt(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX,
                             float ScalingY, float Degree) {
    if (IsDrawableBlt(FileName, A, SrcRect)) _SubBlt(FileName, X, Y, A, SrcRect, ScalingX, ScalingY, Degree);
}

void BaseDrawManager::BltNoColorKey(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX,
                                    float ScalingY, float Degree) {
    if (IsDrawableBlt(FileName, A, SrcRect)) _BltNoColorKey(FileName, X, Y, A, SrcRect, ScalingX, ScalingY, Degree);
}

void BaseDrawManager::AddBltNoColorKey(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX,
                                       float ScalingY, float Degree) {
    if (IsDrawableBlt(FileName, A, SrcRect)) {
        _AddBltNoColorKey(FileName, X, Y, A, SrcRect, ScalingX, ScalingY, Degree);
    }
}

void BaseDrawManager::SubBltNoColorKey(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX,
                                       float ScalingY, float Degree) {
    if (IsDrawableBlt(FileName, A, SrcRect)) {
        _SubBltNoColorKey(FileName, X, Y, A, SrcRect, ScalingX, ScalingY, Degree);
    }
}

void BaseDrawManager::DrawFreeText(const std::string& Text, int X, int Y, BYTE A, const std::string& FontName,
                                   int FontSize, COLORREF Color, bool IsBold, bool IsItalic, float Degree) {
    // Empty text or zero alpha draws nothing; font, colour and style are not checked here.
    if (Text.empty() || A == 0) return;
    _DrawFreeText(Text, X, Y, A, FontName, FontSize, Color, IsBold, IsItalic, Degree);
}

void BaseDrawManager::DrawFreeTextHead(const std::string& Text, size_t HeadBytes, int X, int Y, BYTE A,
                                       const std::string& FontName, int FontSize, COLORREF Color, bool IsBold,
                                       bool IsItalic, float Degree) {
    // A head of zero bytes draws nothing, and a head longer than the text is cut to it: with Text
    // "abc" and HeadBytes 5 the primitive is asked for 3 bytes.
    if (HeadBytes == 0 || Text.empty() || A == 0) return;
    if (HeadBytes > Text.size()) HeadBytes = Text.size();
    _DrawFreeTextHead(Text, HeadBytes, X, Y, A, FontName, FontSize, Color, IsBold, IsItalic, Degree);
}

// This head draw lays nothing out itself: it draws the first HeadBytes bytes as a text of their
// own through _DrawFreeText.
void BaseDrawManager::_DrawFreeTextHead(const std::string& Text, size_t HeadBytes, int X, int Y, BYTE A,
                                        const std::string& FontName, int FontSize, COLORREF Color, bool IsBold,
                                        bool IsItalic, float Degree) {
    _DrawFreeText(Text.substr(0, HeadBytes), X, Y, A, FontName, FontSize, Color, IsBold, IsItalic, Degree);
}

void BaseDrawManager::DrawRect(RECT Rect, COLORREF Color, BYTE A, float Degree) {
    // DrawBox relies on this guard for its body and for any frame bar that comes out invalid.
    if (A == 0 || !IsValidRect(Rect)) return;
    _DrawRect(Rect, Color, A, Degree);
}

// The body is drawn first, then the frame outside it. With Rect {10,20,110,70} and FrameWidth 3
// the bars are top (10,17,113,20), right (110,20,113,73), bottom (7,70,110,73) and left
// (7,17,10,70); they meet without overlap and cover the ring out to (7,17)-(113,73).
void BaseDrawManager::DrawBox(RECT Rect, COLORREF Color, BYTE A, unsigned FrameWidth, COLORREF FrameColor) {
    DrawRect(Rect, Color, A, 0.0f);
    if (FrameWidth == 0) return;
    // Four bars outside the box, each owning one corner, so that no pixel of
    // a translucent frame is drawn twice.
    const int64_t FW = FrameWidth;
    const int64_t L = Rect.left, T = Rect.top, R = Rect.right, B = Rect.bottom;
    DrawRect(ClampedRect(L, T - FW, R + FW, T), FrameColor, A, 0.0f);
    DrawRect(ClampedRect(R, T, R + FW, B + FW), FrameColor, A, 0.0f);
    DrawRect(ClampedRect(L - FW, B, R, B + FW), FrameColor, A, 0.0f);
    DrawRect(ClampedRect(L - FW, T - FW, L, B), FrameColor, A, 0.0f);
}

// Draws the tasks in list order; with no engine or no task manager found, nothing is drawn.
void BaseDrawManager::DrawTaskList() {
    if (!m_pEngine) return;
    nsTaskManager::TaskManager* Tasks = EngineParts(*m_pEngine).FindTasks();
    if (!Tasks) return;
    const std::vector<DrawTask>& List = Tasks->GetTaskList();
    PluginRegistries& Hooks = Registries();

    // A plug-in hook may change the list under the walk: the walk goes by
    // index, asks the size again each step, and the hook gets its own copy.
    for (size_t i = 0; i < List.size(); ++i) {
        // Task is read for the switch and copied before any hook is called.
        const DrawTask& Task = List[i];
        switch (Task.Type) {
            case DrawTask::TYPE_NONE: break;
            // Rectangles and texts go through the guarded DrawRect and DrawFreeText, so zero alpha
            // or empty text is skipped here as well.
            case DrawTask::TYPE_RECT: DrawRect(Task.RectPos, Task.RectColor, Task.A, Task.Degree); break;
            case DrawTask::TYPE_TEXT: DrawFreeText(Task.Text, Task.X, Task.Y, Task.A); break;
            case DrawTask::TYPE_GRAPHIC: {
                // Points at one of the guarded public blits, so the built-in blend types share the
                // IsDrawableBlt test; it stays null for a BltType with no case below.
                void (BaseDrawManager::*Blit)(const std::string&, int, int, BYTE, RECT, float, float, float) = nullptr;
                // The built-in ones, as IsBuiltInBltType (DrawableTask.h) lists them.
                switch (Task.BltType) {
                    case 0: Blit = &BaseDrawManager::Blt; break;
                    case 1: Blit = &BaseDrawManager::AddBlt; break;
                    case 2: Blit = &BaseDrawManager::SubBlt; break;
                    case 4: Blit = &BaseDrawManager::BltNoColorKey; break;
                    case 5: Blit = &BaseDrawManager::AddBltNoColorKey; break;
                    case 6: Blit = &BaseDrawManager::SubBltNoColorKey; break;
                    // Any other BltType, 3 among them, is left to the plug-ins.
                    default: break;
                }
                // The file name goes through NameOf, so a name whose buffer is null becomes empty
                // and IsDrawableBlt skips the blit.
                if (Blit) {
                    (this->*Blit)(NameOf(Task.FileName), Task.X, Task.Y, Task.A, Task.SrcRect, Task.ScalingX,
                                  Task.ScalingY, Task.Degree);
                    break;
                }
                // A plug-in blit is looked up by BltType; a missing entry or an empty function is
                // reported through RuntimeError with the BltType in the message.
                auto Hook = Hooks.PBltFuncMap.find(Task.BltType);
                if (Hook == Hooks.PBltFuncMap.end() || !Hook->second) {
                    RuntimeError(OwnerWindow(), "存在しない転送方法です！（BltType = %d）", int(Task.BltType));
                }
                const DrawTask Copy = Task;
                Hook->second(m_pEngine, Copy);
                break;
            }
            default: {
                // Any task type without a case here goes to the plug-in registered for it in
                // PDrawTaskFuncMap, looked up and reported as the plug-in blits are.
                auto Hook = Hooks.PDrawTaskFuncMap.find(Task.Type);
                if (Hook == Hooks.PDrawTaskFuncMap.end() || !Hook->second) {
                    RuntimeError(OwnerWindow(), "存在しない種類です！（Type = %d）", int(Task.Type));
                }
                const DrawTask Copy = Task;
                Hook->second(m_pEngine, Copy);
                break;
            }
        }
    }
}

}  // namespace nsDrawManager
}  // namespace nsTovrelLib
