/*
 * Keeps the argument as text and turns it into an object id when the equipment request is made.
 */
#include "CmdUserEquipInfo.h"

#include <cstdlib>
#include <cstring>

#include "CAppUserEquipViewSystem.h"

bool CmdUserEquipInfoRequest::SetArgument(const char* pcArgument)
{
    // strnlen stops at 256, so longer text is cut.
    m_kText.assign(pcArgument ? pcArgument : "", pcArgument ? strnlen(pcArgument, TEXT_SIZE) : 0);
    return true;
}

std::int32_t CmdUserEquipInfoRequest::GetObjectID() const
{
    // Parsing stops at the first non-digit: "12x" gives 12.
    return m_kText.empty() ? -1 : std::int32_t(std::strtol(m_kText.c_str(), nullptr, 10));
}

std::int32_t CmdUserEquipInfoRequest::Execute()
{
    CAppUserEquipViewSystem::GetInstance()->RequestEquipInfo(GetObjectID());
    return 0;
}
