// NiD3DTexStage: one texture stage of a pass: the texture bound at its stage index, the stage and sampler
// states sent with it (a pooled NiD3DStageStateSet kept for the stage's life) and an optional texture-coordinate
// transform, constant or read from a global shader constant.
//
// Stages are counted with a plain count (render thread only; held through NiRefPtr) and come from a
// process-wide pool (unpooled stages are made while there is none); the last Release returns a pooled stage to
// the pool, empty. ApplyStage binds the texture through the texture preparer
// (the renderer's texture binder) and sends everything through the device-state cache the shader core is bound
// to. Render thread only.
#pragma once

#include <cstdint>

#include <d3d9types.h>

#include "NiInternedString.h"
#include "NiRefPtr.h"
#include "NiTexture.h"

struct IDirect3DBaseTexture9;
struct IDirect3DDevice9;
class NiD3DStageStateSet;
class NiDX9DeviceStateCache;
class NiDX9Renderer;
class NiTextureEffect;
template <class T> class NiD3DPool;

class NiD3DTexStage
{
public:
    // Transform sources in the top nibble of the transform flags; the low 28 bits are the transform type.
    static constexpr std::uint32_t TRANSFORM_SOURCE_MASK = 0xF0000000u;
    static constexpr std::uint32_t TRANSFORM_GLOBAL = 0x10000000u;
    static constexpr std::uint32_t TRANSFORM_CONSTANT = 0x20000000u;
    static constexpr std::uint32_t TRANSFORM_TYPE_MASK = 0x0FFFFFFFu;
    enum TransformType : std::uint32_t
    {
        TT_NONE = 0,
        TT_WORLD_PARALLEL = 1,
        TT_WORLD_PERSPECTIVE = 2,
        TT_WORLD_SPHERE_MAP = 3,
        TT_CAMERA_SPHERE_MAP = 4,
        TT_SPECULAR_CUBE_MAP = 5,
        TT_DIFFUSE_CUBE_MAP = 6
    };

    // What the texture binder answers for a texture: the Direct3D texture (null when it cannot be bound) and
    // whether its renderer data was just made, whether it has more than one level and whether a side is not a
    // power of two.
    struct PreparedTexture
    {
        IDirect3DBaseTexture9* pkTexture = nullptr;
        bool bChanged = false;
        bool bMipmapped = false;
        bool bNonPow2 = false;
    };
    typedef PreparedTexture (*TexturePreparer)(NiDX9Renderer* pkRenderer, NiTexture* pkTexture);

    NiD3DTexStage();
    ~NiD3DTexStage();
    NiD3DTexStage(const NiD3DTexStage&) = delete;
    NiD3DTexStage& operator=(const NiD3DTexStage&) = delete;

    void AddRef() { ++m_uiRefCount; }
    // The last release returns a pooled stage to its pool (emptied) and deletes any other.
    void Release();
    std::uint32_t GetRefCount() const { return m_uiRefCount; }

    std::uint32_t GetStage() const { return m_uiStage; }
    void SetStage(std::uint32_t uiStage) { m_uiStage = uiStage; }
    NiTexture* GetTexture() const { return m_spTexture; }
    void SetTexture(NiTexture* pkTexture) { m_spTexture = pkTexture; }
    std::uint32_t GetTextureMap() const { return m_uiTextureMap; }
    void SetTextureMap(std::uint32_t uiMap) { m_uiTextureMap = uiMap; }
    std::uint16_t GetObjectTextureMap() const { return m_usObjectMap; }
    void SetObjectTextureMap(std::uint16_t usMap) { m_usObjectMap = usMap; }
    const D3DMATRIX& GetTextureTransformation() const { return m_kMatrix; }
    void SetTextureTransformation(const D3DMATRIX& kMatrix) { m_kMatrix = kMatrix; }
    NiD3DStageStateSet* GetStageStateSet() const { return m_pkStateSet; }

    // Non-zero flags switch the transform on (zero leaves it as it was). A global name is kept for a global
    // source and looked up when the stage is applied; otherwise any kept name is dropped.
    void SetTextureTransformFlags(std::uint32_t uiFlags, const char* pcGlobalName);
    std::uint32_t GetTextureTransformFlags() const { return m_uiTransformFlags; }
    bool GetUseTextureTransformation() const { return m_bUseTransform; }
    const NiInternedString& GetGlobalTransformName() const { return m_kGlobalName; }

    // The state set's TEXCOORDINDEX (saved or not) when present, else the stage index.
    std::uint32_t GetTexCoordIndex() const;
    // ADDRESSU and ADDRESSV (unsaved) from the renderer's address table for the engine clamp mode.
    void SetClampMode(std::uint32_t uiClampMode);
    // MAGFILTER, MINFILTER and MIPFILTER (unsaved) from the renderer's filter table for the engine filter mode.
    void SetFilterMode(std::uint32_t uiFilterMode);
    // The effect's coordinate generation: TEXCOORDINDEX and TEXTURETRANSFORMFLAGS (unsaved) and, for a projection,
    // a constant transform from the effect's world projection. uiProjectedFlags are the flags a perspective
    // projection uses (the renderer's projected-texture flags).
    void SetEffectCoordinates(const NiTextureEffect& kEffect, std::uint32_t uiProjectedFlags);

    // States, coordinate index, texture, the single-level and non-power-of-two sampler fixes and the texture
    // transform, in that order. Always true.
    bool ApplyStage();

    static void SetRenderer(NiDX9Renderer* pkRenderer);
    static NiDX9Renderer* GetRenderer() { return ms_pkRenderer; }
    // Replaces the texture preparation (null: the renderer's texture binder, or without one the texture's own
    // renderer data); answers the previous one.
    static TexturePreparer SetTexturePreparer(TexturePreparer pfnPreparer);
    // The computed matrix of a transform type from the camera-to-world matrix V and the source matrix M; false
    // for a type with no computation (0 and above 6).
    static bool ComputeTransform(std::uint32_t uiType, const D3DMATRIX& kV, const D3DMATRIX& kM, D3DMATRIX& kResult);

    static void CreateTexStagePool();
    static void DestroyTexStagePool();
    // An empty stage, counted like a new engine object: the first holder's AddRef makes the one reference.
    static NiD3DTexStage* AcquireTexStage();

    bool m_bOnFreeList = false;

private:
    void Reset();
    void ApplyTransform();

    std::uint32_t m_uiStage = 0;
    NiRefPtr<NiTexture> m_spTexture;
    std::uint32_t m_uiTextureMap = 0;
    NiD3DStageStateSet* m_pkStateSet = nullptr;
    std::uint32_t m_uiTransformFlags = 0;
    NiInternedString m_kGlobalName;
    D3DMATRIX m_kMatrix{};
    std::uint16_t m_usObjectMap = 0;
    bool m_bUseTransform = false;
    template <class> friend class NiD3DPool; // marks the objects it hands out as pooled
    bool m_bPooled = false;
    std::uint32_t m_uiRefCount = 0;

    static NiDX9Renderer* ms_pkRenderer;
    static IDirect3DDevice9* ms_pkDevice;
    static NiDX9DeviceStateCache* ms_pkDeviceState;
    static TexturePreparer ms_pfnPreparer;
    static NiD3DPool<NiD3DTexStage>* ms_pkPool;
};

typedef NiRefPtr<NiD3DTexStage> NiD3DTexStagePtr;
