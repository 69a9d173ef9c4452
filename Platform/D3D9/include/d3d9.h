// d3d9.h: the Direct3D 9 interfaces of the Direct3D 9 stand-in and the entry point Direct3DCreate9.
//
// Purpose: COM-shaped interfaces with the platform's names and method shapes, the subset the renderer calls.
//          Two backends implement them: a recording device for tests and OpenGL (offscreen through OSMesa).
//          The backend is chosen once, at the first Direct3DCreate9, from the TALUVESTA_ environment (see
//          D3D9Backend.h); callers never see which one runs.
// Ownership: every object starts with one reference, held by whoever created it; AddRef/Release as in COM.
//          Get* calls that return an interface add a reference. Resources keep their device alive.
// Threads: a device created with D3DCREATE_MULTITHREADED serialises every call through one device mutex;
//          otherwise the creating thread owns it. Resources may be created, locked and filled on loader
//          threads: they keep system memory and reach the GL context only at draw time on the owning thread.
// Failure: HRESULTs (D3D_OK, D3DERR_*), never exceptions. Out-pointers are left null on failure.
// Layer principles (Platform/D3D9): platform names and real values; argument checks as the platform makes
//          them (D3DERR_INVALIDCALL); caps report only what the backend executes; nothing above is called.
#pragma once

#include "d3d9caps.h"
#include "d3d9com.h"
#include "d3d9types.h"

#define D3D_SDK_VERSION 32
// Adapters are numbered from 0 to GetAdapterCount() - 1, so the default adapter is simply the
// first.
#define D3DADAPTER_DEFAULT 0
#define D3DENUM_WHQL_LEVEL 0x00000002L
#define D3DSGR_NO_CALIBRATION 0x00000000L

// Behaviour flags of CreateDevice.
#define D3DCREATE_FPU_PRESERVE 0x00000002L
// The behaviour flags are single bits to be joined with |: hardware vertex processing on a
// multithreaded device is 0x40 | 0x04 = 0x44.
#define D3DCREATE_MULTITHREADED 0x00000004L
#define D3DCREATE_PUREDEVICE 0x00000010L
// Direct3D 9 wants exactly one of the software, hardware and mixed flags in a CreateDevice call; a
// pure device goes with the hardware one.
#define D3DCREATE_SOFTWARE_VERTEXPROCESSING 0x00000020L
#define D3DCREATE_HARDWARE_VERTEXPROCESSING 0x00000040L
#define D3DCREATE_MIXED_VERTEXPROCESSING 0x00000080L
#define D3DCREATE_DISABLE_DRIVER_MANAGEMENT 0x00000100L
#define D3DCREATE_ADAPTERGROUP_DEVICE 0x00000200L

// Left incomplete on purpose of use: Present takes just a pointer to it, so callers that pass null
// need no definition.
struct _RGNDATA;
typedef struct _RGNDATA RGNDATA;

// Declared ahead because the interfaces name each other in both directions: IDirect3D9 creates
// devices, and a device returns its IDirect3D9 through GetDirect3D.
struct IDirect3D9;
struct IDirect3DDevice9;
struct IDirect3DResource9;
struct IDirect3DBaseTexture9;
struct IDirect3DTexture9;
struct IDirect3DCubeTexture9;
struct IDirect3DVolumeTexture9;
struct IDirect3DVolume9;
struct IDirect3DSurface9;
struct IDirect3DVertexBuffer9;
struct IDirect3DIndexBuffer9;
struct IDirect3DVertexDeclaration9;
struct IDirect3DVertexShader9;
struct IDirect3DPixelShader9;
struct IDirect3DQuery9;
struct IDirect3DSwapChain9;

// Interface identifiers for QueryInterface. Nothing stores them; they only tell the interfaces apart.
extern const IID IID_IDirect3D9;
extern const IID IID_IDirect3DDevice9;
extern const IID IID_IDirect3DResource9;
extern const IID IID_IDirect3DBaseTexture9;
extern const IID IID_IDirect3DTexture9;
extern const IID IID_IDirect3DCubeTexture9;
extern const IID IID_IDirect3DSurface9;
extern const IID IID_IDirect3DVertexBuffer9;
extern const IID IID_IDirect3DIndexBuffer9;
extern const IID IID_IDirect3DVertexDeclaration9;
extern const IID IID_IDirect3DVertexShader9;
extern const IID IID_IDirect3DPixelShader9;
extern const IID IID_IDirect3DQuery9;
extern const IID IID_IDirect3DVolumeTexture9;
extern const IID IID_IDirect3DVolume9;
extern const IID IID_IDirect3DSwapChain9;

// What can be asked before a device exists, and the call that makes one. Callers usually enumerate
// adapters and modes, check formats, then create. The virtual functions are a subset of the
// platform's, so their slots do not line up with a platform binary: callers must be compiled
// against this header, and adding or moving a method means rebuilding them.
struct IDirect3D9 : public IUnknown
{
    virtual UINT GetAdapterCount() = 0;
    virtual HRESULT GetAdapterIdentifier(UINT Adapter, DWORD Flags, D3DADAPTER_IDENTIFIER9* pIdentifier) = 0;
    // Gives the bound for EnumAdapterModes, and the two belong together per format: a count of 3
    // for one Format allows Mode 0, 1 and 2 with that same Format, not with another.
    virtual UINT GetAdapterModeCount(UINT Adapter, D3DFORMAT Format) = 0;
    virtual HRESULT EnumAdapterModes(UINT Adapter, D3DFORMAT Format, UINT Mode, D3DDISPLAYMODE* pMode) = 0;
    virtual HRESULT GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) = 0;
    virtual HRESULT CheckDeviceType(UINT Adapter, D3DDEVTYPE DevType, D3DFORMAT AdapterFormat,
                                    D3DFORMAT BackBufferFormat, BOOL bWindowed) = 0;
    // Usage and RType are part of the question because a format that works as a plain texture may
    // be refused as a render target. The answer is the HRESULT itself.
    virtual HRESULT CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat, DWORD Usage,
                                      D3DRESOURCETYPE RType, D3DFORMAT CheckFormat) = 0;
    // pQualityLevels receives a count, not the highest level: with 4 levels, the valid
    // MultisampleQuality values for a surface are 0 to 3.
    virtual HRESULT CheckDeviceMultiSampleType(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT SurfaceFormat,
                                               BOOL Windowed, D3DMULTISAMPLE_TYPE MultiSampleType,
                                               DWORD* pQualityLevels) = 0;
    // Depth and colour formats that are each supported alone may still not work as a pair, so this
    // is asked after CheckDeviceFormat has accepted both.
    virtual HRESULT CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                                           D3DFORMAT RenderTargetFormat, D3DFORMAT DepthStencilFormat) = 0;
    virtual HRESULT GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS9* pCaps) = 0;
    // The presentation parameters are not const because Direct3D 9 may write back what it settled
    // on, such as a back buffer size given as 0 for a windowed device. Read them again after the
    // call instead of keeping the requested values.
    virtual HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                                 D3DPRESENT_PARAMETERS* pPresentationParameters,
                                 IDirect3DDevice9** ppReturnedDeviceInterface) = 0;
};

// A state machine: the Set calls bind targets, textures, streams, shaders and constants, and a
// draw uses whatever is bound at that moment. A frame runs BeginScene, draws, EndScene, Present.
// State left by one piece of code carries over to the next, so code that changes it for a while
// must put it back.
struct IDirect3DDevice9 : public IUnknown
{
    // Device life.
    virtual HRESULT TestCooperativeLevel() = 0;
    virtual UINT GetAvailableTextureMem() = 0;
    virtual HRESULT EvictManagedResources() = 0;
    virtual HRESULT GetDirect3D(IDirect3D9** ppD3D9) = 0;
    virtual HRESULT GetDeviceCaps(D3DCAPS9* pCaps) = 0;
    virtual HRESULT GetDisplayMode(UINT iSwapChain, D3DDISPLAYMODE* pMode) = 0;
    virtual HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* pParameters) = 0;
    virtual HRESULT GetSwapChain(UINT iSwapChain, IDirect3DSwapChain9** pSwapChain) = 0;
    virtual UINT GetNumberOfSwapChains() = 0;
    // The way back from a lost device: poll TestCooperativeLevel until it answers
    // D3DERR_DEVICENOTRESET, then call this. Under the Direct3D 9 rules, D3DPOOL_DEFAULT resources
    // and references to back buffers must be released first or the call fails, and device state
    // has to be set again afterwards.
    virtual HRESULT Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) = 0;
    // Null rectangles mean the whole surface and a null window means the device's own. The result
    // matters: D3DERR_DEVICELOST here is the usual first sign that the device has to go through
    // Reset.
    virtual HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                            const RGNDATA* pDirtyRegion) = 0;
    // The surface comes with a reference that the caller must release; one kept by mistake stands
    // in the way of a later Reset.
    virtual HRESULT GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
                                  IDirect3DSurface9** ppBackBuffer) = 0;
    virtual HRESULT SetDialogBoxMode(BOOL bEnableDialogs) = 0;

    // Resources.
    virtual HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                  IDirect3DTexture9** ppTexture, HANDLE* pSharedHandle) = 0;
    // One EdgeLength serves as width and height of all six faces. Levels 0 asks for the full mip
    // chain: an edge of 256 gives 9 levels, from 256 down to 1.
    virtual HRESULT CreateCubeTexture(UINT EdgeLength, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                      IDirect3DCubeTexture9** ppCubeTexture, HANDLE* pSharedHandle) = 0;
    // Depth halves along with width and height, each stopping at 1: 16x8x4 goes on to 8x4x2,
    // 4x2x1, 2x1x1 and 1x1x1, five levels in all.
    virtual HRESULT CreateVolumeTexture(UINT Width, UINT Height, UINT Depth, UINT Levels, DWORD Usage, D3DFORMAT Format,
                                        D3DPOOL Pool, IDirect3DVolumeTexture9** ppVolumeTexture,
                                        HANDLE* pSharedHandle) = 0;
    // Length is in bytes, not vertices: 100 vertices of 32 bytes need 3200. FVF is 0 when a vertex
    // declaration describes the data instead.
    virtual HRESULT CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                                       IDirect3DVertexBuffer9** ppVertexBuffer, HANDLE* pSharedHandle) = 0;
    // Length is in bytes here too, and Format fixes the index size: 300 indices take 600 bytes as
    // D3DFMT_INDEX16 and 1200 as D3DFMT_INDEX32.
    virtual HRESULT CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                      IDirect3DIndexBuffer9** ppIndexBuffer, HANDLE* pSharedHandle) = 0;
    virtual HRESULT CreateRenderTarget(UINT Width, UINT Height, D3DFORMAT Format, D3DMULTISAMPLE_TYPE MultiSample,
                                       DWORD MultisampleQuality, BOOL Lockable, IDirect3DSurface9** ppSurface,
                                       HANDLE* pSharedHandle) = 0;
    // Takes Discard where CreateRenderTarget takes Lockable. Both are BOOL in the same position,
    // so the compiler will not notice a mix-up. The multisample type must match that of the render
    // target it is used with.
    virtual HRESULT CreateDepthStencilSurface(UINT Width, UINT Height, D3DFORMAT Format,
                                              D3DMULTISAMPLE_TYPE MultiSample, DWORD MultisampleQuality, BOOL Discard,
                                              IDirect3DSurface9** ppSurface, HANDLE* pSharedHandle) = 0;
    virtual HRESULT CreateOffscreenPlainSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DPOOL Pool,
                                                IDirect3DSurface9** ppSurface, HANDLE* pSharedHandle) = 0;
    // Source first, destination second, the reverse of memcpy. In Direct3D 9 the source lives in
    // system memory and the destination in the default pool, and the source's dirty regions decide
    // what is copied.
    virtual HRESULT UpdateTexture(IDirect3DBaseTexture9* pSourceTexture,
                                  IDirect3DBaseTexture9* pDestinationTexture) = 0;
    // Reads a target back into a system-memory surface of the same size and format. It neither
    // scales nor converts; a target of another size goes through StretchRect into a fitting one
    // first.
    virtual HRESULT GetRenderTargetData(IDirect3DSurface9* pRenderTarget, IDirect3DSurface9* pDestSurface) = 0;
    virtual HRESULT StretchRect(IDirect3DSurface9* pSourceSurface, const RECT* pSourceRect,
                                IDirect3DSurface9* pDestSurface, const RECT* pDestRect,
                                D3DTEXTUREFILTERTYPE Filter) = 0;
    virtual HRESULT ColorFill(IDirect3DSurface9* pSurface, const RECT* pRect, D3DCOLOR color) = 0;

    // Targets and frames.
    virtual HRESULT SetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9* pRenderTarget) = 0;
    // Adds a reference, so code that redirects rendering for a while gets the old target, sets its
    // own, sets the old one back and then releases it. Leaving out the release leaks the surface.
    virtual HRESULT GetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9** ppRenderTarget) = 0;
    // Null is a valid argument and leaves rendering without a depth buffer.
    virtual HRESULT SetDepthStencilSurface(IDirect3DSurface9* pNewZStencil) = 0;
    virtual HRESULT GetDepthStencilSurface(IDirect3DSurface9** ppZStencilSurface) = 0;
    // Scenes pair up and do not nest: a second BeginScene before EndScene is an error in Direct3D
    // 9.
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    // Count and pRects go together: 0 with null clears the whole viewport. Flags choose which of
    // colour, depth and stencil are written, and the values for the others are ignored.
    virtual HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil) = 0;

    // Fixed-function state.
    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) = 0;
    virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) = 0;
    // Set this after SetRenderTarget, not before: in Direct3D 9, changing target 0 resets the
    // viewport to that target's full size.
    virtual HRESULT SetViewport(const D3DVIEWPORT9* pViewport) = 0;
    virtual HRESULT GetViewport(D3DVIEWPORT9* pViewport) = 0;
    virtual HRESULT SetMaterial(const D3DMATERIAL9* pMaterial) = 0;
    virtual HRESULT GetMaterial(D3DMATERIAL9* pMaterial) = 0;
    virtual HRESULT SetLight(DWORD Index, const D3DLIGHT9* pLight) = 0;
    virtual HRESULT GetLight(DWORD Index, D3DLIGHT9* pLight) = 0;
    // Separate from SetLight: one call stores a light's values, the other switches it on or off,
    // so a light can be turned off and on again without losing its values.
    virtual HRESULT LightEnable(DWORD Index, BOOL Enable) = 0;
    virtual HRESULT GetLightEnable(DWORD Index, BOOL* pEnable) = 0;
    // User clip planes (ax + by + cz + dw): world space for fixed-function vertices, clip space for programs.
    virtual HRESULT SetClipPlane(DWORD Index, const float* pPlane) = 0;
    // pPlane must have room for four floats (a, b, c, d); the signature carries no size to check
    // that against.
    virtual HRESULT GetClipPlane(DWORD Index, float* pPlane) = 0;
    // Value is always a DWORD. States that are floats by nature, such as D3DRS_FOGSTART, take the
    // float's bits, not its rounded value: 1.0f is passed as 0x3F800000, while a plain cast would
    // pass 1.
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) = 0;
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) = 0;
    virtual HRESULT GetTexture(DWORD Stage, IDirect3DBaseTexture9** ppTexture) = 0;
    virtual HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) = 0;
    virtual HRESULT GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue) = 0;
    // Holds how a stage combines colours and alpha. Filtering and addressing are not here in
    // Direct3D 9 but in SetSamplerState.
    virtual HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) = 0;
    virtual HRESULT GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD* pValue) = 0;
    virtual HRESULT SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) = 0;
    // The rectangle has no effect until the render state D3DRS_SCISSORTESTENABLE is on.
    virtual HRESULT SetScissorRect(const RECT* pRect) = 0;
    virtual HRESULT GetScissorRect(RECT* pRect) = 0;
    virtual HRESULT SetSoftwareVertexProcessing(BOOL bSoftware) = 0;
    virtual BOOL GetSoftwareVertexProcessing() = 0;

    // Drawing.
    virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, UINT PrimitiveCount) = 0;
    // primCount counts primitives, not indices: 10 triangles read 30 indices as a list and 12 as a
    // strip. BaseVertexIndex is added to each index read, so index 5 with base 100 fetches vertex
    // 105; MinVertexIndex and NumVertices describe the range before that addition.
    virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, INT BaseVertexIndex, UINT MinVertexIndex,
                                         UINT NumVertices, UINT startIndex, UINT primCount) = 0;
    // Draws from the caller's memory instead of a bound buffer: 2 triangles as a list with a
    // stride of 20 read 6 * 20 = 120 bytes. Direct3D 9 leaves stream 0 unset afterwards, so
    // SetStreamSource must be called again before the next buffered draw.
    virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                                    const void* pVertexStreamZeroData, UINT VertexStreamZeroStride) = 0;
    // As well as stream 0, the index buffer is unset afterwards under Direct3D 9 rules.
    // IndexDataFormat is needed because no buffer is there to tell 16-bit from 32-bit indices.
    virtual HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex, UINT NumVertices,
                                           UINT PrimitiveCount, const void* pIndexData, D3DFORMAT IndexDataFormat,
                                           const void* pVertexStreamZeroData, UINT VertexStreamZeroStride) = 0;

    // Vertex input and shaders.
    virtual HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* pVertexElements,
                                            IDirect3DVertexDeclaration9** ppDecl) = 0;
    virtual HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* pDecl) = 0;
    virtual HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** ppDecl) = 0;
    // An alternative to SetVertexDeclaration: both describe the vertex layout, and the later call
    // wins.
    virtual HRESULT SetFVF(DWORD FVF) = 0;
    virtual HRESULT GetFVF(DWORD* pFVF) = 0;
    // No size is passed, so the code is read up to its end token. Code from outside, such as a
    // cache file, should go through D3D9ShaderCodeLength first, which stays within a known buffer
    // size.
    virtual HRESULT CreateVertexShader(const DWORD* pFunction, IDirect3DVertexShader9** ppShader) = 0;
    virtual HRESULT SetVertexShader(IDirect3DVertexShader9* pShader) = 0;
    virtual HRESULT GetVertexShader(IDirect3DVertexShader9** ppShader) = 0;
    // Vector4fCount counts registers of four floats, not floats: a 4x4 matrix at StartRegister 10
    // has a count of 4, reads 16 floats and fills c10 to c13.
    virtual HRESULT SetVertexShaderConstantF(UINT StartRegister, const float* pConstantData, UINT Vector4fCount) = 0;
    virtual HRESULT GetVertexShaderConstantF(UINT StartRegister, float* pConstantData, UINT Vector4fCount) = 0;
    virtual HRESULT SetVertexShaderConstantI(UINT StartRegister, const int* pConstantData, UINT Vector4iCount) = 0;
    virtual HRESULT GetVertexShaderConstantI(UINT StartRegister, int* pConstantData, UINT Vector4iCount) = 0;
    // Unlike the float and integer calls, the count here is in single BOOLs, one per register.
    virtual HRESULT SetVertexShaderConstantB(UINT StartRegister, const BOOL* pConstantData, UINT BoolCount) = 0;
    virtual HRESULT GetVertexShaderConstantB(UINT StartRegister, BOOL* pConstantData, UINT BoolCount) = 0;
    // Vertex n starts at OffsetInBytes + n * Stride: with offset 64 and stride 32, vertex 3 starts
    // at byte 160. Stride has to agree with the vertex layout in force.
    virtual HRESULT SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9* pStreamData, UINT OffsetInBytes,
                                    UINT Stride) = 0;
    virtual HRESULT GetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9** ppStreamData, UINT* pOffsetInBytes,
                                    UINT* pStride) = 0;
    // Takes no format or offset: the index size was fixed by CreateIndexBuffer, and the starting
    // point comes from startIndex of the draw.
    virtual HRESULT SetIndices(IDirect3DIndexBuffer9* pIndexData) = 0;
    virtual HRESULT GetIndices(IDirect3DIndexBuffer9** ppIndexData) = 0;
    virtual HRESULT CreatePixelShader(const DWORD* pFunction, IDirect3DPixelShader9** ppShader) = 0;
    virtual HRESULT SetPixelShader(IDirect3DPixelShader9* pShader) = 0;
    virtual HRESULT GetPixelShader(IDirect3DPixelShader9** ppShader) = 0;
    // The pixel stage has registers of its own: setting c0 here leaves the vertex shader's c0
    // alone.
    virtual HRESULT SetPixelShaderConstantF(UINT StartRegister, const float* pConstantData, UINT Vector4fCount) = 0;
    virtual HRESULT GetPixelShaderConstantF(UINT StartRegister, float* pConstantData, UINT Vector4fCount) = 0;
    virtual HRESULT SetPixelShaderConstantI(UINT StartRegister, const int* pConstantData, UINT Vector4iCount) = 0;
    virtual HRESULT GetPixelShaderConstantI(UINT StartRegister, int* pConstantData, UINT Vector4iCount) = 0;
    virtual HRESULT SetPixelShaderConstantB(UINT StartRegister, const BOOL* pConstantData, UINT BoolCount) = 0;
    virtual HRESULT GetPixelShaderConstantB(UINT StartRegister, BOOL* pConstantData, UINT BoolCount) = 0;
    // A null ppQuery creates nothing and just asks whether the query type is supported.
    virtual HRESULT CreateQuery(D3DQUERYTYPE Type, IDirect3DQuery9** ppQuery) = 0;
};

struct IDirect3DSwapChain9 : public IUnknown
{
    // Has a dwFlags argument that the device's Present lacks.
    virtual HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                            const RGNDATA* pDirtyRegion, DWORD dwFlags) = 0;
    virtual HRESULT GetBackBuffer(UINT iBackBuffer, D3DBACKBUFFER_TYPE Type, IDirect3DSurface9** ppBackBuffer) = 0;
    virtual HRESULT GetDisplayMode(D3DDISPLAYMODE* pMode) = 0;
    virtual HRESULT GetDevice(IDirect3DDevice9** ppDevice) = 0;
    virtual HRESULT GetPresentParameters(D3DPRESENT_PARAMETERS* pPresentationParameters) = 0;
};

// What textures, surfaces and buffers share. GetType tells which one a base pointer really is, to
// be asked before casting it down.
struct IDirect3DResource9 : public IUnknown
{
    virtual HRESULT GetDevice(IDirect3DDevice9** ppDevice) = 0;
    // Returns the previous priority, not an HRESULT, so testing the result with FAILED makes no
    // sense.
    virtual DWORD SetPriority(DWORD PriorityNew) = 0;
    virtual DWORD GetPriority() = 0;
    virtual void PreLoad() = 0;
    virtual D3DRESOURCETYPE GetType() = 0;
};

struct IDirect3DBaseTexture9 : public IDirect3DResource9
{
    // Returns the previous value, like SetPriority. In Direct3D 9 it names the most detailed level
    // used and matters for managed textures.
    virtual DWORD SetLOD(DWORD LODNew) = 0;
    virtual DWORD GetLOD() = 0;
    // Bounds the Level arguments of the derived textures: a count of 9 allows levels 0 to 8.
    virtual DWORD GetLevelCount() = 0;
    virtual HRESULT SetAutoGenFilterType(D3DTEXTUREFILTERTYPE FilterType) = 0;
    virtual D3DTEXTUREFILTERTYPE GetAutoGenFilterType() = 0;
    virtual void GenerateMipSubLevels() = 0;
};

struct IDirect3DTexture9 : public IDirect3DBaseTexture9
{
    virtual HRESULT GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) = 0;
    // The surface is a view of the level, not a copy, and comes with a reference the caller must
    // release.
    virtual HRESULT GetSurfaceLevel(UINT Level, IDirect3DSurface9** ppSurfaceLevel) = 0;
    // Advance from row to row by the returned Pitch, not by width times pixel size, as rows may be
    // padded. A null pRect locks the whole level; with a rectangle, pBits points at its top left
    // corner.
    virtual HRESULT LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) = 0;
    virtual HRESULT UnlockRect(UINT Level) = 0;
    virtual HRESULT AddDirtyRect(const RECT* pDirtyRect) = 0;
};

// The two-dimensional texture's methods with a face added: a face and a level together name one
// image, so a lock must be undone with the same pair.
struct IDirect3DCubeTexture9 : public IDirect3DBaseTexture9
{
    virtual HRESULT GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) = 0;
    virtual HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES FaceType, UINT Level, IDirect3DSurface9** ppCubeMapSurface) = 0;
    virtual HRESULT LockRect(D3DCUBEMAP_FACES FaceType, UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                             DWORD Flags) = 0;
    virtual HRESULT UnlockRect(D3DCUBEMAP_FACES FaceType, UINT Level) = 0;
    virtual HRESULT AddDirtyRect(D3DCUBEMAP_FACES FaceType, const RECT* pDirtyRect) = 0;
};

struct IDirect3DVolumeTexture9 : public IDirect3DBaseTexture9
{
    virtual HRESULT GetLevelDesc(UINT Level, D3DVOLUME_DESC* pDesc) = 0;
    virtual HRESULT GetVolumeLevel(UINT Level, IDirect3DVolume9** ppVolumeLevel) = 0;
    // Two pitches lead through the box: a texel is at z * SlicePitch + y * RowPitch + x * its
    // size. With pitches 1024 and 64 and 4-byte texels, (1, 2, 3) lies at 3072 + 128 + 4 = 3204.
    virtual HRESULT LockBox(UINT Level, D3DLOCKED_BOX* pLockedVolume, const D3DBOX* pBox, DWORD Flags) = 0;
    virtual HRESULT UnlockBox(UINT Level) = 0;
    virtual HRESULT AddDirtyBox(const D3DBOX* pDirtyBox) = 0;
};

// A level of a volume texture; its references are its texture's.
struct IDirect3DVolume9 : public IUnknown
{
    // Declared here because a volume derives from IUnknown, not IDirect3DResource9; it therefore
    // has no priority or GetType either.
    virtual HRESULT GetDevice(IDirect3DDevice9** ppDevice) = 0;
    virtual HRESULT GetContainer(REFIID riid, void** ppContainer) = 0;
    virtual HRESULT GetDesc(D3DVOLUME_DESC* pDesc) = 0;
    virtual HRESULT LockBox(D3DLOCKED_BOX* pLockedVolume, const D3DBOX* pBox, DWORD Flags) = 0;
    virtual HRESULT UnlockBox() = 0;
};

struct IDirect3DSurface9 : public IDirect3DResource9
{
    // riid states which interface the caller wants and ppContainer must be a pointer of that kind,
    // since void** hides a mismatch from the compiler. The result holds a reference to release.
    virtual HRESULT GetContainer(REFIID riid, void** ppContainer) = 0;
    virtual HRESULT GetDesc(D3DSURFACE_DESC* pDesc) = 0;
    virtual HRESULT LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) = 0;
    virtual HRESULT UnlockRect() = 0;
};

struct IDirect3DVertexBuffer9 : public IDirect3DResource9
{
    // Offset and size are in bytes, and 0 for both locks the whole buffer. Direct3D 9 offers
    // D3DLOCK_DISCARD and D3DLOCK_NOOVERWRITE for dynamic buffers; with the latter the caller
    // promises not to touch data that earlier draws still use.
    virtual HRESULT Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD Flags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DVERTEXBUFFER_DESC* pDesc) = 0;
};

struct IDirect3DIndexBuffer9 : public IDirect3DResource9
{
    // Offsets are bytes here as well: index 30 of a 16-bit buffer starts at byte 60, of a 32-bit
    // one at 120.
    virtual HRESULT Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD Flags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DINDEXBUFFER_DESC* pDesc) = 0;
};

struct IDirect3DVertexDeclaration9 : public IUnknown
{
    virtual HRESULT GetDevice(IDirect3DDevice9** ppDevice) = 0;
    // pNumElements in: capacity of pElement (ignored when pElement is null); out: element count with the end.
    virtual HRESULT GetDeclaration(D3DVERTEXELEMENT9* pElement, UINT* pNumElements) = 0;
};

struct IDirect3DVertexShader9 : public IUnknown
{
    virtual HRESULT GetDevice(IDirect3DDevice9** ppDevice) = 0;
    // Meant to be called twice: with a null pData it stores the needed size in bytes in
    // pSizeOfData, then with a buffer of that size it copies the code.
    virtual HRESULT GetFunction(void* pData, UINT* pSizeOfData) = 0;
};

struct IDirect3DPixelShader9 : public IUnknown
{
    virtual HRESULT GetDevice(IDirect3DDevice9** ppDevice) = 0;
    virtual HRESULT GetFunction(void* pData, UINT* pSizeOfData) = 0;
};

// Results come later than the commands they measure: Issue marks the range, then GetData is
// polled. S_FALSE means not ready yet and counts as success for SUCCEEDED, so compare with S_OK
// before using the data.
struct IDirect3DQuery9 : public IUnknown
{
    virtual HRESULT GetDevice(IDirect3DDevice9** ppDevice) = 0;
    virtual D3DQUERYTYPE GetType() = 0;
    // The number of bytes GetData needs room for, which depends on the query type.
    virtual DWORD GetDataSize() = 0;
    virtual HRESULT Issue(DWORD dwIssueFlags) = 0;
    virtual HRESULT GetData(void* pData, DWORD dwSize, DWORD dwGetDataFlags) = 0;
};

// Plain pointers without reference counting: copying one adds no reference, so whoever keeps a
// copy must call AddRef and Release.
typedef IDirect3D9* LPDIRECT3D9;
typedef IDirect3DDevice9* LPDIRECT3DDEVICE9;
typedef IDirect3DResource9* LPDIRECT3DRESOURCE9;
typedef IDirect3DBaseTexture9* LPDIRECT3DBASETEXTURE9;
typedef IDirect3DTexture9* LPDIRECT3DTEXTURE9;
typedef IDirect3DCubeTexture9* LPDIRECT3DCUBETEXTURE9;
typedef IDirect3DVolumeTexture9* LPDIRECT3DVOLUMETEXTURE9;
typedef IDirect3DVolume9* LPDIRECT3DVOLUME9;
typedef IDirect3DSurface9* LPDIRECT3DSURFACE9;
typedef IDirect3DVertexBuffer9* LPDIRECT3DVERTEXBUFFER9;
typedef IDirect3DIndexBuffer9* LPDIRECT3DINDEXBUFFER9;
typedef IDirect3DVertexDeclaration9* LPDIRECT3DVERTEXDECLARATION9;
typedef IDirect3DVertexShader9* LPDIRECT3DVERTEXSHADER9;
typedef IDirect3DPixelShader9* LPDIRECT3DPIXELSHADER9;
typedef IDirect3DQuery9* LPDIRECT3DQUERY9;
typedef IDirect3DSwapChain9* LPDIRECT3DSWAPCHAIN9;

// The entry point's type, as callers that resolve it by name hold it.
typedef IDirect3D9*(WINAPI* LPDIRECT3DCREATE9)(UINT SDKVersion);

// Creates the Direct3D object of the selected backend; null when SDKVersion is not D3D_SDK_VERSION, when the
// backend cannot start (no GL context), or when a test made the resolver fail (D3D9Backend.h).
IDirect3D9* WINAPI Direct3DCreate9(UINT SDKVersion);
