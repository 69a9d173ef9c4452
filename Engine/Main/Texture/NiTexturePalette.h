// NiTexturePalette: a reference-counted map from texture file names to textures, through which the objects of
// scene files share one texture object per file.
//
// Every scene stream creates one (search-all off) and the UI texture cache embeds one. Entries hold their texture
// by reference; names are copied. With search-all on, a name that is not stored is also looked for among every
// source texture of the process (the process-wide texture list, walked under its lock).
// Not thread-safe: a palette belongs to its stream or cache. Failure: GetTexture answers null.
#pragma once

#include "NiRefCountedBase.h"
#include "NiRefPtr.h"
#include "NiTStringMap.h"

class NiTexture;

class NiTexturePalette : public NiRefCountedBase
{
public:
    static constexpr std::uint32_t HASH_SIZE = 37;

    explicit NiTexturePalette(bool bSearchAll = false);
    ~NiTexturePalette() override;

    // The texture stored under the name; else, with search-all, the first source texture other than the
    // requesting one whose file name equals the name ignoring case; else null.
    virtual NiTexture* GetTexture(const char* pcName, NiTexture* pkRequester);
    // Inserts or replaces the entry, taking a reference to the texture.
    virtual void SetTexture(const char* pcName, NiTexture* pkTexture);
    virtual void SetSearchAll(bool bSearchAll);

    bool GetSearchAll() const { return m_bSearchAll; }
    std::uint32_t GetCount() const { return m_kHash.GetCount(); }

private:
    NiTStringMap<NiRefPtr<NiTexture>> m_kHash;
    bool m_bSearchAll;
};
