// The settings folder the option files live in (the path manager's "Setting" folder; "" before it exists).
#pragma once

#include <string>

#include "CAppPathManager.h"

inline std::string GetOptionSettingFile(const char* pcFileName)
{
    return std::string(g_pkAppPathManager ? g_pkAppPathManager->m_szSettingPath : "") + pcFileName;
}
