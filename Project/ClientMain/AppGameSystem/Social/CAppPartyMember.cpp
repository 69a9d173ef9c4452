#include "CAppPartyMember.h"

#include <cstring>

#include "CAppPartyMemberServices.h"

namespace
{
CAppPartyMemberServices* s_pkPartyMemberServices = nullptr;
// Buff groups compare their first nine characters.
constexpr std::size_t BUFF_GROUP_CHARS = 9;
} // namespace

CAppPartyMember::CAppPartyMember(const std::uint8_t* pucRecord)
{
    if (pucRecord)
        std::memcpy(m_aucRecord, pucRecord, RECORD_SIZE);
    for (std::uint16_t& usCode : m_ausAppearance)
        usCode = 0xFFFF;
    m_ucReady = m_aucRecord[67];
    m_bReadyMark = !IsOffline();
}

void CAppPartyMember::SetServices(CAppPartyMemberServices* pkServices)
{
    s_pkPartyMemberServices = pkServices;
}

std::uint32_t CAppPartyMember::GetMemberID() const
{
    std::uint32_t uiID = 0;
    std::memcpy(&uiID, m_aucRecord, sizeof uiID);
    return uiID;
}

void CAppPartyMember::SetMemberID(std::uint32_t uiID)
{
    std::memcpy(m_aucRecord, &uiID, sizeof uiID);
}

bool CAppPartyMember::AtSea() const
{
    const std::int32_t iType =
        s_pkPartyMemberServices && !m_kMapCode.empty() ? s_pkPartyMemberServices->GetMapType(m_kMapCode) : -1;
    return iType == SEA_MAP_TYPE;
}

void CAppPartyMember::SetMap(const std::string& kMapCode)
{
    m_kMapCode = kMapCode;
    if (AtSea() || m_bAboard)
    {
        m_bHPBar = false;
        m_bMPBar = m_bDurBar = true;
        ShowLevel(1);
    }
    else
    {
        m_bHPBar = m_bMPBar = true;
        m_bDurBar = false;
        ShowLevel(0);
    }
}

void CAppPartyMember::SetPosition(float fX, float fY, float fZ)
{
    m_afPosition[0] = fX;
    m_afPosition[1] = fY;
    m_afPosition[2] = fZ;
}

void CAppPartyMember::SetAboard(bool bAboard)
{
    if (bAboard == m_bAboard)
        return;
    m_bAboard = bAboard;
    // Clearing changes nothing on the panel: the next map decides.
    if (bAboard)
    {
        m_bHPBar = false;
        m_bMPBar = m_bDurBar = true;
        ShowLevel(1);
    }
}

void CAppPartyMember::SetHPRate(float fRate)
{
    m_fHPRate = fRate;
    if (AtSea() || m_bAboard)
        m_fDurBar = fRate;
    else
        m_fHPBar = fRate;
    if (fRate == 0.0f)
        m_kBuffIcons.clear();
}

void CAppPartyMember::SetLevel(std::uint32_t uiSlot, std::uint8_t ucLevel)
{
    if (uiSlot < 2)
        m_aucLevels[uiSlot] = ucLevel;
    const bool bSea = AtSea();
    if ((uiSlot == 0 && !bSea) || (uiSlot == 1 && (bSea || m_bAboard)))
        ShowLevel(uiSlot);
    else if (uiSlot > 1)
        m_kLevelText = std::to_string(ucLevel);
}

void CAppPartyMember::ShowLevel(std::uint32_t uiSlot)
{
    m_kLevelText = std::to_string(GetLevel(uiSlot));
}

void CAppPartyMember::SetAppearance(const std::uint16_t* pusCodes)
{
    if (pusCodes)
        std::memcpy(m_ausAppearance, pusCodes, sizeof m_ausAppearance);
}

void CAppPartyMember::SetOnline(bool bOnline)
{
    m_aucRecord[4] = bOnline ? 0 : 1;
    m_bReadyMark = bOnline;
}

void CAppPartyMember::AddBuff(const Buff& kBuff)
{
    std::string kGroup;
    std::string kIcon;
    // A buff without its records replaces nothing; a stored one without them is never of the new one's group.
    if (s_pkPartyMemberServices &&
        s_pkPartyMemberServices->GetBuffInfo(kBuff.m_ucActType, kBuff.m_usIndex, kGroup, kIcon))
    {
        const std::string kKey = kGroup.substr(0, BUFF_GROUP_CHARS);
        for (const Buff& kStored : m_kBuffs)
        {
            std::string kStoredGroup;
            std::string kStoredIcon;
            if (s_pkPartyMemberServices->GetBuffInfo(kStored.m_ucActType, kStored.m_usIndex, kStoredGroup,
                                                     kStoredIcon) &&
                kStoredGroup.substr(0, BUFF_GROUP_CHARS) == kKey)
            {
                const Buff kOlder = kStored;
                RemoveBuff(kOlder);
                break;
            }
        }
    }
    m_kBuffs.push_back(kBuff);
    RebuildIcons();
}

void CAppPartyMember::RemoveBuff(const Buff& kBuff)
{
    for (auto kIt = m_kBuffs.begin(); kIt != m_kBuffs.end(); ++kIt)
        if (kIt->m_ucActType == kBuff.m_ucActType && kIt->m_usIndex == kBuff.m_usIndex)
        {
            m_kBuffs.erase(kIt);
            RebuildIcons();
            return;
        }
}

void CAppPartyMember::RebuildIcons()
{
    m_kBuffIcons.clear();
    for (const Buff& kBuff : m_kBuffs)
    {
        std::string kGroup;
        std::string kIcon;
        // The rebuild stops at the first buff whose records are missing; icons beyond the tenth are not shown.
        if (!s_pkPartyMemberServices ||
            !s_pkPartyMemberServices->GetBuffInfo(kBuff.m_ucActType, kBuff.m_usIndex, kGroup, kIcon) ||
            m_kBuffIcons.size() == MAX_BUFF_ICONS)
            break;
        m_kBuffIcons.push_back(kIcon);
    }
}
