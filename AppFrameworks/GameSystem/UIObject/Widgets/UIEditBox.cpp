/*
 * Lays out an editable text in which tags stand for pictures and link buttons, and places the
 * caret in it. A changed text is kept raw in m_kText and goes through UpdateDisplayText, which
 * lets ProcessTags swap tags for blanks and child objects and ScrollToCaret pick the part a
 * one-line box shows, then fills the text object and moves the children. Caret and visible range
 * count characters of the display text, not of the raw text; ToDisplayIndex converts from one to
 * the other. Without a font there is no text object, and the text is only stored until SetFont
 * lays it out.
 */
#include "UIEditBox.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppFontManager.h"
#include "CAppScalarData.h"
#include "NiMBCFont.h"
#include "NiMBCLinkString2D.h"
#include "NiMBCString2D.h"
#include "UIButton.h"
#include "UICommandLink.h"
#include "UIEmoticonSource.h"
#include "UIFocusManager.h"
#include "UIPeerCalls.h"
#include "UIStaticImage.h"
#include "UIStaticText.h"
#include "UITextTag.h"
#include "winnls.h"

namespace
{
namespace eb
{
const NiColorA WHITE(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA ITEM_LINK_COLOR(1.0f, 1.0f, 0.3f, 1.0f);
const NiColorA UNDERLINE_COLOR(0.9f, 0.9f, 0.9f, 0.9f);
constexpr std::int32_t TEXT_STYLE_PLAIN = 3;
constexpr std::uint16_t FONT_PAGE_SIZE = 512;

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536.
std::int16_t Clamp16(std::int32_t iValue)
{
    return static_cast<std::int16_t>(std::clamp(iValue, -0x8000, 0x7FFF));
}

// Characters of a multi-byte text within its first uiBytes bytes (a lead byte and its trail count once).
std::int32_t CharsIn(const char* pcText, std::size_t uiBytes)
{
    std::int32_t iChars = 0;
    std::size_t i = 0;
    while (i < uiBytes && pcText[i] != '\0')
    {
        // The look at the next byte keeps a lone lead byte at the end of the text from skipping
        // the terminator. A lead byte, its trail byte and one plain letter are 3 bytes but 2
        // characters.
        i += (IsDBCSLeadByte(static_cast<BYTE>(pcText[i])) && pcText[i + 1] != '\0') ? 2 : 1;
        ++iChars;
    }
    return iChars;
}

std::int32_t CommandID(const char* pcName)
{
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    return pkCommands != nullptr ? pkCommands->GetCommandID(pcName) : -1;
}

// Rounds down: 50 pixels with blanks 8 wide give 6, as long as UI_TAG_MAX_SPACES allows it. A
// blank without width gives 0 rather than a division by zero; ProcessTags adds one more blank to
// the result.
std::int32_t SpacesFor(std::int32_t iWidth, std::int32_t iSpace)
{
    return iSpace > 0 ? std::clamp(iWidth / iSpace, 0, UI_TAG_MAX_SPACES) : 0;
}

NiRefPtr<UIStaticText> LinkCaption(NiMBCFont* pkFont, const NiColorA& kColor)
{
    NiRefPtr<UIStaticText> spCaption = new UIStaticText;
    if (pkFont != nullptr)
        spCaption->SetFont(pkFont->GetFaceName(), pkFont->GetHeight());
    spCaption->SetStyle(UIStaticText::STYLE_OUTLINE);
    spCaption->SetColor(kColor);
    return spCaption;
}
} // namespace eb
} // namespace

void UIEditBox::PostCommandWithBox(const char* pcName)
{
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
    if (pkCommands == nullptr || pkQueue == nullptr)
        return;
    if (CAppCommandBase* pkCommand = pkCommands->CreateCommand(pcName))
    {
        // The hot-key commands take the box itself through their argument.
        pkCommand->SetArgument(reinterpret_cast<const char*>(this));
        pkQueue->Post(0, pkCommand);
    }
}

UIEditBox::UIEditBox() : m_kTextColor(eb::WHITE)
{
    SetFocusEnable(true);
}

UIEditBox::~UIEditBox()
{
    // The input method forgets the box without its focus operations (they would hand the dying box out).
    UIPeer::ImeForgetEditBox(this);
}

NiMBCFont* UIEditBox::GetFont() const
{
    return m_spFont;
}

NiMBCString2D* UIEditBox::GetTextObject() const
{
    return m_spText;
}

UIStaticImage* UIEditBox::GetCaret() const
{
    return m_spCaret;
}

UIStaticImage* UIEditBox::GetCompositionUnderline() const
{
    return m_spUnderline;
}

const char* UIEditBox::GetText() const
{
    return m_kText.IsNull() ? "" : m_kText.GetText();
}

const char* UIEditBox::GetDisplayText() const
{
    return m_kDisplayText.IsNull() ? "" : m_kDisplayText.GetText();
}

const char* UIEditBox::GetStoredText() const
{
    return m_kStoredText.IsNull() ? "" : m_kStoredText.GetText();
}

std::int16_t UIEditBox::FontHeight() const
{
    return m_spFont ? static_cast<std::int16_t>(std::min<std::int32_t>(m_spFont->GetHeight(), 0x7FFF)) : 0;
}

// The style decides the class of the text object, so a change of link style or font needs a new
// one. Colour, font style and line spacing are put back from the members, but the text is not: the
// caller has to run UpdateDisplayText afterwards, as SetFont does.
void UIEditBox::MakeTextObject()
{
    if (!m_spFont)
    {
        m_spText = nullptr;
        return;
    }
    const UIRect& kScreen = GetScreenRect();
    if ((m_iStyle & STYLE_LINKTEXT) != 0)
        m_spText = new NiMBCLinkString2D(m_spFont, kScreen.m_sLeft, kScreen.m_sTop);
    else
        m_spText = new NiMBCString2D(m_spFont, kScreen.m_sLeft, kScreen.m_sTop);
    m_spText->SetStyle(m_iFontStyle);
    m_spText->SetColor(m_kTextColor);
    if (m_iLineSpacing != 0)
        m_spText->SetLineSpacing(static_cast<std::int16_t>(m_iLineSpacing));
}

void UIEditBox::SetFont(NiMBCFont* pkFont)
{
    m_spFont = pkFont;
    MakeTextObject();
    if (m_spText && !m_kText.IsNull())
    {
        const std::string kText(GetText());
        UpdateDisplayText(kText.c_str());
    }
}

bool UIEditBox::SetFont(const char* pcFaceName, std::int32_t iSize)
{
    CAppFontManager* pkFonts = CAppFontManager::GetInstance();
    // The range is checked before the size is narrowed to 16 bits, where a larger value could
    // wrap.
    if (pkFonts == nullptr || pcFaceName == nullptr || iSize <= 0 || iSize > CAppFontManager::MAX_FONT_SIZE)
        return false;
    const std::uint16_t usSize = static_cast<std::uint16_t>(iSize);
    pkFonts->AddFont(pcFaceName, usSize, eb::FONT_PAGE_SIZE);
    NiMBCFont* pkFont = pkFonts->FindFont(pcFaceName, usSize);
    if (pkFont == nullptr)
        return false;
    SetFont(pkFont);
    return true;
}

void UIEditBox::SetStyle(std::int32_t iStyle)
{
    // The exclusive or leaves the bits that differ, so this is true only when the link bit is
    // switched on or off. Other style changes keep the text object and do not lay out the text
    // here.
    const bool bKindChanges = ((iStyle ^ m_iStyle) & STYLE_LINKTEXT) != 0;
    m_iStyle = iStyle;
    if (bKindChanges && m_spFont)
        SetFont(m_spFont);
}

void UIEditBox::SetAlign(std::int32_t iAlign)
{
    m_iTextAlign = iAlign;
    if (!m_kText.IsNull())
    {
        const std::string kText(GetText());
        UpdateDisplayText(kText.c_str());
    }
    UpdateRect();
    SetCaretIndex(m_sCaretIndex);
}

void UIEditBox::SetTextColor(const NiColorA& kColor)
{
    if (m_spText && !(kColor == m_kTextColor))
        m_spText->SetColor(kColor);
    // Kept without a text object too, so that MakeTextObject can apply it when a font arrives.
    m_kTextColor = kColor;
}

void UIEditBox::SetFontStyle(std::int32_t iFontStyle)
{
    if (m_spText && iFontStyle != m_iFontStyle)
        m_spText->SetStyle(iFontStyle);
    m_iFontStyle = iFontStyle;
}

void UIEditBox::SetLineSpacing(std::int32_t iPixels)
{
    m_iLineSpacing = iPixels;
    if (m_spText)
        m_spText->SetLineSpacing(static_cast<std::int16_t>(iPixels));
}

void UIEditBox::AddFocusInCommandLink(std::int32_t iCommandID, const char* pcParam)
{
    if (!m_pkFocusInLinks)
        m_pkFocusInLinks = std::make_unique<UICommandLinkList>();
    m_pkFocusInLinks->Add(new UICommandLink(iCommandID, pcParam));
}

// Text ------------------------------------------------------------------------------------------------------------

void UIEditBox::SetText(const char* pcText, std::int32_t, const NiColorA&)
{
    // Null counts as empty. The style and colour arguments are not used; the look comes from
    // SetFontStyle and SetTextColor.
    if (pcText == nullptr)
        pcText = "";
    // Setting the same text again stops here, so it neither posts the hot-key command nor lays out
    // the box. A null m_kText passes even for an empty text.
    if (!m_kText.IsNull() && std::strcmp(m_kText.GetText(), pcText) == 0)
        return;
    m_kText = pcText;
    if (m_iStyle == STYLE_HOTKEY)
        PostCommandWithBox("CID_UIEDITBOXHOTKEYINPUT");
    const std::string kText(pcText);
    UpdateDisplayText(kText.c_str());
}

// Builds the display text and one TagSpan per replaced tag. The raw text ab, a tag of 10
// single-byte characters and cd, with 3 blanks computed for the child, becomes ab, 4 blanks and
// cd; the span then holds raw start 2, raw end 12 and 4 blanks. Needs the text object for
// measuring, so UpdateDisplayText calls it only when there is one.
void UIEditBox::ProcessTags(const char* pcText)
{
    // The children of the last layout are kept for the tags that come back unchanged at the same place in the
    // order (typing next to tags makes no new pictures or buttons).
    std::vector<TagSpan> kOldTags;
    kOldTags.swap(m_kTags);
    std::vector<NiRefPtr<UIObjectBase>> kOldChildren;
    for (std::uint32_t i = 0; i < GetChildCount(); ++i)
        kOldChildren.emplace_back(GetChildAt(i));
    // The references gathered above keep the old children alive through this, so that unchanged
    // tags can add them again.
    RemoveAllChildren();
    const std::string_view kRaw(pcText);
    std::string kDisplay;
    kDisplay.reserve(kRaw.size());
    const std::int32_t iSpace = static_cast<std::int32_t>(m_spText->GetTextWidth(" "));
    const std::int16_t sHeight = GetRect().GetHeight();
    std::size_t uiFrom = 0;
    // Widths and character counts add up piece by piece, so each is measured once.
    std::int32_t iDisplayWidth = 0;
    std::int32_t iRawChars = 0;
    UITextTag kTag;
    while (UIFindTag(kRaw, uiFrom, kTag) == UITagScan::eFound)
    {
        const std::string kPiece(kRaw.substr(uiFrom, kTag.m_uiStart - uiFrom));
        kDisplay += kPiece;
        iDisplayWidth +=
            static_cast<std::int32_t>(std::min<std::uint32_t>(m_spText->GetTextWidth(kPiece.c_str()), 0x7FFF));
        iRawChars += eb::CharsIn(kPiece.c_str(), kPiece.size());
        uiFrom = kTag.m_uiEnd;
        const std::int16_t sX = eb::Clamp16(iDisplayWidth);
        const std::string kParam(kTag.m_kParam);
        const std::string kTagText(kRaw.substr(kTag.m_uiStart, kTag.m_uiEnd - kTag.m_uiStart));
        NiRefPtr<UIObjectBase> spChild;
        std::int32_t iSpaces = 0;
        const std::size_t uiOrdinal = m_kTags.size();
        // Position in the order and tag text must both match. When a tag is inserted in front, the
        // following ones are compared with their neighbours and rebuilt unless the texts are
        // equal.
        if (uiOrdinal < kOldTags.size() && kOldTags[uiOrdinal].m_kText == kTagText)
        {
            const TagSpan& kOld = kOldTags[uiOrdinal];
            if (kOld.m_uiChild != NO_CHILD && kOld.m_uiChild < kOldChildren.size())
            {
                spChild = kOldChildren[kOld.m_uiChild];
                // The last layout may have hidden it for lying off the left edge.
                spChild->SetShow(true);
            }
            // The stored count includes the extra blank that is added again below: 7 stored gives
            // 6 here and 7 in the new span.
            iSpaces = kOld.m_iSpaces - 1;
        }
        else if (kTag.m_cCode == 'e')
        {
            std::int32_t iNumber = 0;
            // A tag that cannot be parsed or an emoticon that cannot be cloned leaves no child,
            // yet the blanks are reserved all the same.
            if (UIParseEmoticonTag(kParam, iNumber))
                UICloneEmoticon(iNumber, spChild);
            if (spChild)
            {
                UIRect kRect;
                kRect.Set(sX, 0, UI_EMOTICON_SIZE, UI_EMOTICON_SIZE);
                spChild->SetRect(kRect);
            }
            iSpaces = eb::SpacesFor(UI_EMOTICON_SIZE, iSpace);
        }
        else if (kTag.m_cCode == 'i' || kTag.m_cCode == 'n')
        {
            std::string kCaption;
            if (kTag.m_cCode == 'i')
            {
                std::int32_t iKind = 0;
                std::uint16_t usIndex = 0;
                if (!UIParseItemTag(kParam, iKind, usIndex))
                {
                    // An item tag of an unknown kind stays in the text as it is.
                    kDisplay += kTagText;
                    iDisplayWidth += static_cast<std::int32_t>(
                        std::min<std::uint32_t>(m_spText->GetTextWidth(kTagText.c_str()), 0x7FFF));
                    iRawChars += static_cast<std::int32_t>(kTagText.size());
                    continue;
                }
                kCaption = UIItemTagCaption(kParam);
            }
            else
                kCaption = std::string(UITagHead(kParam)) + ":";
            // An empty caption makes no button; the tag is then replaced by a single blank, as are
            // tags with other codes.
            if (!kCaption.empty())
            {
                const bool bItem = kTag.m_cCode == 'i';
                NiRefPtr<UIButton> spButton = new UIButton;
                spButton->AddCommandLink(
                    eb::CommandID(bItem ? "CID_CHATITEMINFOTOOLTIPSHOW" : "CID_CHATNAMEINFOTOOLTIPSHOW"),
                    kParam.c_str());
                NiRefPtr<UIStaticText> spCaption = eb::LinkCaption(m_spFont, bItem ? eb::ITEM_LINK_COLOR : eb::WHITE);
                spCaption->SetText(kCaption.c_str(), true);
                UIRect kRect;
                kRect.Set(sX, 0, spCaption->GetTextWidth(), sHeight);
                spButton->SetRect(kRect);
                spButton->SetCaption(spCaption);
                iSpaces = eb::SpacesFor(spCaption->GetTextWidth(), iSpace);
                spChild = spButton.Get();
            }
        }
        if (spChild)
            AddChildNode(spChild);
        const std::int32_t iRawStart = iRawChars;
        const std::int32_t iRawEnd = iRawStart + static_cast<std::int32_t>(kTag.m_uiEnd - kTag.m_uiStart);
        iRawChars = iRawEnd;
        // The child index is that of the node just added. The one blank on top of iSpaces covers
        // the remainder that SpacesFor rounds away: a caption 50 wide over blanks of 8 needs 7 of
        // them, not 6.
        m_kTags.push_back({iRawStart, iRawEnd, iSpaces + 1, sX, spChild ? GetChildCount() - 1 : NO_CHILD, kTagText});
        kDisplay.append(static_cast<std::size_t>(iSpaces + 1), ' ');
        iDisplayWidth += iSpace * (iSpaces + 1);
    }
    // Text from the point where the scan stopped finding tags is taken over unchanged. The limit
    // keeps substr from throwing if uiFrom lies past the end.
    kDisplay.append(kRaw.substr(std::min(uiFrom, kRaw.size())));
    m_kDisplayText = kDisplay.c_str();
}

// Converts a count of raw characters into one of display characters by correcting for each tag
// before it. With ab, a 10-character tag shown as 4 blanks, and cd, raw 13 becomes 13 + 4 - 10 =
// 7, just behind the c. A position inside the tag lands behind its blanks: raw 5 becomes 5 + 4 - 3
// = 6.
std::int32_t UIEditBox::ToDisplayIndex(std::int32_t iChars) const
{
    std::int32_t iResult = iChars;
    for (const TagSpan& kTag : m_kTags)
    {
        if (kTag.m_iRawEnd <= iChars)
            iResult += kTag.m_iSpaces - (kTag.m_iRawEnd - kTag.m_iRawStart);
        else if (kTag.m_iRawStart < iChars)
            iResult += kTag.m_iSpaces - (iChars - kTag.m_iRawStart);
    }
    const std::int32_t iDisplayChars = eb::CharsIn(GetDisplayText(), std::strlen(GetDisplayText()));
    return std::clamp(iResult, 0, iDisplayChars);
}

// Chooses the characters from m_sFirstVisible up to, but not including, m_sVisibleEnd that fit the
// box and leave the caret inside. With characters 10 wide, a box of 50, first 0 and caret 8, the
// start moves to 3, where the caret stands exactly at the right edge. Expects the text object,
// which does the measuring.
void UIEditBox::ScrollToCaret()
{
    const char* pcDisplay = GetDisplayText();
    const std::int32_t iChars = eb::CharsIn(pcDisplay, std::strlen(pcDisplay));
    if ((m_iStyle & STYLE_MULTILINE) != 0)
    {
        m_sFirstVisible = 0;
        m_sVisibleEnd = eb::Clamp16(iChars);
        return;
    }
    const std::int32_t iWidth = GetRect().GetWidth();
    const std::int32_t iCaret = std::clamp<std::int32_t>(m_sCaretIndex, 0, iChars);
    std::int32_t iFirst = std::clamp<std::int32_t>(m_sFirstVisible, 0, iChars);
    const auto Width = [&](std::int32_t iFrom, std::int32_t iTo)
    {
        return static_cast<std::int32_t>(
            m_spText->GetCharRangeWidth(pcDisplay, static_cast<std::uint32_t>(iFrom), static_cast<std::uint32_t>(iTo)));
    };
    if (iFirst > iCaret)
        iFirst = iCaret;
    if (Width(iFirst, iCaret) > iWidth)
    {
        while (iFirst < iCaret && Width(iFirst, iCaret) > iWidth)
            ++iFirst;
    }
    else if ((m_iTextAlign == ALIGN_RIGHT || m_iTextAlign == ALIGN_CENTER) && iFirst > 0)
    {
        // After a deletion, earlier characters move back in while the caret still fits, so that a
        // right-aligned or centred text does not leave room unused. Left-aligned text keeps its
        // start.
        while (iFirst > 0 && Width(iFirst - 1, iCaret) <= iWidth)
            --iFirst;
    }
    m_sFirstVisible = eb::Clamp16(iFirst);
    const std::uint32_t uiFirstByte = NiMBCString2D::GetByteOffsetOfChar(pcDisplay, static_cast<std::uint32_t>(iFirst));
    const std::int32_t iFitBytes = m_spText->GetFittingByteCount(
        pcDisplay, static_cast<std::uint16_t>(std::clamp(iWidth, 0, 0xFFFF)), uiFirstByte);
    const std::int32_t iFitChars =
        iFitBytes > 0 ? eb::CharsIn(pcDisplay + uiFirstByte, static_cast<std::size_t>(iFitBytes)) : 0;
    std::int32_t iEnd = std::min(iChars, iFirst + iFitChars);
    // The byte fit above is only a first estimate; the same width measure that placed the caret
    // has the last word.
    while (iEnd > iFirst && Width(iFirst, iEnd) > iWidth)
        --iEnd;
    m_sVisibleEnd = eb::Clamp16(iEnd);
}

// The order matters: tags first, since scrolling counts display characters; then the visible part
// goes into the text object; then the alignment, which measures that object; and last the
// children, which need both the scroll and the offset.
void UIEditBox::UpdateDisplayText(const char* pcText)
{
    if (!m_spText)
    {
        m_kDisplayText = pcText != nullptr ? pcText : "";
        return;
    }
    ProcessTags(pcText != nullptr ? pcText : "");
    ScrollToCaret();
    const char* pcDisplay = GetDisplayText();
    const std::uint32_t uiFirst =
        NiMBCString2D::GetByteOffsetOfChar(pcDisplay, static_cast<std::uint32_t>(m_sFirstVisible));
    const std::uint32_t uiEnd =
        NiMBCString2D::GetByteOffsetOfChar(pcDisplay, static_cast<std::uint32_t>(m_sVisibleEnd));
    const std::string kVisible(pcDisplay + uiFirst, pcDisplay + std::max(uiFirst, uiEnd));
    const std::int16_t sHidden =
        uiFirst > 0 ? static_cast<std::int16_t>(m_spText->GetByteRangeWidth(pcDisplay, 0, uiFirst)) : 0;

    const UIRect& kRect = GetRect();
    if (kRect.GetWidth() > 0 && kRect.GetHeight() > 0)
        m_spText->SetExtent(static_cast<std::uint16_t>(kRect.GetWidth()),
                            static_cast<std::uint16_t>(kRect.GetHeight()));
    // A number field shows its raw text whole, unscrolled and without tag replacement. A password
    // shows one star for each byte, so a two-byte character gives two; SetCaretIndex counts its
    // stars the same way.
    if (m_iStyle == STYLE_NUMBER)
        m_spText->SetTextWithColor(pcText != nullptr ? pcText : "", m_iFontStyle, m_kTextColor);
    else if (m_iStyle == STYLE_PASSWORD)
        m_spText->SetTextWithColor(std::string(kVisible.size(), '*').c_str(), m_iFontStyle, m_kTextColor);
    else if ((m_iStyle & STYLE_LINKTEXT) != 0)
    {
        if (m_spText->GetText() == nullptr || kVisible != m_spText->GetText())
            m_spText->SetTextWithColor(kVisible.c_str(), m_iFontStyle, m_kTextColor);
    }
    else
        m_spText->SetTextWithColor(kVisible.c_str(), m_iFontStyle, m_kTextColor);

    ApplyAlignment();
    // The tag children follow the scroll and the alignment; those scrolled off the left edge are hidden.
    for (const TagSpan& kTag : m_kTags)
    {
        UIObjectBase* pkChild = kTag.m_uiChild != NO_CHILD ? GetChildAt(kTag.m_uiChild) : nullptr;
        if (pkChild == nullptr)
            continue;
        // A tag at 120 with 80 pixels scrolled away and an offset of 0 puts its child at 40; with
        // 130 scrolled away it would be at -10 and is hidden.
        const std::int32_t iX = kTag.m_sX - sHidden + m_sTextOffset;
        pkChild->SetPos(eb::Clamp16(iX), pkChild->GetRect().m_sTop);
        pkChild->SetShow(iX >= 0);
    }
    UpdateRect();
}

// Gives the space left of the text: a text 60 wide in a box of 100 gets 40 when right-aligned and
// 20 when centred. Text wider than the box starts at 0 whatever the alignment.
std::int16_t UIEditBox::TextOffsetX() const
{
    if (!m_spText)
        return 0;
    const std::int32_t iWidth = GetRect().GetWidth();
    const std::int32_t iText =
        static_cast<std::int32_t>(std::min<std::uint32_t>(m_spText->GetTextWidth(nullptr), 0x7FFF));
    if (iText > iWidth)
        return 0;
    if (m_iTextAlign == ALIGN_RIGHT)
        return eb::Clamp16(iWidth - iText);
    if (m_iTextAlign == ALIGN_CENTER)
        return eb::Clamp16((iWidth - iText) / 2);
    return 0;
}

void UIEditBox::ApplyAlignment()
{
    m_sTextOffset = TextOffsetX();
}

void UIEditBox::UpdateRect()
{
    UINode::UpdateRect();
    if (m_spText)
    {
        const UIRect& kScreen = GetScreenRect();
        m_sTextOffset = TextOffsetX();
        m_spText->SetPosition(eb::Clamp16(kScreen.m_sLeft + m_sTextOffset), kScreen.m_sTop);
        const UIRect& kRect = GetRect();
        if (kRect.GetWidth() > 0 && kRect.GetHeight() > 0)
            m_spText->SetExtent(static_cast<std::uint16_t>(kRect.GetWidth()),
                                static_cast<std::uint16_t>(kRect.GetHeight()));
    }
    // Caret and underline have the box as parent but are not added with AddChildNode, so they are
    // brought up to date by hand.
    if (m_spCaret)
        m_spCaret->UpdateRect();
    if (m_spUnderline)
        m_spUnderline->UpdateRect();
}

// Caret -----------------------------------------------------------------------------------------------------------

void UIEditBox::CreateCaret(std::int16_t sWidth, std::int16_t sHeight, const NiColorA& kColor)
{
    m_spCaret = new UIStaticImage;
    m_spCaret->SetParent(this);
    m_spCaret->CreateSolid(std::max<std::int16_t>(sWidth, 1), std::max<std::int16_t>(sHeight, 1), kColor.r, kColor.g,
                           kColor.b, kColor.a);
    SetCaretIndex(m_sCaretIndex);
}

void UIEditBox::SetCaretIndex(std::int32_t iIndex)
{
    // Without a shown caret even m_sCaretIndex keeps its old value.
    if (!m_bCaretShown || !m_spCaret)
        return;
    const char* pcDisplay = GetDisplayText();
    const std::int32_t iChars = eb::CharsIn(pcDisplay, std::strlen(pcDisplay));
    iIndex = std::clamp(iIndex, 0, iChars);
    // Stored before the relayout below, because ScrollToCaret scrolls to m_sCaretIndex.
    m_sCaretIndex = eb::Clamp16(iIndex);
    // A one-line box scrolls again when the caret left the visible part, so the caret stays inside the box.
    if ((m_iStyle & STYLE_MULTILINE) == 0 && m_spText && (iIndex < m_sFirstVisible || iIndex > m_sVisibleEnd))
    {
        const std::string kText(GetText());
        UpdateDisplayText(kText.c_str());
    }
    const std::uint32_t uiOffset = NiMBCString2D::GetByteOffsetOfChar(pcDisplay, static_cast<std::uint32_t>(iIndex));
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    if (m_spText)
    {
        if (m_iStyle == STYLE_MULTILINE)
        {
            std::uint32_t uiStart = 0;
            std::uint32_t uiLine = 0;
            const std::uint32_t uiLines = m_spText->GetLineTextCount();
            for (; uiLine < uiLines; ++uiLine)
            {
                const NiRefString& kLine = m_spText->GetLineText(uiLine);
                const std::uint32_t uiLength =
                    kLine.IsNull() ? 0 : static_cast<std::uint32_t>(std::strlen(kLine.GetText()));
                if (uiOffset < uiStart + uiLength || uiLine + 1 == uiLines)
                    break;
                uiStart += uiLength;
            }
            if (uiLine >= uiLines)
                uiLine = uiLines > 0 ? uiLines - 1 : 0;
            const std::uint32_t uiColumn = uiOffset >= uiStart ? uiOffset - uiStart : 0;
            m_sCaretLine = eb::Clamp16(static_cast<std::int32_t>(uiLine));
            m_sCaretColumn = eb::Clamp16(static_cast<std::int32_t>(uiColumn));
            if (uiLine < uiLines && !m_spText->GetLineText(uiLine).IsNull())
                iX = m_spText->GetByteRangeWidth(m_spText->GetLineText(uiLine).GetText(), 0, uiColumn);
            iY = static_cast<std::int32_t>(uiLine) * (FontHeight() + m_iLineSpacing);
        }
        else
        {
            const std::uint32_t uiFirst =
                NiMBCString2D::GetByteOffsetOfChar(pcDisplay, static_cast<std::uint32_t>(m_sFirstVisible));
            if (m_iStyle == STYLE_PASSWORD)
            {
                const std::size_t uiStars = uiOffset > uiFirst ? uiOffset - uiFirst : 0;
                iX = static_cast<std::int32_t>(m_spText->GetTextWidth(std::string(uiStars, '*').c_str()));
            }
            else
                iX = m_spText->GetByteRangeWidth(pcDisplay, uiFirst, std::max(uiFirst, uiOffset));
        }
    }
    if (m_iTextAlign == ALIGN_RIGHT || m_iTextAlign == ALIGN_CENTER)
        iX += m_sTextOffset;
    m_spCaret->SetPos(eb::Clamp16(m_iComposing != 0 ? iX + 1 : iX), eb::Clamp16(iY));
}

UIPoint UIEditBox::GetCaretScreenPos() const
{
    if (m_spCaret)
        return m_spCaret->GetScreenPos();
    return GetScreenPos();
}

void UIEditBox::SetComposing(std::int32_t iState)
{
    // Set first, because CreateCaret places the new caret through SetCaretIndex, which reads it.
    m_iComposing = iState;
    if (!m_spCaret)
        return;
    const NiColorA kColor = m_spCaret->GetColor();
    const std::int16_t sHeight = m_spCaret->GetRect().GetHeight();
    // In state 0 the caret is a thin bar, 3 wide for a height of 18; otherwise it is a block as
    // wide as it is high.
    CreateCaret(iState == 0 ? static_cast<std::int16_t>(sHeight / 6) : sHeight, sHeight, kColor);
}

void UIEditBox::ShowComposition(std::int32_t, const char* pcText)
{
    m_spUnderline = nullptr;
    if (pcText == nullptr || *pcText == '\0' || !m_spText)
        return;
    const std::int16_t sWidth =
        eb::Clamp16(static_cast<std::int32_t>(std::min<std::uint32_t>(m_spText->GetTextWidth(pcText), 0x7FFF)));
    if (sWidth <= 0)
        return;
    m_spUnderline = new UIStaticImage;
    m_spUnderline->SetParent(this);
    m_spUnderline->CreateSolid(sWidth, 2, eb::UNDERLINE_COLOR.r, eb::UNDERLINE_COLOR.g, eb::UNDERLINE_COLOR.b,
                               eb::UNDERLINE_COLOR.a);
    const UIPoint kCaret = m_spCaret ? m_spCaret->GetPos() : UIPoint(0, 0);
    // The underline ends at the caret: with the caret at 70 and a text 30 wide it starts at 40,
    // one font height further down.
    m_spUnderline->SetPos(eb::Clamp16(kCaret.x - sWidth), eb::Clamp16(kCaret.y + FontHeight()));
}

// Fitting ---------------------------------------------------------------------------------------------------------

NiRefString UIEditBox::GetFittingText()
{
    if (!m_spText || !m_spText->IsTruncated())
        return m_kText;
    NiRefPtr<NiMBCString2D> spProbe = m_spText->CreateEmptyCopy();
    m_spText->CopySettingsTo(spProbe);
    std::string kText(GetText());
    while (!kText.empty())
    {
        // Drop one character from the end (a trail byte with its lead byte).
        std::size_t uiCut = 0;
        std::size_t i = 0;
        // The walk starts at the front each time because a trail byte can have the value of a lead
        // byte, so the last character cannot be found reliably from the end.
        while (i < kText.size())
        {
            uiCut = i;
            i += (IsDBCSLeadByte(static_cast<BYTE>(kText[i])) && i + 1 < kText.size()) ? 2 : 1;
        }
        kText.resize(uiCut);
        spProbe->SetText(kText.c_str(), true);
        if (!spProbe->IsTruncated())
            break;
    }
    return NiRefString(kText.c_str());
}

bool UIEditBox::IsFull()
{
    return (m_iStyle & STYLE_MULTILINE) != 0 && m_spText && m_spText->IsTruncated();
}

// Returns how many characters the caret must go back to reach the line above, and already moves
// m_sCaretLine there. From column 3 under a line of 10 that is 10, the same column; from column 8
// under a line of 5 it is 9, the last character of that line. On the first line it is 0 and
// nothing changes.
std::int32_t UIEditBox::GetLineUpDelta()
{
    if (m_iStyle != STYLE_MULTILINE || !m_spText || m_sCaretLine <= 0)
        return 0;
    --m_sCaretLine;
    const NiRefString& kLine = m_spText->GetLineText(static_cast<std::uint32_t>(m_sCaretLine));
    const std::int32_t iLength = kLine.IsNull() ? 0 : eb::CharsIn(kLine.GetText(), std::strlen(kLine.GetText()));
    return m_sCaretColumn < iLength ? iLength : m_sCaretColumn + 1;
}

std::int32_t UIEditBox::GetLineDownDelta()
{
    if (m_iStyle != STYLE_MULTILINE || !m_spText)
        return 0;
    const std::uint32_t uiLines = m_spText->GetLineTextCount();
    if (static_cast<std::uint32_t>(m_sCaretLine) + 1 >= uiLines)
        return 0;
    const auto Length = [&](std::uint32_t uiLine)
    {
        const NiRefString& kLine = m_spText->GetLineText(uiLine);
        return kLine.IsNull() ? 0 : eb::CharsIn(kLine.GetText(), std::strlen(kLine.GetText()));
    };
    const std::int32_t iCurrent = Length(static_cast<std::uint32_t>(m_sCaretLine));
    ++m_sCaretLine;
    const std::int32_t iNext = Length(static_cast<std::uint32_t>(m_sCaretLine));
    // Column 3 in a line of 10 over one of 5 steps 10, to the same column below. Column 8 steps 5
    // + 10 - 8 - 1 = 6, to offset 14 from the start of the current line, the last character of the
    // shorter one.
    return m_sCaretColumn < iNext ? iCurrent : iNext + iCurrent - m_sCaretColumn - 1;
}

// Stored text, data link ------------------------------------------------------------------------------------------

void UIEditBox::SetStoredText(const char* pcText, bool bApply)
{
    m_kStoredText = pcText != nullptr ? pcText : "";
    if (!bApply)
        return;
    const std::string kText(GetStoredText());
    SetText(kText.c_str(), eb::TEXT_STYLE_PLAIN, eb::WHITE);
    UIFocusManager* pkFocus = UIFocusManager::GetInstance();
    // The input method's buffer is replaced only while it is editing this box and the box has the
    // focus; otherwise it may hold another box's text.
    if (pkFocus != nullptr && pkFocus->IsFocus(this) && UIPeer::ImeGetEditBox() == this)
        UIPeer::ImeSetEditText(kText.c_str());
}

void UIEditBox::RestoreText()
{
    const std::string kStored(GetStoredText());
    if (kStored.empty())
    {
        SetText("", eb::TEXT_STYLE_PLAIN, eb::WHITE);
        SetCaretIndex(0);
        if (UIPeer::ImeGetEditBox() == this)
            UIPeer::ImeClearBuffers();
    }
    else if (UIPeer::ImeGetEditBox() == this)
        UIPeer::ImeSetEditText(kStored.c_str());
    else
        // The input method edits another box: the stored text goes straight into this one.
        SetText(kStored.c_str(), eb::TEXT_STYLE_PLAIN, eb::WHITE);
    if (GetDataLink() != nullptr)
        WriteDataLink(GetText());
    RemoveAllChildren();
}

void UIEditBox::WriteDataLink(const char* pcText)
{
    UIDataLink* pkLink = GetDataLink();
    CAppDataItem* pkItem = pkLink != nullptr ? pkLink->GetSubject(0) : nullptr;
    if (pkItem == nullptr || pkItem->GetDataType() != eSTRING)
        return;
    // Copied because RestoreText passes the box's own text, which the item's observers may replace
    // while it is being written.
    const std::string kText(pcText != nullptr ? pcText : "");
    static_cast<CAppStringData*>(pkItem)->SetText(kText.c_str());
}

bool UIEditBox::IsDataTypeSupported(nsDataType eType)
{
    return eType == eSTRING;
}

bool UIEditBox::OnDataChanged(CAppDataItem* pkItem)
{
    if (pkItem == nullptr || pkItem->GetDataType() != eSTRING)
        return false;
    const char* pcText = static_cast<CAppStringData*>(pkItem)->GetText();
    if (pcText == nullptr)
        pcText = "";
    // Bypasses SetText, so a text arriving this way posts no hot-key command.
    if (std::strcmp(pcText, GetText()) != 0)
    {
        m_kText = pcText;
        const std::string kText(pcText);
        UpdateDisplayText(kText.c_str());
    }
    return true;
}

void UIEditBoxDataLink::OnNotify(int32_t, uint32_t, void*)
{
    CAppDataItem* pkItem = GetSubject(0);
    UIEditBox* pkBox = NiCastTo<UIEditBox>(GetOwner());
    if (pkItem == nullptr || pkBox == nullptr || pkItem->GetDataType() != eSTRING)
        return;
    const char* pcText = static_cast<CAppStringData*>(pkItem)->GetText();
    const std::string kText(pcText != nullptr ? pcText : "");
    // SetText ignores an unchanged text, so an item that echoes the box's own text back causes no
    // further layout.
    pkBox->SetText(kText.c_str(), eb::TEXT_STYLE_PLAIN, eb::WHITE);
}
