/*
 * Counts seconds down and writes them either to a data item next to a layout window or to text
 * controls of its own. Start picks the form by mode and sets everything up; Update then lowers the
 * remaining time and passes whole seconds to SetCountText, which must get the same mode. Mode 0
 * creates no texts, mode 1 creates two and mode 2 one, so the later steps test each control before
 * using it. The window is hidden when the time runs out or the object is destroyed.
 */
#include "CAppBattleStartCountdown.h"

#include "CAppDataItem.h"
#include "CAppDataRegistry.h"
#include "CAppPathManager.h"
#include "CAppScreenTextFont.h"
#include "CAppStringTable.h"
#include "CAppUIManager.h"
#include "NiSafeFormat.h"
#include "UINode.h"
#include "UIStaticText.h"

namespace
{
const char* const s_pcCountWindow = "UID_BATTLESTARTCOUNT_MSG_VIEW";
const char* const s_pcCountItem = "DID_PVPSTARTCOUNT";

void SetCountItem(std::uint32_t uiSeconds)
{
    if (CAppDataItem* pkItem = CAppDataRegistry::GetInstance()->GetOrCreate(s_pcCountItem, eUINT))
        pkItem->SetIntValue(uiSeconds);
}

std::string CountdownString(const char* pcKey)
{
    CAppStringTable* pkStrings = CAppStringTable::Get();
    // Without a string table the key itself becomes the text.
    return pkStrings ? pkStrings->GetString(pcKey) : pcKey;
}
} // namespace

CAppBattleStartCountdown::CAppBattleStartCountdown() = default;

CAppBattleStartCountdown::~CAppBattleStartCountdown()
{
    HideWindow();
}

UIStaticText* CAppBattleStartCountdown::GetFirstText() const
{
    return m_spFirst;
}

UIStaticText* CAppBattleStartCountdown::GetSecondText() const
{
    return m_spSecond;
}

const char* CAppBattleStartCountdown::GetFirstLine() const
{
    return m_kFirstLine.c_str();
}

const char* CAppBattleStartCountdown::GetSecondLine() const
{
    return m_kSecondLine.c_str();
}

void CAppBattleStartCountdown::HideWindow()
{
    if (m_spWindow)
        m_spWindow->SetShow(false);
}

void CAppBattleStartCountdown::CentreFirstText()
{
    if (!m_spFirst)
        return;
    // A screen 1024 wide and a text 200 wide give 512 - 100 = 412. The width is that of the
    // current text, so the text has to be set first.
    const std::int16_t sX =
        static_cast<std::int16_t>(UIObjectBase::GetScreenWidth() / 2 - m_spFirst->GetTextWidth() / 2);
    const std::int16_t sY = static_cast<std::int16_t>(UIObjectBase::GetScreenHeight() * 0.3f);
    m_spFirst->SetPos(sX, sY);
}

void CAppBattleStartCountdown::Start(float fSeconds, std::int32_t iMode)
{
    m_fRemaining = fSeconds;
    m_iMode = iMode;
    // Fractions are dropped, so 5.9 starts at 5. Zero and negative times become 0, because
    // converting a negative float to unsigned is undefined.
    const std::uint32_t uiSeconds = fSeconds > 0.0f ? static_cast<std::uint32_t>(fSeconds) : 0u;
    if (iMode == 0)
    {
        CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
        if (UIObjectBase* pkWindow = pkUI ? pkUI->FindObject(s_pcCountWindow) : nullptr)
        {
            // Kept so that HideWindow can reach the window later; without it, mode 0 still updates
            // the data item.
            m_spWindow = pkWindow;
            // Only region 1 shows the counter's caption.
            const bool bRegionOne = g_pkAppPathManager && g_pkAppPathManager->m_iRegion == 1;
            if (UINode* pkNode = NiCastTo<UINode>(pkWindow); pkNode && !bRegionOne)
                if (UIObjectBase* pkCaption = pkNode->FindChildByUID("UID_BATTLESTARTCOUNT_TEXT"))
                    pkCaption->SetShow(false);
            pkWindow->SetShow(true);
        }
        SetCountItem(uiSeconds);
        return;
    }
    if (iMode != 1 && iMode != 2)
        return;
    m_spFirst = new UIStaticText;
    AppApplyScreenTextFont(*m_spFirst, "PVPMESSAGE_FONT", "FONT_NAME", "FONT_SIZE");
    if (iMode == 1)
    {
        m_spSecond = new UIStaticText;
        AppApplyScreenTextFont(*m_spSecond, "PVPMESSAGE_FONT", "ORBITFONT_NAME", "ORBITFONT_SIZE");
    }
    // Font and text both have to be in place before the centring below, which measures the text's
    // width.
    SetCountText(uiSeconds, iMode);
    CentreFirstText();
    if (m_spSecond)
    {
        const std::int16_t sX =
            static_cast<std::int16_t>(UIObjectBase::GetScreenWidth() / 2 - m_spSecond->GetTextWidth() / 2);
        // On a screen 768 high the first text sits at 230 and this one at 272, from 230.4 and
        // 272.4 with the fractions cut.
        const std::int16_t sY = static_cast<std::int16_t>(UIObjectBase::GetScreenHeight() * 0.3f + 42.0f);
        m_spSecond->SetPos(sX, sY);
    }
}

void CAppBattleStartCountdown::SetCountText(std::uint32_t uiSeconds, std::int32_t iMode)
{
    switch (iMode)
    {
    case 0:
        // Mode 0 has no text of its own to refresh, so it leaves before the shared part below.
        SetCountItem(uiSeconds);
        return;
    case 1:
        if (uiSeconds != 0)
        {
            m_kFirstLine = CountdownString("BATTLEAREAOVER");
            CAppStringTable* pkStrings = CAppStringTable::Get();
            m_kSecondLine = pkStrings ? pkStrings->FormatString("BATTLESTART_INAREA", uiSeconds) : "";
        }
        else
        {
            m_kFirstLine = "Ring Out";
            m_kSecondLine.clear();
        }
        break;
    case 2:
    {
        char acSeconds[16];
        NiSafeFormat(acSeconds, sizeof(acSeconds), "%u", uiSeconds);
        CAppStringTable* pkStrings = CAppStringTable::Get();
        m_kFirstLine = pkStrings ? pkStrings->FormatString("GW_RESURRECT_TIME", acSeconds) : acSeconds;
        break;
    }
    default:
        return;
    }
    if (m_spFirst)
        m_spFirst->SetText(m_kFirstLine.c_str(), true);
    if (m_spSecond)
        m_spSecond->SetText(m_kSecondLine.c_str(), true);
    // The first line of mode 1 stays the same until zero, where it changes to a text of another
    // width and has to be centred again.
    if (iMode == 1 && uiSeconds == 0)
        CentreFirstText();
}

bool CAppBattleStartCountdown::Update(float fCurrentTime, float fElapsed)
{
    // Tested before the subtraction, so the frame that reaches zero still returns true: 0.01 left
    // and 0.016 elapsed writes the zero text, and the following call returns false.
    if (m_fRemaining <= 0.0f)
        return false;
    m_fRemaining -= fElapsed;
    if (m_fRemaining <= 0.0f)
    {
        HideWindow();
        m_fRemaining = 0.0f;
    }
    // The cast truncates, so 2.98 shows 2, and anything below 1 counts as 0. Mode 1 therefore
    // shows its zero text throughout the last second.
    SetCountText(static_cast<std::uint32_t>(m_fRemaining), m_iMode);
    if (m_spFirst)
        m_spFirst->Update(fCurrentTime, fElapsed);
    if (m_spSecond)
        m_spSecond->Update(fCurrentTime, fElapsed);
    return true;
}

// Start creates no texts for mode 0, so that form draws nothing here.
void CAppBattleStartCountdown::Draw(NiRenderer* pkRenderer)
{
    if (m_spFirst)
        m_spFirst->Draw(pkRenderer);
    if (m_spSecond)
        m_spSecond->Draw(pkRenderer);
}
