#include "CAppMapInfo.h"

CAppMapInfo::CAppMapInfo(int32_t iMapID, int32_t iType, const char* pcMapCode)
    : m_iMapID(iMapID), m_iType(iType), m_kMapCode(pcMapCode ? pcMapCode : "")
{
}
