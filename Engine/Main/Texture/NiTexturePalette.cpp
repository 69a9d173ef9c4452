/*
 * Answers from the palette's own map first and walks the process-wide texture list only when
 * search-all is on. A texture found by the walk is not stored, so the same name is searched for
 * again until SetTexture adds it.
 */
#include "NiTexturePalette.h"

#include "NiSourceTexture.h"

#include <win32crt.h>

NiTexturePalette::NiTexturePalette(bool bSearchAll) : m_kHash(HASH_SIZE, true), m_bSearchAll(bSearchAll) {}

NiTexturePalette::~NiTexturePalette() = default;

NiTexture* NiTexturePalette::GetTexture(const char* pcName, NiTexture* pkRequester)
{
    if (!pcName)
        return nullptr;

    NiRefPtr<NiTexture> spTexture;
    // A stored entry is returned even if it is the requester; only the walk below skips that one.
    if (m_kHash.GetAt(pcName, spTexture))
        return spTexture;

    if (m_bSearchAll)
    {
        // The first other source texture of the process with that file name, ignoring case.
        NiTexture::LockList();
        NiTexture* pkFound = nullptr;
        for (NiTexture* pkTexture = NiTexture::GetListHead(); pkTexture; pkTexture = pkTexture->GetNext())
        {
            if (pkTexture == pkRequester)
                continue;
            const NiSourceTexture* pkSource = NiCastTo<NiSourceTexture>(pkTexture);
            // Textures of other classes, and source textures without a file name, never match.
            if (pkSource && pkSource->GetFileName().Exists() && _stricmp(pkSource->GetFileName(), pcName) == 0)
            {
                pkFound = pkTexture;
                break;
            }
        }
        NiTexture::UnlockList();
        return pkFound;
    }
    return nullptr;
}

void NiTexturePalette::SetTexture(const char* pcName, NiTexture* pkTexture)
{
    if (!pcName)
        return;
    m_kHash.SetAt(pcName, NiRefPtr<NiTexture>(pkTexture));
}

void NiTexturePalette::SetSearchAll(bool bSearchAll)
{
    m_bSearchAll = bSearchAll;
}
