#include "CAppDownMsgProtocolManager.h"

#include "CAppMsgWriter.h"

CAppDownMsgProtocolManager::CAppDownMsgProtocolManager() : CAppMsgProtocolManager(FAMILY) {}

bool CAppDownMsgProtocolManager::SendDownloadStart()
{
    CAppMsgWriter<1> kRecord;
    return SendMsg(1, kRecord.Data(), kRecord.Size());
}
