/*
 * Turns a text with inline tags into a stack of line objects and keeps them placed, coloured and
 * scrolled. SetText drives the layout: it cuts the text where a scratch string object reports it
 * too wide, has each piece appended as a line with its pictures as child nodes, then sets the line
 * window and places everything. That window, from m_uiFirstLine up to but not including
 * m_uiEndLine, is what placing and drawing walk. Layout only looks the font up, while LoadFont is
 * the step that adds it to the font manager. The data link at the end feeds an observed item's
 * value through the same path.
 */
#include "UITextBox.h"

#include <algorithm>
#include <cstdio>

#include "CAppFontManager.h"
#include "CAppScalarData.h"
#include "NiMBCFont.h"
#include "NiMBCString2D.h"
#include "UIEmoticonSource.h"
#include "UITextTag.h"

namespace
{
// Gives enough spaces to cover one picture by dividing its 18 pixels by the width of a space and
// adding one for the remainder. With a 4 pixel space that is 18 / 4 = 4, plus 1, so 5 spaces or 20
// pixels. A width of zero or less gives one space and avoids the division.
std::string EmoticonSpaces(std::int32_t iSpace)
{
    const std::int32_t iCount = iSpace > 0 ? std::min(UI_EMOTICON_SIZE / iSpace, UI_TAG_MAX_SPACES) + 1 : 1;
    return std::string(static_cast<std::size_t>(iCount), ' ');
}

// A rectangle turned inside out has a negative size, which would wrap to a huge unsigned extent
// (-1 to 65535), so it counts as 0.
std::uint16_t Extent(std::int16_t sValue)
{
    return static_cast<std::uint16_t>(std::max<std::int16_t>(sValue, 0));
}
} // namespace

UITextBox::UITextBox() : m_kColor(1.0f, 1.0f, 1.0f, 1.0f) {}

UITextBox::~UITextBox() = default;

NiMBCString2D* UITextBox::GetLine(std::uint32_t uiIndex) const
{
    return uiIndex < m_kLines.size() ? m_kLines[uiIndex].Get() : nullptr;
}

NiMBCFont* UITextBox::FindFont() const
{
    // The size is checked before the cast to 16 bits, so an unset or oversized value gives no font
    // instead of a wrapped size.
    CAppFontManager* pkFonts = CAppFontManager::GetInstance();
    if (pkFonts == nullptr || m_iFontSize <= 0 || m_iFontSize > CAppFontManager::MAX_FONT_SIZE)
        return nullptr;
    return pkFonts->FindFont(m_kFontName.c_str(), static_cast<std::uint16_t>(m_iFontSize));
}

// Name and size are completed first because both AddFont here and the lookup inside SetText use
// them as the key. Values that are already set are kept, so the default font only fills gaps.
void UITextBox::LoadFont()
{
    CAppFontManager* pkFonts = CAppFontManager::GetInstance();
    NiMBCFont* pkDefault = pkFonts->GetDefaultFont();
    if (m_kFontName.empty() && pkDefault != nullptr)
        m_kFontName = pkDefault->GetFaceName();
    if (m_iFontSize <= 0 && pkDefault != nullptr)
        m_iFontSize = pkDefault->GetHeight();
    if (m_iFontSize > 0 && m_iFontSize <= CAppFontManager::MAX_FONT_SIZE)
        pkFonts->AddFont(m_kFontName.c_str(), static_cast<std::uint16_t>(m_iFontSize), FONT_PAGE_SIZE);
    if (!m_kLayoutText.empty())
    {
        const std::string kText = m_kLayoutText;
        SetText(kText.c_str());
    }
}

void UITextBox::ClearLines()
{
    m_kLines.clear();
}

// Works on a copy of the line in which each tag is replaced by what is shown for it: spaces, a
// caption or nothing. Pictures become children as their tags are met, placed as if the line were
// left-aligned, and are shifted at the end once the width of the finished line is known.
void UITextBox::MakeLine(const std::string& kText, std::int32_t iSpace)
{
    const UIRect& kRect = GetRect();
    NiRefPtr<NiMBCString2D> spLine = new NiMBCString2D(FindFont(), kRect.m_sLeft, kRect.m_sTop);
    spLine->SetExtent(Extent(kRect.GetWidth()), Extent(kRect.GetHeight()));
    const std::uint32_t uiLine = static_cast<std::uint32_t>(m_kLines.size());
    const std::uint32_t uiFirstPicture = GetChildCount();
    std::string kShown = kText;
    std::size_t uiFrom = 0;
    UITextTag kTag;
    while (UIFindTag(kShown, uiFrom, kTag) == UITagScan::eFound)
    {
        std::string kInsert;
        if (kTag.m_cCode == 'e')
        {
            kInsert = EmoticonSpaces(iSpace);
            std::int32_t iNumber = 0;
            NiRefPtr<UIObjectBase> spPicture;
            // A bad number or an emoticon that cannot be cloned leaves spPicture empty; the spaces
            // still go in, so the gap stays but no child is added.
            if (UIParseEmoticonTag(kTag.m_kParam, iNumber))
                UICloneEmoticon(iNumber, spPicture);
            if (spPicture)
            {
                // The text before the tag already has its earlier tags replaced, so its width is
                // the picture's offset from the line start. The cap keeps the value within 16
                // bits.
                const std::int32_t iX =
                    std::min<std::uint32_t>(spLine->GetTextWidth(kShown.substr(0, kTag.m_uiStart).c_str()), 0x7FFF);
                // The first line's pictures sit one line space down; each later line one advance further.
                const std::int32_t iY = m_iLineSpace + static_cast<std::int32_t>(uiLine) * LineAdvance();
                UIRect kPicture;
                kPicture.Set(static_cast<std::int16_t>(iX), static_cast<std::int16_t>(std::clamp(iY, -0x8000, 0x7FFF)),
                             UI_EMOTICON_SIZE, UI_EMOTICON_SIZE);
                spPicture->SetRect(kPicture);
                AddChildNode(spPicture);
            }
        }
        else if (kTag.m_cCode == 'i')
        {
            kInsert = UIItemTagCaption(kTag.m_kParam);
        }
        // The tag's parameter is a view into kShown, so it has to be read before this replacement
        // changes the string. The scan goes on behind the inserted text, so a "<" inside an item
        // name is not taken for a tag.
        kShown.replace(kTag.m_uiStart, kTag.m_uiEnd - kTag.m_uiStart, kInsert);
        uiFrom = kTag.m_uiStart + kInsert.size();
    }
    spLine->SetLineSpacing(static_cast<std::int16_t>(m_iLineSpace));
    spLine->SetTextWithColor(kShown.c_str(), m_iStyle, m_kColor);
    if (m_iHorizontalTextAlign == ALIGN_RIGHT || m_iHorizontalTextAlign == ALIGN_CENTER)
    {
        const std::int16_t sOffset = static_cast<std::int16_t>(LineX(spLine) - GetScreenRect().m_sLeft);
        for (std::uint32_t i = uiFirstPicture; i < GetChildCount(); i++)
        {
            UIObjectBase* pkPicture = GetChildAt(i);
            pkPicture->SetPos(static_cast<std::int16_t>(pkPicture->GetRect().m_sLeft + sOffset),
                              pkPicture->GetRect().m_sTop);
        }
    }
    m_kLines.push_back(spLine);
}

// The measuring object takes as much of the rest as fits one line, keeps that part as its text and
// returns where the next line begins. Its text is read right after the call, since the next round
// overwrites it. A null or empty rest ends the loop.
void UITextBox::FitLines(NiMBCString2D* pkMeasure, const std::string& kText, std::int32_t iSpace)
{
    const char* pcRest = kText.c_str();
    while (pcRest != nullptr && *pcRest != '\0')
    {
        const char* pcNext = pkMeasure->SetTextFirstLine(pcRest, false);
        const char* pcFitted = pkMeasure->GetText();
        MakeLine(pcFitted != nullptr ? pcFitted : "", iSpace);
        // A fitting that makes no progress ends the text rather than looping.
        if (pcNext == pcRest)
            break;
        pcRest = pcNext;
    }
}

void UITextBox::SetText(const char* pcText)
{
    if (pcText == nullptr || pcText[0] == '\0')
        return;
    NiMBCFont* pkFont = FindFont();
    ClearLines();
    m_kText = pcText;
    // This drops the pictures of the previous text along with any other child, so a box cannot
    // keep children of its own across a new text.
    RemoveAllChildren();
    const UIRect& kRect = GetRect();
    NiRefPtr<NiMBCString2D> spMeasure = new NiMBCString2D(pkFont, kRect.m_sLeft, kRect.m_sTop);
    spMeasure->SetExtent(Extent(kRect.GetWidth()), Extent(kRect.GetHeight()));
    // The space width is measured once and handed to both the width checks and MakeLine, so an
    // emoticon takes the same number of spaces in each.
    const std::int32_t iSpace = static_cast<std::int32_t>(spMeasure->GetTextWidth(" "));
    const std::uint32_t uiWidth = Extent(kRect.GetWidth());

    std::string kWork = m_kText;
    // Without a "<" there can be no tag, so the whole text goes straight to the plain line
    // breaking.
    if (kWork.find('<') == std::string::npos)
    {
        FitLines(spMeasure, kWork, iSpace);
    }
    else
    {
        std::size_t uiLineStart = 0;
        std::size_t uiPos = 0;
        std::size_t uiLastTagEnd = 0;
        bool bPending = false;
        std::string kMeasure;
        UITextTag kTag;
        for (;;)
        {
            const UITagScan eScan = UIFindTag(kWork, uiPos, kTag);
            if (eScan == UITagScan::eNone)
                break;
            if (eScan == UITagScan::eUnclosed)
            {
                // An unclosed tag ends the text there.
                kWork.resize(kTag.m_uiStart);
                break;
            }
            if (!bPending)
            {
                kMeasure = kWork.substr(uiLineStart, kTag.m_uiStart - uiLineStart);
                bPending = true;
            }
            if (kTag.m_cCode == 'e')
                kMeasure += EmoticonSpaces(iSpace);
            else if (kTag.m_cCode == 'i')
                kMeasure += UIItemTagCaption(kTag.m_kParam);
            // The line is closed before a tag that would overrun the width, and the same tag is
            // then scanned again as the start of the next line. The second condition lets a tag at
            // the line start stay there however wide it is; without it the loop would never get
            // past that tag.
            if (spMeasure->GetTextWidth(kMeasure.c_str()) > uiWidth && kTag.m_uiStart != uiLineStart)
            {
                MakeLine(kWork.substr(uiLineStart, kTag.m_uiStart - uiLineStart), iSpace);
                uiLineStart = kTag.m_uiStart;
                uiPos = kTag.m_uiStart;
                kMeasure.clear();
                bPending = false;
                continue;
            }
            uiPos = kTag.m_uiEnd;
            uiLastTagEnd = kTag.m_uiEnd;
        }
        // A line with at least one tag is still open. If it measures too wide, it is closed right
        // after its last tag and the remainder goes to FitLines, which can treat it as plain text
        // because no complete tag is left in it.
        if (bPending && uiLastTagEnd > uiLineStart)
        {
            kMeasure += kWork.substr(std::min(uiLastTagEnd, kWork.size()));
            if (spMeasure->GetTextWidth(kMeasure.c_str()) > uiWidth)
            {
                MakeLine(kWork.substr(uiLineStart, uiLastTagEnd - uiLineStart), iSpace);
                FitLines(spMeasure, kWork.substr(uiLastTagEnd), iSpace);
            }
            else
            {
                MakeLine(kWork.substr(uiLineStart), iSpace);
            }
        }
        else if (uiLineStart < kWork.size())
        {
            FitLines(spMeasure, kWork.substr(uiLineStart), iSpace);
        }
    }

    // The window runs to the last line again, and a first line kept from an earlier text is pulled
    // back so that it cannot pass the end.
    m_uiEndLine = static_cast<std::uint32_t>(m_kLines.size());
    m_uiFirstLine = std::min(m_uiFirstLine, m_uiEndLine);
    if (!m_kLines.empty())
    {
        const std::int32_t iAdvance = LineAdvance();
        // Only whole lines count: a font size of 12 and a line space of 6 give an advance of 18,
        // so a height of 100 holds 5 lines.
        m_iFittingLines = iAdvance > 0 ? GetScreenRect().GetHeight() / iAdvance : 0;
        // The screen and layout rectangles each grow from their own top, so 3 lines of 18 put both
        // bottoms 54 below. This has to come before UpdateRect, which places the background on the
        // screen rectangle.
        if (m_bAutoHeight)
        {
            const std::int32_t iHeight = static_cast<std::int32_t>(m_uiEndLine) * iAdvance;
            UIRect kScreen = GetScreenRect();
            kScreen.m_sBottom = static_cast<std::int16_t>(std::clamp(kScreen.m_sTop + iHeight, -0x8000, 0x7FFF));
            SetScreenRect(kScreen);
            UIRect kLayout = GetRect();
            kLayout.m_sBottom = static_cast<std::int16_t>(std::clamp(kLayout.m_sTop + iHeight, -0x8000, 0x7FFF));
            SetRect(kLayout);
        }
    }
    UpdateRect();
}

// The spacing stored in the first line wins over m_iLineSpace, so a changed line space has no
// effect until SetText builds new lines.
std::int32_t UITextBox::LineAdvance() const
{
    const std::int32_t iSpacing = m_kLines.empty() ? m_iLineSpace : m_kLines.front()->GetLineSpacing();
    return iSpacing + m_iFontSize;
}

std::int16_t UITextBox::LineX(NiMBCString2D* pkLine) const
{
    const UIRect& kScreen = GetScreenRect();
    const std::int32_t iWidth =
        static_cast<std::int32_t>(std::min<std::uint32_t>(pkLine->GetTextWidth(nullptr), 0x7FFF));
    std::int32_t iX = kScreen.m_sLeft;
    if (m_iHorizontalTextAlign == ALIGN_RIGHT)
        iX = kScreen.m_sRight - iWidth;
    else if (m_iHorizontalTextAlign == ALIGN_CENTER)
        iX = kScreen.m_sLeft + (GetRect().GetWidth() - iWidth) / 2;
    // A right-aligned or centred line wider than the box starts left of it; the clamp only keeps
    // the result within 16 bits.
    return static_cast<std::int16_t>(std::clamp(iX, -0x8000, 0x7FFF));
}

void UITextBox::UpdateRect()
{
    // The node is placed first because the background and the lines below are positioned from its
    // screen rectangle.
    UINode::UpdateRect();
    if (m_spBackground)
        m_spBackground->SetRect(GetScreenRect());
    std::int32_t iY = GetScreenRect().m_sTop;
    // The second bound matters because ClearLines empties the list without touching m_uiEndLine.
    // Lines before the first one take no height, so the first shown line sits at the top of the
    // box.
    for (std::uint32_t i = m_uiFirstLine; i < m_uiEndLine && i < m_kLines.size(); i++)
    {
        NiMBCString2D* pkLine = m_kLines[i];
        pkLine->SetPosition(LineX(pkLine), static_cast<std::int16_t>(std::clamp(iY, -0x8000, 0x7FFF)));
        iY += pkLine->GetLineSpacing() + m_iFontSize;
    }
}

void UITextBox::Draw(NiRenderer* pkRenderer)
{
    UINode::Draw(pkRenderer);
    if (!IsShow())
        return;
    if (m_spBackground)
        m_spBackground->Draw(pkRenderer);
    for (std::uint32_t i = m_uiFirstLine; i < m_uiEndLine && i < m_kLines.size(); i++)
    {
        if (m_kLines[i]->HasBackground())
            m_kLines[i]->DrawBackground(pkRenderer);
        m_kLines[i]->Draw(pkRenderer);
    }
}

void UITextBox::SetColor(const NiColorA& kColor)
{
    // Existing lines are touched only on a change; lines made later take the stored colour in
    // MakeLine.
    if (!(kColor == m_kColor))
    {
        for (const NiRefPtr<NiMBCString2D>& spLine : m_kLines)
            spLine->SetColor(kColor);
    }
    m_kColor = kColor;
}

void UITextBox::SetStyle(std::int32_t iStyle)
{
    if (iStyle != m_iStyle)
    {
        for (const NiRefPtr<NiMBCString2D>& spLine : m_kLines)
            spLine->SetStyle(iStyle);
    }
    m_iStyle = iStyle;
}

void UITextBox::SetTextAlign(std::int32_t iVertical, std::int32_t iHorizontal)
{
    m_iVerticalTextAlign = iVertical;
    m_iHorizontalTextAlign = iHorizontal;
    UpdateRect();
}

void UITextBox::GetTextAlign(std::int32_t& iVertical, std::int32_t& iHorizontal) const
{
    iVertical = m_iVerticalTextAlign;
    iHorizontal = m_iHorizontalTextAlign;
}

void UITextBox::SetFirstLine(std::uint32_t uiLine)
{
    m_uiFirstLine = uiLine;
    UpdateRect();
}

void UITextBox::SetBackground(UIObjectBase* pkBackground)
{
    // The background is not in the child list, which is why drawing, placing and alpha each pass
    // on to it by hand. Null removes it.
    m_spBackground = pkBackground;
    if (m_spBackground)
    {
        m_spBackground->SetParent(nullptr);
        m_spBackground->SetRect(GetScreenRect());
    }
}

bool UITextBox::OnLButtonDown(HWND, UINT, WPARAM, LPARAM)
{
    return true;
}

bool UITextBox::OnLButtonUp(HWND, UINT, WPARAM, LPARAM)
{
    return true;
}

void UITextBox::ScrollUp()
{
    if (m_uiFirstLine == 0)
        return;
    // Both ends move together, so the number of lines in the window stays the same.
    m_uiFirstLine--;
    m_uiEndLine--;
    UpdateRect();
}

void UITextBox::ScrollDown()
{
    // Nothing moves when the whole text fits the box or the window already reaches the last line.
    if (static_cast<std::int32_t>(m_kLines.size()) <= m_iFittingLines || m_uiEndLine >= m_kLines.size())
        return;
    m_uiFirstLine++;
    m_uiEndLine++;
    UpdateRect();
}

void UITextBox::SetAlpha(float fAlpha)
{
    UINode::SetAlpha(fAlpha);
    if (m_spBackground)
        m_spBackground->SetAlpha(fAlpha);
    for (std::uint32_t i = m_uiFirstLine; i < m_kLines.size(); i++)
    {
        NiColorA kColor = m_kLines[i]->GetColor();
        kColor.a = fAlpha;
        m_kLines[i]->SetColor(kColor);
    }
    SetStoredAlpha(fAlpha);
}

void UITextBox::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UITextBox;
}

bool UITextBox::CopyTo(UIObjectBase* pkTarget)
{
    // The type check comes first, as the cast below relies on it.
    if (!NiIsKindOf(UITextBox::ms_kTypeRecord, pkTarget) || !UINode::CopyTo(pkTarget))
        return false;
    UITextBox* pkBox = static_cast<UITextBox*>(pkTarget);
    pkBox->m_kFontName = m_kFontName;
    pkBox->m_iFontSize = m_iFontSize;
    pkBox->m_iVerticalTextAlign = m_iVerticalTextAlign;
    pkBox->m_iHorizontalTextAlign = m_iHorizontalTextAlign;
    // With an empty layout text LoadFont only loads the font; otherwise it would lay that text out
    // in the copy.
    pkBox->m_kLayoutText.clear();
    pkBox->LoadFont();
    return true;
}

void UITextBoxDataLink::OnNotify(int32_t, uint32_t, void*)
{
    CAppDataItem* pkItem = GetSubject(0);
    UITextBox* pkBox = NiCastTo<UITextBox>(GetOwner());
    if (pkItem == nullptr || pkBox == nullptr)
        return;
    // SetText ignores an empty text, so the old lines are removed here; otherwise an item that
    // became empty would go on showing its last value.
    pkBox->ClearLines();
    char acText[64] = "";
    const NiColorA* pkColor = nullptr;
    switch (pkItem->GetDataType())
    {
    case eINT:
    case eUINT:
    case eFLOAT:
    {
        CAppNumericData* pkNumber = static_cast<CAppNumericData*>(pkItem);
        if (pkItem->GetDataType() == eFLOAT)
            std::snprintf(acText, sizeof(acText), "%f", static_cast<double>(pkNumber->GetFloat()));
        else
            std::snprintf(acText, sizeof(acText), "%d", pkNumber->GetInt());
        pkBox->SetText(acText);
        if (pkNumber->m_ucDefaultColor == 0)
            pkColor = &pkNumber->m_kColor;
        break;
    }
    case eDOUBLE:
    {
        CAppDoubleData* pkNumber = static_cast<CAppDoubleData*>(pkItem);
        // A double can be longer than the buffer; from about 1e60 on snprintf cuts the text to 63
        // characters.
        std::snprintf(acText, sizeof(acText), "%.2f", pkNumber->m_dValue);
        pkBox->SetText(acText);
        if (pkNumber->m_ucDefaultColor == 0)
            pkColor = &pkNumber->m_kColor;
        break;
    }
    case eSTRING:
    {
        CAppStringData* pkString = static_cast<CAppStringData*>(pkItem);
        pkBox->SetText(pkString->GetText());
        if (pkString->m_ucDefaultColor == 0)
            pkColor = &pkString->m_kColor;
        break;
    }
    default:
        break;
    }
    // The colour comes after the text so that it reaches the lines just built.
    if (pkColor != nullptr)
        pkBox->SetColor(*pkColor);
    pkBox->UpdateRect();
}
