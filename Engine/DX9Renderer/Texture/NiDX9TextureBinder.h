// NiDX9TextureBinder: turns an engine texture into the Direct3D texture a draw binds, creating source-texture data
// on first use and uploading changed pixel data.
//
// The renderer's initialisation creates one (NiDX9CreateTextureBinder) and holds it; the binder holds the device
// (one COM reference) and points back at the renderer. While a binder lives, scene files load persistent texture
// data as NiDX9PersistentSrcTextureRendererData. Creating data runs under the renderer's texture lock, so a
// loader thread and the main thread never make one texture's data twice; updates run on the calling thread.
// Failure: a null Direct3D texture (the draw goes without it), false, or slot 22.
#pragma once

#include <cstdint>

#include "NiRefCountedBase.h"

struct IDirect3DBaseTexture9;
struct IDirect3DDevice9;
class NiDX9Renderer;
class NiTexture;

class NiDX9TextureBinder : public NiRefCountedBase
{
public:
    NiDX9TextureBinder(NiDX9Renderer* pkRenderer, IDirect3DDevice9* pkDevice);
    ~NiDX9TextureBinder() override;
    NiDX9TextureBinder(const NiDX9TextureBinder&) = delete;
    NiDX9TextureBinder& operator=(const NiDX9TextureBinder&) = delete;

    // A hook of six arguments kept for the binder's interface; it does nothing and answers 0.
    virtual std::uint32_t BindHook(NiTexture* pkTexture, std::uint32_t uiStage, std::uint32_t uiArg2,
                                   std::uint32_t uiArg3, std::uint32_t uiArg4, std::uint32_t uiArg5);
    // The Direct3D texture to draw the texture with, or null. bChanged: the data was made or uploaded now;
    // bMipmapped: it has more than one level; bNonPow2: the texture is not a power of two in both sizes.
    virtual IDirect3DBaseTexture9* PrepareTextureForRendering(NiTexture* pkTexture, bool& bChanged, bool& bMipmapped,
                                                              bool& bNonPow2);
    // Makes a source texture's data ahead of its first draw; for rendered and dynamic textures, whether they hold
    // a Direct3D texture.
    virtual bool PrecacheTexture(NiTexture* pkTexture);
    // The renderer slot of the texture data's pixel format; 22 when there is none.
    virtual std::uint32_t GetTextureFormatSlot(NiTexture* pkTexture);

    NiDX9Renderer* GetRenderer() const { return m_pkRenderer; }

protected:
    // Under the texture lock: the source texture's data, created when it has none. False for other kinds.
    bool CreateSourceData(NiTexture* pkTexture, bool& bCreated);

    IDirect3DDevice9* m_pkDevice;
    NiDX9Renderer* m_pkRenderer;
};

// Deletes one texture's renderer data (the texture forgets it first); a rendered texture's buffers (a rendered cube
// map's six face buffers) lose their surfaces too. Nothing happens without data.
void NiDX9PurgeTextureData(NiTexture* pkTexture);
// Walks every engine texture and deletes its renderer data (the texture forgets it first). A rendered texture's
// buffers lose their surfaces too.
void NiDX9PurgeAllTextureData();
