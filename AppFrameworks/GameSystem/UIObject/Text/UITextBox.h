// UITextBox: a longer text broken into lines that fit the box's width, each line its own text object under the
// previous one (line advance = font size + line space). Emoticon tags reserve space for an 18 x 18 picture added
// as a child; item tags become the item's name in square brackets. The box can grow to the height of its lines
// and scroll them. Built on UINode for the pictures; its type record names UIObjectBase. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "NiColorA.h"
#include "UIDataLink.h"
#include "UINode.h"

class NiMBCFont;
class NiMBCString2D;

class UITextBox : public UINode
{
    NiDeclareTypeRecord(UITextBox, UIObjectBase)

public:
    static constexpr std::uint16_t FONT_PAGE_SIZE = 512;
    static constexpr std::int32_t DEFAULT_LINE_SPACE = 6;

    UITextBox();
    ~UITextBox() override;

    // The children, then the background and the shown lines.
    void Draw(NiRenderer* pkRenderer) override;
    // The node placement, the background on the box, the shown lines one under the other.
    void UpdateRect() override;
    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
    // The font and the alignment (not the text, colour, style or line space); the copy loads its font.
    bool CopyTo(UIObjectBase* pkTarget) override;
    bool OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnLButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // One line towards the start, respectively the end, when there is one to show.
    void ScrollUp() override;
    void ScrollDown() override;
    void SetAlpha(float fAlpha) override;

    // Lays the text out in lines and makes the pictures; a null or empty text changes nothing.
    void SetText(const char* pcText);
    const char* GetText() const { return m_kText.c_str(); }
    void SetFontName(const char* pcName) { m_kFontName = pcName != nullptr ? pcName : ""; }
    const char* GetFontName() const { return m_kFontName.c_str(); }
    void SetFontSize(std::int32_t iSize) { m_iFontSize = iSize; }
    std::int32_t GetFontSize() const { return m_iFontSize; }
    // Completes the font name and size from the default font, loads the font (page size 512) and shows the
    // layout text when there is one.
    void LoadFont();
    void SetLayoutText(const char* pcText) { m_kLayoutText = pcText != nullptr ? pcText : ""; }
    const char* GetLayoutText() const { return m_kLayoutText.c_str(); }
    void SetLineSpace(std::int32_t iPixels) { m_iLineSpace = iPixels; }
    std::int32_t GetLineSpace() const { return m_iLineSpace; }
    void SetAutoHeight(bool bAuto) { m_bAutoHeight = bAuto; }
    bool IsAutoHeight() const { return m_bAutoHeight; }
    void SetColor(const NiColorA& kColor);
    const NiColorA& GetColor() const { return m_kColor; }
    void SetStyle(std::int32_t iStyle);
    std::int32_t GetStyle() const { return m_iStyle; }
    // Only the horizontal alignment applies to the lines: 3 right, 5 centre, else left.
    void SetTextAlign(std::int32_t iVertical, std::int32_t iHorizontal);
    void GetTextAlign(std::int32_t& iVertical, std::int32_t& iHorizontal) const;
    void SetFirstLine(std::uint32_t uiLine);
    std::uint32_t GetFirstLine() const { return m_uiFirstLine; }
    std::uint32_t GetEndLine() const { return m_uiEndLine; }
    std::int32_t GetFittingLines() const { return m_iFittingLines; }
    // Drawn behind the lines at the box's screen rectangle; its parent is cleared.
    void SetBackground(UIObjectBase* pkBackground);
    void ClearLines();
    std::uint32_t GetLineCount() const { return static_cast<std::uint32_t>(m_kLines.size()); }
    NiMBCString2D* GetLine(std::uint32_t uiIndex) const;

private:
    NiMBCFont* FindFont() const;
    // Appends one line with its tags replaced and its emoticon pictures made.
    void MakeLine(const std::string& kText, std::int32_t iSpace);
    // Breaks the text into lines that fit the width.
    void FitLines(NiMBCString2D* pkMeasure, const std::string& kText, std::int32_t iSpace);
    std::int32_t LineAdvance() const;
    std::int16_t LineX(NiMBCString2D* pkLine) const;

    std::vector<NiRefPtr<NiMBCString2D>> m_kLines;
    std::string m_kLayoutText;
    std::string m_kText;
    std::string m_kFontName;
    std::int32_t m_iFontSize = 0;
    std::int32_t m_iStyle = 3;
    NiColorA m_kColor;
    std::uint32_t m_uiFirstLine = 0;
    std::uint32_t m_uiEndLine = 0;
    std::int32_t m_iFittingLines = 0;
    std::int32_t m_iLineSpace = DEFAULT_LINE_SPACE;
    NiRefPtr<UIObjectBase> m_spBackground;
    bool m_bAutoHeight = false;
    std::int32_t m_iVerticalTextAlign = 0;
    std::int32_t m_iHorizontalTextAlign = 0;
};

// Shows the observed item's value in its text box: "%d", "%f", "%.2f" or the string, in the item's colour unless
// the item keeps the control's own; other kinds leave the box empty.
class UITextBoxDataLink : public UIDataLink
{
public:
    void OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra) override;
};
