/*
 * Converts sea-weapon records between their packed bytes and CAppWeaponRecord. One layout table
 * gives Read and Write the fixed size, count field and list position of each kind, while a switch
 * in each handles the fields peculiar to that kind. A changed offset therefore has to be altered
 * in the table and in both switches. Read takes only the list entries that the bytes really hold
 * but remembers the announced count, and Write puts that count back. ToResult turns a single hit
 * into the general ship result.
 */
#include "CAppWeaponRecords.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Where each kind keeps its list: the fixed part, the count field (offset and width; width 0 for a fixed two),
// the list's start and the entry size (0 for no list).
struct WeaponLayout
{
    size_t m_uiFixed;
    size_t m_uiCountAt;
    size_t m_uiCountWidth;
    size_t m_uiListAt;
    size_t m_uiEntry;
};

// Rows are picked by the Kind value, so their order must follow that enum. In each row with a
// list, the list starts exactly where the fixed part ends; the subtraction in Read relies on this.
constexpr WeaponLayout WEAPON_LAYOUTS[CAppWeaponRecord::KIND_COUNT] = {
    {20, 16, 4, 20, 9}, // mine launch
    {10, 9, 1, 10, 8},  // mine explosion
    {25, 24, 1, 25, 8}, // needle fire
    {32, 0, 0, 0, 0},   // ram start
    {21, 20, 1, 21, 8}, // ram results
    {24, 0, 0, 24, 16}, // torpedo launch: always two
    {25, 24, 1, 25, 8}, // torpedo results
    {24, 0, 0, 0, 0},   // great-cannon target
    {21, 20, 1, 21, 8}, // great-cannon fire
    {5, 4, 1, 5, 1},    // mine cancel
};

template <class T> T WeaponGet(const uint8_t* pucData, size_t uiOffset)
{
    // Copied bytewise because entries are packed and fields can lie at odd offsets, such as the
    // float one byte into a 9-byte mine entry.
    T kValue;
    std::memcpy(&kValue, pucData + uiOffset, sizeof(T));
    return kValue;
}

// Grows the buffer with zeros when the value ends past it, which is how the list entries get
// appended behind the fixed part.
template <class T> void WeaponPut(std::vector<uint8_t>& kBytes, size_t uiOffset, T kValue)
{
    if (kBytes.size() < uiOffset + sizeof(T))
        kBytes.resize(uiOffset + sizeof(T));
    std::memcpy(kBytes.data() + uiOffset, &kValue, sizeof(T));
}
} // namespace

// The attacker comes from the caller because a hit entry names only its target. The result's hit
// kind is filled from m_ucState, while m_ucHitKind only decides the result code: 1, 2 and 3 give
// 1, and 0 or 4 gives 0.
CAppShipResult CAppWeaponHit::ToResult(int32_t iAttackerID) const
{
    CAppShipResult kResult;
    kResult.m_iAttackerID = iAttackerID;
    kResult.m_iTargetID = m_iTargetID;
    kResult.m_iDamage = m_sDamage;
    kResult.m_iHitKind = m_ucState;
    kResult.m_iResultCode = m_ucHitKind >= 1 && m_ucHitKind <= 3 ? 1 : 0;
    return kResult;
}

// A null pointer, unknown kind or short fixed part returns false with the old contents untouched.
// A refusal for a non-finite position comes after the fields were filled, so the record then holds
// the refused data.
bool CAppWeaponRecord::Read(Kind eKind, const uint8_t* pucData, size_t uiSize)
{
    if (eKind >= KIND_COUNT || !pucData)
        return false;
    const WeaponLayout& kLayout = WEAPON_LAYOUTS[eKind];
    if (uiSize < kLayout.m_uiFixed)
        return false;
    *this = CAppWeaponRecord();
    m_eKind = eKind;
    if (kLayout.m_uiCountWidth == 4)
        m_iAnnounced = WeaponGet<int32_t>(pucData, kLayout.m_uiCountAt);
    else if (kLayout.m_uiCountWidth == 1)
        m_iAnnounced = pucData[kLayout.m_uiCountAt];
    else if (kLayout.m_uiEntry)
        m_iAnnounced = 2;
    size_t uiCount = 0;
    // The sign is tested before the cast, since a negative count would become a huge size_t and
    // take every entry that fits. A mine launch of 47 bytes announcing 5 yields (47 - 20) / 9 = 3
    // shots, with m_iAnnounced still 5.
    if (kLayout.m_uiEntry && m_iAnnounced > 0)
        uiCount = std::min<size_t>(size_t(m_iAnnounced), (uiSize - kLayout.m_uiListAt) / kLayout.m_uiEntry);
    const uint8_t* pucList = pucData + kLayout.m_uiListAt;
    switch (eKind)
    {
    case MINE_LAUNCH:
        m_iValue = WeaponGet<int32_t>(pucData, 4);
        m_uiTimeMs = WeaponGet<uint32_t>(pucData, 8);
        m_uiLifetimeMs = WeaponGet<uint32_t>(pucData, 12);
        for (size_t i = 0; i < uiCount; i++)
            m_kShots.push_back(
                {pucList[i * 9], WeaponGet<float>(pucList, i * 9 + 1), WeaponGet<float>(pucList, i * 9 + 5)});
        break;
    case TORPEDO_LAUNCH:
        m_uiTimeMs = WeaponGet<uint32_t>(pucData, 8);
        // Each entry spans 16 bytes, of which the first 12 are read.
        for (size_t i = 0; i < uiCount; i++)
            m_kShots.push_back({WeaponGet<int32_t>(pucList, i * 16), WeaponGet<float>(pucList, i * 16 + 4),
                                WeaponGet<float>(pucList, i * 16 + 8)});
        break;
    case MINE_CANCEL:
        m_kSlots.assign(pucList, pucList + uiCount);
        break;
    case RAM_START:
        m_iValue = WeaponGet<int32_t>(pucData, 4);
        m_uiTimeMs = WeaponGet<uint32_t>(pucData, 20);
        m_afPoint[0] = WeaponGet<float>(pucData, 24);
        m_afPoint[1] = WeaponGet<float>(pucData, 28);
        break;
    case CANNON_TARGET:
        m_iValue = WeaponGet<int32_t>(pucData, 4);
        for (size_t i = 0; i < 3; i++)
            m_afPoint[i] = WeaponGet<float>(pucData, 12 + 4 * i);
        break;
    // Great-cannon fire matches none of the branches below and brings only its hits.
    default:
        // The kinds with hit lists.
        if (eKind == MINE_EXPLOSION)
            m_ucSlot = pucData[8];
        else if (eKind == NEEDLE_FIRE || eKind == TORPEDO_RESULTS)
            m_iValue = WeaponGet<int32_t>(pucData, 8);
        else if (eKind == RAM_RESULTS)
            m_iValue = WeaponGet<int32_t>(pucData, 4);
        if (eKind == TORPEDO_RESULTS)
        {
            m_afPoint[0] = WeaponGet<float>(pucData, 12);
            m_afPoint[1] = WeaponGet<float>(pucData, 16);
        }
        for (size_t i = 0; i < uiCount; i++)
            m_kHits.push_back({WeaponGet<int32_t>(pucList, i * 8), WeaponGet<int16_t>(pucList, i * 8 + 4),
                               pucList[i * 8 + 6], pucList[i * 8 + 7]});
        break;
    }
    // Positions that are no numbers would carry into ship moves and effect places: such a record is refused.
    bool bFinite = std::isfinite(m_afPoint[0]) && std::isfinite(m_afPoint[1]) && std::isfinite(m_afPoint[2]);
    for (const CAppWeaponShotPoint& kShot : m_kShots)
        bFinite = bFinite && std::isfinite(kShot.m_fX) && std::isfinite(kShot.m_fY);
    return bFinite;
}

std::vector<uint8_t> CAppWeaponRecord::Write() const
{
    if (m_eKind >= KIND_COUNT)
        return {};
    const WeaponLayout& kLayout = WEAPON_LAYOUTS[m_eKind];
    // Bytes of the fixed part that no case sets stay zero, so header fields Read skips don't
    // survive reading and writing back.
    std::vector<uint8_t> kBytes(kLayout.m_uiFixed, 0);
    size_t uiCount = 0;
    switch (m_eKind)
    {
    case MINE_LAUNCH:
        WeaponPut<int32_t>(kBytes, 4, m_iValue);
        WeaponPut<uint32_t>(kBytes, 8, m_uiTimeMs);
        WeaponPut<uint32_t>(kBytes, 12, m_uiLifetimeMs);
        uiCount = m_kShots.size();
        for (size_t i = 0; i < m_kShots.size(); i++)
        {
            WeaponPut<uint8_t>(kBytes, 20 + i * 9, uint8_t(m_kShots[i].m_iID));
            WeaponPut<float>(kBytes, 21 + i * 9, m_kShots[i].m_fX);
            WeaponPut<float>(kBytes, 25 + i * 9, m_kShots[i].m_fY);
        }
        break;
    case TORPEDO_LAUNCH:
        WeaponPut<uint32_t>(kBytes, 8, m_uiTimeMs);
        for (size_t i = 0; i < m_kShots.size(); i++)
        {
            WeaponPut<int32_t>(kBytes, 24 + i * 16, m_kShots[i].m_iID);
            WeaponPut<float>(kBytes, 28 + i * 16, m_kShots[i].m_fX);
            WeaponPut<float>(kBytes, 32 + i * 16, m_kShots[i].m_fY);
            WeaponPut<uint32_t>(kBytes, 36 + i * 16, 0);
        }
        break;
    case MINE_CANCEL:
        uiCount = m_kSlots.size();
        kBytes.insert(kBytes.end(), m_kSlots.begin(), m_kSlots.end());
        break;
    case RAM_START:
        WeaponPut<int32_t>(kBytes, 4, m_iValue);
        WeaponPut<uint32_t>(kBytes, 20, m_uiTimeMs);
        WeaponPut<float>(kBytes, 24, m_afPoint[0]);
        WeaponPut<float>(kBytes, 28, m_afPoint[1]);
        break;
    case CANNON_TARGET:
        WeaponPut<int32_t>(kBytes, 4, m_iValue);
        for (size_t i = 0; i < 3; i++)
            WeaponPut<float>(kBytes, 12 + 4 * i, m_afPoint[i]);
        break;
    default:
        if (m_eKind == MINE_EXPLOSION)
            kBytes[8] = m_ucSlot;
        else if (m_eKind == NEEDLE_FIRE || m_eKind == TORPEDO_RESULTS)
            WeaponPut<int32_t>(kBytes, 8, m_iValue);
        else if (m_eKind == RAM_RESULTS)
            WeaponPut<int32_t>(kBytes, 4, m_iValue);
        if (m_eKind == TORPEDO_RESULTS)
        {
            WeaponPut<float>(kBytes, 12, m_afPoint[0]);
            WeaponPut<float>(kBytes, 16, m_afPoint[1]);
        }
        uiCount = m_kHits.size();
        for (size_t i = 0; i < m_kHits.size(); i++)
        {
            const size_t uiAt = kLayout.m_uiListAt + i * 8;
            WeaponPut<int32_t>(kBytes, uiAt, m_kHits[i].m_iTargetID);
            WeaponPut<int16_t>(kBytes, uiAt + 4, m_kHits[i].m_sDamage);
            WeaponPut<uint8_t>(kBytes, uiAt + 6, m_kHits[i].m_ucHitKind);
            WeaponPut<uint8_t>(kBytes, uiAt + 7, m_kHits[i].m_ucState);
        }
        break;
    }
    // The announced count is the list's length unless the record sets another (a longer claim than the bytes).
    const int32_t iCount = m_iAnnounced ? m_iAnnounced : int32_t(uiCount);
    // Read leaves m_iAnnounced set, so a record whose list changes afterwards keeps its old count
    // unless that field is cleared to 0. Torpedo launches have no count field and take neither
    // branch.
    if (kLayout.m_uiCountWidth == 4)
        WeaponPut<int32_t>(kBytes, kLayout.m_uiCountAt, iCount);
    else if (kLayout.m_uiCountWidth == 1)
        kBytes[kLayout.m_uiCountAt] = uint8_t(iCount);
    // Two entries always go out: 24 + 2 * 16 = 56 bytes. A single shot ends at 40 and is padded,
    // and Read returns that padding as a second shot with ID 0 at (0, 0).
    if (m_eKind == TORPEDO_LAUNCH && kBytes.size() < 56)
        kBytes.resize(56, 0);
    return kBytes;
}
