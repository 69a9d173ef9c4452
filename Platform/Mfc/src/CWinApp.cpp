/*
 * Stores the registry key name, taking null as an empty one.
 */
#include "CWinApp.h"

void CWinApp::SetRegistryKey(const char* pcKey)
{
    m_kRegistryKey = pcKey != nullptr ? pcKey : "";
}
