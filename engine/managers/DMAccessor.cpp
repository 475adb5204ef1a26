/*
 * Forwards each plug-in draw call to the draw manager of the engine last passed to SetDMAccessor.
 * That manager is looked up again on every call, so nothing is cached and a new engine takes
 * effect at once. Owned turns plain C strings into std::string, reading null as empty, before the
 * manager sees them. With no engine or no draw manager, the full signature of the operation asked
 * for goes to RuntimeError as the report. The extern "C" pair at the end is how plug-ins reach and
 * aim the single instance.
 */
#include "DMAccessor.h"

#include <string>

#include "foundation/INovelEngine.h"
#include "foundation/Reporting.h"
#include "managers/BaseDrawManager.h"
#include "managers/EngineParts.h"

namespace nsTovrelLib {
namespace nsDrawManager {

// constinit makes the object constant-initialised, with no engine, before any dynamic
// initialisation runs, so calls made from other static constructors find it ready.
constinit DMAccessor g_DMAccessor;

namespace {

// Plug-ins may hand a null string; it stands for an empty one, which the
// draw manager's guards then draw nothing for.
std::string Owned(const char* Text) { return Text ? std::string(Text) : std::string(); }

}  // namespace

// The six blits share their arguments.
#define TOVREL_BLT_SIGNATURE(Name)                                                      \
    "DMAccessor::" Name                                                                 \
    "(const char* FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX, float " \
    "ScalingY, float Degree)"

// A null m_pEngine skips EngineParts entirely and meets the same report as an engine that answers
// no draw manager.
BaseDrawManager& DMAccessor::Manager(const char* Operation) const {
    // The engine's own getter ends the program where it has no draw
    // manager (the tools); an engine that answers null stops here.
    BaseDrawManager* Manager = m_pEngine ? EngineParts(*m_pEngine).FindDrawing() : nullptr;
    // The operation name is passed as the argument to "%s", so a '%' inside it is never read as a
    // format directive.
    if (!Manager) RuntimeError(nullptr, "%s", Operation);
    return *Manager;
}

void DMAccessor::Clear() { Manager("DMAccessor::Clear()").Clear(); }

// Both calls go to the one manager found here; the clear colour becomes whatever GetBackColor
// answers at this moment.
void DMAccessor::ResetClearColor() {
    BaseDrawManager& Draw = Manager("DMAccessor::ResetClearColor()");
    Draw.SetClearColor(Draw.GetBackColor());
}

COLORREF DMAccessor::GetClearColor() { return Manager("DMAccessor::GetClearColor()").GetClearColor(); }

void DMAccessor::SetClearColor(COLORREF Color) {
    Manager("DMAccessor::SetClearColor(COLORREF Color)").SetClearColor(Color);
}

void DMAccessor::Blt(const char* FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX, float ScalingY,
                     float Degree) {
    // The macro joins the name into one literal at compile time, e.g. "DMAccessor::" "Blt" "(const
    // char* FileName, ..."; Owned's string lives until the end of this full expression.
    Manager(TOVREL_BLT_SIGNATURE("Blt")).Blt(Owned(FileName), X, Y, A, SrcRect, ScalingX, ScalingY, Degree);
}

void DMAccessor::AddBlt(const char* FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX, float ScalingY,
                        float Degree) {
    Manager(TOVREL_BLT_SIGNATURE("AddBlt")).AddBlt(Owned(FileName), X, Y, A, SrcRect, ScalingX, ScalingY, Degree);
}

void DMAccessor::SubBlt(const char* FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX, float ScalingY,
                        float Degree) {
    Manager(TOVREL_BLT_SIGNATURE("SubBlt")).SubBlt(Owned(FileName), X, Y, A, SrcRect, ScalingX, ScalingY, Degree);
}

void DMAccessor::BltNoColorKey(const char* FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX, float ScalingY,
                               float Degree) {
    Manager(TOVREL_BLT_SIGNATURE("BltNoColorKey"))
        .BltNoColorKey(Owned(FileName), X, Y, A, SrcRect, ScalingX, ScalingY, Degree);
}

void DMAccessor::AddBltNoColorKey(const char* FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX,
                                  float ScalingY, float Degree) {
    Manager(TOVREL_BLT_SIGNATURE("AddBltNoColorKey"))
        .AddBltNoColorKey(Owned(FileName), X, Y, A, SrcRect, ScalingX, ScalingY, Degree);
}

void DMAccessor::SubBltNoColorKey(const char* FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX,
                                  float ScalingY, float Degree) {
    Manager(TOVREL_BLT_SIGNATURE("SubBltNoColorKey"))
        .SubBltNoColorKey(Owned(FileName), X, Y, A, SrcRect, ScalingX, ScalingY, Degree);
}

void DMAccessor::DrawFreeText(const char* Text, int X, int Y, BYTE A, const char* FontName, int FontSize,
                              COLORREF Color, bool IsBold, bool IsItalic, float Degree) {
    // Text and FontName both go through Owned, so either may be null.
    Manager(
        "DMAccessor::DrawFreeText(const char* Text, int X, int Y, BYTE A, const char* FontName, int FontSize, "
        "COLORREF Color, bool IsBold, bool IsItalic, float Degree)")
        .DrawFreeText(Owned(Text), X, Y, A, Owned(FontName), FontSize, Color, IsBold, IsItalic, Degree);
}

// Laid-out text needs no conversion and is passed on by reference unchanged.
void DMAccessor::DrawFreeText(const TextTokenSection& Text, int X, int Y, BYTE A, COLORREF Color) {
    Manager("DMAccessor::DrawFreeText(const TextTokenSection& Text, int X, int Y, BYTE A, COLORREF Color)")
        .DrawFreeText(Text, X, Y, A, Color);
}

void DMAccessor::DrawFreeText(const TextTokenSection& Text, int X, int Y, BYTE A) {
    Manager("DMAccessor::DrawFreeText(const TextTokenSection& Text, int X, int Y, BYTE A)").DrawFreeText(Text, X, Y, A);
}

void DMAccessor::DrawRect(RECT Rect, COLORREF Color, BYTE A, float Degree) {
    Manager("DMAccessor::DrawRect(RECT Rect, COLORREF Color, BYTE A, float Degree)").DrawRect(Rect, Color, A, Degree);
}

void DMAccessor::DrawBox(RECT Rect, COLORREF Color, BYTE A, unsigned FrameWidth, COLORREF FrameColor) {
    Manager("DMAccessor::DrawBox(RECT Rect, COLORREF Color, BYTE A, unsigned FrameWidth, COLORREF FrameColor)")
        .DrawBox(Rect, Color, A, FrameWidth, FrameColor);
}

#undef TOVREL_BLT_SIGNATURE

}  // namespace nsDrawManager
}  // namespace nsTovrelLib

using nsTovrelLib::nsDrawManager::g_DMAccessor;

extern "C" {

// C linkage keeps the name unmangled for plug-ins; the address is that of the one static object.
nsTovrelLib::nsDrawManager::IDMAccessor* GetDMAccessor() { return &g_DMAccessor; }

// Only stores the pointer: a null engine is accepted here and is reported at the next operation,
// through Manager.
void SetDMAccessor(nsTovrelLib::INovelEngine* Engine) { g_DMAccessor.SetNovelEngine(Engine); }

}  // extern "C"
