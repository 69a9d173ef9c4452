/*
 * Wraps one provider handle with its own copy of the name and an open flag, which makes a repeated
 * Close harmless and lets callers open the provider on demand.
 */
#include "NiMilesProvider.h"

#include "NiEngineAlloc.h"
#include "mss.h"

#include <cstring>

NiMilesProvider::NiMilesProvider(const char* pcName, HPROVIDER hProvider)
    : m_pcName(nullptr), m_hProvider(hProvider), m_ucOpen(0)
{
    const std::size_t uiLength = pcName ? std::strlen(pcName) : 0;
    // A null name is stored as an empty string; the extra byte holds the terminator.
    m_pcName = static_cast<char*>(NiEngineAlloc(uiLength + 1));
    if (m_pcName)
    {
        if (uiLength)
            std::memcpy(m_pcName, pcName, uiLength);
        m_pcName[uiLength] = '\0';
    }
}

NiMilesProvider::~NiMilesProvider()
{
    NiEngineFree(m_pcName);
}

bool NiMilesProvider::Open()
{
    if (AIL_open_3D_provider(m_hProvider) != M3D_NOERR)
        return false;
    // Set only after a successful open.
    AIL_set_3D_speaker_type(m_hProvider, AIL_3D_2_SPEAKER);
    m_ucOpen = 1;
    return true;
}

bool NiMilesProvider::Close()
{
    if (!m_ucOpen)
        return false;
    AIL_close_3D_provider(m_hProvider);
    m_ucOpen = 0;
    return true;
}
