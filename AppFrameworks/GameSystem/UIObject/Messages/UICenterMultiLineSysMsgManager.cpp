/*
 * Feeds two independent tickers from their own text queues and sets up a notice box beside them.
 * LoadSettings must run first, since it reads the timings, finds or loads the controls and hands
 * them to the tickers. After that the Add methods append texts and show the panel, and Update
 * moves each ticker and starts the next waiting text once the previous one has finished. Clear
 * takes everything back to the idle state without unbinding the controls.
 */
#include "UICenterMultiLineSysMsgManager.h"

#include <cmath>
#include <string>

#include "AppIniUtil.h"
#include "CAppFontManager.h"
#include "CAppPathManager.h"
#include "CAppUIManager.h"
#include "NiColor.h"
#include "UICenterMsgLine.h"
#include "UIForm.h"
#include "UIStaticText.h"
#include "UITextBox.h"

namespace
{
NiColorA ReadColor(const char* pcFile, const char* pcSection)
{
    // A section without a colour gives mid grey; alpha is fixed at 1 because the settings hold
    // only red, green and blue.
    NiColor kRGB;
    GetINI_RGB(kRGB, pcFile, pcSection, "COLOR", NiColor(0.5f, 0.5f, 0.5f));
    return NiColorA(kRGB.r, kRGB.g, kRGB.b, 1.0f);
}

// FLOW_COUNT is read as a float and truncated; values that are no count give no pass.
std::int32_t ReadPassCount(const char* pcFile, const char* pcSection)
{
    const float fCount = GetINI_Float(pcFile, pcSection, "FLOW_COUNT", 2.0f);
    // Converting a NaN, an infinity or a float too large for the integer is undefined in C++, so
    // these are caught before the cast. For example 2.9 gives 2 passes, 0.5 gives 0, and 5000000
    // is capped at 1000000.
    if (!std::isfinite(fCount) || fCount < 0.0f)
        return 0;
    return fCount >= 1.0e6f ? 1000000 : static_cast<std::int32_t>(fCount);
}

void StyleTicker(UIStaticText* pkText, const NiColorA& kColor)
{
    CAppFontManager* pkFonts = CAppFontManager::GetInstance();
    UIApplyCenterFont(pkText, pkFonts->GetCenterMessageFontName(), pkFonts->GetCenterMessageFontSize());
    pkText->SetColor(kColor);
    pkText->SetStyle(UIStaticText::STYLE_OUTLINE);
}
} // namespace

UICenterMsgBoxLine::UICenterMsgBoxLine() : m_kColor(1.0f, 1.0f, 1.0f, 1.0f) {}

void UICenterMsgBoxLine::SetTarget(UITextBox* pkBox, const NiColorA& kColor)
{
    m_kTarget = pkBox;
    m_kColor = kColor;
}

UITextBox* UICenterMsgBoxLine::GetTarget() const
{
    return static_cast<UITextBox*>(m_kTarget.Get());
}

bool UICenterMsgBoxLine::ShowAgain(const char* pcText)
{
    UITextBox* pkBox = GetTarget();
    if (pkBox == nullptr)
        return false;
    m_bShown = true;
    m_fAlpha = 1.0f;
    m_fFadeInterval = 0.0f;
    m_fFadeTimer = 0.0f;
    pkBox->SetColor(NiColorA(m_kColor.r, m_kColor.g, m_kColor.b, 1.0f));
    pkBox->SetText(pcText);
    return true;
}

UICenterMultiLineSysMsgManager* UICenterMultiLineSysMsgManager::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new UICenterMultiLineSysMsgManager;
    return ms_pkInstance;
}

UICenterMultiLineSysMsgManager::UICenterMultiLineSysMsgManager() = default;

UICenterMultiLineSysMsgManager::~UICenterMultiLineSysMsgManager() = default;

void UICenterMultiLineSysMsgManager::LoadSettings()
{
    // Stays empty without a path manager, which makes the other overload skip the fallback layout.
    std::string kLayout;
    if (g_pkAppPathManager != nullptr)
        kLayout = std::string(g_pkAppPathManager->m_szUIXmlPath) + "CenterSystemMultiLineMsg.xml";
    // The temporary settings string lives until the call returns, so its c_str pointer is valid
    // throughout.
    LoadSettings(UICenterMessageSettingsFile().c_str(), kLayout.c_str());
}

void UICenterMultiLineSysMsgManager::LoadSettings(const char* pcFile, const char* pcLayout)
{
    const NiColorA kNoticeColor = ReadColor(pcFile, "FATIGUEFONT");
    const NiColorA kSpeakerColor = ReadColor(pcFile, "SPEAKERFONT");
    const NiColorA kReinforceColor = ReadColor(pcFile, "REINFORCEFONT");
    // The tickers get their timings before the controls are looked up, so these apply even when a
    // text is missing.
    m_kSpeaker.Configure(GetINI_Float(pcFile, "SPEAKERTIME", "FLOW_TIME", 0.3f), ReadPassCount(pcFile, "SPEAKERTIME"));
    m_kReinforce.Configure(GetINI_Float(pcFile, "REINFORCETIME", "FLOW_TIME", 0.3f),
                           ReadPassCount(pcFile, "REINFORCETIME"));

    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    UITextBox* pkBox = NiCastTo<UITextBox>(pkUI->FindObject("UID_CENTERMULTILINE_BOX"));
    UIStaticText* pkSpeaker = NiCastTo<UIStaticText>(pkUI->FindObject("UID_CENTERSPEAKER_TEXT"));
    UIStaticText* pkReinforce = NiCastTo<UIStaticText>(pkUI->FindObject("UID_CENTER_REINFORCE_TEXT"));
    // One missing control is enough to load the whole layout, after which all three are looked up
    // again. A control that is still null, or of another class, just has its part skipped below.
    if ((pkBox == nullptr || pkSpeaker == nullptr || pkReinforce == nullptr) && pcLayout != nullptr &&
        pcLayout[0] != '\0')
    {
        pkUI->LoadLayout(pcLayout, 0);
        pkBox = NiCastTo<UITextBox>(pkUI->FindObject("UID_CENTERMULTILINE_BOX"));
        pkSpeaker = NiCastTo<UIStaticText>(pkUI->FindObject("UID_CENTERSPEAKER_TEXT"));
        pkReinforce = NiCastTo<UIStaticText>(pkUI->FindObject("UID_CENTER_REINFORCE_TEXT"));
    }
    // Looked up only now because the forms may come from the layout just loaded. The references
    // keep them alive for as long as this manager holds them.
    m_spNoticeForm = pkUI->FindForm("UID_CENTERSYSTEMMULTILINEMSG");
    m_spSpeakerPanel = pkUI->FindForm("UID_CENTER_SPEAKER_MSG");
    m_spReinforcePanel = pkUI->FindForm("UID_CENTER_REINFORCE_MSG");

    CAppFontManager* pkFonts = CAppFontManager::GetInstance();
    if (pkBox != nullptr)
    {
        // An empty name or a size that is not positive is not passed on, so the box keeps its own
        // value. Both are set ahead of LoadFont, so that the font is made from the final values.
        const char* pcName = pkFonts->GetCenterMessageFontName();
        if (pcName != nullptr && pcName[0] != '\0')
            pkBox->SetFontName(pcName);
        if (pkFonts->GetCenterMessageFontSize() > 0)
            pkBox->SetFontSize(pkFonts->GetCenterMessageFontSize());
        pkBox->LoadFont();
        pkBox->SetColor(kNoticeColor);
        pkBox->SetStyle(UIStaticText::STYLE_OUTLINE);
        m_kNoticeLine.SetTarget(pkBox, kNoticeColor);
    }
    if (pkSpeaker != nullptr)
    {
        StyleTicker(pkSpeaker, kSpeakerColor);
        m_kSpeaker.SetFlowText(pkSpeaker);
        m_kSpeaker.SetForm(m_spSpeakerPanel);
    }
    if (pkReinforce != nullptr)
    {
        StyleTicker(pkReinforce, kReinforceColor);
        m_kReinforce.SetFlowText(pkReinforce);
        m_kReinforce.SetForm(m_spReinforcePanel);
    }
    // The panels start hidden and Enqueue shows them with the first text. Any of the three may be
    // null here when neither the windows nor the layout supplied it.
    for (UIForm* pkForm : {m_spNoticeForm.Get(), m_spSpeakerPanel.Get(), m_spReinforcePanel.Get()})
    {
        if (pkForm == nullptr)
            continue;
        pkForm->Lock();
        pkForm->SetShow(false);
        pkForm->SetPassThrough(true);
    }
}

void UICenterMultiLineSysMsgManager::Enqueue(std::deque<std::string>& kQueue, UIForm* pkPanel, const char* pcText)
{
    // With 100 texts waiting, the oldest goes and the new one makes 100 again. The text now
    // running was taken off the queue when it started, so it neither counts nor can be dropped.
    if (kQueue.size() >= MAX_QUEUED)
        kQueue.pop_front();
    kQueue.emplace_back(pcText != nullptr ? pcText : "");
    // Without a panel the text is still queued.
    if (pkPanel != nullptr)
        pkPanel->SetShow(true);
}

void UICenterMultiLineSysMsgManager::AddSpeakerMessage(const char* pcText)
{
    Enqueue(m_kSpeakerQueue, m_spSpeakerPanel, pcText);
}

void UICenterMultiLineSysMsgManager::AddReinforceMessage(const char* pcText)
{
    Enqueue(m_kReinforceQueue, m_spReinforcePanel, pcText);
}

void UICenterMultiLineSysMsgManager::Step(UIFlowTextBox& kTicker, std::deque<std::string>& kQueue, float fDelta)
{
    // The ticker moves first, so when a text ends in this frame the next one starts in the same
    // call, with no empty frame between them.
    kTicker.Update(fDelta);
    if (kTicker.IsFlowing() || kQueue.empty())
        return;
    // A copy, not a reference: pop_front destroys the queue's string, and the text must outlive it
    // until Start returns.
    const std::string kText = kQueue.front();
    kQueue.pop_front();
    kTicker.Start(kText.c_str());
}

void UICenterMultiLineSysMsgManager::Update(float fDelta)
{
    Step(m_kSpeaker, m_kSpeakerQueue, fDelta);
    Step(m_kReinforce, m_kReinforceQueue, fDelta);
}

void UICenterMultiLineSysMsgManager::Clear()
{
    // Stopping and emptying are both needed: a stopped ticker would take the next waiting text at
    // the following Update, and an emptied queue alone would let the running text finish.
    m_kNoticeLine.ShowAgain("  ");
    m_kSpeaker.Stop();
    m_kReinforce.Stop();
    m_kSpeakerQueue.clear();
    m_kReinforceQueue.clear();
    if (m_spSpeakerPanel)
        m_spSpeakerPanel->SetShow(false);
    if (m_spReinforcePanel)
        m_spReinforcePanel->SetShow(false);
}

void UICenterMultiLineSysMsgManager::OnScreenResized()
{
    m_kSpeaker.RefreshRect();
    m_kReinforce.RefreshRect();
}
