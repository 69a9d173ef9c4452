/*
 * Shares textures by file name, so repeated requests for one name load the file once. GetTexture
 * looks in the map first and stores what it had to load; the map's own reference keeps a texture
 * alive until PurgeUnused or RemoveAll drops the entry.
 */
#include "UITextureCache.h"

#include <string>
#include <vector>

#include "NiSourceTexture.h"
#include "NiTexturePalette.h"

UITextureCache* UITextureCache::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new UITextureCache;
    return ms_pkInstance;
}

UITextureCache::UITextureCache() : m_spNameTable(new NiTexturePalette(false)), m_kTextures(HASH_SIZE, true) {}

UITextureCache::~UITextureCache()
{
    RemoveAll();
}

NiRefPtr<NiSourceTexture> UITextureCache::GetTexture(const char* pcFileName)
{
    if (pcFileName == nullptr)
        return nullptr;
    NiRefPtr<NiSourceTexture> spTexture;
    if (m_kTextures.GetAt(pcFileName, spTexture))
        return spTexture;
    NiTexture::FormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = NiTexture::PL_DEFAULT;
    kPrefs.m_eAlphaFormat = NiTexture::AF_DEFAULT;
    kPrefs.m_eMipMapped = NiTexture::MM_NO;
    spTexture = NiSourceTexture::Create(pcFileName, kPrefs, false, false);
    // A failed load is not stored, so the next request for that name tries again.
    if (!spTexture)
        return nullptr;
    spTexture->SetName(pcFileName);
    m_kTextures.SetAt(pcFileName, spTexture);
    return spTexture;
}

// Drops the textures that nobody outside the map holds. A count of 3 during the walk means one
// outside user, and the entry stays.
void UITextureCache::PurgeUnused()
{
    // Names are copied and removed after the walk, since removing an entry during it could
    // invalidate the position.
    std::vector<std::string> kUnused;
    auto kPos = m_kTextures.GetFirstPos();
    while (kPos)
    {
        const char* pcName = nullptr;
        NiRefPtr<NiSourceTexture> spTexture;
        m_kTextures.GetNext(kPos, pcName, spTexture);
        // The entry's reference and the one taken just now.
        if (spTexture && spTexture->GetRefCount() <= 2)
            kUnused.emplace_back(pcName);
    }
    for (const std::string& kName : kUnused)
        m_kTextures.RemoveAt(kName.c_str());
}

void UITextureCache::GetEntries(std::vector<std::string>& kNames,
                                std::vector<NiRefPtr<NiSourceTexture>>& kTextures) const
{
    kNames.clear();
    kTextures.clear();
    auto kPos = m_kTextures.GetFirstPos();
    while (kPos)
    {
        const char* pcName = nullptr;
        NiRefPtr<NiSourceTexture> spTexture;
        m_kTextures.GetNext(kPos, pcName, spTexture);
        kNames.emplace_back(pcName ? pcName : "");
        kTextures.push_back(spTexture);
    }
}

void UITextureCache::RemoveAll()
{
    m_kTextures.RemoveAll();
}
