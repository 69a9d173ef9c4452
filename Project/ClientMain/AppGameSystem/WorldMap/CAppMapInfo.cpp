#include "CAppMapInfo.h"

CAppMapInfo::CAppMapInfo(int32_t iMapID, int32_t iType, const char* pcMapCode)
    : m_iMapID(iMapID), m_iType(iType), m_kMapCode(pcMapCode ? pcMapCode : "")
{
}

void CAppMapInfo::SetFiles(const char* pcFolder, const char* pcFileName, const char* pcResName)
{
    m_kFolder = pcFolder ? pcFolder : "";
    m_kFileName = pcFileName ? pcFileName : "";
    m_kResName = pcResName ? pcResName : "";
}
