// A plane that holds one rendered line of text: its colour in every pixel and
// the glyphs' coverage in the alpha channel, so that it is drawn by alpha and
// never keyed (a text of the key colour stays visible).
#pragma once
#include <string>

#include "CFastPlane.h"
#include "KitFontCache.h"
#include "KitTextPlaneCache.h"

class CTextFastPlane : public CFastPlane {
public:
    // Face name and text are CP932 (the kit's fonts use the Shift_JIS
    // character set). Height > 0 is the cell height in pixels, < 0 the
    // character height; weight 600 and above draws bold.
    void SetFont(const std::string& FaceName, int Height, int Weight = 400, bool Italic = false);
    void SetText(const std::string& Text) { m_Text = Text; }
    void SetTextColor(DWORD Color) { m_TextColor = Color & 0x00FFFFFFu; }

    const std::string& GetFaceName() const { return m_FaceName; }
    int GetFontHeight() const { return m_Height; }
    int GetFontWeight() const { return m_Weight; }
    bool IsItalic() const { return m_Italic; }
    const std::string& GetText() const { return m_Text; }
    DWORD GetTextColor() const { return m_TextColor; }

    // Renders the text with the font into the plane, which takes the size of
    // the line (its width, and the cell height); a text that draws nothing
    // leaves the plane empty. Always 0.
    //
    // The plane keeps what it rendered: a text shown before in the same font
    // and colour comes back without being rendered again. Its pixels then are
    // the kept rendering, to be drawn from and not drawn on.
    int UpdateText();
    // Frees the pixels and every kept rendering. Always 0.
    int Release();

    // How much of the rendered text its first characters Head (CP932, a
    // head of the text) take: where they end in the rendering, so that a
    // part of it drawn shows them as the whole text has them.
    int HeadWidth(const std::string& Head) const;

    const KitTextPlaneCache& GetKept() const { return m_Kept; }

private:
    std::string RenderingKey() const;
    KitFontRequest Request() const;
    void Render(CFastPlane& Into) const;
    void PutBackShown();
    void TradePixels(CFastPlane& Other);

    std::string m_FaceName;
    int m_Height = 0;
    int m_Weight = 400;
    bool m_Italic = false;
    std::string m_Text;
    DWORD m_TextColor = 0;

    KitTextPlaneCache m_Kept;
    std::string m_ShownKey;  // the kept rendering the pixels are; empty for none
    const BYTE* m_ShownPixels = nullptr;
};
