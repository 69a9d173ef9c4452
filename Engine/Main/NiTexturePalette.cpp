#include "NiTexturePalette.h"

#include "NiObject.h"

NiTexturePalette::NiTexturePalette(bool bSearchAll) : m_kHash(HASH_SIZE, true), m_bSearchAll(bSearchAll) {}

NiTexturePalette::~NiTexturePalette() = default;

NiObject* NiTexturePalette::GetTexture(const char* pcName, NiObject* pkRequester)
{
    if (!pcName)
        return nullptr;

    NiRefPtr<NiObject> spTexture;
    if (m_kHash.GetAt(pcName, spTexture))
        return spTexture;

    if (m_bSearchAll)
    {
        // Searching the process-wide list of source textures (ignoring case, skipping pkRequester) joins here
        // with the texture classes, which own that list. Until then nothing is found outside the palette.
        (void)pkRequester;
    }
    return nullptr;
}

void NiTexturePalette::SetTexture(const char* pcName, NiObject* pkTexture)
{
    if (!pcName)
        return;
    m_kHash.SetAt(pcName, NiRefPtr<NiObject>(pkTexture));
}

void NiTexturePalette::SetSearchAll(bool bSearchAll)
{
    m_bSearchAll = bSearchAll;
}
