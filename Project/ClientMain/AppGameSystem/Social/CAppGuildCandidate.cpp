/*
 * Decodes one applicant record from raw message bytes; the length test and the field reads are
 * chained, so the first failure ends it.
 */
#include "CAppGuildCandidate.h"

#include "CAppGuildWire.h"

bool CAppGuildCandidate::ReadRecord(const char* pRecord, std::uint32_t uiLength, CAppGuildCandidate& kOut)
{
    const CAppGuildWire kWire(pRecord, uiLength);
    return uiLength >= RECORD_SIZE && kWire.U32(0, kOut.m_uiID) && kWire.Text(4, 27, kOut.m_kName) &&
           kWire.U8(58, kOut.m_ucLandLevel) && kWire.U8(59, kOut.m_ucSeaLevel) && kWire.U32(60, kOut.m_uiClass);
}
