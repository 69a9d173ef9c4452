// NiMBCString2D: a piece of screen text in one NiMBCFont, laid out from a screen position into lines and drawn
// as one NiScreenTexture per font page (one rectangle per glyph, modulated by the rectangle's colour).
//
// The text is multi-byte text of the system code page, walked byte by byte (IsDBCSLeadByte). Setters that change
// the layout lay the text out again (Rebuild); setters that do not change a value return without work, and
// SetColor recolours the existing rectangles. With markup on, colour tags ("<RED>", "<BLUE>", "<GREEN>",
// "<GRAY>", "<YELLOW>"; any other name white) set the text colour as they are met, and the colour stays after
// the layout. A size limit wraps the text (maximum width) and cuts it (maximum height); note that a maximum
// height of 0 stops the layout at the first line break or wrap. An optional plain background rectangle follows
// the laid-out size.
//
// The object holds its font by reference and owns its screen textures. One thread at a time (the main thread in
// the client). A character the font has no glyph for is skipped.
#pragma once

#include "NiColorA.h"
#include "NiMBCFont.h"
#include "NiRefCountedBase.h"
#include "NiRefPtr.h"
#include "NiRefString.h"
#include "NiScreenTexture.h"
#include "NiTMap.h"

#include <cstdint>
#include <vector>

class NiRenderer;

class NiMBCString2D : public NiRefCountedBase
{
public:
    NiMBCString2D(NiMBCFont* pkFont, std::int16_t sX, std::int16_t sY);
    ~NiMBCString2D() override;
    NiMBCString2D(const NiMBCString2D&) = delete;
    NiMBCString2D& operator=(const NiMBCString2D&) = delete;

    // Sets the object's text to what fits on its first line; returns where the next line starts in pcText, or
    // null when the whole text fits. CR, LF (a CR/LF pair counts once) and backslash-n end a line; in the Western
    // service regions a wrap moves a short word whole to the next line and hyphenates a long one.
    virtual const char* SetTextFirstLine(const char* pcText, bool bRebuild);
    // As SetTextFirstLine, carrying a colour tag over lines: the line gets kTag in front unless it begins with a
    // tag. Returns the rest (null when the whole text fits); kTag becomes the tag in force at the end of the
    // line ("<DEFAULT>" after an explicit break).
    virtual NiRefString SplitFirstLine(const char* pcText, NiRefString& kTag, bool bRebuild);
    // A new object of the same kind with the same font and origin.
    virtual NiRefPtr<NiMBCString2D> CreateEmptyCopy() const;
    // Copies the limits, background, spacing and markup settings (not text, colour, style or position).
    virtual bool CopySettingsTo(NiMBCString2D* pkTarget) const;
    // Draws every page screen texture, only inside a frame with a render target in use.
    virtual void Draw(NiRenderer* pkRenderer);
    // Lays the text out from the origin.
    virtual void Rebuild();
    virtual void SetText(const char* pcText, bool bRebuild);

    void SetTextWithColor(const char* pcText, std::int32_t iStyle, const NiColorA& kColor);
    void SetTextFormatted(const char* pcFormat, ...);
    void SetColoredTextFormatted(const NiColorA& kColor, const char* pcFormat, ...);

    void SetPosition(std::int16_t sX, std::int16_t sY);
    // Both non-zero: maximum size = size = (width, height), no layout; otherwise ignored.
    void SetExtent(std::uint16_t usWidth, std::uint16_t usHeight);
    // Both non-zero: limits of at least one line height each, then a layout; otherwise ignored.
    void SetMaxExtent(std::uint16_t usWidth, std::uint16_t usHeight);
    void SetLineSpacing(std::int16_t sPixels);
    void SetLetterSpacing(std::int16_t sPixels);
    void SetStyle(std::int32_t iStyle);
    void SetMarkupEnabled(bool bEnabled) { m_ucMarkup = bEnabled ? 1 : 0; }
    bool IsMarkupEnabled() const { return m_ucMarkup != 0; }

    void SetColor(const NiColorA& kColor);
    void SetBackground(bool bOn);
    void SetBackgroundColor(const NiColorA& kColor);
    void DrawBackground(NiRenderer* pkRenderer);

    // Measuring with the font's style-0 glyphs and the letter spacing; a null text means the object's own.
    std::uint32_t GetTextWidth(const char* pcText);
    std::uint16_t GetByteRangeWidth(const char* pcText, std::uint32_t uiBegin, std::uint32_t uiEnd);
    std::uint16_t GetCharRangeWidth(const char* pcText, std::uint32_t uiFirstChar, std::uint32_t uiEndChar);
    std::int32_t GetFittingByteCount(const char* pcText, std::uint16_t usMaxWidth, std::uint32_t uiStart);
    NiRefPtr<NiMBCFont> GetFont() const { return m_spFont; }

    NiRefPtr<NiMBCString2D> Clone() const;

    void ClearScreenRects();
    void MarkScreenTexturesChanged();
    NiRefPtr<NiScreenTexture> GetPageScreenTexture(std::uint8_t ucPage) const;
    NiRefPtr<NiScreenTexture> GetBackgroundTexture() const { return m_spBackgroundTexture; }
    // Narrows the glyph rectangles to the columns (left, right) for text scrolled sideways in a box.
    void ClipHorizontal(std::int16_t sLeft, std::int16_t sRight);
    static void ClipRectHorizontal(NiScreenTexture::ScreenRect& kRect, std::int16_t sLeft, std::int16_t sRight,
                                   const NiMBCGlyph* pkGlyph);

    // Characters of a text (lead bytes counted from its end); byte offset of the n-th character.
    static std::int32_t CountChars(const char* pcText);
    static std::uint32_t GetByteOffsetOfChar(const char* pcText, std::uint32_t uiChar);
    // The colour of a colour tag's name (white for unknown names); pcName need not be terminated.
    static NiColorA GetTagColor(const char* pcName, std::uint32_t uiLength);

    // Plain accessors of the layout.
    const char* GetText() const { return m_kText.IsNull() ? nullptr : m_kText.GetText(); }
    const NiRefString& GetTextString() const { return m_kText; }
    std::int16_t GetX() const { return m_sOriginX; }
    std::int16_t GetY() const { return m_sOriginY; }
    std::uint16_t GetWidth() const { return m_usWidth; }
    std::uint16_t GetHeight() const { return m_usHeight; }
    std::uint16_t GetMaxWidth() const { return m_usMaxWidth; }
    std::uint16_t GetMaxHeight() const { return m_usMaxHeight; }
    std::int16_t GetLineSpacing() const { return m_sLineSpacing; }
    std::int16_t GetLetterSpacing() const { return m_sLetterSpacing; }
    std::uint16_t GetLineHeight() const { return m_usLineHeight; }
    std::uint16_t GetLineCount() const { return m_usLineCount; }
    std::uint32_t GetLineTextCount() const { return static_cast<std::uint32_t>(m_kLines.size()); }
    const NiRefString& GetLineText(std::uint32_t uiLine) const { return m_kLines[uiLine]; }
    bool IsTruncated() const { return m_ucTruncated != 0; }
    bool HasBackground() const { return m_ucBackground != 0; }
    const NiColorA& GetColor() const { return m_kColor; }
    const NiColorA& GetBackgroundColor() const { return m_kBackgroundColor; }
    std::int32_t GetStyle() const { return m_iStyle; }
    const std::vector<const NiMBCGlyph*>& GetGlyphs() const { return m_kGlyphs; }
    std::uint32_t GetPageScreenTextureCount() const { return m_kPageTextures.GetCount(); }

protected:
    // The screen texture of a font page, made on first use; null when the font has no such page.
    NiScreenTexture* GetOrCreatePageScreenTexture(std::uint8_t ucPage);
    // Whether the service region breaks lines between words.
    static bool UsesWordRule();
    // The recolouring of SetColor without the change test.
    void RecolorAll(const NiColorA& kColor);
    // Applies the colour tag whose name lies between the '<' at pcOpen and the '>' at pcClose.
    void ApplyTag(const char* pcOpen, const char* pcClose);
    // The end of a line at byte uiEnd of the layout walk (Rebuild's line list entry).
    void AppendLine(const char* pcText, std::uint32_t uiBegin, std::uint32_t uiEnd);

    // Where the layout walk of Rebuild stands: the pen, the width of the current line and its first byte.
    struct LayoutPen
    {
        std::int32_t m_iX;
        std::int32_t m_iY;
        std::uint32_t m_uiLineWidth = 0;
        std::uint32_t m_uiLineStart = 0;
    };
    // Ends the current line at byte uiEnd and moves the pen to the start of the next one. False, with the line
    // neither counted nor listed, when one more line of iLineHeight would reach the maximum height.
    bool NewLayoutLine(LayoutPen& kPen, const char* pcText, std::uint32_t uiEnd, std::int32_t iLineHeight);
    // Whether the glyph no longer fits on the current line (never without a maximum width).
    bool OverflowsLine(const LayoutPen& kPen, const NiMBCGlyph& kGlyph) const;
    // Adds the glyph's rectangle at the pen to its page texture (none: nothing drawn) and advances the pen.
    void PlaceGlyph(LayoutPen& kPen, const NiMBCGlyph& kGlyph, NiScreenTexture* pkTexture, const NiColorA& kColor);

    NiRefString m_kText;
    std::int16_t m_sOriginX;
    std::int16_t m_sOriginY;
    std::uint16_t m_usWidth;
    std::uint16_t m_usHeight;
    std::uint16_t m_usMaxWidth;
    std::uint16_t m_usMaxHeight;
    std::int16_t m_sLineSpacing;
    std::int16_t m_sLetterSpacing;
    std::uint16_t m_usLineCount;
    std::uint8_t m_ucBackground;
    NiColorA m_kBackgroundColor;
    NiRefPtr<NiMBCFont> m_spFont;
    NiColorA m_kColor;
    std::int32_t m_iStyle;
    std::uint16_t m_usLineHeight;
    NiRefPtr<NiScreenTexture> m_spBackgroundTexture;
    NiTMap<std::uint8_t, NiRefPtr<NiScreenTexture>> m_kPageTextures;
    // Calls fnVisit(page, texture) for every page's screen texture, in the map's order.
    template <class TVisit> void ForEachPageTexture(TVisit&& fnVisit)
    {
        NiTMap<std::uint8_t, NiRefPtr<NiScreenTexture>>::Pos kPos = m_kPageTextures.GetFirstPos();
        while (kPos)
        {
            std::uint8_t ucPage = 0;
            NiRefPtr<NiScreenTexture> spTexture;
            m_kPageTextures.GetNext(kPos, ucPage, spTexture);
            fnVisit(ucPage, *spTexture);
        }
    }
    std::vector<const NiMBCGlyph*> m_kGlyphs;
    std::vector<NiRefString> m_kLines;
    std::uint8_t m_ucTruncated;
    std::uint8_t m_ucMarkup;
    // Set by NiMBCLinkString2D, so that copies between text objects can tell the kinds apart.
    bool m_bLinkText = false;

private:
    // What the last complete layout was made from. A move with the same inputs shifts the laid-out rectangles
    // instead of laying the text out again (plain text only: colour tags and links keep state of the walk).
    struct LayoutInputs
    {
        NiRefString m_kText;
        const NiMBCFont* m_pkFont = nullptr;
        NiColorA m_kColor;
        std::int32_t m_iStyle = 0;
        std::uint16_t m_usMaxWidth = 0;
        std::uint16_t m_usMaxHeight = 0;
        std::int16_t m_sLineSpacing = 0;
        std::int16_t m_sLetterSpacing = 0;
        std::uint16_t m_usLineHeight = 0;
    };
    void RememberLayoutInputs();
    bool SameLayoutInputs() const;
    // Moves every glyph rectangle by the offset and the background with the origin.
    void ShiftLayout(std::int16_t sDX, std::int16_t sDY);

    LayoutInputs m_kLaidOut;
    bool m_bLaidOut = false;

public:
    bool IsLinkText() const { return m_bLinkText; }
};

typedef NiRefPtr<NiMBCString2D> NiMBCString2DPtr;
