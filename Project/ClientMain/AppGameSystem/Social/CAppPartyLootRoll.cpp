/*
 * Runs the party's loot roll window from the server's record to the player's answer. OnLootRoll
 * decodes the record, fills the icon and name data and opens the window; UpdateLootTimer then
 * counts down each frame and AnswerLootRoll sends the choice. Both end by hiding the window, and
 * the shown flag is what stops the count-down. Item checks, names and sending go through a
 * registered services object that may be absent.
 */
#include "CAppPartyLootRoll.h"

#include <cstring>

#include "AppDataItemUtil.h"
#include "AppItemIcon.h"
#include "CAppIconData.h"
#include "CAppUIManager.h"
#include "NiColor.h"
#include "UIProgressBar.h"

namespace
{
CAppLootRollServices* s_pkLootRollServices = nullptr;

// Copies the bytes because the record's numbers start at odd offsets such as 15, where a direct
// 32-bit read could be misaligned.
std::uint32_t LootU32(const char* pcAt)
{
    std::uint32_t uiValue = 0;
    std::memcpy(&uiValue, pcAt, sizeof uiValue);
    return uiValue;
}
} // namespace

CAppLootRollServices* CAppLootRollServices::Get()
{
    return s_pkLootRollServices;
}

void CAppLootRollServices::Set(CAppLootRollServices* pkServices)
{
    s_pkLootRollServices = pkServices;
}

CAppPartyLootRoll* CAppPartyLootRoll::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppPartyLootRoll;
    return ms_pkInstance;
}

CAppPartyLootRoll::CAppPartyLootRoll()
    : m_pkIcons(AppDataItemUtil::Make<CAppIconListData>("DID_PARTY_LOOT_ICONLIST", eICONLIST)),
      m_pkName(AppDataItemUtil::Make<CAppStringData>("DID_PARTY_LOOT_ITEM_NAME", eSTRING))
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (UIProgressBar* pkBar = pkUI ? NiCastTo<UIProgressBar>(pkUI->FindObject("UID_PARTY_LOOT_TIME")) : nullptr)
    {
        pkBar->SetRange(0.0, BAR_MAX, 1.0);
        pkBar->SetValue(BAR_MAX);
    }
}

CAppPartyLootRoll::~CAppPartyLootRoll() = default;

// The flag changes even when the window is not found, so the count-down works without it.
void CAppPartyLootRoll::Show(bool bShown)
{
    m_bShown = bShown;
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (UIObjectBase* pkWindow = pkUI ? pkUI->FindObject("UID_PARTY_LOOT_VIEW") : nullptr)
        pkWindow->SetShow(bShown);
}

void CAppPartyLootRoll::SetBar(float fValue)
{
    // The bar holds 0 to 10: longer rolls show it full until 10 seconds are left.
    m_fBar = fValue < 0.0f ? 0.0f : (fValue > BAR_MAX ? BAR_MAX : fValue);
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (UIProgressBar* pkBar = pkUI ? NiCastTo<UIProgressBar>(pkUI->FindObject("UID_PARTY_LOOT_TIME")) : nullptr)
        pkBar->SetValue(fValue);
}

bool CAppPartyLootRoll::OnLootRoll(const char* pcRecord, std::uint32_t uiSize)
{
    if (!pcRecord || uiSize < RECORD_SIZE)
        return false;
    if (pcRecord[0] == 0)
    {
        m_fSecondsLeft = 0.0f;
        SetBar(30.0f);
        Show(false);
        return true;
    }
    // The code fills bytes 1 to 10 and has no terminator when all ten are used, so the scan stops
    // at ten.
    std::size_t uiCodeLength = 0;
    while (uiCodeLength < 10 && pcRecord[1 + uiCodeLength] != 0)
        ++uiCodeLength;
    m_kCode.assign(pcRecord + 1, uiCodeLength);
    std::uint16_t usCount = 0;
    std::memcpy(&usCount, pcRecord + 11, sizeof usCount);
    const std::uint32_t uiSockets = LootU32(pcRecord + 15);
    const std::uint32_t uiMask = LootU32(pcRecord + 19);
    const std::uint32_t uiMilliseconds = LootU32(pcRecord + 23);
    // Whole seconds only: 15999 ms becomes 15, and anything under 1000 ms becomes 0, which hides
    // the window at the next update.
    m_fSecondsLeft = static_cast<float>(uiMilliseconds / 1000);
    SetBar(m_fSecondsLeft);

    CAppLootRollServices* pkServices = CAppLootRollServices::Get();
    if (m_pkIcons)
    {
        m_pkIcons->RemoveAll();
        m_pkIcons->SetSize(1);
        if (CAppIconData* pkIcon = CreateItemIconData(m_kCode.c_str(), usCount, 0))
        {
            // At most five sockets are shown, however many the record names.
            pkIcon->SetSocketCount(static_cast<std::int32_t>(uiSockets > 5 ? 5 : uiSockets));
            // Without services the item counts as usable and keeps its plain colour; an unusable
            // one is tinted red.
            const bool bUsable = !pkServices || pkServices->CanUseItem(m_kCode.c_str());
            pkIcon->SetColor(bUsable ? NiColor(1.0f, 1.0f, 1.0f) : NiColor(1.0f, 0.5f, 0.5f));
            pkIcon->SetOutline(pkIcon->HasEmptySocket());
            // Mask kinds above 2 fall back to 0.
            pkIcon->SetMaskKind(uiMask <= 2 ? static_cast<std::int32_t>(uiMask) : 0);
            m_pkIcons->SetAt(0, pkIcon);
        }
    }
    m_kName = pkServices ? pkServices->GetItemName(m_kCode.c_str()) : std::string();
    if (m_pkName)
        m_pkName->SetText(m_kName.c_str());
    Show(true);
    return true;
}

void CAppPartyLootRoll::UpdateLootTimer(float, float fDelta)
{
    if (!m_bShown)
        return;
    // The time may drop below zero in the last frame; m_fBar is held at 0.
    m_fSecondsLeft -= fDelta;
    SetBar(m_fSecondsLeft);
    if (m_fSecondsLeft <= 0.0f)
        Show(false);
}

// The choice is passed on unchecked, and the window hides even when there are no services to send
// it.
void CAppPartyLootRoll::AnswerLootRoll(std::uint32_t uiChoice)
{
    if (CAppLootRollServices* pkServices = CAppLootRollServices::Get())
        pkServices->SendLootAnswer(uiChoice);
    Show(false);
}
