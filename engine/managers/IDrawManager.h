// The draw manager as plug-ins and the engine interface hand it out. Plug-ins
// call it through its table of operations, so the order below is fixed: add
// nothing, move nothing, and keep each overload where it stands.
#pragma once
#include "foundation/TextTokenSection.h"
#include "win32/windows_types.h"

namespace nsTovrelLib {
namespace nsDrawManager {

class IDrawManager {
public:
    // Picture registry.
    virtual bool UnloadAllGraphic() = 0;
    virtual bool LoadGraphic(const char* FileName) = 0;
    virtual bool UnloadGraphic(const char* FileName) = 0;

    // Screen, supplied by each player's back-end.
    virtual int GetScreenWidth() const = 0;
    virtual int GetScreenHeight() const = 0;
    virtual bool IsFullScreen() const = 0;
    virtual void SetFullScreen(bool FullScreen) = 0;

    // A negative text speed stands for the player's own, with that magnitude.
    virtual int GetTextSpeed() const = 0;
    virtual void SetTextSpeed(int Speed) = 0;
    virtual int GetDefaultTextSpeed() const = 0;
    virtual void SetDefaultTextSpeed(int Speed) = 0;

    virtual bool IsTextWindowShow() const = 0;
    virtual void SetTextWindowShow(bool Show) = 0;
    virtual bool IsTextWindowForceShow() const = 0;
    virtual void SetTextWindowForceShow(bool ForceShow) = 0;
    // A framed rectangle; the frame lies outside Position.
    virtual void SetTextWindow(RECT Position, COLORREF Color, BYTE A, unsigned FrameWidth, COLORREF FrameColor) = 0;
    // Part of a picture.
    virtual void SetTextWindow(const char* FileName, int X, int Y, BYTE A, RECT SrcRect) = 0;

    // Defaults for the plug-ins that lay out text.
    virtual const char* GetRubyFont() const = 0;
    virtual void SetRubyFont(const char* FontName) = 0;
    virtual int GetRubyFontSize() const = 0;
    virtual void SetRubyFontSize(int Size) = 0;

    virtual void GetTextPosition(int* X, int* Y) const = 0;
    virtual void SetTextPosition(int X, int Y) = 0;
    virtual int GetTextWidth() const = 0;
    virtual void SetTextWidth(int Width) = 0;
    virtual int GetTextHeight() const = 0;
    virtual void SetTextHeight(int Height) = 0;
    virtual COLORREF GetTextColor() const = 0;
    virtual void SetTextColor(COLORREF Color) = 0;
    virtual const char* GetTextFont() const = 0;
    virtual void SetTextFont(const char* FontName) = 0;
    virtual int GetTextFontSize() const = 0;
    virtual void SetTextFontSize(int Size) = 0;

    virtual void GetNamePosition(int* X, int* Y) const = 0;
    virtual void SetNamePosition(int X, int Y) = 0;
    virtual int GetNameWidth() const = 0;
    virtual void SetNameWidth(int Width) = 0;
    virtual int GetNameHeight() const = 0;
    virtual void SetNameHeight(int Height) = 0;
    virtual COLORREF GetNameColor() const = 0;
    virtual void SetNameColor(COLORREF Color) = 0;
    virtual const char* GetNameFont() const = 0;
    virtual void SetNameFont(const char* FontName) = 0;
    virtual int GetNameFontSize() const = 0;
    virtual void SetNameFontSize(int Size) = 0;

    // The laid-out message and speaker name now shown; the setters copy.
    virtual TextTokenSection& GetText() = 0;
    virtual void SetText(const TextTokenSection& Text) = 0;
    virtual TextTokenSection& GetName() = 0;
    virtual void SetName(const TextTokenSection& Name) = 0;

    // Text cursors: 0 None, 1 Click, 2 GoNext, 3 BackLog.
    virtual void SetTextCursorMode(int Mode) = 0;
    virtual void SetTextCursorShow(bool None, bool Click, bool GoNext, bool BackLog) = 0;
    virtual void SetTextCursorNone(const char* FileName, int X, int Y, BYTE A, RECT SrcRect, bool IsFixed) = 0;
    virtual void SetTextCursorClick(const char* FileName, int X, int Y, BYTE A, RECT SrcRect, bool IsFixed) = 0;
    virtual void SetTextCursorGoNext(const char* FileName, int X, int Y, BYTE A, RECT SrcRect, bool IsFixed) = 0;
    virtual void SetTextCursorBackLog(const char* FileName, int X, int Y, BYTE A, RECT SrcRect, bool IsFixed) = 0;

    // Choice window.
    virtual int GetSelectFontSize() const = 0;
    virtual void SetSelectFontSize(int Size) = 0;
    virtual const char* GetSelectFont() const = 0;
    virtual void SetSelectFont(const char* FontName) = 0;
    virtual int GetSelectWidth() const = 0;
    virtual void SetSelectWidth(int Width) = 0;
    virtual int GetSelectHeight() const = 0;
    virtual void SetSelectHeight(int Height) = 0;
    virtual void SetSelectTextColor(COLORREF Color) = 0;
    virtual void SetSelectTextColorOnCursor(COLORREF Color) = 0;
    virtual void SetSelectTextColorOnHold(COLORREF Color) = 0;
    virtual void SetSelectBottomMargin(unsigned Margin) = 0;
    virtual void SetSelectOnClickSE(const char* Name) = 0;
    virtual void SetSelectOnCursorSE(const char* Name) = 0;
    // Framed rectangles, one look each for normal, on cursor and on hold.
    virtual void SetSelectWindow(unsigned Padding, COLORREF Color, COLORREF ColorOnCursor, COLORREF ColorOnHold, BYTE A,
                                 unsigned FrameWidth, COLORREF FrameColor, COLORREF FrameColorOnCursor,
                                 COLORREF FrameColorOnHold) = 0;
    // Parts of one picture, one per look.
    virtual void SetSelectWindow(const char* FileName, BYTE A, RECT SrcRectNormal, RECT SrcRectOnCursor,
                                 RECT SrcRectOnHold) = 0;
    // True in the frame in which a choice was made.
    virtual bool CheckSelect() = 0;
    // Choices points to Count sections in a row.
    virtual void SetSelect(const char* ResultName, unsigned Count, const TextTokenSection* Choices) = 0;
    virtual void ClearSelect() = 0;

    virtual COLORREF GetBackColor() const = 0;
    virtual void SetBackColor(COLORREF Color) = 0;

    // Whether a sound effect or picture is still named by a setting.
    virtual bool IsSelectSEUsed(const char* Name) const = 0;
    virtual bool IsGraphicUsed(const char* FileName) const = 0;

protected:
    // Never deleted through this face: it has no destructor in its table.
    ~IDrawManager() = default;
};

}  // namespace nsDrawManager
}  // namespace nsTovrelLib
