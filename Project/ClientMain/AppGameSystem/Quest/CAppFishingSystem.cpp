#include "CAppFishingSystem.h"

#include <cstring>

CAppFishingSystem* CAppFishingSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppFishingSystem;
    return ms_pkInstance;
}

CAppFishingSystem::CAppFishingSystem() = default;

CAppFishingSystem::~CAppFishingSystem() = default;

void CAppFishingSystem::KeepCatch(const char* pcCode, std::uint16_t usNumber)
{
    m_kCatchCode.assign(pcCode ? pcCode : "", pcCode ? strnlen(pcCode, CATCH_CODE_SIZE - 1) : 0);
    m_usCatchNumber = usNumber;
}

void CAppFishingSystem::Reset()
{
    m_kCatchCode.clear();
    m_usCatchNumber = 0;
    m_bLootingCatch = false;
    m_iState = 0;
}
