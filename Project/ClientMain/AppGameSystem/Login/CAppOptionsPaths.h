// The settings folder the option files live in (the path manager's "Setting" folder; "" before it exists).
#pragma once

#include <string>

#include "CAppPathManager.h"

// Whether the settings folder is known; without it the option files are neither read nor written.
inline bool HasOptionSettingFolder()
{
    return g_pkAppPathManager != nullptr;
}

inline std::string GetOptionSettingFile(const char* pcFileName)
{
    return std::string(g_pkAppPathManager ? g_pkAppPathManager->m_szSettingPath : "") + pcFileName;
}
