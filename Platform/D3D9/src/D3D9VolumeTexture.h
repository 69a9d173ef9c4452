// D3D9VolumeTexture.h: volume textures, levels of width x height x depth texels (D3D9Volume.h).
#pragma once

#include "D3D9Resource.h"
#include "D3D9TextureData.h"

namespace detail
{
// Number of levels of a full chain for a volume (Levels 0 asks for it).
UINT D3D9FullVolumeLevelCount(UINT uiWidth, UINT uiHeight, UINT uiDepth);

class D3D9VolumeTexture : public D3D9Resource<IDirect3DVolumeTexture9>
{
public:
    D3D9VolumeTexture(Direct3DDevice9Base* pkDevice, UINT uiWidth, UINT uiHeight, UINT uiDepth, UINT uiLevels,
                      DWORD uiUsage, D3DFORMAT eFormat, D3DPOOL ePool);

    DWORD SetLOD(DWORD uiLOD) override;
    DWORD GetLOD() override { return m_kData.uiLOD; }
    DWORD GetLevelCount() override { return m_kData.uiLevels; }
    HRESULT SetAutoGenFilterType(D3DTEXTUREFILTERTYPE eFilter) override;
    D3DTEXTUREFILTERTYPE GetAutoGenFilterType() override { return m_kData.eAutoGenFilter; }
    void GenerateMipSubLevels() override {}

    HRESULT GetLevelDesc(UINT uiLevel, D3DVOLUME_DESC* pkDesc) override;
    HRESULT GetVolumeLevel(UINT uiLevel, IDirect3DVolume9** ppkVolume) override;
    HRESULT LockBox(UINT uiLevel, D3DLOCKED_BOX* pkLocked, const D3DBOX* pkBox, DWORD uiFlags) override;
    HRESULT UnlockBox(UINT uiLevel) override;
    HRESULT AddDirtyBox(const D3DBOX* pkBox) override;

    D3D9TextureData& Data() { return m_kData; }

protected:
    ~D3D9VolumeTexture();
    void* FindInterface(REFIID riid) override;

private:
    D3D9TextureData m_kData;
};
} // namespace detail
