#include "CAppGuildWarMsgProtocolManager.h"

#include "CAppMsgWriter.h"

bool CAppGuildWarMsgProtocolManager::SendRequestTaxInfo(std::uint32_t uiTerritory)
{
    CAppMsgWriter<4> kRecord;
    kRecord.U32(0, uiTerritory);
    return SendMsg(54, kRecord.Data(), kRecord.Size());
}

bool CAppGuildWarMsgProtocolManager::SendRequestTaxRates()
{
    CAppMsgWriter<1> kRecord;
    return SendMsg(58, kRecord.Data(), kRecord.Size());
}

bool CAppGuildWarMsgProtocolManager::SendRequestReservationState()
{
    CAppMsgWriter<1> kRecord;
    return SendMsg(62, kRecord.Data(), kRecord.Size());
}
