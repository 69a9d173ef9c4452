/*
 * Decodes one member record from the wire and names the member's grade through the string table.
 */
#include "CAppGuildMember.h"

#include "CAppGuildMemberGrade.h"
#include "CAppGuildWire.h"
#include "CAppStringTable.h"

bool CAppGuildMember::ReadRecord(const char* pRecord, std::uint32_t uiLength, CAppGuildMember& kOut)
{
    const CAppGuildWire kWire(pRecord, uiLength);
    std::uint32_t uiSecond = 0;
    std::uint32_t uiObject = 0;
    // The 27-unit name fills 54 bytes from +8, so the levels follow at +62. On failure kOut may
    // already be partly filled and should be discarded.
    if (uiLength < RECORD_SIZE || !kWire.U32(0, kOut.m_uiID) || !kWire.I32(4, kOut.m_iGrade) ||
        !kWire.Text(8, 27, kOut.m_kName) || !kWire.U8(62, kOut.m_ucLandLevel) || !kWire.U8(63, kOut.m_ucSeaLevel) ||
        !kWire.U32(64, kOut.m_uiClass) || !kWire.U8(68, kOut.m_ucOnline) || !kWire.U32(69, uiSecond) ||
        !kWire.U32(73, uiObject) || !kWire.I32(77, kOut.m_iGroup))
        return false;
    // Ids sent for an offline member are replaced by -1.
    kOut.m_iSecondID = kOut.m_ucOnline ? static_cast<std::int32_t>(uiSecond) : -1;
    kOut.m_iObjectID = kOut.m_ucOnline ? static_cast<std::int32_t>(uiObject) : -1;
    return true;
}

const char* CAppGuildMember::GetGradeName() const
{
    return CAppStringTable::Get()->GetString(GetGuildMemberGradeKey(m_iGrade));
}
