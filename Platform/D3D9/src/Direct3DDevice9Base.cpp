/*
 * Implements the part of IDirect3DDevice9 that does not depend on how pixels are drawn: lifetime,
 * reset, resource creation, surface copies, targets, scene state, clears and queries. A typical
 * call takes the device lock, records itself, checks its arguments, and then either changes the
 * state shadow and marks the changed groups dirty or passes the work to a Backend method. Two
 * reference counts run side by side: the outside one decides when the device shuts down, the
 * internal one when its memory goes. Initialize must succeed before the device is used, and both
 * it and Reset create the implicit surfaces before the default state, which binds them.
 */
#include "Direct3DDevice9Base.h"

#include <cstring>

#include "D3D9Backend.h"
#include "D3D9Buffer.h"
#include "D3D9CubeTexture.h"
#include "D3D9FormatInfo.h"
#include "D3D9Query.h"
#include "D3D9ShaderCode.h"
#include "D3D9SwapChain.h"
#include "D3D9Texture.h"
#include "D3D9Volume.h"
#include "D3D9VolumeTexture.h"
#include "winuser_wnd.h"

namespace detail
{
void D3D9DeviceAddInternalRef(Direct3DDevice9Base* pkDevice)
{
    pkDevice->AddInternalRef();
}

// Gives up one internal reference together with the GL names held in kSlot. This can be the call
// that deletes the device, so the pointer must not be used afterwards.
void D3D9DeviceReleaseInternalRef(Direct3DDevice9Base* pkDevice, const D3D9GLSlot& kSlot)
{
    pkDevice->ReleaseInternalRef(kSlot);
}

// Keeps the tally of D3DPOOL_DEFAULT resources that Reset compares with the implicit surfaces. A
// missed decrement would make Reset refuse for good.
void D3D9DeviceCountDefaultPool(Direct3DDevice9Base* pkDevice, int iDelta)
{
    pkDevice->CountDefaultPool(iDelta);
}

// The static_cast assumes that the interface belongs to a Direct3DDevice9Base; a device of another
// kind must not be passed. Null gives 0.
uint64_t GetD3D9GLCallCount(IDirect3DDevice9* pkDevice)
{
    return pkDevice ? static_cast<Direct3DDevice9Base*>(pkDevice)->GLCallCount() : 0;
}

int GetD3D9SwapInterval(IDirect3DDevice9* pkDevice)
{
    return pkDevice ? static_cast<Direct3DDevice9Base*>(pkDevice)->SwapInterval() : 0;
}

// The conversion to the base interface needs the complete class, so callers that only know a
// forward declaration go through here.
IDirect3DDevice9* D3D9DeviceInterface(Direct3DDevice9Base* pkDevice)
{
    return pkDevice;
}

// Lists use fresh vertices for each primitive, while strips and fans share them after the first:
// 10 triangles need 30 vertices as a list but 12 as a strip or fan, and 10 lines need 20 or 11. An
// unknown type gives 0.
UINT D3D9VerticesForPrimitives(D3DPRIMITIVETYPE eType, UINT uiCount)
{
    switch (eType)
    {
    case D3DPT_POINTLIST:
        return uiCount;
    case D3DPT_LINELIST:
        return uiCount * 2;
    case D3DPT_LINESTRIP:
        return uiCount + 1;
    case D3DPT_TRIANGLELIST:
        return uiCount * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        return uiCount + 2;
    default:
        return 0;
    }
}

// Stores the settings and takes a reference on the IDirect3D9 object. No surface exists yet and
// the default state is not set; that is left to Initialize, which can report failure. The
// recording is only borrowed.
Direct3DDevice9Base::Direct3DDevice9Base(IDirect3D9* pkD3D, const D3DCAPS9& kCaps,
                                         const D3DDEVICE_CREATION_PARAMETERS& kCreation,
                                         const D3DPRESENT_PARAMETERS& kPresent, D3D9Recording* pkRecording)
    : m_pkD3D(pkD3D), m_kCaps(kCaps), m_kCreation(kCreation), m_kPresent(kPresent), m_pkRecording(pkRecording),
      m_bMultithreaded((kCreation.BehaviorFlags & D3DCREATE_MULTITHREADED) != 0)
{
    m_pkD3D->AddRef();
    std::memset(&m_kShadow.auiRender, 0, sizeof(m_kShadow.auiRender));
}

// Runs from ReleaseInternalRef, not directly from Release, so the IDirect3D9 object stays alive as
// long as any resource still holds this device.
Direct3DDevice9Base::~Direct3DDevice9Base()
{
    m_pkD3D->Release();
}

// The order is fixed: SetDefaultState binds the back buffer and calls AddRef on it, so the
// surfaces must exist, and the backend starts last, when the shadow already holds a complete
// state.
bool Direct3DDevice9Base::Initialize()
{
    if (!CreateImplicitSurfaces())
        return false;
    m_pkSwapChain = new D3D9SwapChain(this);
    SetDefaultState();
    return BackendInitialize();
}

// Resolves the open fields of m_kPresent in place and then creates the back buffer and, if asked
// for, the depth buffer. Because the fields are changed in the member, CreateDevice and Reset can
// copy the resolved values back to the caller.
bool Direct3DDevice9Base::CreateImplicitSurfaces()
{
    D3DPRESENT_PARAMETERS& kP = m_kPresent;
    // A windowed device without a size takes the client area of its window (the device window, else the focus
    // window); without a usable window, 640 x 480.
    RECT kClient = {0, 0, 0, 0};
    if (kP.Windowed && (kP.BackBufferWidth == 0 || kP.BackBufferHeight == 0) &&
        GetClientRect(kP.hDeviceWindow ? kP.hDeviceWindow : m_kCreation.hFocusWindow, &kClient))
    {
        // Only the missing dimension is taken from the window: a request of 0 x 600 in a 1024 x
        // 768 client area becomes 1024 x 600. An empty client area leaves 0, which the defaults
        // below then replace.
        if (kP.BackBufferWidth == 0)
            kP.BackBufferWidth = UINT(kClient.right > 0 ? kClient.right : 0);
        if (kP.BackBufferHeight == 0)
            kP.BackBufferHeight = UINT(kClient.bottom > 0 ? kClient.bottom : 0);
    }
    if (kP.BackBufferWidth == 0)
        kP.BackBufferWidth = 640;
    if (kP.BackBufferHeight == 0)
        kP.BackBufferHeight = 480;
    if (kP.BackBufferFormat == D3DFMT_UNKNOWN)
        kP.BackBufferFormat = D3DFMT_X8R8G8B8;
    // A count of 0 means one back buffer. GetBackBuffer checks its index against this value, so
    // with 0 left in place it would refuse even index 0.
    if (kP.BackBufferCount == 0)
        kP.BackBufferCount = 1;
    // One surface stands for all back buffers, whatever the count. It lies in D3DPOOL_DEFAULT, as
    // does the depth buffer, which is why Reset allows for these surfaces in its tally.
    m_pkBackBuffer = new D3D9Surface(this, nullptr, kP.BackBufferWidth, kP.BackBufferHeight, kP.BackBufferFormat,
                                     D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, kP.MultiSampleType,
                                     (kP.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) != 0);
    if (kP.EnableAutoDepthStencil)
    {
        // Takes its size and multisample type from the back buffer, because Direct3D needs both to
        // agree when the two are used together.
        m_pkAutoDepth =
            new D3D9Surface(this, nullptr, kP.BackBufferWidth, kP.BackBufferHeight, kP.AutoDepthStencilFormat,
                            D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, kP.MultiSampleType, false);
    }
    return true;
}

// Overwrites the whole shadow, including its object pointers, without releasing anything. It may
// therefore run only when no slot holds a reference: on a new device, or after UnbindAll as in
// Reset.
void Direct3DDevice9Base::SetDefaultState()
{
    D3D9StateShadow& k = m_kShadow;
    for (DWORD ui = 0; ui < D3D_MAXRENDERSTATES; ++ui)
        k.auiRender[ui] = GetRenderStateCoverage(ui).uiDefault;
    // Has to follow the loop, which has just written the table's default. Depth testing starts on
    // only when the device made its own depth buffer.
    k.auiRender[D3DRS_ZENABLE] = m_kPresent.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
    // The stage number is passed along because Direct3D's defaults differ by stage: stage 0
    // modulates, while the later stages start disabled.
    for (DWORD uiStage = 0; uiStage < kD3D9MaxStages; ++uiStage)
        for (DWORD ui = 0; ui < D3D_MAXTEXTURESTAGESTATES; ++ui)
            k.aauiStage[uiStage][ui] = GetTextureStageStateDefault(uiStage, ui);
    for (DWORD uiSampler = 0; uiSampler < kD3D9MaxSamplers; ++uiSampler)
        for (DWORD ui = 0; ui < D3D_MAXSAMPLERSTATES; ++ui)
            k.aauiSampler[uiSampler][ui] = GetSamplerStateCoverage(ui).uiDefault;
    std::memset(k.apkTextures, 0, sizeof(k.apkTextures));
    D3DMATRIX kIdentity{};
    kIdentity._11 = kIdentity._22 = kIdentity._33 = kIdentity._44 = 1.0f;
    k.kView = k.kProjection = kIdentity;
    for (D3DMATRIX& kM : k.akTexture)
        kM = kIdentity;
    for (D3DMATRIX& kM : k.akWorld)
        kM = kIdentity;
    k.kViewport = {0, 0, m_kPresent.BackBufferWidth, m_kPresent.BackBufferHeight, 0.0f, 1.0f};
    k.kMaterial = D3DMATERIAL9{};
    k.kLights.clear();
    k.kLightEnabled.clear();
    k.uiFVF = 0;
    k.pkDecl = nullptr;
    k.pkVertexShader = nullptr;
    k.pkPixelShader = nullptr;
    std::memset(k.afVSConstF, 0, sizeof(k.afVSConstF));
    std::memset(k.aiVSConstI, 0, sizeof(k.aiVSConstI));
    std::memset(k.abVSConstB, 0, sizeof(k.abVSConstB));
    std::memset(k.afPSConstF, 0, sizeof(k.afPSConstF));
    std::memset(k.aiPSConstI, 0, sizeof(k.aiPSConstI));
    std::memset(k.abPSConstB, 0, sizeof(k.abPSConstB));
    for (D3D9Stream& kStream : k.akStreams)
        kStream = D3D9Stream{};
    k.pkIndices = nullptr;
    std::memset(k.apkRenderTargets, 0, sizeof(k.apkRenderTargets));
    // The back buffer now has two holders, m_pkBackBuffer and target slot 0, hence the AddRef.
    // UnbindAll gives back the reference of the slot; Release and Reset give back that of the
    // member. The depth buffer below works the same way.
    k.apkRenderTargets[0] = m_pkBackBuffer;
    m_pkBackBuffer->AddRef();
    k.pkDepthStencil = m_pkAutoDepth;
    if (m_pkAutoDepth)
        m_pkAutoDepth->AddRef();
    k.kScissor = {0, 0, static_cast<LONG>(m_kPresent.BackBufferWidth), static_cast<LONG>(m_kPresent.BackBufferHeight)};
    // A device created with mixed processing starts in hardware mode, since only the software flag
    // sets this.
    k.bSoftwareVertexProcessing = (m_kCreation.BehaviorFlags & D3DCREATE_SOFTWARE_VERTEXPROCESSING) ? TRUE : FALSE;
    // Whatever the backend sent before no longer counts: all state groups and the full range of
    // each constant block are marked, so that the next use sends them again.
    m_uiDirty = kDirtyAll;
    for (D3D9ConstantRange& kRange : m_akConstantsDirty)
        kRange.Add(0, kD3D9ShaderBlockSize);
}

// The new object gains its reference before the old one loses its own. When the same object is
// bound again with a count of 1, it goes to 2 and back to 1; the other order would drop it to 0
// and destroy it. Null is allowed on both sides.
void Direct3DDevice9Base::Replace(IUnknown** ppkSlot, IUnknown* pkNew)
{
    if (pkNew)
        pkNew->AddRef();
    if (*ppkSlot)
        (*ppkSlot)->Release();
    *ppkSlot = pkNew;
}

// Clears the slot after the release, so running UnbindAll twice cannot give back the same
// reference twice.
template <class T> static void ReleaseSlot(T*& pkSlot)
{
    if (pkSlot)
        pkSlot->Release();
    pkSlot = nullptr;
}

// Drops the references held by the shadow and nothing else: render states, matrices, stream
// offsets and the dirty flags stay as they are. The implicit surfaces survive this, because the
// device members hold references of their own.
void Direct3DDevice9Base::UnbindAll()
{
    D3D9StateShadow& k = m_kShadow;
    for (auto& pkTexture : k.apkTextures)
        ReleaseSlot(pkTexture);
    for (D3D9Stream& kStream : k.akStreams)
        ReleaseSlot(kStream.pkBuffer);
    ReleaseSlot(k.pkIndices);
    ReleaseSlot(k.pkDecl);
    ReleaseSlot(k.pkVertexShader);
    ReleaseSlot(k.pkPixelShader);
    for (auto& pkTarget : k.apkRenderTargets)
        ReleaseSlot(pkTarget);
    ReleaseSlot(k.pkDepthStencil);
}

// Counts outside references only. At zero it shuts the device down but holds one extra internal
// reference while doing so; without it, the last surface released after m_bShutDown is set could
// delete the device in the middle of this method. The count is returned from a local, since the
// object may be gone by then.
ULONG Direct3DDevice9Base::Release()
{
    ULONG uiRefs = --m_uiRefs;
    if (uiRefs == 0)
    {
        // The last outside reference: drop what the device holds; resources still alive keep its memory.
        ++m_uiInternalRefs;
        // Done while m_bShutDown is still false, so resources that die here can still have their
        // GL names freed through BackendReleaseGL.
        UnbindAll();
        BackendShutdown();
        // From here on ReleaseInternalRef skips the GL clean-up, as the backend has already been
        // shut down; the surfaces released below only give back their internal references.
        m_bShutDown = true;
        if (m_pkBackBuffer)
            m_pkBackBuffer->Release();
        if (m_pkAutoDepth)
            m_pkAutoDepth->Release();
        m_pkBackBuffer = m_pkAutoDepth = nullptr;
        if (m_pkSwapChain)
            m_pkSwapChain->DestroyOwned();
        m_pkSwapChain = nullptr;
        // Gives back the extra reference taken above. If no resource is left, this deletes the
        // device; otherwise the last resource does so later.
        ReleaseInternalRef(D3D9GLSlot{});
    }
    return uiRefs;
}

void Direct3DDevice9Base::AddInternalRef()
{
    ++m_uiInternalRefs;
}

// GL names are freed only while the backend is running and only if the slot holds one. The device
// is deleted when both counts are zero and shutdown has finished. If an application releases the
// device but keeps one texture, the internal count stays at 1, and the texture's own release ends
// the device.
void Direct3DDevice9Base::ReleaseInternalRef(const D3D9GLSlot& kSlot)
{
    if (!m_bShutDown && (kSlot.uiName || kSlot.uiAux))
    {
        // The lock lives only inside this block. It must be gone before the delete below, which
        // would otherwise destroy the device while the lock still refers to it.
        Lock kLock = LockDevice();
        BackendReleaseGL(kSlot);
    }
    if (--m_uiInternalRefs == 0 && m_bShutDown && m_uiRefs == 0)
        delete this;
}

void* Direct3DDevice9Base::FindInterface(REFIID riid)
{
    if (riid == IID_IUnknown || riid == IID_IDirect3DDevice9)
        return static_cast<IDirect3DDevice9*>(this);
    return nullptr;
}

HRESULT Direct3DDevice9Base::TestCooperativeLevel()
{
    // Asked at every frame begin: a device that takes no lock, records no calls and has no scripted levels left
    // answers D3D_OK straight away, as NextCooperativeLevel would (a loss reported earlier is over without a reset).
    if (!m_bMultithreaded && !m_pkRecording &&
        (!m_spCooperativeLevels || !m_spCooperativeLevels->HasCooperativeLevels()))
    {
        if (m_hrCooperative == D3DERR_DEVICELOST)
            m_hrCooperative = D3D_OK;
        return D3D_OK;
    }
    return TestScriptedCooperativeLevel();
}

// A single-threaded device without a recording goes straight to the script and pays for neither
// lock nor recording.
HRESULT Direct3DDevice9Base::TestScriptedCooperativeLevel()
{
    if (!m_bMultithreaded && !m_pkRecording)
        return NextCooperativeLevel();
    Lock kLock = LockDevice();
    D3D9_RECORD("TestCooperativeLevel");
    return NextCooperativeLevel();
}

// Takes the next scripted answer, from the recording if there is one, else from the separate level
// list, else D3D_OK. The result is remembered in m_hrCooperative, where Present and QueryResult
// look for it. An answer of D3D_OK ends a D3DERR_DEVICELOST by itself; any other remembered code
// stays until Reset clears it.
HRESULT Direct3DDevice9Base::NextCooperativeLevel()
{
    HRESULT hr = m_pkRecording           ? m_pkRecording->NextCooperativeLevel()
                 : m_spCooperativeLevels ? m_spCooperativeLevels->NextCooperativeLevel()
                                         : D3D_OK;
    if (hr != D3D_OK)
        m_hrCooperative = hr;
    else if (m_hrCooperative == D3DERR_DEVICELOST)
        m_hrCooperative = D3D_OK; // the scripted loss is over without a reset
    return hr;
}

UINT Direct3DDevice9Base::GetAvailableTextureMem()
{
    // A fixed 536,870,912 bytes: the figure does not fall as resources are created, so it cannot
    // be used to measure them.
    return 512u * 1024u * 1024u;
}

HRESULT Direct3DDevice9Base::EvictManagedResources()
{
    Lock kLock = LockDevice();
    D3D9_RECORD("EvictManagedResources");
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::GetDirect3D(IDirect3D9** ppD3D9)
{
    if (!ppD3D9)
        return D3DERR_INVALIDCALL;
    // The caller owns this reference and must release it, as with the other getters here that
    // return an object.
    m_pkD3D->AddRef();
    *ppD3D9 = m_pkD3D;
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::GetDeviceCaps(D3DCAPS9* pCaps)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("GetDeviceCaps", RecArg(pCaps));
    if (!pCaps)
        return D3DERR_INVALIDCALL;
    *pCaps = m_kCaps;
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::GetDisplayMode(UINT iSwapChain, D3DDISPLAYMODE* pMode)
{
    if (iSwapChain != 0 || !pMode)
        return D3DERR_INVALIDCALL;
    // Reports the desktop mode of the adapter from the IDirect3D9 object, not the size of the back
    // buffer.
    return m_pkD3D->GetAdapterDisplayMode(m_kCreation.AdapterOrdinal, pMode);
}

HRESULT Direct3DDevice9Base::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* pParameters)
{
    if (!pParameters)
        return D3DERR_INVALIDCALL;
    *pParameters = m_kCreation;
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::GetSwapChain(UINT iSwapChain, IDirect3DSwapChain9** ppSwapChain)
{
    if (!ppSwapChain)
        return D3DERR_INVALIDCALL;
    *ppSwapChain = nullptr;
    if (iSwapChain != 0)
        return D3DERR_INVALIDCALL;
    m_pkSwapChain->AddRef();
    *ppSwapChain = m_pkSwapChain;
    return D3D_OK;
}

UINT Direct3DDevice9Base::GetNumberOfSwapChains()
{
    return 1;
}

// Searches the modes of two formats and compares width and height only, so the refresh rate and
// the back buffer format play no part. The probes go through the IDirect3D9 object; one that keeps
// a recording records each EnumAdapterModes call made here.
bool Direct3DDevice9Base::IsAdapterMode(UINT uiWidth, UINT uiHeight) const
{
    for (D3DFORMAT eFormat : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5})
    {
        const UINT uiCount = m_pkD3D->GetAdapterModeCount(m_kCreation.AdapterOrdinal, eFormat);
        for (UINT i = 0; i < uiCount; ++i)
        {
            D3DDISPLAYMODE kMode = {};
            if (SUCCEEDED(m_pkD3D->EnumAdapterModes(m_kCreation.AdapterOrdinal, eFormat, i, &kMode)) &&
                kMode.Width == uiWidth && kMode.Height == uiHeight)
                return true;
        }
    }
    return false;
}

// All checks come before the first change, so a refused reset leaves surfaces, bindings and state
// as they were; only an excessive BackBufferCount is corrected in the caller's parameters. After
// the checks the old bindings and surfaces go, new ones are built from the new parameters, and the
// state returns to its defaults.
HRESULT Direct3DDevice9Base::Reset(D3DPRESENT_PARAMETERS* pPresentationParameters)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("Reset", RecArg(pPresentationParameters));
    if (!pPresentationParameters)
        return D3DERR_INVALIDCALL;
    if (pPresentationParameters->BackBufferCount > D3DPRESENT_BACK_BUFFERS_MAX)
    {
        pPresentationParameters->BackBufferCount = D3DPRESENT_BACK_BUFFERS_MAX;
        return D3DERR_INVALIDCALL;
    }
    // As Direct3D: full screen takes only a display mode the adapter offers.
    if (!pPresentationParameters->Windowed &&
        !IsAdapterMode(pPresentationParameters->BackBufferWidth, pPresentationParameters->BackBufferHeight))
        return D3DERR_INVALIDCALL;
    // As Direct3D: every D3DPOOL_DEFAULT resource but the implicit surfaces must be released first.
    const int iImplicit = (m_pkBackBuffer ? 1 : 0) + (m_pkAutoDepth ? 1 : 0);
    // With a back buffer and an automatic depth buffer the allowance is 2. One default-pool
    // texture still alive makes the tally 3, and the call fails.
    if (m_iDefaultPool > iImplicit)
        return D3DERR_INVALIDCALL;
    // The shadow holds its own references to the implicit surfaces, so they must be unbound here
    // as well as released below for the old ones to go away.
    UnbindAll();
    m_pkBackBuffer->Release();
    if (m_pkAutoDepth)
        m_pkAutoDepth->Release();
    m_pkBackBuffer = m_pkAutoDepth = nullptr;
    // CreateImplicitSurfaces reads and completes m_kPresent, so the new parameters must be stored
    // first; the completed version is then copied back to the caller.
    m_kPresent = *pPresentationParameters;
    CreateImplicitSurfaces();
    *pPresentationParameters = m_kPresent;
    SetDefaultState();
    m_bInScene = false;
    m_hrCooperative = D3D_OK;
    return BackendReset();
}

HRESULT Direct3DDevice9Base::Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                                     const RGNDATA* pDirtyRegion)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("Present", RecArg(pSourceRect), RecArg(pDestRect), RecArg(hDestWindowOverride), RecArg(pDirtyRegion));
    // A frame can be shown only between scenes: EndScene must have cleared the flag.
    if (m_bInScene)
        return D3DERR_INVALIDCALL;
    if (m_hrCooperative != D3D_OK)
        return D3DERR_DEVICELOST; // nothing is shown while the device is lost
    return BackendPresent();
}

HRESULT Direct3DDevice9Base::GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
                                           IDirect3DSurface9** ppBackBuffer)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("GetBackBuffer", iSwapChain, iBackBuffer, RecArg(Type));
    if (!ppBackBuffer)
        return D3DERR_INVALIDCALL;
    *ppBackBuffer = nullptr;
    if (iSwapChain != 0 || iBackBuffer >= m_kPresent.BackBufferCount)
        return D3DERR_INVALIDCALL;
    // Every valid index returns the same surface: with a BackBufferCount of 2, indices 0 and 1
    // both give m_pkBackBuffer.
    m_pkBackBuffer->AddRef();
    *ppBackBuffer = m_pkBackBuffer;
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::SetDialogBoxMode(BOOL bEnableDialogs)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("SetDialogBoxMode", RecArg(bEnableDialogs));
    return D3D_OK;
}

static bool ValidPool(D3DPOOL ePool)
{
    return ePool == D3DPOOL_DEFAULT || ePool == D3DPOOL_MANAGED || ePool == D3DPOOL_SYSTEMMEM ||
           ePool == D3DPOOL_SCRATCH;
}

// Holds the rules shared by 2D, cube and volume textures. Level counts, shared handles and depth
// are left to the callers. The size limits come from the caps of the device, so they follow the
// adapter that was chosen.
static bool ValidTextureRequest(UINT uiWidth, UINT uiHeight, DWORD uiUsage, D3DFORMAT eFormat, D3DPOOL ePool,
                                const D3DCAPS9& kCaps)
{
    if (uiWidth == 0 || uiHeight == 0 || uiWidth > kCaps.MaxTextureWidth || uiHeight > kCaps.MaxTextureHeight)
        return false;
    if (!ValidPool(ePool) || !GetD3D9FormatInfo(eFormat).bKnown)
        return false;
    // Only what CheckDeviceFormat accepts, so that no texture is made that would then draw white.
    if (FAILED(D3D9DeviceFormatSupport(uiUsage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL), eFormat)))
        return false;
    // Render targets and depth textures may live only in D3DPOOL_DEFAULT; the next test keeps
    // dynamic usage out of the managed pool. Both are Direct3D rules.
    if ((uiUsage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) && ePool != D3DPOOL_DEFAULT)
        return false;
    if ((uiUsage & D3DUSAGE_DYNAMIC) && ePool == D3DPOOL_MANAGED)
        return false;
    return true;
}

HRESULT Direct3DDevice9Base::CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format,
                                           D3DPOOL Pool, IDirect3DTexture9** ppTexture, HANDLE* pSharedHandle)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("CreateTexture", Width, Height, Levels, Usage, RecArg(Format), RecArg(Pool));
    if (!ppTexture)
        return D3DERR_INVALIDCALL;
    *ppTexture = nullptr;
    if (pSharedHandle || !ValidTextureRequest(Width, Height, Usage, Format, Pool, m_kCaps))
        return D3DERR_INVALIDCALL;
    UINT uiFull = D3D9FullLevelCount(Width, Height);
    // A request for 0 levels, or for more than exist, gives the full chain. A 256 x 64 texture has
    // 9 levels down to 1 x 1, so both 0 and 20 become 9, while 3 stays 3.
    if (Levels == 0 || Levels > uiFull)
        Levels = uiFull;
    // Comes after the clamp so that it wins over any requested count: with automatic mipmaps
    // Direct3D shows the application only the top level.
    if (Usage & D3DUSAGE_AUTOGENMIPMAP)
        Levels = 1;
    *ppTexture = new D3D9Texture(this, Width, Height, Levels, Usage, Format, Pool);
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::CreateCubeTexture(UINT EdgeLength, UINT Levels, DWORD Usage, D3DFORMAT Format,
                                               D3DPOOL Pool, IDirect3DCubeTexture9** ppCubeTexture,
                                               HANDLE* pSharedHandle)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("CreateCubeTexture", EdgeLength, Levels, Usage, RecArg(Format), RecArg(Pool));
    if (!ppCubeTexture)
        return D3DERR_INVALIDCALL;
    *ppCubeTexture = nullptr;
    // The edge length stands for both width and height, so the 2D limits and format rules apply to
    // every face alike.
    if (pSharedHandle || !ValidTextureRequest(EdgeLength, EdgeLength, Usage, Format, Pool, m_kCaps))
        return D3DERR_INVALIDCALL;
    UINT uiFull = D3D9FullLevelCount(EdgeLength, EdgeLength);
    if (Levels == 0 || Levels > uiFull)
        Levels = uiFull;
    *ppCubeTexture = new D3D9CubeTexture(this, EdgeLength, Levels, Usage, Format, Pool);
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::CreateVolumeTexture(UINT Width, UINT Height, UINT Depth, UINT Levels, DWORD Usage,
                                                 D3DFORMAT Format, D3DPOOL Pool,
                                                 IDirect3DVolumeTexture9** ppVolumeTexture, HANDLE* pSharedHandle)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("CreateVolumeTexture", Width, Height, Depth, Levels, Usage, RecArg(Format), RecArg(Pool));
    if (!ppVolumeTexture)
        return D3DERR_INVALIDCALL;
    *ppVolumeTexture = nullptr;
    // Volumes are sampled, never rendered to; block-compressed volumes are not offered.
    if (pSharedHandle || Depth == 0 || Depth > m_kCaps.MaxVolumeExtent || Width > m_kCaps.MaxVolumeExtent ||
        Height > m_kCaps.MaxVolumeExtent || (Usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) ||
        GetD3D9FormatInfo(Format).uiBlockBytes || !ValidTextureRequest(Width, Height, Usage, Format, Pool, m_kCaps))
        return D3DERR_INVALIDCALL;
    // Depth counts as well, since in Direct3D the chain runs until all three sizes are 1: a 4 x 4
    // x 16 volume has 5 levels, not 3.
    UINT uiFull = D3D9FullVolumeLevelCount(Width, Height, Depth);
    if (Levels == 0 || Levels > uiFull)
        Levels = uiFull;
    *ppVolumeTexture = new D3D9VolumeTexture(this, Width, Height, Depth, Levels, Usage, Format, Pool);
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                                                IDirect3DVertexBuffer9** ppVertexBuffer, HANDLE* pSharedHandle)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("CreateVertexBuffer", Length, Usage, FVF, RecArg(Pool));
    if (!ppVertexBuffer)
        return D3DERR_INVALIDCALL;
    *ppVertexBuffer = nullptr;
    if (pSharedHandle || Length == 0 || !ValidPool(Pool))
        return D3DERR_INVALIDCALL;
    *ppVertexBuffer = new D3D9VertexBuffer(this, D3DRTYPE_VERTEXBUFFER, Length, Usage, D3DFMT_VERTEXDATA, FVF, Pool);
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                               IDirect3DIndexBuffer9** ppIndexBuffer, HANDLE* pSharedHandle)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("CreateIndexBuffer", Length, Usage, RecArg(Format), RecArg(Pool));
    if (!ppIndexBuffer)
        return D3DERR_INVALIDCALL;
    *ppIndexBuffer = nullptr;
    // Only 16-bit and 32-bit indices are accepted. The 0 passed to the constructor below sits
    // where a vertex buffer has its FVF code, which indices do not have.
    if (pSharedHandle || Length == 0 || !ValidPool(Pool) || (Format != D3DFMT_INDEX16 && Format != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    *ppIndexBuffer = new D3D9IndexBuffer(this, D3DRTYPE_INDEXBUFFER, Length, Usage, Format, 0, Pool);
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::CreateRenderTarget(UINT Width, UINT Height, D3DFORMAT Format,
                                                D3DMULTISAMPLE_TYPE MultiSample, DWORD MultisampleQuality,
                                                BOOL Lockable, IDirect3DSurface9** ppSurface, HANDLE* pSharedHandle)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("CreateRenderTarget", Width, Height, RecArg(Format), RecArg(MultiSample), MultisampleQuality,
                RecArg(Lockable));
    if (!ppSurface)
        return D3DERR_INVALIDCALL;
    *ppSurface = nullptr;
    D3D9FormatInfo kInfo = GetD3D9FormatInfo(Format);
    // Requests that make no sense for a colour target, such as depth or block-compressed formats,
    // give D3DERR_INVALIDCALL. A well-formed request for a format that cannot be rendered to gives
    // D3DERR_NOTAVAILABLE just below.
    if (pSharedHandle || Width == 0 || Height == 0 || !kInfo.bKnown || kInfo.bDepth || kInfo.uiBlockBytes)
        return D3DERR_INVALIDCALL;
    if (FAILED(D3D9DeviceFormatSupport(D3DUSAGE_RENDERTARGET, Format)))
        return D3DERR_NOTAVAILABLE;
    *ppSurface = new D3D9Surface(this, nullptr, Width, Height, Format, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT,
                                 MultiSample, Lockable != FALSE);
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::CreateDepthStencilSurface(UINT Width, UINT Height, D3DFORMAT Format,
                                                       D3DMULTISAMPLE_TYPE MultiSample, DWORD MultisampleQuality,
                                                       BOOL Discard, IDirect3DSurface9** ppSurface,
                                                       HANDLE* pSharedHandle)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("CreateDepthStencilSurface", Width, Height, RecArg(Format), RecArg(MultiSample), MultisampleQuality,
                RecArg(Discard));
    if (!ppSurface)
        return D3DERR_INVALIDCALL;
    *ppSurface = nullptr;
    if (pSharedHandle || Width == 0 || Height == 0 || !GetD3D9FormatInfo(Format).bDepth)
        return D3DERR_INVALIDCALL;
    // The call has no argument for lockability; it follows from the format, and only the two
    // formats named as lockable have it.
    bool bLockable = Format == D3DFMT_D16_LOCKABLE || Format == D3DFMT_D32F_LOCKABLE;
    *ppSurface = new D3D9Surface(this, nullptr, Width, Height, Format, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT,
                                 MultiSample, bLockable);
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::CreateOffscreenPlainSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DPOOL Pool,
                                                         IDirect3DSurface9** ppSurface, HANDLE* pSharedHandle)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("CreateOffscreenPlainSurface", Width, Height, RecArg(Format), RecArg(Pool));
    if (!ppSurface)
        return D3DERR_INVALIDCALL;
    *ppSurface = nullptr;
    // Plain surfaces may lie in any valid pool except the managed one. They are created lockable,
    // without usage flags and without multisampling.
    if (pSharedHandle || Width == 0 || Height == 0 || !GetD3D9FormatInfo(Format).bKnown || !ValidPool(Pool) ||
        Pool == D3DPOOL_MANAGED)
        return D3DERR_INVALIDCALL;
    *ppSurface = new D3D9Surface(this, nullptr, Width, Height, Format, 0, Pool, D3DMULTISAMPLE_NONE, true);
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::UpdateTexture(IDirect3DBaseTexture9* pSourceTexture,
                                           IDirect3DBaseTexture9* pDestinationTexture)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("UpdateTexture", RecArg(pSourceTexture), RecArg(pDestinationTexture));
    D3D9TextureData* pkSource = D3D9TextureData::From(pSourceTexture);
    D3D9TextureData* pkDest = D3D9TextureData::From(pDestinationTexture);
    // Copies only from system memory to the default pool, between textures of the same format and
    // kind. The source needs at least as many levels as the destination, because each destination
    // level is filled from one of the source.
    if (!pkSource || !pkDest || pkSource->ePool != D3DPOOL_SYSTEMMEM || pkDest->ePool != D3DPOOL_DEFAULT ||
        pkSource->eFormat != pkDest->eFormat || pkSource->uiFaces != pkDest->uiFaces ||
        pkSource->uiLevels < pkDest->uiLevels || pkSource->IsVolume() != pkDest->IsVolume())
        return D3DERR_INVALIDCALL;
    if (pkDest->IsVolume())
    {
        // Volumes of the same size, level by level.
        if (pkSource->uiWidth != pkDest->uiWidth || pkSource->uiHeight != pkDest->uiHeight ||
            pkSource->uiDepth != pkDest->uiDepth)
            return D3DERR_INVALIDCALL;
        for (UINT uiLevel = 0; uiLevel < pkDest->uiLevels; ++uiLevel)
        {
            D3D9Volume* pkFrom = pkSource->kVolumes[uiLevel];
            D3D9Volume* pkTo = pkDest->kVolumes[uiLevel];
            std::memcpy(pkTo->Bits(), pkFrom->Bits(), std::min(pkTo->ByteSize(), pkFrom->ByteSize()));
            // Marks the destination as changed, since the copy has altered only its memory and not
            // what the backend may already have made from it.
            pkTo->MarkChanged();
        }
        return D3D_OK;
    }
    // The source's top level may be larger: levels are matched by size.
    UINT uiSkip = 0;
    // A 256 x 256 source with 9 levels and a 64 x 64 destination with 7 give uiSkip 2, and 2 + 7
    // fits in 9. The copy below then starts at source level 2.
    while (uiSkip < pkSource->uiLevels && pkSource->Surface(0, uiSkip)->Width() > pkDest->uiWidth)
        ++uiSkip;
    // The order of the two tests matters. If no source level is narrow enough, uiSkip equals the
    // level count, the first test already fails, and Surface is not asked for a level that does
    // not exist. Width picked the level, so height must be compared separately.
    if (uiSkip + pkDest->uiLevels > pkSource->uiLevels || pkSource->Surface(0, uiSkip)->Height() != pkDest->uiHeight)
        return D3DERR_INVALIDCALL;
    for (UINT uiFace = 0; uiFace < pkDest->uiFaces; ++uiFace)
    {
        for (UINT uiLevel = 0; uiLevel < pkDest->uiLevels; ++uiLevel)
        {
            D3D9Surface* pkFrom = pkSource->Surface(uiFace, uiLevel + uiSkip);
            D3D9Surface* pkTo = pkDest->Surface(uiFace, uiLevel);
            std::memcpy(pkTo->Bits(), pkFrom->Bits(), std::min(pkTo->ByteSize(), pkFrom->ByteSize()));
            pkTo->MarkChanged();
        }
    }
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::GetRenderTargetData(IDirect3DSurface9* pRenderTarget, IDirect3DSurface9* pDestSurface)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("GetRenderTargetData", RecArg(pRenderTarget), RecArg(pDestSurface));
    D3D9Surface* pkSource = D3D9Surface::From(pRenderTarget);
    D3D9Surface* pkDest = D3D9Surface::From(pDestSurface);
    if (!pkSource || !pkDest || pkDest->Pool() != D3DPOOL_SYSTEMMEM || pkSource->Width() != pkDest->Width() ||
        pkSource->Height() != pkDest->Height() || pkSource->Format() != pkDest->Format())
        return D3DERR_INVALIDCALL;
    // Depth buffers are not read back: their memory never holds what was rendered.
    if (GetD3D9FormatInfo(pkSource->Format()).bDepth)
        return D3DERR_INVALIDCALL;
    // The memory copy of a surface can be older than what GL has drawn into it. It is refreshed
    // first, and a failed read-back ends the call before the destination is touched.
    if (pkSource->IsGLContentNewer())
    {
        HRESULT hr = ReadBack(pkSource);
        if (FAILED(hr))
            return hr;
    }
    // Size and format were found equal above, so the byte size of the destination fits the source
    // too.
    std::memcpy(pkDest->Bits(), pkSource->Bits(), pkDest->ByteSize());
    pkDest->MarkChanged();
    return D3D_OK;
}

// Turns an optional rectangle into a definite one: null means the whole surface. Empty, reversed
// or overhanging rectangles are refused. Right and bottom are exclusive, so on a surface 64 wide a
// right edge of 64 is valid and 65 is not. kOut is written even when the result is false.
static bool ResolveRect(const RECT* pkRect, const D3D9Surface* pkSurface, RECT& kOut)
{
    if (!pkRect)
    {
        kOut = {0, 0, static_cast<LONG>(pkSurface->Width()), static_cast<LONG>(pkSurface->Height())};
        return true;
    }
    kOut = *pkRect;
    return kOut.left >= 0 && kOut.top >= 0 && kOut.right > kOut.left && kOut.bottom > kOut.top &&
           static_cast<UINT>(kOut.right) <= pkSurface->Width() && static_cast<UINT>(kOut.bottom) <= pkSurface->Height();
}

HRESULT Direct3DDevice9Base::StretchRect(IDirect3DSurface9* pSourceSurface, const RECT* pSourceRect,
                                         IDirect3DSurface9* pDestSurface, const RECT* pDestRect,
                                         D3DTEXTUREFILTERTYPE Filter)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("StretchRect", RecArg(pSourceSurface), RecArg(pSourceRect), RecArg(pDestSurface), RecArg(pDestRect),
                RecArg(Filter));
    D3D9Surface* pkSource = D3D9Surface::From(pSourceSurface);
    D3D9Surface* pkDest = D3D9Surface::From(pDestSurface);
    RECT kSource, kDest;
    // The null tests stand first because ResolveRect reads the size of the surface. Copies within
    // one surface and surfaces outside D3DPOOL_DEFAULT are refused before the backend sees them.
    if (!pkSource || !pkDest || pkSource == pkDest || !ResolveRect(pSourceRect, pkSource, kSource) ||
        !ResolveRect(pDestRect, pkDest, kDest) || pkDest->Pool() != D3DPOOL_DEFAULT ||
        pkSource->Pool() != D3DPOOL_DEFAULT)
        return D3DERR_INVALIDCALL;
    return BackendStretchRect(pkSource, kSource, pkDest, kDest, Filter);
}

HRESULT Direct3DDevice9Base::ColorFill(IDirect3DSurface9* pSurface, const RECT* pRect, D3DCOLOR color)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("ColorFill", RecArg(pSurface), RecArg(pRect), color);
    D3D9Surface* pkSurface = D3D9Surface::From(pSurface);
    RECT kRect;
    if (!pkSurface || !ResolveRect(pRect, pkSurface, kRect) || pkSurface->Pool() != D3DPOOL_DEFAULT)
        return D3DERR_INVALIDCALL;
    return BackendColorFill(pkSurface, kRect, color);
}

// Copies on the CPU by picking one source pixel for each destination pixel; the filter is ignored.
// Formats must match, as the bytes are moved unconverted, and block-compressed ones are refused
// because their pixels have no address of their own.
HRESULT Direct3DDevice9Base::BackendStretchRect(D3D9Surface* pkSource, const RECT& kS, D3D9Surface* pkDest,
                                                const RECT& kD, D3DTEXTUREFILTERTYPE)
{
    if (pkSource->Format() != pkDest->Format() || GetD3D9FormatInfo(pkSource->Format()).uiBlockBytes)
        return D3DERR_INVALIDCALL;
    UINT uiBytes = GetD3D9FormatInfo(pkSource->Format()).uiBitsPerPixel / 8;
    LONG lW = kD.right - kD.left, lH = kD.bottom - kD.top;
    for (LONG y = 0; y < lH; ++y)
    {
        // Scales with integer division. For 4 source rows and 2 destination rows, y 0 and 1 read
        // rows 0 and 2. As y stays below lH, the result stays inside the source rectangle, and
        // ResolveRect has ruled out an lH of 0.
        LONG lSy = kS.top + y * (kS.bottom - kS.top) / lH;
        for (LONG x = 0; x < lW; ++x)
        {
            LONG lSx = kS.left + x * (kS.right - kS.left) / lW;
            std::memcpy(pkDest->Bits() + (kD.top + y) * pkDest->Pitch() + (kD.left + x) * uiBytes,
                        pkSource->Bits() + lSy * pkSource->Pitch() + lSx * uiBytes, uiBytes);
        }
    }
    pkDest->MarkChanged();
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::BackendColorFill(D3D9Surface* pkSurface, const RECT& kRect, D3DCOLOR uiColor)
{
    // The fill writes the four bytes of the colour into each pixel, so only formats with 32 bits
    // per pixel can take it.
    if (GetD3D9FormatInfo(pkSurface->Format()).uiBitsPerPixel != 32)
        return D3DERR_INVALIDCALL;
    for (LONG y = kRect.top; y < kRect.bottom; ++y)
        for (LONG x = kRect.left; x < kRect.right; ++x)
            std::memcpy(pkSurface->Bits() + y * pkSurface->Pitch() + x * 4, &uiColor, 4);
    pkSurface->MarkChanged();
    return D3D_OK;
}

// This base version touches no pixels and reports success; Clear has already checked and recorded
// the call.
HRESULT Direct3DDevice9Base::BackendClear(DWORD uiCount, const D3DRECT* pkRects, DWORD uiFlags, D3DCOLOR uiColor, float,
                                          DWORD)
{
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::SetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9* pRenderTarget)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("SetRenderTarget", RenderTargetIndex, RecArg(pRenderTarget));
    // Two limits apply: what the caps announce and what the slot array can hold. Index 0 cannot be
    // unbound, while null is accepted for the other indices within the limits.
    if (RenderTargetIndex >= m_kCaps.NumSimultaneousRTs || RenderTargetIndex >= kD3D9MaxRenderTargets)
        return D3DERR_INVALIDCALL;
    if (RenderTargetIndex == 0 && !pRenderTarget)
        return D3DERR_INVALIDCALL;
    D3D9Surface* pkSurface = D3D9Surface::From(pRenderTarget);
    if (pkSurface && !(pkSurface->Usage() & D3DUSAGE_RENDERTARGET))
        return D3DERR_INVALIDCALL;
    Replace(reinterpret_cast<IUnknown**>(&m_kShadow.apkRenderTargets[RenderTargetIndex]), pRenderTarget);
    // pkSurface can be used without a test here, because a null target at index 0 was refused
    // above.
    if (RenderTargetIndex == 0)
    {
        // Setting a target resets the viewport (and scissor) to the whole target.
        m_kShadow.kViewport = {0, 0, pkSurface->Width(), pkSurface->Height(), 0.0f, 1.0f};
        m_kShadow.kScissor = {0, 0, static_cast<LONG>(pkSurface->Width()), static_cast<LONG>(pkSurface->Height())};
        MarkDirty(kDirtyViewport | kDirtyScissor);
    }
    MarkDirty(kDirtyTargets);
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::GetRenderTarget(DWORD RenderTargetIndex, IDirect3DSurface9** ppRenderTarget)
{
    Lock kLock = LockDevice();
    if (!ppRenderTarget)
        return D3DERR_INVALIDCALL;
    *ppRenderTarget = nullptr;
    // Asks only for the array limit, not the caps, so a slot that exists but has nothing bound
    // answers D3DERR_NOTFOUND instead of an invalid call.
    if (RenderTargetIndex >= kD3D9MaxRenderTargets)
        return D3DERR_INVALIDCALL;
    IDirect3DSurface9* pkTarget = m_kShadow.apkRenderTargets[RenderTargetIndex];
    if (!pkTarget)
        return D3DERR_NOTFOUND;
    pkTarget->AddRef();
    *ppRenderTarget = pkTarget;
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::SetDepthStencilSurface(IDirect3DSurface9* pNewZStencil)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("SetDepthStencilSurface", RecArg(pNewZStencil));
    D3D9Surface* pkSurface = D3D9Surface::From(pNewZStencil);
    // Null is valid and unbinds the depth buffer; Clear then refuses the depth and stencil flags.
    if (pkSurface && !(pkSurface->Usage() & D3DUSAGE_DEPTHSTENCIL))
        return D3DERR_INVALIDCALL;
    Replace(reinterpret_cast<IUnknown**>(&m_kShadow.pkDepthStencil), pNewZStencil);
    MarkDirty(kDirtyTargets);
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::GetDepthStencilSurface(IDirect3DSurface9** ppZStencilSurface)
{
    Lock kLock = LockDevice();
    if (!ppZStencilSurface)
        return D3DERR_INVALIDCALL;
    *ppZStencilSurface = m_kShadow.pkDepthStencil;
    if (!m_kShadow.pkDepthStencil)
        return D3DERR_NOTFOUND;
    m_kShadow.pkDepthStencil->AddRef();
    return D3D_OK;
}

// BeginScene and EndScene must alternate: a second call of either kind in a row fails. Reset also
// ends an open scene.
HRESULT Direct3DDevice9Base::BeginScene()
{
    Lock kLock = LockDevice();
    D3D9_RECORD("BeginScene");
    if (m_bInScene)
        return D3DERR_INVALIDCALL;
    m_bInScene = true;
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::EndScene()
{
    Lock kLock = LockDevice();
    D3D9_RECORD("EndScene");
    if (!m_bInScene)
        return D3DERR_INVALIDCALL;
    m_bInScene = false;
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z,
                                   DWORD Stencil)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("Clear", Count, RecArg(pRects), Flags, Color, RecArg(Z), Stencil);
    if ((Flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) || Flags == 0)
        return D3DERR_INVALIDCALL;
    // Has to come before the stencil test, which uses the bound surface without checking for null.
    if ((Flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !m_kShadow.pkDepthStencil)
        return D3DERR_INVALIDCALL;
    if ((Flags & D3DCLEAR_STENCIL) && !D3D9Surface::From(m_kShadow.pkDepthStencil)->HasStencil())
        return D3DERR_INVALIDCALL;
    // A rectangle list of none clears none of the target; a null list means the whole viewport, whatever the count
    // says (Direct3D 9 ignores the count without rectangles: Clear(1, nullptr, ...) succeeds and clears it all).
    if (Count == 0 && pRects)
        return D3D_OK;
    // A count of 0 now has one meaning for the backend, the whole viewport, because an empty list
    // with a non-null pointer has already returned.
    if (!pRects)
        Count = 0;
    return BackendClear(Count, pRects, Flags, Color, Z, Stencil);
}

HRESULT Direct3DDevice9Base::CreateQuery(D3DQUERYTYPE Type, IDirect3DQuery9** ppQuery)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("CreateQuery", RecArg(Type), RecArg(ppQuery));
    // Support is tested before ppQuery, so a caller can pass null to ask whether a query type
    // exists and gets an answer without creating anything.
    if (!BackendQuerySupported(Type))
        return D3DERR_NOTAVAILABLE;
    if (!ppQuery)
        return D3D_OK; // a support check
    *ppQuery = new D3D9Query(this, Type);
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::IssueQuery(D3D9Query& kQuery, DWORD uiFlags)
{
    Lock kLock = LockDevice();
    return BackendIssueQuery(kQuery, uiFlags);
}

HRESULT Direct3DDevice9Base::QueryResult(D3D9Query& kQuery, bool bFlush, DWORD& uiValue)
{
    Lock kLock = LockDevice();
    // A lost device reports the loss instead of asking the backend, so a caller that polls for the
    // result does not wait for one that may never come.
    if (m_hrCooperative == D3DERR_DEVICELOST)
        return D3DERR_DEVICELOST;
    return BackendQueryResult(kQuery, bFlush, uiValue);
}

void Direct3DDevice9Base::ForgetQuery(D3D9Query& kQuery)
{
    // A query can outlive the device's shutdown, since it may be released after the last outside
    // reference to the device. The backend is down by then and has nothing left to forget.
    if (m_bShutDown)
        return;
    Lock kLock = LockDevice();
    BackendForgetQuery(kQuery);
}
} // namespace detail
