/*
 * Holds the player's stake choice and the rate of the current battle. The choice lives in two data
 * items with member copies as fallback, and the amount buttons follow it through
 * UpdateStakeButtons. GetChosenRate and SetStakePercent write the same m_fStakeRate, so the later
 * call wins.
 */
#include "CAppBattleMsgBoxSystem.h"

#include "AppDataItemUtil.h"

namespace
{
CAppBattleMsgBoxServices* s_pkBattleMsgBoxServices = nullptr;
constexpr float s_afStakeRates[] = {0.001f, 0.005f, 0.01f};
} // namespace

CAppBattleMsgBoxServices* CAppBattleMsgBoxServices::Get()
{
    return s_pkBattleMsgBoxServices;
}

void CAppBattleMsgBoxServices::Set(CAppBattleMsgBoxServices* pkServices)
{
    s_pkBattleMsgBoxServices = pkServices;
}

CAppBattleMsgBoxSystem* CAppBattleMsgBoxSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppBattleMsgBoxSystem;
    return ms_pkInstance;
}

CAppBattleMsgBoxSystem::CAppBattleMsgBoxSystem()
    : m_pkType(AppDataItemUtil::Make<CAppUIntData>("DID_PVPTYPE", eUINT)),
      m_pkAmount(AppDataItemUtil::Make<CAppUIntData>("DID_PVPEXPTYPE", eUINT))
{
    // The initialisers above have already made the items that this writes.
    ResetStakeBox();
}

CAppBattleMsgBoxSystem::~CAppBattleMsgBoxSystem() = default;

std::uint32_t CAppBattleMsgBoxSystem::GetStakeType() const
{
    // The item comes first because the radio groups write it directly, which leaves m_uiType
    // behind; the member counts only when the item could not be made.
    return m_pkType ? m_pkType->GetUInt() : m_uiType;
}

std::uint32_t CAppBattleMsgBoxSystem::GetStakeAmount() const
{
    return m_pkAmount ? m_pkAmount->GetUInt() : m_uiAmount;
}

void CAppBattleMsgBoxSystem::SetStakeChoice(std::uint32_t uiType, std::uint32_t uiAmount)
{
    m_uiType = uiType;
    m_uiAmount = uiAmount;
    if (m_pkType)
        m_pkType->SetIntValue(uiType);
    if (m_pkAmount)
        m_pkAmount->SetIntValue(uiAmount);
}

void CAppBattleMsgBoxSystem::OpenStakeBox()
{
    SetStakeChoice(0, 0);
    // Must follow SetStakeChoice, since it reads the type just written; type 0 disables the
    // amounts.
    UpdateStakeButtons();
    if (CAppBattleMsgBoxServices* pkServices = CAppBattleMsgBoxServices::Get())
        pkServices->ShowStakeBox(true);
}

void CAppBattleMsgBoxSystem::HideStakeBox()
{
    if (CAppBattleMsgBoxServices* pkServices = CAppBattleMsgBoxServices::Get())
        pkServices->ShowStakeBox(false);
}

void CAppBattleMsgBoxSystem::ResetStakeBox()
{
    SetStakeChoice(0, 0);
    UpdateStakeButtons();
    m_iStakeState = NO_BATTLE;
    m_fStakeRate = 0.0f;
    HideStakeBox();
}

void CAppBattleMsgBoxSystem::UpdateStakeButtons()
{
    if (CAppBattleMsgBoxServices* pkServices = CAppBattleMsgBoxServices::Get())
        pkServices->EnableStakeAmounts(GetStakeType() != 0);
}

float CAppBattleMsgBoxSystem::GetChosenRate()
{
    const std::uint32_t uiAmount = GetStakeAmount();
    // Type 1 with amount 1 gives 0.005. The bound keeps an unknown amount out of the three-entry
    // table.
    m_fStakeRate = GetStakeType() != 0 && uiAmount < 3 ? s_afStakeRates[uiAmount] : 0.0f;
    return m_fStakeRate;
}

void CAppBattleMsgBoxSystem::SetStakePercent(float fPercent)
{
    // 0.5 percent becomes 0.005, the same scale as the table's rates.
    m_fStakeRate = fPercent > 0.0f ? fPercent / 100.0f : 0.0f;
}
