/*
 * Keeps the backend-independent drawing settings: the text and name areas, fonts, text cursors,
 * the choice window and its pending state, and a registry of loaded pictures. Each setter that
 * takes a picture name registers it through LoadGraphic, which calls _LoadGraphic only for a name
 * not yet listed. UnloadGraphic and UnloadAllGraphic release pictures through _UnloadGraphic.
 * SaveLocalData and LoadLocalData write and read the same fields in the same order, so a new field
 * must go at the same place in both. The environment record, holding full screen and the default
 * speed, travels on its own.
 */
#include "BaseDrawManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "foundation/IIOStream.h"
#include "foundation/INovelEngine.h"
#include "foundation/IOStreamFunctions.h"
#include "foundation/MakeRect.h"
#include "foundation/Reporting.h"

namespace nsTovrelLib {
namespace nsDrawManager {

namespace {

// Every font setting gets this name on Init.
const char* const kDefaultFont = "ＭＳ ゴシック";

// The player's text speed as the settings scene can show it.
constexpr int kMaxDefaultTextSpeed = 500;

// Plug-ins may hand a null name; it stands for no name.
std::string NameOf(const char* Name) { return Name ? std::string(Name) : std::string(); }

// Writes a rectangle as four ints, left, top, right, bottom; ReadRect reads them back in that
// order.
void WriteRect(IIOStream* Stream, const RECT& Rect) {
    WriteValue(Stream, int(Rect.left));
    WriteValue(Stream, int(Rect.top));
    WriteValue(Stream, int(Rect.right));
    WriteValue(Stream, int(Rect.bottom));
}

void ReadRect(IIOStream* Stream, RECT& Rect) {
    // Each side is seeded from its current value, so a side that ReadValue does not store keeps
    // what it had.
    int Left = Rect.left, Top = Rect.top, Right = Rect.right, Bottom = Rect.bottom;
    ReadValue(Stream, Left);
    ReadValue(Stream, Top);
    ReadValue(Stream, Right);
    ReadValue(Stream, Bottom);
    Rect = {Left, Top, Right, Bottom};
}

// Fields that are int in memory and u32 in the record.
void WriteU32(IIOStream* Stream, int Value) { WriteValue(Stream, static_cast<unsigned>(Value)); }
void ReadU32(IIOStream* Stream, int& Value) {
    // Raw starts as Value's bit pattern so an unread field keeps it. Converting back turns values
    // above INT_MAX negative; for example, 4294967295 becomes -1.
    unsigned Raw = static_cast<unsigned>(Value);
    ReadValue(Stream, Raw);
    Value = static_cast<int>(Raw);
}

}  // namespace

// With nothing loaded yet, Init unloads nothing, and its empty picture names
// load nothing: no primitive is reached.
BaseDrawManager::BaseDrawManager() { Init(); }

BaseDrawManager::~BaseDrawManager() {}

// Error reports use the engine's window as owner when an engine is set, and no owner otherwise.
HWND BaseDrawManager::OwnerWindow() const { return m_pEngine ? m_pEngine->GetWindowHandle() : nullptr; }

// Puts every setting back to its default. It first unloads all listed pictures, then goes through
// the public setters, so the same rectangle checks and picture loading apply as for a script call.
void BaseDrawManager::Init() {
    UnloadAllGraphic();

    const RECT NoRect = MakeRect(0, 0, 0, 0);
    // A negative speed means the script set none, so GetTextSpeed falls back to the default speed.
    SetTextSpeed(-1);
    SetTextWindowShow(true);
    SetTextWindowForceShow(false);
    // This selects the colour-box form of the text window, so m_IsTextWindowGraphic ends up false.
    SetTextWindow(MakeRect(25, 425, 750, 150), RGB(0, 0, 0), 255, 1, RGB(255, 255, 255));
    SetRubyFont(kDefaultFont);
    SetRubyFontSize(10);
    SetTextPosition(35, 470);
    SetTextWidth(700);
    SetTextHeight(95);
    SetTextColor(RGB(255, 255, 255));
    SetTextFont(kDefaultFont);
    SetTextFontSize(25);
    SetNamePosition(35, 435);
    SetNameWidth(700);
    SetNameHeight(35);
    SetNameColor(RGB(255, 255, 255));
    SetNameFont(kDefaultFont);
    SetNameFontSize(25);
    SetText(TextTokenSection());
    SetName(TextTokenSection());
    SetTextCursorMode(0);
    SetTextCursorShow(false, false, false, false);
    // Empty file names register nothing, since LoadGraphic skips an empty name.
    SetTextCursorNone("", 0, 0, 255, NoRect, false);
    SetTextCursorClick("", 0, 0, 255, NoRect, false);
    SetTextCursorGoNext("", 0, 0, 255, NoRect, false);
    SetTextCursorBackLog("", 0, 0, 255, NoRect, false);
    SetSelectFontSize(20);
    SetSelectFont(kDefaultFont);
    SetSelectWidth(500);
    SetSelectHeight(25);
    SetSelectTextColor(RGB(255, 255, 255));
    SetSelectTextColorOnCursor(RGB(192, 192, 192));
    SetSelectTextColorOnHold(RGB(128, 128, 128));
    SetSelectBottomMargin(175);
    SetSelectOnClickSE("");
    SetSelectOnCursorSE("");
    SetSelectWindow(10, 0, 0, 0, 255, 1, RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128));
    // No choice is pending afterwards: ClearSelect leaves the state at -1.
    ClearSelect();
    SetBackColor(0);

    m_ClearColor = 0;
}

// Picture registry.

bool BaseDrawManager::LoadGraphic(const char* FileName) {
    // Null names, empty names and names already listed count as success without reaching the
    // backend, so a picture shared by several settings is loaded once.
    const std::string Name = NameOf(FileName);
    if (Name.empty() || m_GraphicIndex.Find(Name)) {
        return true;
    }
    // The name goes into the list and the index before the backend load, and a failure below takes
    // it out of both again.
    m_GraphicIndex.Insert(m_GraphicList.insert(m_GraphicList.end(), Name));
    if (_LoadGraphic(Name.c_str())) {
        return true;
    }
    // A failed load leaves the registry as it was: the caller decides.
    ForgetGraphic(Name);
    return false;
}

bool BaseDrawManager::UnloadGraphic(const char* FileName) {
    const std::string Name = NameOf(FileName);
    // Unloading an empty name, or one that is not listed, is a success with nothing done.
    if (Name.empty() || !m_GraphicIndex.Find(Name)) {
        return true;
    }
    // When the backend refuses, the name stays listed, so a later UnloadAllGraphic tries it again.
    if (!_UnloadGraphic(Name.c_str())) {
        return false;
    }
    ForgetGraphic(Name);
    return true;
}

// Drops Name from the index and the list together. The position Take reports for Name is the list
// entry erased, so no search of the list is needed.
void BaseDrawManager::ForgetGraphic(const std::string& Name) {
    GraphicIndex::Position At;
    if (m_GraphicIndex.Take(Name, &At)) {
        m_GraphicList.erase(At);
    }
}

// Example: with list A, B, where A fails and B succeeds, A fails and the walk moves to B. B is
// unloaded and the walk restarts at A, which fails again. Its next is the end, so the walk stops
// and the answer is false.
bool BaseDrawManager::UnloadAllGraphic() {
    // After each success the walk starts again, so a name that failed is
    // tried once more after every later success.
    bool AllUnloaded = true;
    auto Walk = m_GraphicList.begin();
    while (Walk != m_GraphicList.end()) {
        // The name is copied, because a successful unload erases the list entry that Walk points
        // at.
        const std::string Name = *Walk;
        if (UnloadGraphic(Name.c_str())) {
            Walk = m_GraphicList.begin();
        } else {
            AllUnloaded = false;
            // The walk goes on after the name wherever it stands now: an
            // UnloadGraphic of a derived manager may have changed the list.
            const GraphicIndex::Position* At = m_GraphicIndex.Find(Name);
            Walk = At ? std::next(*At) : m_GraphicList.begin();
        }
    }
    return AllUnloaded;
}

// Text speed.

int BaseDrawManager::GetTextSpeed() const {
    // A speed set by the script, zero or more, wins over the default.
    if (m_TextSpeed >= 0) {
        return m_TextSpeed;
    }
    // Otherwise the result is the default negated, so 30 gives -30. INT_MIN has no negation in int
    // and gives INT_MAX.
    return m_DefaultTextSpeed == INT_MIN ? INT_MAX : -m_DefaultTextSpeed;
}

// Text window.

void BaseDrawManager::SetTextWindow(RECT Position, COLORREF Color, BYTE A, unsigned FrameWidth, COLORREF FrameColor) {
    // An invalid rectangle is reported as a runtime error listing its four sides.
    if (!IsValidRect(Position)) {
        RuntimeError(OwnerWindow(), "矩形の指定が間違っています！\n（SetTextWindow.Position = {%d, %d, %d, %d}）",
                     int(Position.left), int(Position.top), int(Position.right), int(Position.bottom));
    }
    // This setter selects the colour-box form; the picture form's file name, position and source
    // rectangle are left as they were.
    m_IsTextWindowGraphic = false;
    m_TextWindowPosition = Position;
    m_TextWindowColor = Color;
    m_TextWindowA = A;
    m_TextWindowFrameWidth = FrameWidth;
    m_TextWindowFrameColor = FrameColor;
}

void BaseDrawManager::SetTextWindow(const char* FileName, int X, int Y, BYTE A, RECT SrcRect) {
    if (!IsValidSrcRect(SrcRect)) {
        RuntimeError(OwnerWindow(), "転送元矩形の指定が間違っています！\n（SetTextWindow.SrcRect = {%d, %d, %d, %d}）",
                     int(SrcRect.left), int(SrcRect.top), int(SrcRect.right), int(SrcRect.bottom));
    }
    m_IsTextWindowGraphic = true;
    m_TextWindowFileName = NameOf(FileName);
    m_TextWindowX = X;
    m_TextWindowY = Y;
    m_TextWindowA = A;
    m_TextWindowSrcRect = SrcRect;
    // The load result is not checked, so the text window keeps this name even when the picture
    // failed to load.
    LoadGraphic(m_TextWindowFileName.c_str());
}

// Text defaults for the layout plug-ins.

void BaseDrawManager::SetRubyFont(const char* FontName) { m_RubyFont = NameOf(FontName); }
// As with the ruby font, a null font name is stored as an empty string.
void BaseDrawManager::SetTextFont(const char* FontName) { m_TextFont = NameOf(FontName); }
void BaseDrawManager::SetNameFont(const char* FontName) { m_NameFont = NameOf(FontName); }
void BaseDrawManager::SetSelectFont(const char* FontName) { m_SelectFont = NameOf(FontName); }

// Either out pointer may be null, which skips that coordinate.
void BaseDrawManager::GetTextPosition(int* X, int* Y) const {
    if (X) *X = m_TextPositionX;
    if (Y) *Y = m_TextPositionY;
}

void BaseDrawManager::SetTextPosition(int X, int Y) {
    m_TextPositionX = X;
    m_TextPositionY = Y;
}

void BaseDrawManager::GetNamePosition(int* X, int* Y) const {
    if (X) *X = m_NamePositionX;
    if (Y) *Y = m_NamePositionY;
}

void BaseDrawManager::SetNamePosition(int X, int Y) {
    m_NamePositionX = X;
    m_NamePositionY = Y;
}

// Text cursors.

void BaseDrawManager::SetTextCursorShow(bool None, bool Click, bool GoNext, bool BackLog) {
    // The flags are indexed by the cursor constants, and SaveLocalData writes them in that array
    // order.
    m_TextCursorShow[TEXT_CURSOR_NONE] = None;
    m_TextCursorShow[TEXT_CURSOR_CLICK] = Click;
    m_TextCursorShow[TEXT_CURSOR_GONEXT] = GoNext;
    m_TextCursorShow[TEXT_CURSOR_BACKLOG] = BackLog;
}

// Shared body of the four cursor setters. Cursor indexes every per-cursor array directly, and
// Setter names the calling setter in the error message.
void BaseDrawManager::SetTextCursor(int Cursor, const char* Setter, const char* FileName, int X, int Y, BYTE A,
                                    RECT SrcRect, bool IsFixed) {
    if (!IsValidSrcRect(SrcRect)) {
        RuntimeError(OwnerWindow(), "転送元矩形の指定が間違っています！\n（%s.SrcRect = {%d, %d, %d, %d}）", Setter,
                     int(SrcRect.left), int(SrcRect.top), int(SrcRect.right), int(SrcRect.bottom));
    }
    m_TextCursorFileName[Cursor] = NameOf(FileName);
    m_TextCursorX[Cursor] = X;
    m_TextCursorY[Cursor] = Y;
    m_TextCursorA[Cursor] = A;
    m_TextCursorSrcRect[Cursor] = SrcRect;
    m_TextCursorIsFixed[Cursor] = IsFixed;
    // As for the text window, a failed picture load leaves the cursor settings stored.
    LoadGraphic(m_TextCursorFileName[Cursor].c_str());
}

// Each of the four wrappers only fixes the cursor index and the setter name used in errors.
void BaseDrawManager::SetTextCursorNone(const char* FileName, int X, int Y, BYTE A, RECT SrcRect, bool IsFixed) {
    SetTextCursor(TEXT_CURSOR_NONE, "SetTextCursorNone", FileName, X, Y, A, SrcRect, IsFixed);
}

void BaseDrawManager::SetTextCursorClick(const char* FileName, int X, int Y, BYTE A, RECT SrcRect, bool IsFixed) {
    SetTextCursor(TEXT_CURSOR_CLICK, "SetTextCursorClick", FileName, X, Y, A, SrcRect, IsFixed);
}

void BaseDrawManager::SetTextCursorGoNext(const char* FileName, int X, int Y, BYTE A, RECT SrcRect, bool IsFixed) {
    SetTextCursor(TEXT_CURSOR_GONEXT, "SetTextCursorGoNext", FileName, X, Y, A, SrcRect, IsFixed);
}

void BaseDrawManager::SetTextCursorBackLog(const char* FileName, int X, int Y, BYTE A, RECT SrcRect, bool IsFixed) {
    SetTextCursor(TEXT_CURSOR_BACKLOG, "SetTextCursorBackLog", FileName, X, Y, A, SrcRect, IsFixed);
}

// Choice window.

void BaseDrawManager::SetSelectOnClickSE(const char* Name) { m_SelectOnClickSE = NameOf(Name); }
void BaseDrawManager::SetSelectOnCursorSE(const char* Name) { m_SelectOnCursorSE = NameOf(Name); }

// This is the colour-box form of the choice window, with one fill colour and one frame colour for
// each state, Normal, OnCursor and OnHold.
void BaseDrawManager::SetSelectWindow(unsigned Padding, COLORREF Color, COLORREF ColorOnCursor, COLORREF ColorOnHold,
                                      BYTE A, unsigned FrameWidth, COLORREF FrameColor, COLORREF FrameColorOnCursor,
                                      COLORREF FrameColorOnHold) {
    // Clearing the flag switches the window to this form; the picture name and source rectangles
    // are left as they were.
    m_IsSelectWindowGraphic = false;
    m_SelectPadding = Padding;
    m_SelectColor[Normal] = Color;
    m_SelectColor[OnCursor] = ColorOnCursor;
    m_SelectColor[OnHold] = ColorOnHold;
    m_SelectWindowA = A;
    m_SelectFrameWidth = FrameWidth;
    m_SelectFrameColor[Normal] = FrameColor;
    m_SelectFrameColor[OnCursor] = FrameColorOnCursor;
    m_SelectFrameColor[OnHold] = FrameColorOnHold;
}

// Checks all three source rectangles, naming the state in each message, then stores them and loads
// the one picture they are cut from.
void BaseDrawManager::SetSelectWindow(const char* FileName, BYTE A, RECT SrcRectNormal, RECT SrcRectOnCursor,
                                      RECT SrcRectOnHold) {
    if (!IsValidSrcRect(SrcRectNormal)) {
        RuntimeError(OwnerWindow(),
                     "転送元矩形の指定が間違っています！\n（SetSelectWindow[Normal].SrcRect = {%d, %d, %d, %d}）",
                     int(SrcRectNormal.left), int(SrcRectNormal.top), int(SrcRectNormal.right),
                     int(SrcRectNormal.bottom));
    }
    if (!IsValidSrcRect(SrcRectOnCursor)) {
        RuntimeError(OwnerWindow(),
                     "転送元矩形の指定が間違っています！\n（SetSelectWindow[OnCursor].SrcRect = {%d, %d, %d, %d}）",
                     int(SrcRectOnCursor.left), int(SrcRectOnCursor.top), int(SrcRectOnCursor.right),
                     int(SrcRectOnCursor.bottom));
    }
    if (!IsValidSrcRect(SrcRectOnHold)) {
        RuntimeError(OwnerWindow(),
                     "転送元矩形の指定が間違っています！\n（SetSelectWindow[OnHold].SrcRect = {%d, %d, %d, %d}）",
                     int(SrcRectOnHold.left), int(SrcRectOnHold.top), int(SrcRectOnHold.right),
                     int(SrcRectOnHold.bottom));
    }
    m_IsSelectWindowGraphic = true;
    m_SelectWindowFileName = NameOf(FileName);
    m_SelectWindowA = A;
    m_SelectSrcRect[Normal] = SrcRectNormal;
    m_SelectSrcRect[OnCursor] = SrcRectOnCursor;
    m_SelectSrcRect[OnHold] = SrcRectOnHold;
    LoadGraphic(m_SelectWindowFileName.c_str());
}

// Copies Count choices from Choices; a null pointer is accepted only with Count 0. The state
// starts at 0, and each choice gets one false hold flag and one false cursor flag.
void BaseDrawManager::SetSelect(const char* ResultName, unsigned Count, const TextTokenSection* Choices) {
    if (Count > 0 && !Choices) {
        RuntimeError(
            OwnerWindow(),
            "BaseDrawManager::SetSelect(const char* ResultName, unsigned Count, const TextTokenSection* Choices)");
    }
    m_SelectResultName = NameOf(ResultName);
    m_SelectState = 0;
    m_SelectChoices.assign(Choices, Choices + Count);
    m_SelectIsHold.assign(Count, false);
    m_SelectIsOnCursor.assign(Count, false);
}

// State -1 marks that no choice is pending; SetSelect sets it to 0.
void BaseDrawManager::ClearSelect() {
    m_SelectResultName.clear();
    m_SelectState = -1;
    m_SelectChoices.clear();
    m_SelectIsHold.clear();
    m_SelectIsOnCursor.clear();
}

// What the engine asks before it releases a file.

bool BaseDrawManager::IsSelectSEUsed(const char* Name) const {
    // A null name becomes empty, so it matches a sound setting that is empty.
    const std::string Wanted = NameOf(Name);
    return Wanted == m_SelectOnCursorSE || Wanted == m_SelectOnClickSE;
}

// The text window, choice window and all four cursor names are checked. A name stored for a form
// not currently selected still counts as used.
bool BaseDrawManager::IsGraphicUsed(const char* FileName) const {
    const std::string Wanted = NameOf(FileName);
    if (Wanted == m_TextWindowFileName || Wanted == m_SelectWindowFileName) {
        return true;
    }
    return std::find(std::begin(m_TextCursorFileName), std::end(m_TextCursorFileName), Wanted) !=
           std::end(m_TextCursorFileName);
}

// Records.

void BaseDrawManager::SaveEnvironmentData(IIOStream* Stream) {
    // The environment record holds the full-screen flag, then the default text speed as a u32.
    WriteValue(Stream, IsFullScreen());
    WriteU32(Stream, m_DefaultTextSpeed);
}

void BaseDrawManager::LoadEnvironmentData(IIOStream* Stream, bool ApplyFullScreen) {
    bool FullScreen = false;
    ReadValue(Stream, FullScreen);
    // The flag is always read to keep the stream in step, but it is applied only when the caller
    // asks.
    if (ApplyFullScreen) {
        SetFullScreen(FullScreen);
    }
    // A speed the settings scene cannot show would stop the program there:
    // a negative one keeps the speed in force, a larger one is cut down. A
    // short file leaves the speed as it was.
    int Speed = m_DefaultTextSpeed;
    ReadU32(Stream, Speed);
    // Example: a stored 4294967295 reads back as -1 and is ignored, 800 becomes 500, and 120 is
    // kept.
    if (Speed >= 0) {
        m_DefaultTextSpeed = std::min(Speed, kMaxDefaultTextSpeed);
    }
}

// Field order here is the record layout, and LoadLocalData must read exactly this sequence.
void BaseDrawManager::SaveLocalData(IIOStream* Stream) {
    WriteValue(Stream, m_TextSpeed);
    WriteValue(Stream, m_IsTextWindowShow);
    WriteValue(Stream, m_IsTextWindowGraphic);
    WriteValue(Stream, m_TextWindowA);
    WriteStdString(Stream, m_TextWindowFileName);
    WriteValue(Stream, m_TextWindowX);
    WriteValue(Stream, m_TextWindowY);
    WriteRect(Stream, m_TextWindowSrcRect);
    WriteRect(Stream, m_TextWindowPosition);
    WriteValue(Stream, m_TextWindowColor);
    WriteValue(Stream, m_TextWindowFrameColor);
    WriteValue(Stream, m_TextWindowFrameWidth);
    WriteStdString(Stream, m_RubyFont);
    WriteU32(Stream, m_RubyFontSize);
    WriteValue(Stream, m_TextPositionX);
    WriteValue(Stream, m_TextPositionY);
    WriteValue(Stream, m_NamePositionX);
    WriteValue(Stream, m_NamePositionY);
    WriteU32(Stream, m_TextWidth);
    WriteU32(Stream, m_TextHeight);
    WriteU32(Stream, m_NameWidth);
    WriteU32(Stream, m_NameHeight);
    WriteValue(Stream, m_TextColor);
    WriteValue(Stream, m_NameColor);
    WriteStdString(Stream, m_TextFont);
    WriteStdString(Stream, m_NameFont);
    WriteU32(Stream, m_TextFontSize);
    WriteU32(Stream, m_NameFontSize);
    Stream->WriteTextTokenSection(m_Text);
    Stream->WriteTextTokenSection(m_Name);
    WriteU32(Stream, m_TextCursorMode);
    // Per-cursor fields go array by array, first all four flags, then all four names, and so on,
    // not cursor by cursor.
    for (bool Show : m_TextCursorShow) WriteValue(Stream, Show);
    for (const std::string& Name : m_TextCursorFileName) WriteStdString(Stream, Name);
    for (int X : m_TextCursorX) WriteValue(Stream, X);
    for (int Y : m_TextCursorY) WriteValue(Stream, Y);
    for (BYTE A : m_TextCursorA) WriteValue(Stream, A);
    for (const RECT& Rect : m_TextCursorSrcRect) WriteRect(Stream, Rect);
    for (bool IsFixed : m_TextCursorIsFixed) WriteValue(Stream, IsFixed);
    WriteValue(Stream, m_SelectState);
    WriteStdString(Stream, m_SelectResultName);
    // The choice count goes ahead of the choices as an int; the hold and cursor flags of the
    // choices are not saved.
    WriteValue(Stream, static_cast<int>(m_SelectChoices.size()));
    for (const TextTokenSection& Choice : m_SelectChoices) Stream->WriteTextTokenSection(Choice);
    WriteU32(Stream, m_SelectFontSize);
    WriteStdString(Stream, m_SelectFont);
    WriteU32(Stream, m_SelectWidth);
    WriteU32(Stream, m_SelectHeight);
    WriteValue(Stream, m_SelectTextColor);
    WriteValue(Stream, m_SelectTextColorOnCursor);
    WriteValue(Stream, m_SelectTextColorOnHold);
    WriteValue(Stream, m_SelectBottomMargin);
    WriteStdString(Stream, m_SelectOnClickSE);
    WriteStdString(Stream, m_SelectOnCursorSE);
    WriteValue(Stream, m_IsSelectWindowGraphic);
    WriteValue(Stream, m_SelectWindowA);
    WriteStdString(Stream, m_SelectWindowFileName);
    for (const RECT& Rect : m_SelectSrcRect) WriteRect(Stream, Rect);
    WriteValue(Stream, m_SelectPadding);
    for (COLORREF Color : m_SelectColor) WriteValue(Stream, Color);
    WriteValue(Stream, m_SelectFrameWidth);
    for (COLORREF Color : m_SelectFrameColor) WriteValue(Stream, Color);
    WriteValue(Stream, m_BackColor);
    WriteValue(Stream, m_ClearColor);
}

// Values are stored as read; each picture name is loaded as soon as it is in.
void BaseDrawManager::LoadLocalData(IIOStream* Stream) {
    // Rectangles and speeds are stored without the checks the setters make.
    ReadValue(Stream, m_TextSpeed);
    ReadValue(Stream, m_IsTextWindowShow);
    ReadValue(Stream, m_IsTextWindowGraphic);
    ReadValue(Stream, m_TextWindowA);
    ReadStdString(Stream, m_TextWindowFileName);
    // Each picture is loaded right after its name is read, and a failed load is not reported.
    LoadGraphic(m_TextWindowFileName.c_str());
    ReadValue(Stream, m_TextWindowX);
    ReadValue(Stream, m_TextWindowY);
    ReadRect(Stream, m_TextWindowSrcRect);
    ReadRect(Stream, m_TextWindowPosition);
    ReadValue(Stream, m_TextWindowColor);
    ReadValue(Stream, m_TextWindowFrameColor);
    ReadValue(Stream, m_TextWindowFrameWidth);
    ReadStdString(Stream, m_RubyFont);
    ReadU32(Stream, m_RubyFontSize);
    ReadValue(Stream, m_TextPositionX);
    ReadValue(Stream, m_TextPositionY);
    ReadValue(Stream, m_NamePositionX);
    ReadValue(Stream, m_NamePositionY);
    ReadU32(Stream, m_TextWidth);
    ReadU32(Stream, m_TextHeight);
    ReadU32(Stream, m_NameWidth);
    ReadU32(Stream, m_NameHeight);
    ReadValue(Stream, m_TextColor);
    ReadValue(Stream, m_NameColor);
    ReadStdString(Stream, m_TextFont);
    ReadStdString(Stream, m_NameFont);
    ReadU32(Stream, m_TextFontSize);
    ReadU32(Stream, m_NameFontSize);
    Stream->ReadTextTokenSection(m_Text);
    Stream->ReadTextTokenSection(m_Name);
    ReadU32(Stream, m_TextCursorMode);
    for (bool& Show : m_TextCursorShow) ReadValue(Stream, Show);
    for (std::string& Name : m_TextCursorFileName) {
        ReadStdString(Stream, Name);
        LoadGraphic(Name.c_str());
    }
    for (int& X : m_TextCursorX) ReadValue(Stream, X);
    for (int& Y : m_TextCursorY) ReadValue(Stream, Y);
    for (BYTE& A : m_TextCursorA) ReadValue(Stream, A);
    for (RECT& Rect : m_TextCursorSrcRect) ReadRect(Stream, Rect);
    for (bool& IsFixed : m_TextCursorIsFixed) ReadValue(Stream, IsFixed);
    ReadValue(Stream, m_SelectState);
    ReadStdString(Stream, m_SelectResultName);

    // Every restored choice starts with its flags clear; a damaged count
    // stops at the end of the file.
    ReadCountedItems(
        Stream, m_SelectChoices, [](std::vector<TextTokenSection>& Items) { Items.emplace_back(); },
        [Stream](TextTokenSection& Choice) { Stream->ReadTextTokenSection(Choice); });
    // Hold and cursor flags are not in the record, so every restored choice gets one false flag of
    // each.
    m_SelectIsHold.assign(m_SelectChoices.size(), false);
    m_SelectIsOnCursor.assign(m_SelectChoices.size(), false);

    ReadU32(Stream, m_SelectFontSize);
    ReadStdString(Stream, m_SelectFont);
    ReadU32(Stream, m_SelectWidth);
    ReadU32(Stream, m_SelectHeight);
    ReadValue(Stream, m_SelectTextColor);
    ReadValue(Stream, m_SelectTextColorOnCursor);
    ReadValue(Stream, m_SelectTextColorOnHold);
    ReadValue(Stream, m_SelectBottomMargin);
    ReadStdString(Stream, m_SelectOnClickSE);
    ReadStdString(Stream, m_SelectOnCursorSE);
    ReadValue(Stream, m_IsSelectWindowGraphic);
    ReadValue(Stream, m_SelectWindowA);
    ReadStdString(Stream, m_SelectWindowFileName);
    // Like the text window and cursor pictures, the choice window picture is loaded as soon as its
    // name is read.
    LoadGraphic(m_SelectWindowFileName.c_str());
    for (RECT& Rect : m_SelectSrcRect) ReadRect(Stream, Rect);
    ReadValue(Stream, m_SelectPadding);
    for (COLORREF& Color : m_SelectColor) ReadValue(Stream, Color);
    ReadValue(Stream, m_SelectFrameWidth);
    for (COLORREF& Color : m_SelectFrameColor) ReadValue(Stream, Color);
    ReadValue(Stream, m_BackColor);
    ReadValue(Stream, m_ClearColor);
}

}  // namespace nsDrawManager
}  // namespace nsTovrelLib
