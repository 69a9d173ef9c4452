// UIStaticText: the text label: a multi-byte text in a font, style and colour, aligned inside the object's
// rectangle, optionally on a background block. Inline tags of chat lines are replaced by blank space and a child
// placed over it: "<e|n>" an emoticon picture, "<i|kind,index|...>" a yellow "[item name]" button posting the
// item tooltip command, "<n|name|...>" a "name:" button (also on the right mouse button) posting the name tooltip
// command. Built on UINode for those children; its type record names UIObjectBase. The label itself is never hit.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "NiColorA.h"
#include "UIDataLink.h"
#include "UINode.h"

class NiMBCFont;
class NiMBCString2D;

class UIStaticText : public UINode
{
    NiDeclareTypeRecord(UIStaticText, UIObjectBase)

public:
    enum
    {
        STYLE_NORMAL = 0,
        STYLE_BOLD = 1,
        STYLE_UNDERLINE = 2,
        STYLE_OUTLINE = 3
    };
    static constexpr std::uint16_t FONT_PAGE_SIZE = 512;
    static constexpr std::int16_t EMOTICON_SIZE = 18;

    UIStaticText();
    ~UIStaticText() override;

    // The children, then the text (its background first).
    void Draw(NiRenderer* pkRenderer) override;
    // The node placement, then the text at its aligned origin.
    void UpdateRect() override;
    // Shows the disabled colour while disabled (when one is set).
    void SetDisable(bool bDisable) override;
    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
    bool CopyTo(UIObjectBase* pkTarget) override;
    // The child under the point gets the press; not handled when there is none.
    bool OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnRButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // The kinds eINT to eSTRING.
    bool IsDataTypeSupported(nsDataType eType) override;
    // Writes the item's value into the text (no resizing); false for eULONG and unsupported kinds.
    bool OnDataChanged(CAppDataItem* pkItem) override;
    void SetAlpha(float fAlpha) override;

    // Loads the font through the font manager (page size 512) and keeps it; used by texts made afterwards.
    void SetFont(const char* pcFontName, std::int32_t iSize);
    NiMBCFont* GetFont() const;
    // Runs the markup pass and shows the text; 0 without a font or a text, else 1. A zero-sized object takes the
    // size of its text.
    std::int32_t SetText(const char* pcText, bool bClearChildren);
    // The shown text (tags replaced), or null before the first text.
    const char* GetText() const;
    std::int16_t GetTextWidth() const;
    void SetColor(const NiColorA& kColor);
    const NiColorA& GetColor() const { return m_kColor; }
    void SetStyle(std::int32_t iStyle);
    std::int32_t GetStyle() const { return m_iStyle; }
    // Vertical 3 or 4 bottom, 5 centre, else top; horizontal 3 right, 5 centre, else left.
    void SetTextAlign(std::int32_t iVertical, std::int32_t iHorizontal);
    void GetTextAlign(std::int32_t& iVertical, std::int32_t& iHorizontal) const;
    void SetKeyword(bool bKeyword) { m_bKeyword = bKeyword; }
    bool IsKeyword() const { return m_bKeyword; }
    void SetDisableColor(float fR, float fG, float fB, float fA);
    bool HasDisableColor() const { return m_pkDisableColor != nullptr; }
    // Opaque black when none was set.
    NiColorA GetDisableColor() const;
    // The kind of text object (plain or with command links) is chosen when the first text makes it.
    void SetLinkString(bool bLinkString);
    bool IsLinkString() const { return m_bLinkString; }
    void SetBackground(float fR, float fG, float fB, float fA);
    void ClearBackground();
    // Link texts: nothing (false) unless the link-string flag is set and there is a text object.
    bool AddLinkString(const char* pcName, std::int32_t iCommandID, const char* pcData);
    void RemoveLinkString(const char* pcName);
    bool SetLinkText(std::int32_t iMode, const char* pcText);
    bool GetLinkText(std::int32_t iMode, std::string& kOut) const;
    // Clips the text and the emoticon pictures to the horizontal range.
    void ClipToHorizontalRange(std::int16_t sMinX, std::int16_t sMinY, std::int16_t sMaxX, std::int16_t sMaxY);

    NiMBCString2D* GetTextObject() const;

private:
    void MakeTextObject();
    // Replaces the tags of kText by spaces and makes their children.
    void ProcessMarkup(std::string& kText, bool bClearChildren);
    // The tag children were placed from the text's left-top corner: moves them by the aligned origin of the text
    // now shown.
    void MoveChildrenToTextOrigin();
    // The aligned origin of the text on the screen.
    void GetTextOrigin(std::int16_t& sX, std::int16_t& sY) const;
    std::int16_t TextHeight() const;

    NiRefPtr<NiMBCString2D> m_spText;
    NiRefPtr<NiMBCFont> m_spFont;
    bool m_bKeyword = false;
    std::int32_t m_iVerticalTextAlign = 0;
    std::int32_t m_iHorizontalTextAlign = 0;
    std::int32_t m_iStyle = STYLE_OUTLINE;
    NiColorA m_kColor;
    std::unique_ptr<NiColorA> m_pkDisableColor;
    bool m_bLinkString = false;
    // The first child made by the last markup pass.
    std::uint32_t m_uiFirstTagChild = 0;
};

// Shows the observed item's value in its static text: "%d", "%u", "%f", "%.2f" or the string, in the item's
// colour unless the item keeps the control's own.
class UIStaticTextDataLink : public UIDataLink
{
public:
    void OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra) override;
};
