// UIEditBox: the control that takes typed text (chat input, names, amounts, notes, passwords, hot-key fields).
// The characters come from the IME manager (UIImeManager), which keeps the editing buffer and writes the text
// back after every change; the box lays the text out (tags become link buttons, emoticons and spaces; a one-line
// box scrolls sideways to keep the caret visible), draws its own caret, and reacts to keys, clicks and focus.
//
// Styles: 0 normal, 1 number, 2 password, 3 alphanumeric (as normal), 4 multi-line, 5 hot-key capture (set by
// code), and bit 0x100 a one-line box whose text object takes command links. The sideways scroll and IsFull test
// the bit of value 4, which the hot-key style carries too; the caret lines, the line deltas and the answer to
// Enter need the style to equal 4.
//
// Built on UINode for its tag children; its type record names UIObjectBase, so tree searches do not enter it. The
// box owns its text object, caret and composition underline; the focus-in links are its own list. Main thread
// only; nothing fails loudly: without a font (text object) the text is stored and nothing is laid out.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "NiColorA.h"
#include "NiRefString.h"
#include "UIDataLink.h"
#include "UINode.h"

class NiMBCFont;
class NiMBCString2D;
class UIStaticImage;

class UIEditBox : public UINode
{
    NiDeclareTypeRecord(UIEditBox, UIObjectBase)

public:
    enum
    {
        STYLE_NORMAL = 0,
        STYLE_NUMBER = 1,
        STYLE_PASSWORD = 2,
        STYLE_ALPHANUMERIC = 3,
        STYLE_MULTILINE = 4,
        STYLE_HOTKEY = 5,
        STYLE_LINKTEXT = 0x100
    };
    enum
    {
        FONT_NORMAL = 0,
        FONT_BOLD = 1,
        FONT_UNDERLINE = 2,
        FONT_OUTLINE = 3
    };
    static constexpr std::int32_t DEFAULT_MAX_LENGTH = 512;

    UIEditBox();
    ~UIEditBox() override;

    // The base drawing, the children, then text and caret (a block caret behind the text), last the underline.
    void Draw(NiRenderer* pkRenderer) override;
    void UpdateRect() override;
    void OnFocusIn() override;
    void OnFocusOut() override;
    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
    bool CopyTo(UIObjectBase* pkTarget) override;
    // A click on a link child goes to it; otherwise the box takes the keyboard focus (unless read-only).
    bool OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnKeyDown(std::int32_t iVirtualKey) override;
    // The box as a whole; its children are never hit.
    UIObjectBase* HitTest(std::int16_t sX, std::int16_t sY) override;
    // eSTRING only.
    bool IsDataTypeSupported(nsDataType eType) override;
    bool OnDataChanged(CAppDataItem* pkItem) override;

    // Operations the edit box appends to the virtual table.
    // Moves the caret to the character index of the display text; nothing while the caret is hidden or absent.
    virtual void SetCaretIndex(std::int32_t iIndex);
    // Stores and lays out the text (the style and colour arguments are not used); nothing for the current text.
    virtual void SetText(const char* pcText, std::int32_t iStyle, const NiColorA& kColor);
    // Turns the tags into children and spaces, scrolls, and hands the visible part to the text object.
    virtual void UpdateDisplayText(const char* pcText);
    // Multi-line boxes: the caret moves to the previous / next line; the number of characters moved (0 on the
    // first / last line and in other boxes).
    virtual std::int32_t GetLineUpDelta();
    virtual std::int32_t GetLineDownDelta();

    // The raw text (tags included) and the display text (tags replaced by spaces); never null.
    const char* GetText() const;
    const char* GetDisplayText() const;
    // The text RestoreText puts back; with bApply also set as the text (and loaded into the IME manager when this
    // box has the keyboard focus).
    void SetStoredText(const char* pcText, bool bApply);
    const char* GetStoredText() const;
    void RestoreText();

    void SetReadOnly(bool bReadOnly) { m_bReadOnly = bReadOnly; }
    bool IsReadOnly() const { return m_bReadOnly; }
    std::int32_t GetStyle() const { return m_iStyle; }
    // A change of the link-text bit makes a new text object of the other kind.
    void SetStyle(std::int32_t iStyle);
    // The text's horizontal alignment: 0 none, 1 LEFT, 3 RIGHT, 5 CENTER; the caret moves with it.
    using UIObjectBase::GetAlign;
    using UIObjectBase::SetAlign;
    void SetAlign(std::int32_t iAlign);
    std::int32_t GetAlign() const { return m_iTextAlign; }
    void SetTextColor(const NiColorA& kColor);
    const NiColorA& GetTextColor() const { return m_kTextColor; }
    void SetFontStyle(std::int32_t iFontStyle);
    std::int32_t GetFontStyle() const { return m_iFontStyle; }
    // Makes a new text object in the font, of the kind the style asks for (null leaves the box without one).
    void SetFont(NiMBCFont* pkFont);
    // The font of that face and size through the font manager (loaded on first use); false when it cannot be made.
    bool SetFont(const char* pcFaceName, std::int32_t iSize);
    NiMBCFont* GetFont() const;
    NiMBCString2D* GetTextObject() const;
    // The IME manager's length limit, in UTF-16 units.
    void SetMaxLength(std::int32_t iMaxLength) { m_iMaxLength = iMaxLength; }
    std::int32_t GetMaxLength() const { return m_iMaxLength; }
    // The layout's "clearfocus": gaining the focus restores the stored text.
    void SetRestoreOnFocus(bool bRestore) { m_bRestoreOnFocus = bRestore; }
    bool IsRestoreOnFocus() const { return m_bRestoreOnFocus; }
    // The layout's "default": the box took the input method and the focus when its layout was read (kept so that
    // the layout is written back with it).
    void SetDefaultInput(bool bDefault) { m_bDefaultInput = bDefault; }
    bool IsDefaultInput() const { return m_bDefaultInput; }
    // Cleared for a number box by a key that is not a digit; the IME manager then drops the next character.
    bool IsInputEnabled() const { return m_bInputEnabled; }
    void SetInputEnabled(bool bEnabled) { m_bInputEnabled = bEnabled; }

    // Links fired with the text when the box gains the focus (the list is made on first use).
    void AddFocusInCommandLink(std::int32_t iCommandID, const char* pcParam);
    UICommandLinkList* GetFocusInCommandLinks() const { return m_pkFocusInLinks.get(); }

    // The longest start of the text that fits the text object (only a multi-line text object can refuse some).
    NiRefString GetFittingText();
    // A box with the bit of value 4 whose text no longer fits.
    bool IsFull();
    // The IME manager's Korean composition: 1 block caret over the composing syllable, 0 thin caret.
    void SetComposing(std::int32_t iState);
    std::int32_t GetComposing() const { return m_iComposing; }
    // The Japanese composition underline under the text at the caret; an empty text removes it.
    void ShowComposition(std::int32_t iIndex, const char* pcText);
    // The caret's top-left corner on the screen.
    UIPoint GetCaretScreenPos() const;
    // Replaces the caret by a solid block of that size and colour and places it at the caret index.
    void CreateCaret(std::int16_t sWidth, std::int16_t sHeight, const NiColorA& kColor);
    void SetLineSpacing(std::int32_t iPixels);
    // The characters of the display text that stand for the first iChars characters of the raw text (a tag counts
    // as the spaces that replace it).
    std::int32_t ToDisplayIndex(std::int32_t iChars) const;
    // Stores the text into the linked string item, marks it changed and notifies its observers.
    void WriteDataLink(const char* pcText);

    // Read-back of the layout state.
    std::int16_t GetFirstVisible() const { return m_sFirstVisible; }
    std::int16_t GetVisibleEnd() const { return m_sVisibleEnd; }
    std::int16_t GetCaretIndex() const { return m_sCaretIndex; }
    bool IsCaretShown() const { return m_bCaretShown; }
    std::int16_t GetCaretLine() const { return m_sCaretLine; }
    std::int16_t GetCaretColumn() const { return m_sCaretColumn; }
    UIStaticImage* GetCaret() const;
    UIStaticImage* GetCompositionUnderline() const;

private:
    struct TagSpan
    {
        std::int32_t m_iRawStart; // characters of the raw text
        std::int32_t m_iRawEnd;
        std::int32_t m_iSpaces;  // characters of the display text that replace it
        std::int16_t m_sX;       // where the tag starts in the display text, in pixels
        std::uint32_t m_uiChild; // the child made for it, or NO_CHILD
        std::string m_kText;     // the tag as written
    };
    static constexpr std::uint32_t NO_CHILD = 0xFFFFFFFFu;

    // Creates the named command with this box as its argument and posts it to lane 0.
    void PostCommandWithBox(const char* pcName);
    void MakeTextObject();
    // Tags into children and spaces; m_kDisplayText and m_kTags follow.
    void ProcessTags(const char* pcText);
    void ScrollToCaret();
    void ApplyAlignment();
    std::int16_t TextOffsetX() const;
    std::int16_t FontHeight() const;
    bool HasFocusRights() const { return IsFocusEnable() && !m_bReadOnly; }

    NiRefPtr<UIStaticImage> m_spUnderline;
    NiRefPtr<NiMBCString2D> m_spText;
    NiRefPtr<NiMBCFont> m_spFont;
    NiRefString m_kText;
    NiRefString m_kDisplayText;
    std::int16_t m_sFirstVisible = 0;
    std::int16_t m_sVisibleEnd = 0;
    std::int32_t m_iFontStyle = FONT_NORMAL;
    NiColorA m_kTextColor;
    std::int32_t m_iStyle = STYLE_NORMAL;
    bool m_bReadOnly = false;
    std::int32_t m_iMaxLength = DEFAULT_MAX_LENGTH;
    NiRefString m_kStoredText;
    std::int32_t m_iTextAlign = ALIGN_NONE;
    NiRefPtr<UIStaticImage> m_spCaret;
    std::int16_t m_sCaretIndex = 0;
    bool m_bCaretShown = false;
    std::int32_t m_iComposing = 0;
    std::int16_t m_sCaretLine = 0;
    std::int16_t m_sCaretColumn = 0;
    bool m_bInputEnabled = true;
    bool m_bRestoreOnFocus = false;
    std::unique_ptr<UICommandLinkList> m_pkFocusInLinks;
    std::int32_t m_iLineSpacing = 0;
    // The horizontal offset of the shown text from the box's left edge (alignment).
    std::int16_t m_sTextOffset = 0;
    std::vector<TagSpan> m_kTags;
    bool m_bInFocusIn = false;
    bool m_bDefaultInput = false;
};

// Shows the observed string item as the box text.
class UIEditBoxDataLink : public UIDataLink
{
public:
    void OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra) override;
};
