// CAppClientEffectLinks: what the world scene reads of the environment: an area's background colour from its row of
// the map colour table.
#include "CAppClientEffectLinks.h"

#include "AppWorldTables.h"
#include "CAppDataTableManager.h"

#include <algorithm>
#include <cmath>

bool CAppClientEffectLinks::GetAreaBackground(const char* pcAreaCode, uint32_t& uiR, uint32_t& uiG, uint32_t& uiB) const
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppMapColorRecord* pkRecord = pkTables && pcAreaCode ? pkTables->FindMapColorRecord(pcAreaCode) : nullptr;
    if (!pkRecord)
        return false;
    // The table holds 0-255 per channel; a value outside that (or not a number) is clamped.
    uint32_t* apuiOut[3] = {&uiR, &uiG, &uiB};
    for (int i = 0; i < 3; i++)
    {
        const float fValue = pkRecord->m_afBackgroundColor[i];
        *apuiOut[i] = std::isnan(fValue) ? 0u : static_cast<uint32_t>(std::clamp(fValue, 0.0f, 255.0f));
    }
    return true;
}
