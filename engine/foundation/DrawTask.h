// One thing to draw. Plug-ins get and change these through the task-manager
// accessor and their hooks, so the fields keep this order and these widths.
#pragma once
#include <cstddef>
#include <cstdint>

#include "TextTokenSection.h"
#include "mystr.h"
#include "win32/windows_types.h"

namespace nsTovrelLib {
namespace nsTaskManager {

// Kinds of draw task; kinds above TYPE_GRAPHIC belong to plug-ins.
inline constexpr uint32_t TYPE_NONE = 0;     // never enters the draw-task list
inline constexpr uint32_t TYPE_RECT = 1;     // RectPos filled with RectColor
inline constexpr uint32_t TYPE_TEXT = 2;     // Text at X, Y
inline constexpr uint32_t TYPE_GRAPHIC = 3;  // SrcRect of FileName at X, Y

struct DrawTask {
    static constexpr uint32_t TYPE_NONE = nsTaskManager::TYPE_NONE;
    static constexpr uint32_t TYPE_RECT = nsTaskManager::TYPE_RECT;
    static constexpr uint32_t TYPE_TEXT = nsTaskManager::TYPE_TEXT;
    static constexpr uint32_t TYPE_GRAPHIC = nsTaskManager::TYPE_GRAPHIC;

    DrawTask();
    void Init();

    // Every field up to Type; the plug-in arguments take no part.
    bool operator==(const DrawTask& Other) const;

    uint8_t A;  // 0 invisible, 255 opaque
    int32_t X;
    int32_t Y;
    int32_t Z;  // drawn in ascending order
    bool IsShow;
    uint32_t BltType;
    float Degree;
    RECT RectPos;  // of a TYPE_RECT task, which ignores X and Y
    COLORREF RectColor;
    TextTokenSection Text;
    RECT SrcRect;  // in the picture's own pixels
    mystr FileName;
    float ScalingX;
    float ScalingY;
    uint32_t ZZ;  // orders tasks of equal Z; the task manager never sets it
    uint32_t Type;
    int32_t nArg[10];
    mystr strArg[10];
};

static_assert(offsetof(DrawTask, A) == 0);
static_assert(offsetof(DrawTask, X) == 4);
static_assert(offsetof(DrawTask, Y) == 8);
static_assert(offsetof(DrawTask, Z) == 12);
static_assert(offsetof(DrawTask, IsShow) == 16);
static_assert(offsetof(DrawTask, BltType) == 20);
static_assert(offsetof(DrawTask, Degree) == 24);
static_assert(offsetof(DrawTask, RectPos) == 28);
static_assert(offsetof(DrawTask, RectColor) == 44);
static_assert(offsetof(DrawTask, Text) == 48);
static_assert(offsetof(DrawTask, SrcRect) == offsetof(DrawTask, Text) + sizeof(TextTokenSection));
static_assert(offsetof(DrawTask, FileName) >= offsetof(DrawTask, SrcRect) + sizeof(RECT));
static_assert(offsetof(DrawTask, ScalingX) == offsetof(DrawTask, FileName) + sizeof(mystr));
static_assert(offsetof(DrawTask, ScalingY) == offsetof(DrawTask, ScalingX) + 4);
static_assert(offsetof(DrawTask, ZZ) == offsetof(DrawTask, ScalingY) + 4);
static_assert(offsetof(DrawTask, Type) == offsetof(DrawTask, ZZ) + 4);
static_assert(offsetof(DrawTask, nArg) == offsetof(DrawTask, Type) + 4);
static_assert(offsetof(DrawTask, strArg) >= offsetof(DrawTask, nArg) + 10 * sizeof(int32_t));

}  // namespace nsTaskManager
}  // namespace nsTovrelLib
