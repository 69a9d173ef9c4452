// Direct3DDevice9Base.h: the Direct3D-side device both backends share: argument checks, the state shadow that
// answers every Get*, resource creation, reference bookkeeping, the device mutex and call recording. Setters
// store into the shadow and mark dirty groups; the backend's hooks execute clears, draws and copies.
#pragma once

#include <bit>
#include <memory>
#include <mutex>
#include <vector>

#include "D3D9ComObject.h"
#include "D3D9Coverage.h"
#include "D3D9DeviceLock.h"
#include "D3D9Recording.h"
#include "D3D9Resource.h"

namespace detail
{
class D3D9Surface;
class D3D9SwapChain;
template <class I, class DESC> class D3D9Buffer;
using D3D9VertexBuffer = D3D9Buffer<IDirect3DVertexBuffer9, D3DVERTEXBUFFER_DESC>;
using D3D9IndexBuffer = D3D9Buffer<IDirect3DIndexBuffer9, D3DINDEXBUFFER_DESC>;
class D3D9VertexDeclaration;
class D3D9Query;

constexpr UINT kD3D9MaxStages = 8;
constexpr UINT kD3D9MaxClipPlanes = 6; // MaxUserClipPlanes of the caps
constexpr UINT kD3D9MaxSamplers = 16;
constexpr UINT kD3D9MaxStreams = 16;
constexpr UINT kD3D9MaxRenderTargets = 4;
constexpr UINT kD3D9MaxLights = 4096;
constexpr UINT kD3D9VSConstantsF = 256;
constexpr UINT kD3D9PSConstantsF = 224;
constexpr UINT kD3D9ConstantsI = 16;
constexpr UINT kD3D9ConstantsB = 16;
constexpr UINT kD3D9MaxWorldMatrices = 256; // D3DTS_WORLDMATRIX(0) to (255), for indexed vertex blending

struct D3D9Stream
{
    IDirect3DVertexBuffer9* pkBuffer = nullptr;
    UINT uiOffset = 0;
    UINT uiStride = 0;
};

// The Direct3D-side state: what the Get* calls answer.
struct D3D9StateShadow
{
    DWORD auiRender[D3D_MAXRENDERSTATES];
    DWORD aauiStage[kD3D9MaxStages][D3D_MAXTEXTURESTAGESTATES];
    DWORD aauiSampler[kD3D9MaxSamplers][D3D_MAXSAMPLERSTATES];
    IDirect3DBaseTexture9* apkTextures[kD3D9MaxSamplers];
    D3DMATRIX kView, kProjection;
    float aafClipPlanes[kD3D9MaxClipPlanes][4] = {};
    D3DMATRIX akTexture[kD3D9MaxStages];
    D3DMATRIX akWorld[kD3D9MaxWorldMatrices];
    D3DVIEWPORT9 kViewport;
    D3DMATERIAL9 kMaterial;
    std::vector<D3DLIGHT9> kLights;
    std::vector<int8_t> kLightEnabled; // -1: never set
    DWORD uiFVF;
    IDirect3DVertexDeclaration9* pkDecl;
    IDirect3DVertexShader9* pkVertexShader;
    IDirect3DPixelShader9* pkPixelShader;
    float afVSConstF[kD3D9VSConstantsF * 4];
    int aiVSConstI[kD3D9ConstantsI * 4];
    BOOL abVSConstB[kD3D9ConstantsB];
    float afPSConstF[kD3D9PSConstantsF * 4];
    int aiPSConstI[kD3D9ConstantsI * 4];
    BOOL abPSConstB[kD3D9ConstantsB];
    D3D9Stream akStreams[kD3D9MaxStreams];
    IDirect3DIndexBuffer9* pkIndices;
    IDirect3DSurface9* apkRenderTargets[kD3D9MaxRenderTargets];
    IDirect3DSurface9* pkDepthStencil;
    RECT kScissor;
    BOOL bSoftwareVertexProcessing;
};

// Byte ranges of a stage's uniform block (D3D9ShaderCode.h) whose registers changed since the backend last
// uploaded them.
struct D3D9ConstantRange
{
    uint32_t uiFirst = 0xFFFFFFFFu;
    uint32_t uiEnd = 0;
    void Add(uint32_t uiFrom, uint32_t uiTo)
    {
        uiFirst = uiFrom < uiFirst ? uiFrom : uiFirst;
        uiEnd = uiTo > uiEnd ? uiTo : uiEnd;
    }
    bool Empty() const { return uiEnd <= uiFirst; }
    void Clear() { *this = D3D9ConstantRange{}; }
};

// One draw as the backend receives it; user-pointer draws carry their memory.
struct D3D9DrawCall
{
    D3DPRIMITIVETYPE eType;
    UINT uiPrimitiveCount;
    UINT uiVertexCount; // vertices (non-indexed) or indices (indexed) the primitives use
    bool bIndexed;
    INT iBaseVertex;
    UINT uiStartVertex; // non-indexed
    UINT uiMinIndex;
    UINT uiNumVertices;
    UINT uiStartIndex;
    const void* pvUserVertices;
    UINT uiUserStride;
    const void* pvUserIndices;
    D3DFORMAT eUserIndexFormat;
};

UINT D3D9VerticesForPrimitives(D3DPRIMITIVETYPE eType, UINT uiPrimitiveCount);

class Direct3DDevice9Base : public D3D9ComObject<IDirect3DDevice9>
{
public:
    Direct3DDevice9Base(IDirect3D9* pkD3D, const D3DCAPS9& kCaps, const D3DDEVICE_CREATION_PARAMETERS& kCreation,
                        const D3DPRESENT_PARAMETERS& kPresent, D3D9Recording* pkRecording);

    // Completes creation: implicit swap chain, back buffer, depth buffer, default state. False on failure.
    bool Initialize();

    ULONG Release() override;

    // IDirect3DDevice9
    HRESULT TestCooperativeLevel() override;
    UINT GetAvailableTextureMem() override;
    HRESULT EvictManagedResources() override;
    HRESULT GetDirect3D(IDirect3D9** ppD3D9) override;
    HRESULT GetDeviceCaps(D3DCAPS9* pCaps) override;
    HRESULT GetDisplayMode(UINT iSwapChain, D3DDISPLAYMODE* pMode) override;
    HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* pParameters) override;
    HRESULT GetSwapChain(UINT iSwapChain, IDirect3DSwapChain9** pSwapChain) override;
    UINT GetNumberOfSwapChains() override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) override;
    HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                    const RGNDATA* pDirtyRegion) override;
    HRESULT GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
                          IDirect3DSurface9** ppBackBuffer) override;
    HRESULT SetDialogBoxMode(BOOL bEnableDialogs) override;
    HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                          IDirect3DTexture9** ppTexture, HANDLE* pSharedHandle) override;
    HRESULT CreateCubeTexture(UINT EdgeLength, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                              IDirect3DCubeTexture9** ppCubeTexture, HANDLE* pSharedHandle) override;
    HRESULT CreateVolumeTexture(UINT Width, UINT Height, UINT Depth, UINT Levels, DWORD Usage, D3DFORMAT Format,
                                D3DPOOL Pool, IDirect3DVolumeTexture9** ppVolumeTexture,
                                HANDLE* pSharedHandle) override;
    HRESULT CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                               IDirect3DVertexBuffer9** ppVertexBuffer, HANDLE* pSharedHandle) override;
    HRESULT CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                              IDirect3DIndexBuffer9** ppIndexBuffer, HANDLE* pSharedHandle) override;
    HRESULT CreateRenderTarget(UINT Width, UINT Height, D3DFORMAT Format, D3DMULTISAMPLE_TYPE MultiSample,
                               DWORD MultisampleQuality, BOOL Lockable, IDirect3DSurface9** ppSurface,
                               HANDLE* pSharedHandle) override;
    HRESULT CreateDepthStencilSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DMULTISAMPLE_TYPE MultiSample,
                                      DWORD MultisampleQuality, BOOL Discard, IDirect3DSurface9** ppSurface,
                                      HANDLE* pSharedHandle) override;
    HRESULT CreateOffscreenPlainSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DPOOL Pool,
                                        IDirect3DSurface9** ppSurface, HANDLE* pSharedHandle) override;
    HRESULT UpdateTexture(IDirect3DBaseTexture9* pSourceTexture, IDirect3DBaseTexture9* pDestinationTexture) override;
    HRESULT GetRenderTargetData(IDirect3DSurface9* pRenderTarget, IDirect3DSurface9* pDestSurface) override;
    HRESULT StretchRect(IDirect3DSurface9* pSourceSurface, const RECT* pSourceRect, IDirect3DSurface9* pDestSurface,
                        const RECT* pDestRect, D3DTEXTUREFILTERTYPE Filter) override;
    HRESULT ColorFill(IDirect3DSurface9* pSurface, const RECT* pRect, D3DCOLOR color) override;
    HRESULT SetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9* pRenderTarget) override;
    HRESULT GetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9** ppRenderTarget) override;
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* pNewZStencil) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** ppZStencilSurface) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) override;
    HRESULT SetViewport(const D3DVIEWPORT9* pViewport) override;
    HRESULT GetViewport(D3DVIEWPORT9* pViewport) override;
    HRESULT SetMaterial(const D3DMATERIAL9* pMaterial) override;
    HRESULT GetMaterial(D3DMATERIAL9* pMaterial) override;
    HRESULT SetLight(DWORD Index, const D3DLIGHT9* pLight) override;
    HRESULT GetLight(DWORD Index, D3DLIGHT9* pLight) override;
    HRESULT SetClipPlane(DWORD Index, const float* pPlane) override;
    HRESULT GetClipPlane(DWORD Index, float* pPlane) override;
    HRESULT LightEnable(DWORD Index, BOOL Enable) override;
    HRESULT GetLightEnable(DWORD Index, BOOL* pEnable) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) override;
    HRESULT GetTexture(DWORD Stage, IDirect3DBaseTexture9** ppTexture) override;
    HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) override;
    HRESULT GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue) override;
    HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) override;
    HRESULT GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD* pValue) override;
    HRESULT SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) override;
    HRESULT SetScissorRect(const RECT* pRect) override;
    HRESULT GetScissorRect(RECT* pRect) override;
    HRESULT SetSoftwareVertexProcessing(BOOL bSoftware) override;
    BOOL GetSoftwareVertexProcessing() override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, UINT PrimitiveCount) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, INT BaseVertexIndex, UINT MinVertexIndex,
                                 UINT NumVertices, UINT startIndex, UINT primCount) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount, const void* pVertexStreamZeroData,
                            UINT VertexStreamZeroStride) override;
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex, UINT NumVertices,
                                   UINT PrimitiveCount, const void* pIndexData, D3DFORMAT IndexDataFormat,
                                   const void* pVertexStreamZeroData, UINT VertexStreamZeroStride) override;
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* pVertexElements,
                                    IDirect3DVertexDeclaration9** ppDecl) override;
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* pDecl) override;
    HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** ppDecl) override;
    HRESULT SetFVF(DWORD FVF) override;
    HRESULT GetFVF(DWORD* pFVF) override;
    HRESULT CreateVertexShader(const DWORD* pFunction, IDirect3DVertexShader9** ppShader) override;
    HRESULT SetVertexShader(IDirect3DVertexShader9* pShader) override;
    HRESULT GetVertexShader(IDirect3DVertexShader9** ppShader) override;
    HRESULT SetVertexShaderConstantF(UINT StartRegister, const float* pConstantData, UINT Vector4fCount) override;
    HRESULT GetVertexShaderConstantF(UINT StartRegister, float* pConstantData, UINT Vector4fCount) override;
    HRESULT SetVertexShaderConstantI(UINT StartRegister, const int* pConstantData, UINT Vector4iCount) override;
    HRESULT GetVertexShaderConstantI(UINT StartRegister, int* pConstantData, UINT Vector4iCount) override;
    HRESULT SetVertexShaderConstantB(UINT StartRegister, const BOOL* pConstantData, UINT BoolCount) override;
    HRESULT GetVertexShaderConstantB(UINT StartRegister, BOOL* pConstantData, UINT BoolCount) override;
    HRESULT SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9* pStreamData, UINT OffsetInBytes,
                            UINT Stride) override;
    HRESULT GetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9** ppStreamData, UINT* pOffsetInBytes,
                            UINT* pStride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer9* pIndexData) override;
    HRESULT GetIndices(IDirect3DIndexBuffer9** ppIndexData) override;
    HRESULT CreatePixelShader(const DWORD* pFunction, IDirect3DPixelShader9** ppShader) override;
    HRESULT SetPixelShader(IDirect3DPixelShader9* pShader) override;
    HRESULT GetPixelShader(IDirect3DPixelShader9** ppShader) override;
    HRESULT SetPixelShaderConstantF(UINT StartRegister, const float* pConstantData, UINT Vector4fCount) override;
    HRESULT GetPixelShaderConstantF(UINT StartRegister, float* pConstantData, UINT Vector4fCount) override;
    HRESULT SetPixelShaderConstantI(UINT StartRegister, const int* pConstantData, UINT Vector4iCount) override;
    HRESULT GetPixelShaderConstantI(UINT StartRegister, int* pConstantData, UINT Vector4iCount) override;
    HRESULT SetPixelShaderConstantB(UINT StartRegister, const BOOL* pConstantData, UINT BoolCount) override;
    HRESULT GetPixelShaderConstantB(UINT StartRegister, BOOL* pConstantData, UINT BoolCount) override;
    HRESULT CreateQuery(D3DQUERYTYPE Type, IDirect3DQuery9** ppQuery) override;

    // Bookkeeping for resources (D3D9Resource.h).
    void AddInternalRef();
    void ReleaseInternalRef(const D3D9GLSlot& kSlot);
    void CountDefaultPool(int iDelta) { m_iDefaultPool += iDelta; }

    // Brings a surface's system memory up to date with rendered content before it is locked or copied; an error
    // (memory unchanged) when the content cannot be read in the surface's format.
    virtual HRESULT ReadBack(D3D9Surface* pkSurface) { return D3D_OK; }
    // Query work for D3D9Query, under the device lock. QueryResult answers S_OK with the value (an event's done
    // flag, an occlusion's sample count), S_FALSE while the GPU is not there yet, or D3DERR_DEVICELOST.
    HRESULT IssueQuery(D3D9Query& kQuery, DWORD uiFlags);
    HRESULT QueryResult(D3D9Query& kQuery, bool bFlush, DWORD& uiValue);
    // A query is going: the backend stops counting into it.
    void ForgetQuery(D3D9Query& kQuery);

    // GL calls the backend made so far (0 without GL).
    virtual uint64_t GLCallCount() const { return 0; }
    // The swap interval the device's context reports (GLContext::GetSwapInterval); 0 without a window.
    virtual int SwapInterval() { return 0; }

    const D3D9StateShadow& Shadow() const { return m_kShadow; }
    uint32_t DirtyGroups() const { return m_uiDirty; }
    const D3DPRESENT_PARAMETERS& PresentParameters() const { return m_kPresent; }

protected:
    ~Direct3DDevice9Base() override;
    void* FindInterface(REFIID riid) override;

    // Backend hooks; the base versions work on system memory only.
    virtual bool BackendInitialize() { return true; }
    virtual HRESULT BackendClear(DWORD uiCount, const D3DRECT* pkRects, DWORD uiFlags, D3DCOLOR uiColor, float fZ,
                                 DWORD uiStencil);
    virtual HRESULT BackendDraw(const D3D9DrawCall& kDraw) { return D3D_OK; }
    virtual HRESULT BackendPresent() { return D3D_OK; }
    virtual HRESULT BackendReset() { return D3D_OK; }
    // Whether the adapter lists a display mode of that size (full-screen resets take only those).
    bool IsAdapterMode(UINT uiWidth, UINT uiHeight) const;
    virtual HRESULT BackendStretchRect(D3D9Surface* pkSource, const RECT& kSourceRect, D3D9Surface* pkDest,
                                       const RECT& kDestRect, D3DTEXTUREFILTERTYPE eFilter);
    virtual HRESULT BackendColorFill(D3D9Surface* pkSurface, const RECT& kRect, D3DCOLOR uiColor);
    virtual void BackendReleaseGL(const D3D9GLSlot& kSlot) {}
    // Queries: the base device has no GPU, so its events are done at once; it offers no occlusion counts.
    virtual bool BackendQuerySupported(D3DQUERYTYPE eType) const { return eType == D3DQUERYTYPE_EVENT; }
    virtual HRESULT BackendIssueQuery(D3D9Query& kQuery, DWORD uiFlags) { return D3D_OK; }
    virtual HRESULT BackendQueryResult(D3D9Query& kQuery, bool bFlush, DWORD& uiValue)
    {
        uiValue = TRUE;
        return S_OK;
    }
    virtual void BackendForgetQuery(D3D9Query& kQuery) {}
    virtual void BackendShutdown() {}

    using Lock = D3D9DeviceLockScope;
    Lock LockDevice() { return Lock(m_bMultithreaded ? &m_kDeviceLock : nullptr); }
    // Records a call; true when a scripted result replaces it (then in hrScripted).
    bool Record(const char* pcMethod, std::initializer_list<uint64_t> kArgs, HRESULT& hrScripted)
    {
        return m_pkRecording && m_pkRecording->Record(pcMethod, kArgs, hrScripted);
    }
    // Whether a call has to go through Record at all; D3D9_RECORD asks before it gathers the arguments.
    bool IsRecording() const { return m_pkRecording && m_pkRecording->IsActive(); }
    void MarkDirty(uint32_t uiGroups) { m_uiDirty |= uiGroups; }
    void ClearDirty(uint32_t uiGroups) { m_uiDirty &= ~uiGroups; }
    HRESULT Draw(const D3D9DrawCall& kDraw);
    void SetDefaultState();
    // TestCooperativeLevel's answer (scripted or D3D_OK), kept as the device's state; under the device lock.
    HRESULT NextCooperativeLevel();
    // TestCooperativeLevel on a device that locks, records or has scripted levels; out of line, so that the
    // plain answer takes no stack frame.
    [[gnu::noinline]] HRESULT TestScriptedCooperativeLevel();
    void UnbindAll();
    bool CreateImplicitSurfaces();
    static void Replace(IUnknown** ppkSlot, IUnknown* pkNew);

    IDirect3D9* m_pkD3D;
    D3DCAPS9 m_kCaps;
    D3DDEVICE_CREATION_PARAMETERS m_kCreation;
    D3DPRESENT_PARAMETERS m_kPresent;
    D3D9Recording* m_pkRecording;
    D3D9DeviceLock m_kDeviceLock;
    bool m_bMultithreaded;
    bool m_bInScene = false;
    bool m_bShutDown = false;
    std::atomic<ULONG> m_uiInternalRefs{0};
    std::atomic<int> m_iDefaultPool{0}; // live D3DPOOL_DEFAULT resources, the implicit surfaces included
    // What TestCooperativeLevel answers when no recording scripts it (the GL device): the process recording's
    // scripted levels, so that tests can inject a loss on real pixels.
    std::shared_ptr<D3D9Recording> m_spCooperativeLevels;
    HRESULT m_hrCooperative = D3D_OK; // the last answer: lost until a reset succeeds
    uint32_t m_uiDirty = kDirtyAll;
    D3D9StateShadow m_kShadow;
    D3D9SwapChain* m_pkSwapChain = nullptr;
    D3D9Surface* m_pkBackBuffer = nullptr;
    D3D9Surface* m_pkAutoDepth = nullptr;
    D3D9ConstantRange m_akConstantsDirty[2]; // vertex, pixel
};

// Arguments as the recording keeps them.
template <class T> uint64_t RecArg(T kValue)
{
    if constexpr (std::is_pointer_v<T>)
        return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(kValue));
    else if constexpr (std::is_same_v<T, float>)
        return std::bit_cast<uint32_t>(kValue);
    else
        return static_cast<uint64_t>(kValue);
}
} // namespace detail

#define D3D9_RECORD(method, ...)                                                                                       \
    do                                                                                                                 \
    {                                                                                                                  \
        HRESULT hrScripted_;                                                                                           \
        if (IsRecording() && Record(method, {__VA_ARGS__}, hrScripted_))                                               \
            return hrScripted_;                                                                                        \
    } while (0)
