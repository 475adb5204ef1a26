/*
 * Resets and compares draw tasks.
 */
#include "DrawTask.h"

namespace nsTovrelLib {
namespace nsTaskManager {

DrawTask::DrawTask() { Init(); }

// A new task is opaque, hidden, unscaled and of TYPE_NONE, with every plug-in argument cleared.
void DrawTask::Init() {
    A = 255;
    X = 0;
    Y = 0;
    Z = 0;
    IsShow = false;
    BltType = 0;
    Degree = 0.0f;
    RectPos = RECT{0, 0, 0, 0};
    RectColor = 0;
    Text.clear();
    SrcRect = RECT{0, 0, 0, 0};
    FileName.assign("");
    ScalingX = 1.0f;
    ScalingY = 1.0f;
    ZZ = 0;
    Type = TYPE_NONE;
    for (int32_t& Arg : nArg) Arg = 0;
    for (mystr& Arg : strArg) Arg.assign("");
}

namespace {

// RECT has no equality operator of its own, so the four edges are compared one by one.
bool SameRect(const RECT& L, const RECT& R) {
    return L.left == R.left && L.top == R.top && L.right == R.right && L.bottom == R.bottom;
}

}  // namespace

// Floats are compared exactly, so a task whose Degree or scaling is NaN never equals even itself.
// nArg and strArg are left out, so tasks differing only there are equal.
bool DrawTask::operator==(const DrawTask& Other) const {
    return A == Other.A && X == Other.X && Y == Other.Y && Z == Other.Z && IsShow == Other.IsShow &&
           BltType == Other.BltType && Degree == Other.Degree && SameRect(RectPos, Other.RectPos) &&
           RectColor == Other.RectColor && Text == Other.Text && SameRect(SrcRect, Other.SrcRect) &&
           FileName == Other.FileName && ScalingX == Other.ScalingX && ScalingY == Other.ScalingY && ZZ == Other.ZZ &&
           Type == Other.Type;
}

}  // namespace nsTaskManager
}  // namespace nsTovrelLib
