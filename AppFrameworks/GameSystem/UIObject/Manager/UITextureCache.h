// UITextureCache: the one cache of UI image textures by file name, so that each image file is loaded once
// however many controls show it. Names compare exactly (letter case included); each entry holds a counted
// reference to its texture, and textures handed out stay valid as long as their holders keep them.
// Created with the UI manager and deleted by it. Main thread only (under the global lock), no lock of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "AppSingletonBase.h"
#include "NiRefPtr.h"
#include "NiTStringMap.h"

class NiSourceTexture;
class NiTexturePalette;

class UITextureCache : public AppSingletonBase<UITextureCache>
{
public:
    static constexpr std::uint32_t HASH_SIZE = 37;

    // The cache, created on first use.
    static UITextureCache* GetInstance();

    UITextureCache();
    ~UITextureCache() override;

    // The texture of the file, loaded on the first request; an empty reference (nothing stored or named) when
    // the engine makes no texture for the file.
    NiRefPtr<NiSourceTexture> GetTexture(const char* pcFileName);
    // Drops every entry whose texture nobody but the cache holds.
    void PurgeUnused();
    void RemoveAll();
    std::uint32_t GetCount() const { return m_kTextures.GetCount(); }
    // Debug read-back: the file names and textures of the entries, in the cache's order.
    void GetEntries(std::vector<std::string>& kNames, std::vector<NiRefPtr<NiSourceTexture>>& kTextures) const;

private:
    // The engine's name table of textures, kept as the engine's streams keep theirs; the cache does not consult it.
    NiRefPtr<NiTexturePalette> m_spNameTable;
    NiTStringMap<NiRefPtr<NiSourceTexture>> m_kTextures;
};
