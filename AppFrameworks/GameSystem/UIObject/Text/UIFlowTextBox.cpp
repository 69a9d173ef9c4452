/*
 * Scrolls a text across a panel by turning elapsed time into a screen x and placing the text there
 * on each update. SetFlowText has to supply a text with a text object, and SetForm a panel, before
 * Start does anything. Start resolves the tags once, so Update only moves and clips the finished
 * text, counts passes and finally hides the panel. The panel rectangle is a stored copy, which
 * RefreshRect takes again from the text's parent.
 */
#include "UIFlowTextBox.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "NiMBCString2D.h"
#include "UIEmoticonSource.h"
#include "UIForm.h"
#include "UIStaticText.h"
#include "UITextTag.h"

namespace
{
// Resolves the tags of a ticker text: emoticon pictures become children of the text at the place of their tag.
std::string ResolveTags(UIStaticText* pkText, NiMBCString2D* pkMeasure, const char* pcText)
{
    std::string kOut;
    const std::string_view kText(pcText);
    // At least 1, because the width divides the picture size below.
    const std::uint32_t uiSpace = std::max<std::uint32_t>(pkMeasure->GetTextWidth(" "), 1);
    std::size_t uiFrom = 0;
    UITextTag kTag;
    while (UIFindTag(kText, uiFrom, kTag) == UITagScan::eFound)
    {
        kOut.append(kText.substr(uiFrom, kTag.m_uiStart - uiFrom));
        std::int32_t iNumber = 0;
        NiRefPtr<UIObjectBase> spPicture;
        if (kTag.m_cCode == 'e' && UIParseEmoticonTag(kTag.m_kParam, iNumber))
            UICloneEmoticon(iNumber, spPicture);
        if (spPicture)
        {
            // Measured on the output so far, where earlier tags are already replaced, so the
            // picture lines up with the final text.
            const std::uint32_t uiX = std::min<std::uint32_t>(pkMeasure->GetTextWidth(kOut.c_str()), 0x7FFF);
            UIRect kRect;
            kRect.Set(static_cast<std::int16_t>(uiX), 0, UI_EMOTICON_SIZE, UI_EMOTICON_SIZE);
            spPicture->SetRect(kRect);
            pkText->AddChildNode(spPicture);
            // Rounds up past the picture: a picture 18 wide with spaces 5 wide gets 18 / 5 + 1 = 4
            // spaces, 20 pixels.
            kOut.append(UI_EMOTICON_SIZE / uiSpace + 1, ' ');
        }
        else if (kTag.m_cCode == 'i')
        {
            kOut += UIItemTagCaption(kTag.m_kParam);
            kOut += ' ';
        }
        else
        {
            kOut += ' ';
        }
        uiFrom = kTag.m_uiEnd;
    }
    kOut.append(kText.substr(uiFrom));
    return kOut;
}
} // namespace

UIFlowTextBox::UIFlowTextBox() = default;

UIFlowTextBox::~UIFlowTextBox() = default;

UIStaticText* UIFlowTextBox::GetFlowText() const
{
    return static_cast<UIStaticText*>(m_kFlowText.Get());
}

bool UIFlowTextBox::SetFlowText(UIStaticText* pkText)
{
    m_kFlowText = pkText;
    m_spString2D = nullptr;
    if (pkText == nullptr)
        return false;
    // Without a font SetText makes no text object, and the result below is then false.
    if (pkText->GetTextObject() == nullptr)
        pkText->SetText(" ", true);
    m_spString2D = pkText->GetTextObject();
    RefreshRect();
    return m_spString2D != nullptr;
}

void UIFlowTextBox::SetForm(UIForm* pkForm)
{
    m_spForm = pkForm;
}

void UIFlowTextBox::Configure(float fPassTime, std::int32_t iPassCount)
{
    // Update divides by the pass time, so it has to stay finite and above 0.
    m_fPassTime = fPassTime > 0.0f && std::isfinite(fPassTime) ? fPassTime : DEFAULT_PASS_TIME;
    m_iPassCount = iPassCount;
}

void UIFlowTextBox::RefreshRect()
{
    UIStaticText* pkText = GetFlowText();
    if (pkText == nullptr)
        return;
    if (UIObjectBase* pkParent = pkText->GetParent())
        m_kPanelRect = pkParent->GetScreenRect();
}

void UIFlowTextBox::PlaceText(std::int32_t iX)
{
    UIStaticText* pkText = GetFlowText();
    UIPoint kParent(0, 0);
    if (UIObjectBase* pkParent = pkText->GetParent())
        kParent = pkParent->GetScreenPos();
    // The position is relative to the parent: screen x 900 under a parent at 100 becomes 800.
    const std::int32_t iLocalX = std::clamp<std::int32_t>(iX - kParent.x, -0x8000, 0x7FFF);
    pkText->SetPos(static_cast<std::int16_t>(iLocalX), static_cast<std::int16_t>(m_kPanelRect.m_sTop - kParent.y));
    pkText->ClipToHorizontalRange(m_kPanelRect.m_sLeft, m_kPanelRect.m_sTop, m_kPanelRect.m_sRight,
                                  m_kPanelRect.m_sBottom);
}

void UIFlowTextBox::Start(const char* pcText)
{
    UIStaticText* pkText = GetFlowText();
    if (pkText == nullptr || !m_spForm || !m_spString2D)
        return;
    m_bFlowing = true;
    m_fProgress = 0.0f;
    // Old pictures go before ResolveTags adds new ones; the later SetText passes false so that it
    // keeps them.
    pkText->RemoveAllChildren();
    const std::string kResolved = ResolveTags(pkText, m_spString2D, pcText != nullptr ? pcText : "");
    m_spForm->SetShow(true);
    pkText->SetText(kResolved.c_str(), false);
    PlaceText(m_kPanelRect.m_sRight);
}

void UIFlowTextBox::Update(float fDelta)
{
    UIStaticText* pkText = GetFlowText();
    if (pkText == nullptr || !m_spString2D || !m_bFlowing)
        return;
    m_fProgress += fDelta / m_fPassTime;
    // Linear from the right edge to RUN_OUT beyond the left. With a panel from 100 to 500,
    // progress 0.5 gives 250 - 650 = -400.
    const float fX = (1.0f - m_fProgress) * m_kPanelRect.m_sRight + m_fProgress * (m_kPanelRect.m_sLeft - RUN_OUT);
    const std::int32_t iX = static_cast<std::int32_t>(std::clamp(fX, -1.0e6f, 1.0e6f));
    PlaceText(iX);
    // A pass also ends early once the text's right end has left the panel: with the left edge at
    // 100 and a text 300 wide, at x below -200.
    if (m_fProgress <= 1.0f && m_kPanelRect.m_sLeft <= iX + pkText->GetTextWidth())
        return;
    m_fProgress = 0.0f;
    m_iPassesDone++;
    // A pass count of 1 or less therefore ends after the first pass.
    if (m_iPassesDone < m_iPassCount)
        return;
    m_bFlowing = false;
    m_iPassesDone = 0;
    pkText->SetText(" ", true);
    if (m_spForm)
        m_spForm->SetShow(false);
}

// Leaves the panel's visibility alone, whereas a run that finishes in Update hides it.
void UIFlowTextBox::Stop()
{
    m_fProgress = 0.0f;
    m_iPassesDone = 0;
    m_bFlowing = false;
    if (UIStaticText* pkText = GetFlowText())
        pkText->SetText("", true);
}
