/*
 * Turns a string into a drawn label: tags are cut out of the text and become child objects, the
 * remaining text goes to a text object, and both are shifted to the aligned origin. SetText is the
 * main path and needs a font first, since the text object is made from it on first use. Data items
 * reach the label either through OnDataChanged, which writes to the existing text object directly,
 * or through the data link's OnNotify, which goes through SetText. Colour, style and alignment are
 * kept in the label, so they can be set before there is a text object.
 */
#include "UIStaticText.h"

#include <algorithm>
#include <cstdio>

#include "CAppCommandManager.h"
#include "CAppFontManager.h"
#include "CAppScalarData.h"
#include "NiMBCFont.h"
#include "NiMBCLinkString2D.h"
#include "NiMBCString2D.h"
#include "UIButton.h"
#include "UIEmoticonSource.h"
#include "UIStaticImage.h"
#include "UITextTag.h"

namespace
{
const NiColorA ITEM_LINK_COLOR(1.0f, 1.0f, 0.3f, 1.0f);
const NiColorA NAME_LINK_COLOR(1.0f, 1.0f, 1.0f, 1.0f);

std::int32_t CommandID(const char* pcName)
{
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    return pkCommands != nullptr ? pkCommands->GetCommandID(pcName) : -1;
}

// Rounds down, because the markup pass adds one more space itself: width 18 with spaces 5 wide
// gives 3, so 4 spaces or 20 pixels in the text. A space width of 0 gives 0 instead of a division
// by zero.
std::int32_t SpacesFor(std::int32_t iWidth, std::int32_t iSpace)
{
    return iSpace > 0 ? std::clamp(iWidth / iSpace, 0, UI_TAG_MAX_SPACES) : 0;
}

// A caption for a link button in the default font.
NiRefPtr<UIStaticText> LinkCaption(std::int32_t iSize, const NiColorA& kColor)
{
    NiRefPtr<UIStaticText> spCaption = new UIStaticText;
    CAppFontManager* pkFonts = CAppFontManager::GetInstance();
    NiMBCFont* pkDefault = pkFonts != nullptr ? pkFonts->GetDefaultFont() : nullptr;
    // A size of 0 takes the default font's height. Without a default font the caption gets no
    // font, so its SetText does nothing and its width stays 0.
    if (pkDefault != nullptr)
        spCaption->SetFont(pkDefault->GetFaceName(), iSize > 0 ? iSize : pkDefault->GetHeight());
    spCaption->SetStyle(UIStaticText::STYLE_OUTLINE);
    spCaption->SetColor(kColor);
    return spCaption;
}
} // namespace

UIStaticText::UIStaticText() : m_kColor(1.0f, 1.0f, 1.0f, 1.0f) {}

UIStaticText::~UIStaticText() = default;

NiMBCFont* UIStaticText::GetFont() const
{
    return m_spFont;
}

NiMBCString2D* UIStaticText::GetTextObject() const
{
    return m_spText;
}

void UIStaticText::SetFont(const char* pcFontName, std::int32_t iSize)
{
    CAppFontManager* pkFonts = CAppFontManager::GetInstance();
    if (pkFonts == nullptr || pcFontName == nullptr || iSize <= 0 || iSize > CAppFontManager::MAX_FONT_SIZE)
        return;
    const std::uint16_t usSize = static_cast<std::uint16_t>(iSize);
    pkFonts->AddFont(pcFontName, usSize, FONT_PAGE_SIZE);
    // When the font cannot be found after adding it, the label keeps the font it had.
    if (NiMBCFont* pkFont = pkFonts->FindFont(pcFontName, usSize))
        m_spFont = pkFont;
}

void UIStaticText::MakeTextObject()
{
    const UIRect& kRect = GetRect();
    // The flag decides the object's class only here; later code asks the object itself through
    // IsLinkText before casting.
    if (m_bLinkString)
        m_spText = new NiMBCLinkString2D(m_spFont, kRect.m_sLeft, kRect.m_sTop);
    else
        m_spText = new NiMBCString2D(m_spFont, kRect.m_sLeft, kRect.m_sTop);
}

// Works in a fixed order: make the text object, replace the tags, set the extent, hand over the
// text, size an empty rectangle, then align. The tag pass measures with the text object, so that
// has to exist first.
std::int32_t UIStaticText::SetText(const char* pcText, bool bClearChildren)
{
    if (!m_spFont)
        return 0;
    if (!m_spText)
        MakeTextObject();
    // Checked after the text object is made, so a null text still leaves the label with an object,
    // while the result is 0.
    if (pcText == nullptr)
        return 0;
    std::string kText(pcText);
    ProcessMarkup(kText, bClearChildren);
    const UIRect& kRect = GetRect();
    // An unsized label sets no extent here; it takes its size from the text further down.
    if (kRect.GetWidth() > 0 && kRect.GetHeight() > 0)
        m_spText->SetExtent(static_cast<std::uint16_t>(kRect.GetWidth()),
                            static_cast<std::uint16_t>(kRect.GetHeight()));
    if (m_spText->IsLinkText())
        static_cast<NiMBCLinkString2D*>(m_spText.Get())->SetLinkedText(1, pcText, m_iStyle, m_kColor);
    else
        m_spText->SetTextWithColor(kText.c_str(), m_iStyle, m_kColor);
    // Has to follow the text being set, since the width is measured from the text now held. The
    // height is one line of the font.
    if (kRect.GetWidth() <= 0 || kRect.GetHeight() <= 0)
    {
        UIRect kSized;
        kSized.Set(kRect.m_sLeft, kRect.m_sTop, GetTextWidth(), static_cast<std::int16_t>(m_spFont->GetHeight()));
        UIObjectBase::SetRect(kSized);
    }
    // The text has to be placed in the final rectangle before the children are shifted, because
    // their shift comes from the same aligned origin.
    UpdateRect();
    MoveChildrenToTextOrigin();
    return 1;
}

// Scans from left to right and rewrites kText in place. A tag that yields no child, such as an
// unknown emoticon or an item without a caption, shrinks to a single space.
void UIStaticText::ProcessMarkup(std::string& kText, bool bClearChildren)
{
    if (bClearChildren)
        RemoveAllChildren();
    // Children before this index were there already and are not shifted by
    // MoveChildrenToTextOrigin, so calls that keep children do not move them twice.
    m_uiFirstTagChild = GetChildCount();
    // The width of a space is measured once a tag is found: most texts have none.
    std::int32_t iSpace = -1;
    std::size_t uiFrom = 0;
    UITextTag kTag;
    while (UIFindTag(kText, uiFrom, kTag) == UITagScan::eFound)
    {
        if (iSpace < 0)
            iSpace = static_cast<std::int32_t>(m_spText->GetTextWidth(" "));
        // Measures everything before the tag. Earlier tags are already spaces by now, so their
        // reserved width is included. The cap keeps the value within 16 bits.
        const std::int16_t sX = static_cast<std::int16_t>(
            std::min<std::uint32_t>(m_spText->GetTextWidth(kText.substr(0, kTag.m_uiStart).c_str()), 0x7FFF));
        std::int32_t iSpaces = 0;
        const std::string kParam(kTag.m_kParam);
        if (kTag.m_cCode == 'e')
        {
            std::int32_t iNumber = 0;
            NiRefPtr<UIObjectBase> spPicture;
            if (UIParseEmoticonTag(kParam, iNumber))
                UICloneEmoticon(iNumber, spPicture);
            if (spPicture)
            {
                UIRect kRect;
                kRect.Set(sX, 0, EMOTICON_SIZE, EMOTICON_SIZE);
                spPicture->SetRect(kRect);
                AddChildNode(spPicture);
                iSpaces = SpacesFor(EMOTICON_SIZE, iSpace);
            }
        }
        else if (kTag.m_cCode == 'i')
        {
            const std::string kCaption = UIItemTagCaption(kParam);
            if (!kCaption.empty())
            {
                NiRefPtr<UIButton> spButton = new UIButton;
                // The tag's whole parameter travels with the command as its data.
                spButton->AddCommandLink(CommandID("CID_CHATITEMINFOTOOLTIPSHOW"), kParam.c_str());
                NiRefPtr<UIStaticText> spCaption = LinkCaption(m_spFont ? m_spFont->GetHeight() : 0, ITEM_LINK_COLOR);
                std::int32_t iVertical = 0;
                std::int32_t iHorizontal = 0;
                // The caption takes over the label's own object alignment, unlike the name button
                // below, which centres its caption.
                GetAlign(iVertical, iHorizontal);
                spCaption->SetAlign(iVertical, iHorizontal);
                spCaption->SetText(kCaption.c_str(), true);
                UIRect kRect;
                // The button is as wide as its caption and as high as the label, so the caption
                // has to have its text before this.
                kRect.Set(sX, 0, spCaption->GetTextWidth(), GetRect().GetHeight());
                spButton->SetRect(kRect);
                spButton->SetCaption(spCaption);
                AddChildNode(spButton);
                iSpaces = SpacesFor(spCaption->GetTextWidth(), iSpace);
            }
        }
        else if (kTag.m_cCode == 'n')
        {
            NiRefPtr<UIButton> spButton = new UIButton;
            spButton->SetRightButton(true);
            spButton->AddCommandLink(CommandID("CID_CHATNAMEINFOTOOLTIPSHOW"), kParam.c_str());
            NiRefPtr<UIStaticText> spCaption = LinkCaption(0, NAME_LINK_COLOR);
            spCaption->SetAlign(UIObjectBase::ALIGN_CENTER, UIObjectBase::ALIGN_CENTER);
            // The head of the parameter is the shown name, so "<n|Bob|...>" reads "Bob:", while
            // the command still receives the full parameter.
            spCaption->SetText((std::string(UITagHead(kParam)) + ":").c_str(), true);
            UIRect kRect;
            kRect.Set(sX, 0, spCaption->GetTextWidth(), GetRect().GetHeight());
            spButton->SetRect(kRect);
            spButton->SetCaption(spCaption);
            AddChildNode(spButton);
            iSpaces = SpacesFor(spCaption->GetTextWidth(), iSpace);
        }
        // The extra space makes up for the rounding down in SpacesFor and keeps at least one blank
        // for each tag.
        kText.replace(kTag.m_uiStart, kTag.m_uiEnd - kTag.m_uiStart, static_cast<std::size_t>(iSpaces + 1), ' ');
        // The replacement changes the string's length, so the tag's old end no longer fits. A tag
        // at 5 to 12 replaced by 4 spaces resumes the scan at 9.
        uiFrom = kTag.m_uiStart + static_cast<std::size_t>(iSpaces + 1);
        UpdateRect();
    }
}

// Shifts by a relative amount, so it may run only once after each markup pass; a second call would
// move the same children again.
void UIStaticText::MoveChildrenToTextOrigin()
{
    if (!m_spText)
        return;
    // The children were placed from the text's left-top corner: move them to the aligned origin.
    std::int16_t sX0 = 0;
    std::int16_t sY0 = 0;
    GetTextOrigin(sX0, sY0);
    // A text 100 wide centred in a label 200 wide starts 50 to the right, so a child placed at 30
    // moves to 80.
    const std::int16_t sDX = static_cast<std::int16_t>(sX0 - GetScreenRect().m_sLeft);
    const std::int16_t sDY = static_cast<std::int16_t>(sY0 - GetScreenRect().m_sTop);
    if (sDX == 0 && sDY == 0)
        return;
    for (std::uint32_t i = m_uiFirstTagChild; i < GetChildCount(); i++)
    {
        UIObjectBase* pkChild = GetChildAt(i);
        pkChild->SetPos(static_cast<std::int16_t>(pkChild->GetRect().m_sLeft + sDX),
                        static_cast<std::int16_t>(pkChild->GetRect().m_sTop + sDY));
    }
}

const char* UIStaticText::GetText() const
{
    return m_spText ? m_spText->GetText() : nullptr;
}

std::int16_t UIStaticText::GetTextWidth() const
{
    if (!m_spText)
        return 0;
    // The text object's width is unsigned 32-bit; the cap stops a very long text from turning
    // negative in 16 bits.
    return static_cast<std::int16_t>(std::min<std::uint32_t>(m_spText->GetTextWidth(nullptr), 0x7FFF));
}

std::int16_t UIStaticText::TextHeight() const
{
    if (!m_spFont)
        return 0;
    // Counts at least one line, so an empty or missing text still aligns as one line of the font.
    const std::int32_t iLines = std::max<std::int32_t>(1, m_spText ? m_spText->GetLineCount() : 1);
    return static_cast<std::int16_t>(std::min<std::int32_t>(m_spFont->GetHeight() * iLines, 0x7FFF));
}

// Calculates in 32 bits and clamps at the end. A text larger than the rectangle overhangs it: 140
// wide, centred in 100, gives (100 - 140) / 2 = -20, so it starts 20 left of the rectangle.
void UIStaticText::GetTextOrigin(std::int16_t& sX, std::int16_t& sY) const
{
    const UIRect& kScreen = GetScreenRect();
    const std::int32_t iWidth = GetTextWidth();
    const std::int32_t iHeight = TextHeight();
    std::int32_t iX = kScreen.m_sLeft;
    if (m_iHorizontalTextAlign == ALIGN_RIGHT)
        iX = kScreen.m_sRight - iWidth;
    else if (m_iHorizontalTextAlign == ALIGN_CENTER)
        iX = kScreen.m_sLeft + (GetRect().GetWidth() - iWidth) / 2;
    std::int32_t iY = kScreen.m_sTop;
    if (m_iVerticalTextAlign == 3 || m_iVerticalTextAlign == 4)
        iY = kScreen.m_sBottom - iHeight;
    else if (m_iVerticalTextAlign == ALIGN_CENTER)
        iY = kScreen.m_sTop + (GetRect().GetHeight() - iHeight) / 2;
    sX = static_cast<std::int16_t>(std::clamp(iX, -0x8000, 0x7FFF));
    sY = static_cast<std::int16_t>(std::clamp(iY, -0x8000, 0x7FFF));
}

void UIStaticText::UpdateRect()
{
    // The base runs first because the text origin is derived from the screen rectangle.
    UINode::UpdateRect();
    if (!m_spText)
        return;
    std::int16_t sX = 0;
    std::int16_t sY = 0;
    GetTextOrigin(sX, sY);
    m_spText->SetPosition(sX, sY);
}

// The colour is stored even without a text object, and SetText passes it on later. An equal colour
// does not touch the text object.
void UIStaticText::SetColor(const NiColorA& kColor)
{
    if (m_spText && !(kColor == m_kColor))
        m_spText->SetColor(kColor);
    m_kColor = kColor;
}

void UIStaticText::SetStyle(std::int32_t iStyle)
{
    if (m_spText && iStyle != m_iStyle)
        m_spText->SetStyle(iStyle);
    m_iStyle = iStyle;
}

void UIStaticText::SetTextAlign(std::int32_t iVertical, std::int32_t iHorizontal)
{
    m_iVerticalTextAlign = iVertical;
    m_iHorizontalTextAlign = iHorizontal;
    UpdateRect();
}

void UIStaticText::GetTextAlign(std::int32_t& iVertical, std::int32_t& iHorizontal) const
{
    iVertical = m_iVerticalTextAlign;
    iHorizontal = m_iHorizontalTextAlign;
}

void UIStaticText::SetDisableColor(float fR, float fG, float fB, float fA)
{
    // Allocated on first use; a null pointer is what marks that no disabled colour was set.
    if (!m_pkDisableColor)
        m_pkDisableColor = std::make_unique<NiColorA>();
    *m_pkDisableColor = NiColorA(fR, fG, fB, fA);
}

NiColorA UIStaticText::GetDisableColor() const
{
    return m_pkDisableColor ? *m_pkDisableColor : NiColorA(0.0f, 0.0f, 0.0f, 1.0f);
}

void UIStaticText::SetDisable(bool bDisable)
{
    // Recolours only the text object. m_kColor keeps the normal colour, which is what enabling the
    // label again restores.
    if (m_pkDisableColor && m_spText)
        m_spText->SetColor(bDisable ? *m_pkDisableColor : m_kColor);
    UINode::SetDisable(bDisable);
}

void UIStaticText::SetLinkString(bool bLinkString)
{
    if (bLinkString != m_bLinkString && m_spText && m_spText->GetText() != nullptr)
    {
        const std::string kText(m_spText->GetText());
        SetText(kText.c_str(), true);
    }
    m_bLinkString = bLinkString;
}

void UIStaticText::SetBackground(float fR, float fG, float fB, float fA)
{
    // The background is kept in the text object, not in the label, so a call before the first text
    // is lost.
    if (!m_spText)
        return;
    m_spText->SetBackground(true);
    m_spText->SetBackgroundColor(NiColorA(fR, fG, fB, fA));
}

void UIStaticText::ClearBackground()
{
    if (m_spText)
        m_spText->SetBackground(false);
}

bool UIStaticText::AddLinkString(const char* pcName, std::int32_t iCommandID, const char* pcData)
{
    // The flag can change after the text object was made, so the object's own kind is checked too;
    // the cast below depends on it.
    if (!m_bLinkString || !m_spText || !m_spText->IsLinkText())
        return false;
    return static_cast<NiMBCLinkString2D*>(m_spText.Get())->AddLinkInfo(pcName, iCommandID, pcData);
}

void UIStaticText::RemoveLinkString(const char* pcName)
{
    if (m_bLinkString && m_spText && m_spText->IsLinkText())
        static_cast<NiMBCLinkString2D*>(m_spText.Get())->RemoveLink(pcName);
}

bool UIStaticText::SetLinkText(std::int32_t iMode, const char* pcText)
{
    if (!m_bLinkString || !m_spText || !m_spText->IsLinkText())
        return false;
    static_cast<NiMBCLinkString2D*>(m_spText.Get())->SetLinkedText(iMode, pcText, m_iStyle, m_kColor);
    return true;
}

bool UIStaticText::GetLinkText(std::int32_t iMode, std::string& kOut) const
{
    if (!m_bLinkString || !m_spText || !m_spText->IsLinkText())
        return false;
    NiRefString kText;
    static_cast<const NiMBCLinkString2D*>(m_spText.Get())->GetLinkedText(iMode, kText);
    // A null string from the link text becomes an empty one.
    kOut = kText.IsNull() ? "" : kText.GetText();
    return true;
}

// The two vertical bounds are ignored. Only image children are clipped; for link buttons the cast
// gives null and they are skipped.
void UIStaticText::ClipToHorizontalRange(std::int16_t sMinX, std::int16_t, std::int16_t sMaxX, std::int16_t)
{
    if (m_spText)
        m_spText->ClipHorizontal(sMinX, sMaxX);
    for (std::uint32_t i = 0; i < GetChildCount(); i++)
    {
        if (UIStaticImage* pkImage = NiCastTo<UIStaticImage>(GetChildAt(i)))
            pkImage->ClipToHorizontalRange(sMinX, sMaxX);
    }
}

void UIStaticText::Draw(NiRenderer* pkRenderer)
{
    UINode::Draw(pkRenderer);
    if (!IsShow() || !m_spText)
        return;
    if (m_spText->HasBackground())
        m_spText->DrawBackground(pkRenderer);
    m_spText->Draw(pkRenderer);
}

bool UIStaticText::OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    UIObjectBase* pkChild = UINode::HitTest(kPoint.x, kPoint.y);
    // The test against this label matters: passing the press to itself would call this method
    // again without end.
    return pkChild != nullptr && pkChild != this && pkChild->OnLButtonDown(hWnd, uiMsg, wParam, lParam);
}

bool UIStaticText::OnRButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    UIObjectBase* pkChild = UINode::HitTest(kPoint.x, kPoint.y);
    return pkChild != nullptr && pkChild != this && pkChild->OnRButtonDown(hWnd, uiMsg, wParam, lParam);
}

bool UIStaticText::IsDataTypeSupported(nsDataType eType)
{
    // A range test, so it relies on the order of the nsDataType values; a new kind between the two
    // ends counts as supported.
    return eType >= eINT && eType <= eSTRING;
}

// Formats the value by its kind and writes it to the text object, bypassing SetText. The label's
// rectangle and its font therefore stay as they are, and without a text object the value is not
// shown although the result is true.
bool UIStaticText::OnDataChanged(CAppDataItem* pkItem)
{
    if (pkItem == nullptr)
    {
        // A null item blanks the text and counts as handled.
        if (m_spText)
            m_spText->SetText(" ", true);
        return true;
    }
    if (!IsDataTypeSupported(pkItem->GetDataType()))
        return false;
    // snprintf cuts a longer value at 127 characters, which a very large double can reach.
    char acText[128] = "";
    switch (pkItem->GetDataType())
    {
    case eINT:
    case eUINT:
        std::snprintf(acText, sizeof(acText), "%d", static_cast<CAppNumericData*>(pkItem)->GetInt());
        break;
    case eBOOL:
        std::snprintf(acText, sizeof(acText), "%s", static_cast<CAppBoolData*>(pkItem)->GetValue() ? "TRUE" : "FALSE");
        break;
    case eFLOAT:
        std::snprintf(acText, sizeof(acText), "%f",
                      static_cast<double>(static_cast<CAppNumericData*>(pkItem)->GetFloat()));
        break;
    case eDOUBLE:
        std::snprintf(acText, sizeof(acText), "%.2f", static_cast<CAppDoubleData*>(pkItem)->m_dValue);
        break;
    case eNICOLOR:
    {
        const NiColor& kValue = static_cast<CAppColorData*>(pkItem)->m_kValue;
        std::snprintf(acText, sizeof(acText), "RGB(%f,%f,%f)", static_cast<double>(kValue.r),
                      static_cast<double>(kValue.g), static_cast<double>(kValue.b));
        break;
    }
    // Inside the supported range, but refused here, so the caller gets false.
    case eULONG:
        return false;
    case eSTRING:
    {
        CAppStringData* pkString = static_cast<CAppStringData*>(pkItem);
        const char* pcText = pkString->GetText() != nullptr ? pkString->GetText() : "";
        if (!m_spText)
            return true;
        if (m_bLinkString && m_spText->IsLinkText())
        {
            static_cast<NiMBCLinkString2D*>(m_spText.Get())->SetLinkedText(1, pcText, m_iStyle, pkString->m_kColor);
            return true;
        }
        std::string kText(pcText);
        ProcessMarkup(kText, true);
        // Uses the item's colour for this text alone; m_kColor is unchanged, so a later SetText
        // returns to the label's colour.
        m_spText->SetTextWithColor(kText.c_str(), m_iStyle, pkString->m_kColor);
        // Comes after the text is set, because a centred or right-aligned origin depends on the
        // new width.
        MoveChildrenToTextOrigin();
        return true;
    }
    default:
        return false;
    }
    if (m_spText)
        m_spText->SetText(acText, true);
    return true;
}

void UIStaticText::SetAlpha(float fAlpha)
{
    UINode::SetAlpha(fAlpha);
    // The alpha replaces that of the stored colour and is not multiplied with it, so the former
    // value is gone: 0.5 followed by 1.0 ends fully opaque.
    SetColor(NiColorA(m_kColor.r, m_kColor.g, m_kColor.b, fAlpha));
}

void UIStaticText::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UIStaticText;
}

bool UIStaticText::CopyTo(UIObjectBase* pkTarget)
{
    // The type test comes first, since the cast below is valid only for a static text.
    if (!NiIsKindOf(UIStaticText::ms_kTypeRecord, pkTarget) || !UINode::CopyTo(pkTarget))
        return false;
    UIStaticText* pkText = static_cast<UIStaticText*>(pkTarget);
    pkText->m_spFont = m_spFont;
    pkText->m_bKeyword = m_bKeyword;
    pkText->m_iStyle = m_iStyle;
    pkText->m_kColor = m_kColor;
    pkText->m_iVerticalTextAlign = m_iVerticalTextAlign;
    pkText->m_iHorizontalTextAlign = m_iHorizontalTextAlign;
    pkText->UpdateRect();
    // The flag has to be set before the text, because a target without a text object chooses its
    // kind in SetText. The font is copied earlier for the same reason: SetText does nothing
    // without one.
    pkText->SetLinkString(m_bLinkString);
    if (m_spText && m_spText->GetText() != nullptr)
    {
        const std::string kText(m_spText->GetText());
        pkText->SetText(kText.c_str(), true);
    }
    // Each label owns its disabled colour, so the value is copied. A source without one leaves the
    // target's as it is.
    if (m_pkDisableColor)
        pkText->m_pkDisableColor = std::make_unique<NiColorA>(*m_pkDisableColor);
    return true;
}

// Reads the first observed subject and does nothing unless the owner is a static text. Because it
// uses SetText, tags in a string are resolved and a label without a size takes that of its text,
// unlike in OnDataChanged.
void UIStaticTextDataLink::OnNotify(int32_t, uint32_t, void*)
{
    CAppDataItem* pkItem = GetSubject(0);
    UIStaticText* pkText = NiCastTo<UIStaticText>(GetOwner());
    if (pkItem == nullptr || pkText == nullptr)
        return;
    // Room for 63 characters: the longest finite float in "%f" fits, while a very large double in
    // "%.2f" is cut.
    char acText[64] = "";
    const NiColorA* pkColor = nullptr;
    switch (pkItem->GetDataType())
    {
    case eINT:
    case eUINT:
    case eFLOAT:
    {
        CAppNumericData* pkNumber = static_cast<CAppNumericData*>(pkItem);
        if (pkItem->GetDataType() == eINT)
            std::snprintf(acText, sizeof(acText), "%d", pkNumber->GetInt());
        else if (pkItem->GetDataType() == eUINT)
            std::snprintf(acText, sizeof(acText), "%u", pkNumber->GetUInt());
        else
            std::snprintf(acText, sizeof(acText), "%f", static_cast<double>(pkNumber->GetFloat()));
        pkText->SetText(acText, true);
        // Zero means that the item brings its own colour; otherwise pkColor stays null and the
        // label keeps its present one.
        if (pkNumber->m_ucDefaultColor == 0)
            pkColor = &pkNumber->m_kColor;
        break;
    }
    case eDOUBLE:
    {
        CAppDoubleData* pkNumber = static_cast<CAppDoubleData*>(pkItem);
        std::snprintf(acText, sizeof(acText), "%.2f", pkNumber->m_dValue);
        pkText->SetText(acText, true);
        if (pkNumber->m_ucDefaultColor == 0)
            pkColor = &pkNumber->m_kColor;
        break;
    }
    case eSTRING:
    {
        CAppStringData* pkString = static_cast<CAppStringData*>(pkItem);
        pkText->SetText(pkString->GetText() != nullptr ? pkString->GetText() : "", true);
        if (pkString->m_ucDefaultColor == 0)
            pkColor = &pkString->m_kColor;
        break;
    }
    // Other kinds leave text and colour alone; just the placement is refreshed below.
    default:
        break;
    }
    // Applied after SetText, which still used the label's old colour. SetColor also stores the new
    // one, so it holds for later texts.
    if (pkColor != nullptr)
        pkText->SetColor(*pkColor);
    pkText->UpdateRect();
}
