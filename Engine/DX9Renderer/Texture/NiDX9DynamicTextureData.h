// NiDX9DynamicTextureData: the renderer data of a dynamic texture: the Direct3D texture that is drawn and, on a
// device without dynamic textures, a system-memory staging copy that the application writes and the renderer
// copies over at unlock (NiDX9Renderer::LockDynamicTexture and UnLockDynamicTexture).
//
// The data takes over one reference to each texture. Destroying it makes the renderer forget the texture as a
// dynamic texture. Main thread.
#pragma once

#include "NiDX9TextureDataBase.h"

struct IDirect3DTexture9;
class NiDynamicTexture;

class NiDX9DynamicTextureData : public NiDX9TextureDataBase
{
public:
    NiDX9DynamicTextureData(NiDynamicTexture* pkTexture, NiDX9Renderer* pkRenderer, IDirect3DTexture9* pkD3DTexture,
                            IDirect3DTexture9* pkStaging);
    // The data of the texture on the current renderer, attached to it: a DYNAMIC texture when the device has
    // them, else a DEFAULT-pool texture and a SYSTEMMEM staging copy. Null (nothing attached) for a tiled texture,
    // without a Direct3D 9 renderer, without a format or when a texture cannot be made.
    static NiDX9DynamicTextureData* Create(NiDynamicTexture* pkTexture);
    ~NiDX9DynamicTextureData() override;

    NiDX9DynamicTextureData* AsDynamicTextureData() override { return this; }

    // The drawn texture as its 2D interface.
    IDirect3DTexture9* GetD3DTexture2D() const;
    IDirect3DTexture9* GetStagingTexture() const { return m_pkStaging; }
    bool IsLocked() const { return m_bLocked; }
    void SetLocked(bool bLocked) { m_bLocked = bLocked; }

private:
    IDirect3DTexture9* m_pkStaging;
    bool m_bLocked = false;
};
