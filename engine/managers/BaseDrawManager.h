// The platform-independent draw manager: every setting of the text window,
// the texts, the cursors and the choice window, the registry of loaded
// pictures, and the frame drawing over the primitives that each player's
// back-end supplies (the pure operations with a leading underscore).
#pragma once
#include <list>
#include <string>
#include <vector>

#include "foundation/TextTokenSection.h"
#include "managers/GraphicIndex.h"
#include "managers/IDrawManager.h"
#include "managers/IsValidRect.h"
#include "win32/windows_types.h"

namespace nsTovrelLib {
class INovelEngine;
class IIOStream;

namespace nsDrawManager {

// The rectangle tests are the task manager's.
using nsTaskManager::IsValidRect;
using nsTaskManager::IsValidSrcRect;

// The end of a laid-out text: right of its last line, at its bottom.
void GetCursorPosition(const TextTokenSection& Text, int* X, int* Y);

class BaseDrawManager : public IDrawManager {
public:
    // Index of the four-cursor arrays, and the cursor modes.
    enum TextCursor { TEXT_CURSOR_NONE, TEXT_CURSOR_CLICK, TEXT_CURSOR_GONEXT, TEXT_CURSOR_BACKLOG, TEXT_CURSOR_COUNT };
    // Index of the three choice-look arrays.
    enum SelectLook { Normal, OnCursor, OnHold, SELECT_LOOK_COUNT };

    // Every field at its default; loads nothing and calls no primitive.
    BaseDrawManager();

    void SetNovelEngine(INovelEngine* Engine) { m_pEngine = Engine; }
    // Back to the defaults on every engine reset; the player's text speed and
    // the picture-mode fields of both windows stay.
    void Init();

    // The manager's part of env.dat and of a save slot.
    void LoadEnvironmentData(IIOStream* Stream, bool ApplyFullScreen);
    void SaveEnvironmentData(IIOStream* Stream);
    void LoadLocalData(IIOStream* Stream);
    void SaveLocalData(IIOStream* Stream);

    bool UnloadAllGraphic() override;
    bool LoadGraphic(const char* FileName) override;
    bool UnloadGraphic(const char* FileName) override;

    int GetTextSpeed() const override;
    void SetTextSpeed(int Speed) override { m_TextSpeed = Speed; }
    int GetDefaultTextSpeed() const override { return m_DefaultTextSpeed; }
    void SetDefaultTextSpeed(int Speed) override { m_DefaultTextSpeed = Speed; }

    bool IsTextWindowShow() const override { return m_IsTextWindowShow; }
    void SetTextWindowShow(bool Show) override { m_IsTextWindowShow = Show; }
    bool IsTextWindowForceShow() const override { return m_IsTextWindowForceShow; }
    void SetTextWindowForceShow(bool ForceShow) override { m_IsTextWindowForceShow = ForceShow; }
    void SetTextWindow(RECT Position, COLORREF Color, BYTE A, unsigned FrameWidth, COLORREF FrameColor) override;
    void SetTextWindow(const char* FileName, int X, int Y, BYTE A, RECT SrcRect) override;

    const char* GetRubyFont() const override { return m_RubyFont.c_str(); }
    void SetRubyFont(const char* FontName) override;
    int GetRubyFontSize() const override { return m_RubyFontSize; }
    void SetRubyFontSize(int Size) override { m_RubyFontSize = Size; }

    void GetTextPosition(int* X, int* Y) const override;
    void SetTextPosition(int X, int Y) override;
    int GetTextWidth() const override { return m_TextWidth; }
    void SetTextWidth(int Width) override { m_TextWidth = Width; }
    int GetTextHeight() const override { return m_TextHeight; }
    void SetTextHeight(int Height) override { m_TextHeight = Height; }
    COLORREF GetTextColor() const override { return m_TextColor; }
    void SetTextColor(COLORREF Color) override { m_TextColor = Color; }
    const char* GetTextFont() const override { return m_TextFont.c_str(); }
    void SetTextFont(const char* FontName) override;
    int GetTextFontSize() const override { return m_TextFontSize; }
    void SetTextFontSize(int Size) override { m_TextFontSize = Size; }

    void GetNamePosition(int* X, int* Y) const override;
    void SetNamePosition(int X, int Y) override;
    int GetNameWidth() const override { return m_NameWidth; }
    void SetNameWidth(int Width) override { m_NameWidth = Width; }
    int GetNameHeight() const override { return m_NameHeight; }
    void SetNameHeight(int Height) override { m_NameHeight = Height; }
    COLORREF GetNameColor() const override { return m_NameColor; }
    void SetNameColor(COLORREF Color) override { m_NameColor = Color; }
    const char* GetNameFont() const override { return m_NameFont.c_str(); }
    void SetNameFont(const char* FontName) override;
    int GetNameFontSize() const override { return m_NameFontSize; }
    void SetNameFontSize(int Size) override { m_NameFontSize = Size; }

    TextTokenSection& GetText() override { return m_Text; }
    void SetText(const TextTokenSection& Text) override { m_Text = Text; }
    TextTokenSection& GetName() override { return m_Name; }
    void SetName(const TextTokenSection& Name) override { m_Name = Name; }

    void SetTextCursorMode(int Mode) override { m_TextCursorMode = Mode; }
    void SetTextCursorShow(bool None, bool Click, bool GoNext, bool BackLog) override;
    void SetTextCursorNone(const char* FileName, int X, int Y, BYTE A, RECT SrcRect, bool IsFixed) override;
    void SetTextCursorClick(const char* FileName, int X, int Y, BYTE A, RECT SrcRect, bool IsFixed) override;
    void SetTextCursorGoNext(const char* FileName, int X, int Y, BYTE A, RECT SrcRect, bool IsFixed) override;
    void SetTextCursorBackLog(const char* FileName, int X, int Y, BYTE A, RECT SrcRect, bool IsFixed) override;

    int GetSelectFontSize() const override { return m_SelectFontSize; }
    void SetSelectFontSize(int Size) override { m_SelectFontSize = Size; }
    const char* GetSelectFont() const override { return m_SelectFont.c_str(); }
    void SetSelectFont(const char* FontName) override;
    int GetSelectWidth() const override { return m_SelectWidth; }
    void SetSelectWidth(int Width) override { m_SelectWidth = Width; }
    int GetSelectHeight() const override { return m_SelectHeight; }
    void SetSelectHeight(int Height) override { m_SelectHeight = Height; }
    void SetSelectTextColor(COLORREF Color) override { m_SelectTextColor = Color; }
    void SetSelectTextColorOnCursor(COLORREF Color) override { m_SelectTextColorOnCursor = Color; }
    void SetSelectTextColorOnHold(COLORREF Color) override { m_SelectTextColorOnHold = Color; }
    void SetSelectBottomMargin(unsigned Margin) override { m_SelectBottomMargin = Margin; }
    void SetSelectOnClickSE(const char* Name) override;
    void SetSelectOnCursorSE(const char* Name) override;
    void SetSelectWindow(unsigned Padding, COLORREF Color, COLORREF ColorOnCursor, COLORREF ColorOnHold, BYTE A,
                         unsigned FrameWidth, COLORREF FrameColor, COLORREF FrameColorOnCursor,
                         COLORREF FrameColorOnHold) override;
    void SetSelectWindow(const char* FileName, BYTE A, RECT SrcRectNormal, RECT SrcRectOnCursor,
                         RECT SrcRectOnHold) override;
    bool CheckSelect() override;
    void SetSelect(const char* ResultName, unsigned Count, const TextTokenSection* Choices) override;
    void ClearSelect() override;

    COLORREF GetBackColor() const override { return m_BackColor; }
    void SetBackColor(COLORREF Color) override { m_BackColor = Color; }

    bool IsSelectSEUsed(const char* Name) const override;
    bool IsGraphicUsed(const char* FileName) const override;

    // Unloads nothing: the back-end releases what it still holds.
    virtual ~BaseDrawManager();

    // The drawing steps of a frame, called by the scenes.
    virtual void Present() = 0;
    virtual void DrawText(COLORREF Color);
    virtual void DrawText();
    virtual void DrawName(COLORREF Color);
    virtual void DrawName();
    virtual void DrawTaskList();
    virtual void DrawTextWindow();
    virtual void DrawTextCursor();
    virtual void DrawSelectWindow();
    virtual void BeginDraw() {}

    // The back-end's primitives.
    virtual bool _LoadGraphic(const char* FileName) = 0;
    virtual bool _UnloadGraphic(const char* FileName) = 0;
    virtual void _Clear(COLORREF Color) = 0;
    virtual void _Blt(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX, float ScalingY,
                      float Degree) = 0;
    virtual void _AddBlt(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX,
                         float ScalingY, float Degree) = 0;
    virtual void _SubBlt(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX,
                         float ScalingY, float Degree) = 0;
    virtual void _BltNoColorKey(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX,
                                float ScalingY, float Degree) = 0;
    virtual void _AddBltNoColorKey(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX,
                                   float ScalingY, float Degree) = 0;
    virtual void _SubBltNoColorKey(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX,
                                   float ScalingY, float Degree) = 0;
    virtual void _DrawFreeText(const std::string& Text, int X, int Y, BYTE A, const std::string& FontName, int FontSize,
                               COLORREF Color, bool IsBold, bool IsItalic, float Degree) = 0;
    virtual void _DrawRect(RECT Rect, COLORREF Color, BYTE A, float Degree) = 0;
    // The first HeadBytes of Text (a whole number of characters) as they
    // stand in the whole of Text, drawn like _DrawFreeText: a text that
    // appears character by character keeps every pixel it has shown. Here
    // the head is drawn on its own; a back-end that keeps rendered texts
    // draws it from the whole text's rendering instead.
    virtual void _DrawFreeTextHead(const std::string& Text, size_t HeadBytes, int X, int Y, BYTE A,
                                   const std::string& FontName, int FontSize, COLORREF Color, bool IsBold,
                                   bool IsItalic, float Degree);

    // Guarded drawing: an empty name or text, alpha 0 or a malformed
    // rectangle draws nothing.
    void Clear();
    void Blt(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX, float ScalingY,
             float Degree);
    void AddBlt(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX, float ScalingY,
                float Degree);
    void SubBlt(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX, float ScalingY,
                float Degree);
    void BltNoColorKey(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX, float ScalingY,
                       float Degree);
    void AddBltNoColorKey(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX,
                          float ScalingY, float Degree);
    void SubBltNoColorKey(const std::string& FileName, int X, int Y, BYTE A, RECT SrcRect, float ScalingX,
                          float ScalingY, float Degree);
    void DrawFreeText(const std::string& Text, int X, int Y, BYTE A, const std::string& FontName, int FontSize,
                      COLORREF Color, bool IsBold, bool IsItalic, float Degree);
    // Nothing when the head is empty or A is 0.
    void DrawFreeTextHead(const std::string& Text, size_t HeadBytes, int X, int Y, BYTE A, const std::string& FontName,
                          int FontSize, COLORREF Color, bool IsBold, bool IsItalic, float Degree);
    // Laid-out text in its tokens' own colours, or all in Color.
    void DrawFreeText(const TextTokenSection& Text, int X, int Y, BYTE A);
    void DrawFreeText(const TextTokenSection& Text, int X, int Y, BYTE A, COLORREF Color);
    void DrawRect(RECT Rect, COLORREF Color, BYTE A, float Degree);
    // Rect filled, with a frame of FrameWidth outside it.
    void DrawBox(RECT Rect, COLORREF Color, BYTE A, unsigned FrameWidth, COLORREF FrameColor);

    // The colour every frame is cleared with; reset to the scripted one.
    void ResetClearColor() { m_ClearColor = m_BackColor; }
    COLORREF GetClearColor() const { return m_ClearColor; }
    void SetClearColor(COLORREF Color) { m_ClearColor = Color; }

    // The settings are open to the back-ends, the scenes' tests and the debug
    // dumps; plug-ins see only IDrawManager. Their defaults are Init's; only
    // the fields that Init keeps start here.
    INovelEngine* m_pEngine = nullptr;
    // Names handed to _LoadGraphic and not yet unloaded, in load order.
    // Changed only by LoadGraphic and UnloadGraphic, which keep
    // m_GraphicIndex in step with it.
    std::list<std::string> m_GraphicList;
    int m_TextSpeed;
    int m_DefaultTextSpeed = 60;

    bool m_IsTextWindowShow;
    bool m_IsTextWindowForceShow;
    bool m_IsTextWindowGraphic;
    BYTE m_TextWindowA;
    std::string m_TextWindowFileName;
    int m_TextWindowX = 0;
    int m_TextWindowY = 0;
    RECT m_TextWindowSrcRect = {0, 0, 0, 0};
    RECT m_TextWindowPosition;
    COLORREF m_TextWindowColor;
    COLORREF m_TextWindowFrameColor;
    unsigned m_TextWindowFrameWidth;

    std::string m_RubyFont;
    int m_RubyFontSize;
    int m_TextPositionX;
    int m_TextPositionY;
    int m_NamePositionX;
    int m_NamePositionY;
    int m_TextWidth;
    int m_TextHeight;
    int m_NameWidth;
    int m_NameHeight;
    COLORREF m_TextColor;
    COLORREF m_NameColor;
    std::string m_TextFont;
    std::string m_NameFont;
    int m_TextFontSize;
    int m_NameFontSize;
    TextTokenSection m_Text;
    TextTokenSection m_Name;

    int m_TextCursorMode;
    bool m_TextCursorShow[TEXT_CURSOR_COUNT];
    std::string m_TextCursorFileName[TEXT_CURSOR_COUNT];
    int m_TextCursorX[TEXT_CURSOR_COUNT];
    int m_TextCursorY[TEXT_CURSOR_COUNT];
    BYTE m_TextCursorA[TEXT_CURSOR_COUNT];
    RECT m_TextCursorSrcRect[TEXT_CURSOR_COUNT];
    bool m_TextCursorIsFixed[TEXT_CURSOR_COUNT];

    // -1 no choice; 0 none under the mouse; i + 1 on box i; i + 101 box i
    // held; i + 1001 box i chosen.
    int m_SelectState;
    std::string m_SelectResultName;
    std::vector<TextTokenSection> m_SelectChoices;
    int m_SelectFontSize;
    std::string m_SelectFont;
    // As many as m_SelectChoices, always.
    std::vector<bool> m_SelectIsHold;
    std::vector<bool> m_SelectIsOnCursor;
    int m_SelectWidth;
    int m_SelectHeight;
    COLORREF m_SelectTextColor;
    COLORREF m_SelectTextColorOnCursor;
    COLORREF m_SelectTextColorOnHold;
    unsigned m_SelectBottomMargin;
    std::string m_SelectOnCursorSE;
    std::string m_SelectOnClickSE;
    bool m_IsSelectWindowGraphic;
    BYTE m_SelectWindowA;
    std::string m_SelectWindowFileName;
    RECT m_SelectSrcRect[SELECT_LOOK_COUNT] = {};
    unsigned m_SelectPadding;
    COLORREF m_SelectColor[SELECT_LOOK_COUNT];
    unsigned m_SelectFrameWidth;
    COLORREF m_SelectFrameColor[SELECT_LOOK_COUNT];

    COLORREF m_BackColor;
    COLORREF m_ClearColor;

protected:
    // The owner of error boxes; none before the engine is known.
    HWND OwnerWindow() const;

private:
    // Drops Name from m_GraphicList and m_GraphicIndex.
    void ForgetGraphic(const std::string& Name);

    // Where each name of m_GraphicList stands. Whether a name is loaded is
    // asked once per picture of a save slot, and the teardown removes every
    // name, so neither may take a walk of the list.
    GraphicIndex m_GraphicIndex;

    // The four cursor setters differ only in their index and message.
    void SetTextCursor(int Cursor, const char* Setter, const char* FileName, int X, int Y, BYTE A, RECT SrcRect,
                       bool IsFixed);

    BaseDrawManager(const BaseDrawManager&) = delete;
    BaseDrawManager& operator=(const BaseDrawManager&) = delete;
};

}  // namespace nsDrawManager
}  // namespace nsTovrelLib
