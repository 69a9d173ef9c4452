/*
 * Brings up and tears down the Direct3D 9 device behind the renderer, and keeps the process-wide
 * state that goes with it. Create makes the shared IDirect3D9 object if needed and hands the
 * parameters to Initialize, which loops over device types: MapDeviceType turns a type into
 * behaviour bits, FillPresentParameters fills m_kPresent, and CreateDevice tries the result. Once
 * a device exists its caps are read first, because the state cache and the choice of program
 * caches depend on them. The destructor takes everything down again and also runs on a half-built
 * object when Initialize fails. The factory table, the frame hooks and the filter and address
 * tables are static, so renderers share them.
 */
#include "NiDX9Renderer.h"

#include <array>
#include <cstdio>
#include <cstring>

#include <d3d9.h>

#include "NiD3DPassLimits.h"
#include "NiDX92DBufferData.h"
#include "NiDX9AdapterCatalog.h"
#include "NiDX9AdapterInfo.h"
#include "NiDX9AdditionalDepthStencilBufferData.h"
#include "NiDX9DeviceInfo.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9DisplayModeInfo.h"
#include "NiDX9FramebufferFormat.h"
#include "NiDX9GeometryGroupRegistry.h"
#include "NiDX9ImplicitBufferData.h"
#include "NiDX9ImplicitDepthStencilBufferData.h"
#include "NiDX9IndexBufferManager.h"
#include "NiDX9LightCache.h"
#include "NiDX9TextureBinder.h"
#include "NiDX9VertexBufferPacker.h"
#include "NiMaterial.h"
#include "NiRenderTargetGroup.h"
#include "NiShader.h"
#include "NiSourceTexture.h"

IDirect3D9* NiDX9Renderer::ms_pkD3D9 = nullptr;
// Zero until ReadDeviceCaps has run for a first device, so GetTextureFilter and GetTextureAddress
// answer 0 before that.
std::uint32_t NiDX9Renderer::ms_aauiTextureFilter[6][3] = {};
std::uint32_t NiDX9Renderer::ms_aauiTextureAddress[4][2] = {};
char NiDX9Renderer::ms_acLastError[256] = {};
NiDX9Renderer::DebugTextHook NiDX9Renderer::ms_pfnDebugText = nullptr;
// The defaults of NiDX9RendererFactories; constant-initialised, so right before any factory table exists.
constinit NiDX9Renderer::FrameHooks NiDX9Renderer::ms_kFrameHooks = {
    {&NiDX9FlushPrecacheQueue, nullptr}, {}, {}, {&NiDX9EndPackerFrame, nullptr}};

namespace
{
// The installed table lives in a function-local static: it is built on first use, and its address
// stays fixed, which the frame hooks need because they may point at functions inside it.
NiDX9RendererFactories& Factories()
{
    static NiDX9RendererFactories s_kFactories;
    return s_kFactories;
}

using FrameFunction = std::function<void(NiDX9Renderer&)>;
using PlainFrameFunction = void (*)(NiDX9Renderer&);

// Splits a std::function into one of the hook's two call forms, so at most one of them is set.
// kFunction must outlive the hook, since the second form keeps its address.
template <class Hook>
void ResolveFrameHook(Hook& kHook, const FrameFunction& kFunction)
{
    // target answers non-null only when the stored callable is exactly a plain function pointer of
    // this type. A lambda, even one without captures, therefore takes the std::function form.
    const PlainFrameFunction* ppfnPlain = kFunction.template target<PlainFrameFunction>();
    kHook.pfnPlain = ppfnPlain ? *ppfnPlain : nullptr;
    // An empty function leaves both members null, which the hook's call operator treats as nothing
    // to do.
    kHook.pkFunction = kFunction && !ppfnPlain ? &kFunction : nullptr;
}

// Runs a create function if one is installed. Calling an empty std::function would throw
// std::bad_function_call, so an unset factory entry simply skips its step.
void Call(const std::function<void(NiDX9Renderer&)>& kCreate, NiDX9Renderer& kRenderer)
{
    if (kCreate)
        kCreate(kRenderer);
}

// Bits per pixel of the Direct3D formats below 118, as their definitions give them; 0 for the rest.
constexpr std::array<std::uint8_t, 118> MakeFormatBitDepths()
{
    // D3DFMT_CxV8U8 is 117, the highest format listed, hence 118 entries. Value initialisation
    // gives the gaps between formats a depth of 0.
    std::array<std::uint8_t, 118> aucBits{};
    struct Entry
    {
        D3DFORMAT eFormat;
        std::uint8_t ucBits;
    };
    constexpr Entry s_akEntries[] = {
        {D3DFMT_R8G8B8, 24},
        {D3DFMT_A8R8G8B8, 32},
        {D3DFMT_X8R8G8B8, 32},
        {D3DFMT_R5G6B5, 16},
        {D3DFMT_X1R5G5B5, 16},
        {D3DFMT_A1R5G5B5, 16},
        {D3DFMT_A4R4G4B4, 16},
        {D3DFMT_R3G3B2, 8},
        {D3DFMT_A8, 8},
        {D3DFMT_A8R3G3B2, 16},
        {D3DFMT_X4R4G4B4, 16},
        {D3DFMT_A2B10G10R10, 32},
        {D3DFMT_A8B8G8R8, 32},
        {D3DFMT_X8B8G8R8, 32},
        {D3DFMT_G16R16, 32},
        {D3DFMT_A2R10G10B10, 32},
        {D3DFMT_A16B16G16R16, 64},
        {D3DFMT_A8P8, 16},
        {D3DFMT_P8, 8},
        {D3DFMT_L8, 8},
        {D3DFMT_A8L8, 16},
        {D3DFMT_A4L4, 8},
        {D3DFMT_V8U8, 16},
        {D3DFMT_L6V5U5, 16},
        {D3DFMT_X8L8V8U8, 32},
        {D3DFMT_Q8W8V8U8, 32},
        {D3DFMT_V16U16, 32},
        {D3DFMT_A2W10V10U10, 32},
        {D3DFMT_D16_LOCKABLE, 16},
        {D3DFMT_D32, 32},
        {D3DFMT_D15S1, 16},
        {D3DFMT_D24S8, 32},
        {D3DFMT_D24X8, 32},
        {D3DFMT_D24X4S4, 32},
        {D3DFMT_D16, 16},
        {D3DFMT_L16, 16},
        {D3DFMT_D32F_LOCKABLE, 32},
        {D3DFMT_D24FS8, 32},
        {D3DFMT_INDEX16, 16},
        {D3DFMT_INDEX32, 32},
        {D3DFMT_Q16W16V16U16, 64},
        {D3DFMT_R16F, 16},
        {D3DFMT_G16R16F, 32},
        {D3DFMT_A16B16G16R16F, 64},
        {D3DFMT_R32F, 32},
        {D3DFMT_G32R32F, 64},
        {D3DFMT_A32B32G32R32F, 128},
        {D3DFMT_CxV8U8, 16},
    };
    // The table is evaluated at compile time, so adding a format with a value of 118 or more stops
    // the build instead of writing past the array.
    for (const Entry& kEntry : s_akEntries)
        aucBits[std::size_t(kEntry.eFormat)] = kEntry.ucBits;
    return aucBits;
}

constexpr std::array<std::uint8_t, 118> s_aucFormatBits = MakeFormatBitDepths();
} // namespace

// D3DFMT_A8R8G8B8 is 21 and gives 32. FourCC formats such as DXT1 are far above the table's end
// and give 0, so a caller must not take 0 for a real size.
std::uint32_t NiDX9Renderer::GetFormatBitDepth(std::uint32_t uiFormat)
{
    return uiFormat < s_aucFormatBits.size() ? s_aucFormatBits[uiFormat] : 0;
}

std::uint32_t NiDX9Renderer::GetTextureFilter(std::uint32_t uiMode, std::uint32_t uiWhich)
{
    return uiMode < 6 && uiWhich < 3 ? ms_aauiTextureFilter[uiMode][uiWhich] : 0;
}

std::uint32_t NiDX9Renderer::GetTextureAddress(std::uint32_t uiMode, std::uint32_t uiWhich)
{
    return uiMode < 4 && uiWhich < 2 ? ms_aauiTextureAddress[uiMode][uiWhich] : 0;
}

// Replaces the whole factory table for renderers created later and re-resolves the frame hooks,
// which take effect at once for a renderer that already exists.
void NiDX9Renderer::SetFactories(const NiDX9RendererFactories& kFactories)
{
    NiDX9RendererFactories& kInstalled = Factories();
    kInstalled = kFactories;
    // Resolved from the installed copy, not from the argument: a hook may keep a pointer to the
    // function, and the caller's table may be gone by the next frame. This has to follow the
    // assignment, which replaces the functions the hooks refer to.
    ResolveFrameHook(ms_kFrameHooks.kFlushPrecacheQueue, kInstalled.kFlushPrecacheQueue);
    ResolveFrameHook(ms_kFrameHooks.kBeginDefaultShaderFrame, kInstalled.kBeginDefaultShaderFrame);
    ResolveFrameHook(ms_kFrameHooks.kTurnLightsOff, kInstalled.kTurnLightsOff);
    ResolveFrameHook(ms_kFrameHooks.kEndPackerFrame, kInstalled.kEndPackerFrame);
}

const NiDX9RendererFactories& NiDX9Renderer::GetFactories()
{
    return Factories();
}

// Hands back the previous routine so that a caller can put it back later. Passing null makes
// DebugText discard its texts.
NiDX9Renderer::DebugTextHook NiDX9Renderer::SetDebugTextHook(DebugTextHook pfnHook)
{
    DebugTextHook pfnPrevious = ms_pfnDebugText;
    ms_pfnDebugText = pfnHook;
    return pfnPrevious;
}

void NiDX9Renderer::DebugText(const char* pcText)
{
    if (ms_pfnDebugText)
        ms_pfnDebugText(pcText);
}

void NiDX9Renderer::SetLastError(const char* pcText)
{
    // The text goes through a "%s" format, so percent signs in it are harmless. It is cut to 255
    // characters plus the terminator, and null is stored as an empty text.
    std::snprintf(ms_acLastError, sizeof(ms_acLastError), "%s", pcText ? pcText : "");
}

int NiDX9Renderer::CreateDirect3D9()
{
    // Repeated calls share the one object without adding a reference, so a single ReleaseDirect3D9
    // ends it however often this was called. After a failure the pointer stays null and the next
    // call tries again.
    if (ms_pkD3D9)
        return 0;
    // Null when the runtime cannot be loaded or cannot make its object.
    ms_pkD3D9 = Direct3DCreate9(D3D_SDK_VERSION);
    return ms_pkD3D9 ? 0 : -1;
}

// A renderer keeps raw adapter and device info pointers that it got from the catalog, so call this
// after the last renderer is gone. Calling it twice is harmless for the Direct3D object because
// the pointer is nulled.
void NiDX9Renderer::ReleaseDirect3D9()
{
    if (ms_pkD3D9)
        ms_pkD3D9->Release();
    ms_pkD3D9 = nullptr;
    NiDX9AdapterCatalog::ReleaseCatalog();
}

bool NiDX9Renderer::MapDeviceType(std::uint32_t uiDeviceType, D3DDEVTYPE& eType, DWORD& uiBehavior)
{
    // Bits 0x10 to 0x80 are the pure-device, software, hardware and mixed vertex-processing flags,
    // of which the switch sets a new choice. Lower bits such as D3DCREATE_FPU_PRESERVE (0x02) and
    // D3DCREATE_MULTITHREADED (0x04) survive, so Initialize can call this again on each fallback.
    // For an unknown type the bits are already cleared when false is returned.
    uiBehavior &= ~DWORD(0xF0);
    switch (uiDeviceType)
    {
    case DEVICE_HAL_PURE:
        eType = D3DDEVTYPE_HAL;
        // Direct3D accepts a pure device only together with hardware vertex processing, so the two
        // bits go in as a pair.
        uiBehavior |= D3DCREATE_PUREDEVICE | D3DCREATE_HARDWARE_VERTEXPROCESSING;
        return true;
    case DEVICE_HAL_HWVP:
        eType = D3DDEVTYPE_HAL;
        uiBehavior |= D3DCREATE_HARDWARE_VERTEXPROCESSING;
        return true;
    case DEVICE_HAL_MIXVP:
        eType = D3DDEVTYPE_HAL;
        uiBehavior |= D3DCREATE_MIXED_VERTEXPROCESSING;
        return true;
    case DEVICE_HAL_SWVP:
        eType = D3DDEVTYPE_HAL;
        uiBehavior |= D3DCREATE_SOFTWARE_VERTEXPROCESSING;
        return true;
    case DEVICE_REF_SWVP:
        eType = D3DDEVTYPE_REF;
        uiBehavior |= D3DCREATE_SOFTWARE_VERTEXPROCESSING;
        return true;
    case DEVICE_REF_HWVP:
        eType = D3DDEVTYPE_REF;
        uiBehavior |= D3DCREATE_HARDWARE_VERTEXPROCESSING;
        return true;
    case DEVICE_REF_MIXVP:
        eType = D3DDEVTYPE_REF;
        uiBehavior |= D3DCREATE_MIXED_VERTEXPROCESSING;
        return true;
    default:
        return false;
    }
}

NiDX9Renderer::NiDX9Renderer() = default;

// Packs the positional arguments into CreationParams, so both overloads share one creation path.
NiDX9Renderer* NiDX9Renderer::Create(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiFlags,
                                     HWND hDeviceWindow, HWND hFocusWindow, std::uint32_t uiAdapter,
                                     std::uint32_t uiDeviceType, std::uint32_t uiFramebufferFormat,
                                     std::uint32_t uiDepthStencilFormat, std::uint32_t uiPresentInterval,
                                     std::uint32_t uiSwapEffect, std::uint32_t uiFramebufferMode,
                                     std::uint32_t uiBackBufferCount, std::uint32_t uiRefreshRate)
{
    CreationParams kParams;
    kParams.uiWidth = uiWidth;
    kParams.uiHeight = uiHeight;
    kParams.uiFlags = uiFlags;
    kParams.hDeviceWindow = hDeviceWindow;
    kParams.hFocusWindow = hFocusWindow;
    kParams.uiAdapter = uiAdapter;
    kParams.uiDeviceType = uiDeviceType;
    kParams.uiFramebufferFormat = uiFramebufferFormat;
    kParams.uiDepthStencilFormat = uiDepthStencilFormat;
    kParams.uiPresentInterval = uiPresentInterval;
    kParams.uiSwapEffect = uiSwapEffect;
    kParams.uiFramebufferMode = uiFramebufferMode;
    kParams.uiBackBufferCount = uiBackBufferCount;
    kParams.uiRefreshRate = uiRefreshRate;
    return Create(kParams);
}

NiDX9Renderer* NiDX9Renderer::Create(const CreationParams& kParams)
{
    // Clears the text of an earlier attempt, so that what is read after this call belongs to this
    // call.
    SetLastError("");
    if (CreateDirect3D9() != 0)
    {
        SetLastError("Creation failed: Could not initialize DirectX9");
        DebugText("NiDX9Renderer::Create> Invalid device ID specified - FAILING\n");
        return nullptr;
    }
    auto* pkRenderer = new NiDX9Renderer;
    if (!pkRenderer->Initialize(kParams))
    {
        // Initialize may stop at any stage, so the destructor has to cope with a null device, a
        // missing default group and managers that were not created.
        delete pkRenderer;
        return nullptr;
    }
    return pkRenderer;
}

bool NiDX9Renderer::Initialize(const CreationParams& kParams)
{
    // Stored first because the later steps, FillPresentParameters and BuildTags among them, read
    // the member and not the argument.
    m_kParams = kParams;
    // These bits go in before the device type is mapped. MapDeviceType leaves them alone, so they
    // hold for each attempt of the loop below.
    if (m_kParams.uiFlags & CREATEFLAG_FPU_PRESERVE)
        m_uiBehaviorFlags |= D3DCREATE_FPU_PRESERVE;
    if (m_kParams.uiFlags & CREATEFLAG_MULTITHREADED)
        m_uiBehaviorFlags |= D3DCREATE_MULTITHREADED;

    NiDX9AdapterCatalog* pkCatalog = NiDX9AdapterCatalog::GetCatalog();
    m_pkAdapterInfo = pkCatalog ? pkCatalog->GetAdapterInfo(m_kParams.uiAdapter) : nullptr;
    if (!m_pkAdapterInfo)
    {
        SetLastError("Creation failed: Invalid Adapter");
        DebugText("NiDX9Renderer::Initialize> Invalid Adapter specified - FAILING\n");
        return false;
    }
    // The HAL device must exist with caps even when a reference type was requested, because the
    // vertex shader test below reads its caps.
    const NiDX9DeviceInfo* pkHAL = m_pkAdapterInfo->GetHALDeviceInfo();
    if (!pkHAL || !pkHAL->HasCaps())
    {
        SetLastError("Creation failed: Invalid 3D device type");
        DebugText("NiDX9Renderer::Initialize> Invalid device ID specified - FAILING\n");
        return false;
    }
    // Without vertex shaders 1.1 in hardware the first try is software vertex processing.
    std::uint32_t uiTryType = m_kParams.uiDeviceType;
    if (pkHAL->GetCaps().VertexShaderVersion < D3DVS_VERSION(1, 1))
        uiTryType = DEVICE_HAL_SWVP;
    if (!MapDeviceType(uiTryType, m_eDeviceType, m_uiBehaviorFlags))
    {
        SetLastError("Creation failed: Invalid 3D device type");
        DebugText("NiDX9Renderer::Initialize> Invalid device ID specified - FAILING\n");
        return false;
    }

    // The fallback counts from the caller's own type, not from the forced one.
    std::uint32_t uiFallback = m_kParams.uiDeviceType;
    // Each round tries the current type and, on failure, moves to the next number. A caller asking
    // for type 0 gets 0, 1, 2 and 3 tried in turn; reaching 4 (DEVICE_REF_SWVP) ends the search,
    // so a hardware request does not slide into the slow reference device. Type 4 itself gets one
    // round. Type 5 goes on to 6, and then 7 is refused by MapDeviceType.
    for (;;)
    {
        DebugText("NiDX9Renderer::Initialize> Attempting to create rendering device\n");
        // Starts from zero on each round, because CreateDevice writes back into the structure and
        // values left by a failed attempt would leak into the next one.
        m_kPresent = D3DPRESENT_PARAMETERS{};
        const NiDX9DeviceInfo* pkInfo =
            m_eDeviceType == D3DDEVTYPE_HAL ? m_pkAdapterInfo->GetHALDeviceInfo() : m_pkAdapterInfo->GetREFDeviceInfo();
        if (!pkInfo || !pkInfo->HasCaps())
        {
            SetLastError("Creation failed: Requested device not valid");
            DebugText("NiDX9Renderer::Initialize> No device of specified type \n");
        }
        else if (FillPresentParameters(*pkInfo))
        {
            m_pkDeviceInfo = pkInfo;
            // CreateDevice may change BackBufferCount when it fails, so the requested number is
            // kept to notice that.
            UINT uiRequestedCount = m_kPresent.BackBufferCount;
            HRESULT hr = ms_pkD3D9->CreateDevice(m_kParams.uiAdapter, m_eDeviceType, m_kParams.hFocusWindow,
                                                 m_uiBehaviorFlags, &m_kPresent, &m_pkDevice);
            if (FAILED(hr))
            {
                m_pkDevice = nullptr;
                m_bDeviceLost = false;
                // Direct3D lowered the back-buffer count: one more try with it.
                if (m_kPresent.BackBufferCount != uiRequestedCount)
                {
                    DebugText("NiDX9Renderer::Initialize> Specified number of backbuffers was invalid - trying "
                              "fewer backbuffers\n");
                    hr = ms_pkD3D9->CreateDevice(m_kParams.uiAdapter, m_eDeviceType, m_kParams.hFocusWindow,
                                                 m_uiBehaviorFlags, &m_kPresent, &m_pkDevice);
                    if (FAILED(hr))
                        m_pkDevice = nullptr;
                }
            }
            if (m_pkDevice)
                break;
        }
        // Tested before the increment, so it is met only when the caller asked for the
        // software-processing reference device; the test after the increment is the one that ends
        // a hardware search.
        if (uiFallback == DEVICE_REF_SWVP)
        {
            SetLastError("Creation failed: Could not create reference device");
            DebugText("NiDX9Renderer::Initialize> Could not create requested reference device - FAILING\n");
            return false;
        }
        ++uiFallback;
        if (uiFallback == DEVICE_REF_SWVP)
        {
            DebugText("NiDX9Renderer::Initialize> Could not create hardware device of any type - FAILING\n");
            return false;
        }
        DebugText("NiDX9Renderer::Initialize> Could not create device of desired type - trying next-lower device "
                  "type\n");
        if (!MapDeviceType(uiFallback, m_eDeviceType, m_uiBehaviorFlags))
        {
            SetLastError("Creation failed: Invalid 3D device type");
            DebugText("NiDX9Renderer::Initialize> Invalid device ID specified - FAILING\n");
            return false;
        }
    }
    if (!m_pkDevice)
    {
        SetLastError("Creation failed: Could not create hardware device");
        DebugText("NiDX9Renderer::Initialize> Could not create device of any type - FAILING\n");
        return false;
    }
    if (!ReadDeviceCaps())
        return false;
    // Tests for the absence of the hardware bit, so a mixed device sets both this flag and the one
    // below. Code that needs to tell pure software from mixed has to look at both.
    m_bSoftwareVertexProcessing = !(m_uiBehaviorFlags & D3DCREATE_HARDWARE_VERTEXPROCESSING);
    m_bMixedVertexProcessing = (m_uiBehaviorFlags & D3DCREATE_MIXED_VERTEXPROCESSING) != 0;
    BuildTags();

    // The default group around the device's own back buffer and depth-stencil surface.
    Ni2DBuffer* pkBack = nullptr;
    // A missing back buffer ends creation, while a depth-stencil surface that cannot be wrapped
    // only leaves the group without one.
    if (!NiDX9ImplicitBufferData::Create(m_pkDevice, m_kPresent, pkBack))
        return false;
    // The local references keep the buffers alive while the group is built and free them if that
    // fails.
    NiRefPtr<Ni2DBuffer> spBack = pkBack;
    Ni2DBuffer* pkDepth = nullptr;
    NiDepthStencilBuffer* pkDepthBuffer = nullptr;
    // The order of the test matters: with no automatic depth-stencil surface the device has
    // nothing to wrap, so the create call is skipped and pkDepth stays null.
    if (m_kPresent.EnableAutoDepthStencil && NiDX9ImplicitDepthStencilBufferData::Create(m_pkDevice, pkDepth))
        pkDepthBuffer = static_cast<NiDepthStencilBuffer*>(pkDepth);
    NiRefPtr<Ni2DBuffer> spDepth = pkDepth;
    m_spDefaultGroup = NiRenderTargetGroup::Create(pkBack, this, pkDepthBuffer);
    if (!m_spDefaultGroup)
        return false;
    // Uses the back-buffer format the device was actually created with, since the caller may have
    // left the choice open with FBFMT_UNKNOWN.
    m_eAdapterFormat = GetDisplayFormatFor(D3DToFrameBufferFormat(m_kPresent.BackBufferFormat));
    if (!BuildTextureDefaults())
    {
        DebugText("NiDX9Renderer::Initialize> Could not initialize texture defaults - FAILING\n");
        return false;
    }

    m_spDeviceState = NiDX9DeviceStateCache::Create(this, m_pkDevice, m_kCaps, true);
    if (!m_spDeviceState)
        return false;
    m_spDeviceState->ResetToDefaults();

    const NiDX9RendererFactories& kFactories = Factories();
    // From here the device, its caps, the default group and the state cache exist, so the create
    // functions can use them through the renderer. The default material has to come before the
    // shader version test below, which falls back to m_spFixedFunctionMaterial.
    Call(kFactories.kBindShaderCore, *this);
    Call(kFactories.kCreateDefaultShader, *this);
    Call(kFactories.kCreateDefaultMaterial, *this);
    Call(kFactories.kCreateVertexBufferPacker, *this);
    Call(kFactories.kCreateIndexBufferManager, *this);
    Call(kFactories.kCreateTextureBinder, *this);
    Call(kFactories.kCreateGeometryGroups, *this);
    Call(kFactories.kCreateLightManager, *this);
    // Program caches only for devices with vertex and pixel shaders 2.0.
    if (m_kCaps.VertexShaderVersion >= D3DVS_VERSION(2, 0) && m_kCaps.PixelShaderVersion >= D3DPS_VERSION(2, 0))
        Call(kFactories.kCreateGPUProgramCaches, *this);
    else if (m_spFixedFunctionMaterial)
        SetDefaultMaterial(m_spFixedFunctionMaterial);
    Call(kFactories.kCreateErrorShader, *this);
    return true;
}

// Turns m_kParams into m_kPresent for one attempt, in two stages: first the requested values are
// copied, then they are lowered to what the device and display offer. Needs m_eDeviceType and
// m_pkAdapterInfo set. Multisampling, buffer count and interval are adjusted quietly; a missing
// format or full-screen mode returns false, and Initialize goes on to the next device type.
bool NiDX9Renderer::FillPresentParameters(const NiDX9DeviceInfo& kDeviceInfo)
{
    const std::uint32_t uiFlags = m_kParams.uiFlags;
    const bool bWindowed = !(uiFlags & CREATEFLAG_FULLSCREEN);
    // The 16-bit flag steers both the framebuffer and the depth choice, but only where the caller
    // left that format unknown.
    const std::uint32_t uiBits = (uiFlags & CREATEFLAG_16BIT) ? 16 : 32;

    std::uint32_t uiFramebuffer = m_kParams.uiFramebufferFormat;
    if (uiFramebuffer == FBFMT_UNKNOWN)
        uiFramebuffer = kDeviceInfo.ChooseFramebufferFormat(bWindowed, uiBits);
    D3DFORMAT eBackBuffer = FrameBufferFormatToD3D(uiFramebuffer);
    if (eBackBuffer == D3DFMT_UNKNOWN)
    {
        SetLastError("Creation failed: Could not find desired framebuffer format");
        DebugText("NiDX9Renderer::Initialize> No matching framebuffer format available\n");
        return false;
    }
    // This parameter is already a D3DFORMAT value, unlike the framebuffer format, which needs
    // FrameBufferFormatToD3D. A usable depth format is required even when
    // CREATEFLAG_NO_DEPTH_STENCIL turns the automatic surface off further down.
    D3DFORMAT eDepth = static_cast<D3DFORMAT>(m_kParams.uiDepthStencilFormat);
    if (eDepth == D3DFMT_UNKNOWN)
        eDepth = kDeviceInfo.ChooseDepthStencilFormat(GetDisplayFormatFor(uiFramebuffer), eBackBuffer, uiBits,
                                                      uiFlags & CREATEFLAG_STENCIL);
    if (eDepth == D3DFMT_UNKNOWN)
    {
        SetLastError("Creation failed: Could not find desired depth/stencil format");
        DebugText("NiDX9Renderer::Initialize> No matching depth/stencil format available\n");
        return false;
    }

    D3DPRESENT_PARAMETERS& kP = m_kPresent;
    const std::uint32_t uiMode = m_kParams.uiFramebufferMode;
    kP.BackBufferWidth = m_kParams.uiWidth;
    kP.BackBufferHeight = m_kParams.uiHeight;
    kP.BackBufferFormat = eBackBuffer;
    // The mode packs several requests into one number. With the top bit set the rest is a quality
    // level: 0x80000002 means non-maskable multisampling at quality 2. Otherwise 2 to 16 is the
    // sample count, so 4 gives D3DMULTISAMPLE_4_SAMPLES, and 0, 1 or anything above 16 means none.
    if (uiMode & 0x80000000u)
    {
        kP.MultiSampleType = D3DMULTISAMPLE_NONMASKABLE;
        kP.MultiSampleQuality = uiMode & 0x7FFFFFFFu;
    }
    else
    {
        kP.MultiSampleType =
            uiMode >= 2 && uiMode <= 16 ? static_cast<D3DMULTISAMPLE_TYPE>(uiMode) : D3DMULTISAMPLE_NONE;
        kP.MultiSampleQuality = 0;
    }
    kP.BackBufferCount = m_kParams.uiBackBufferCount;
    // Direct3D allows multisampling only with the discard swap effect, so any mode from 2 up,
    // including those with the top bit set, overrides the caller's swap effect.
    if (uiMode >= 2)
        kP.SwapEffect = D3DSWAPEFFECT_DISCARD;
    else if (m_kParams.uiSwapEffect == SWAPEFFECT_FLIP)
        kP.SwapEffect = D3DSWAPEFFECT_FLIP;
    else if (m_kParams.uiSwapEffect == SWAPEFFECT_COPY)
        kP.SwapEffect = D3DSWAPEFFECT_COPY;
    else
        kP.SwapEffect = D3DSWAPEFFECT_DISCARD;
    kP.hDeviceWindow = m_kParams.hDeviceWindow;
    kP.Windowed = bWindowed ? TRUE : FALSE;
    kP.EnableAutoDepthStencil = (uiFlags & CREATEFLAG_NO_DEPTH_STENCIL) ? FALSE : TRUE;
    kP.AutoDepthStencilFormat = eDepth;
    // Mode 1 asks for a back buffer the CPU can lock. It selects no multisampling above, which a
    // lockable back buffer requires.
    kP.Flags = uiMode == 1 ? D3DPRESENTFLAG_LOCKABLE_BACKBUFFER : 0;
    kP.FullScreen_RefreshRateInHz = m_kParams.uiRefreshRate;
    static constexpr UINT s_auiIntervals[] = {D3DPRESENT_INTERVAL_IMMEDIATE, D3DPRESENT_INTERVAL_ONE,
                                              D3DPRESENT_INTERVAL_TWO, D3DPRESENT_INTERVAL_THREE,
                                              D3DPRESENT_INTERVAL_FOUR};
    // Indexes the table by the number of vertical blanks to wait, 0 meaning immediate. Values
    // above 4 become the default interval.
    kP.PresentationInterval =
        m_kParams.uiPresentInterval <= 4 ? s_auiIntervals[m_kParams.uiPresentInterval] : D3DPRESENT_INTERVAL_DEFAULT;

    DWORD uiQualityLevels = 0;
    if (FAILED(ms_pkD3D9->CheckDeviceMultiSampleType(m_kParams.uiAdapter, m_eDeviceType, kP.BackBufferFormat,
                                                     kP.Windowed, kP.MultiSampleType, &uiQualityLevels)))
    {
        DebugText("NiDX9Renderer::Initialize> Could not support requested antialiasing mode - disabling\n");
        kP.MultiSampleType = D3DMULTISAMPLE_NONE;
    }
    else if (kP.MultiSampleQuality >= uiQualityLevels)
    {
        kP.MultiSampleQuality = uiQualityLevels ? uiQualityLevels - 1 : 0;
    }

    // Kept within 1 to 3, the range Direct3D 9 accepts for an ordinary device. Zero is treated as
    // 1 here, so the count Initialize compares after CreateDevice is an explicit one.
    if (kP.BackBufferCount == 0)
        kP.BackBufferCount = 1;
    else if (kP.BackBufferCount > 3)
        kP.BackBufferCount = 3;

    if (bWindowed)
    {
        // Direct3D requires a refresh rate of 0 in a window, where the desktop sets the rate.
        // Intervals of two to four blanks are for full screen only and become immediate here.
        kP.FullScreen_RefreshRateInHz = 0;
        if (kP.PresentationInterval != D3DPRESENT_INTERVAL_DEFAULT &&
            kP.PresentationInterval != D3DPRESENT_INTERVAL_ONE &&
            kP.PresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE)
            kP.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    }
    else
    {
        // uiRate goes in as the wanted rate and comes back as the one of the mode found. Working
        // on a copy lets the comparison below tell whether it changed.
        UINT uiRate = kP.FullScreen_RefreshRateInHz;
        if (!m_pkAdapterInfo->FindDisplayMode(GetDisplayFormatFor(uiFramebuffer), kP.BackBufferWidth,
                                              kP.BackBufferHeight, uiRate))
        {
            SetLastError("Creation failed: Could not match desired fullscreen mode");
            DebugText("NiDX9Renderer::Initialize> Could not find matching fullscreen display mode\n");
            return false;
        }
        if (uiRate != kP.FullScreen_RefreshRateInHz)
            DebugText("NiDX9Renderer::Initialize> Could not match requested fullscreen refresh rate - using "
                      "closest\n");
        kP.FullScreen_RefreshRateInHz = uiRate;
        // The caps hold one bit for each supported interval. D3DPRESENT_INTERVAL_DEFAULT is 0 and
        // matches no bit, so in full screen it too becomes one blank.
        if (!(kDeviceInfo.GetCaps().PresentationIntervals & kP.PresentationInterval))
            kP.PresentationInterval = D3DPRESENT_INTERVAL_ONE;
    }
    return true;
}

// Copies the device's caps and derives the renderer's own limits and flags from them. It reads
// m_uiBehaviorFlags, so it must run after the device type that worked has been settled. False
// means the device cannot be used.
bool NiDX9Renderer::ReadDeviceCaps()
{
    if (FAILED(m_pkDevice->GetDeviceCaps(&m_kCaps)))
    {
        SetLastError("Creation failed: Could not query device caps");
        DebugText("NiDX9Renderer::Initialize> Could not query device caps - FAILING\n");
        return false;
    }
    if (m_kCaps.MaxTextureBlendStages < 2 || m_kCaps.MaxSimultaneousTextures < 2)
    {
        SetLastError("Creation failed: Device does not support single-pass multi-texture");
        DebugText("NiDX9Renderer::Initialize> Device does not support single-pass multi-texture - FAILING\n");
        return false;
    }
    // Built up from zero, so that a second call cannot keep a flag the device no longer earns.
    m_uiRendererFlags = 0;
    // The POW2 cap is a restriction: when it is absent, textures of any size are allowed. When it
    // is present, the conditional cap still permits other sizes under limits, and that gets its
    // own flag.
    if (!(m_kCaps.TextureCaps & D3DPTEXTURECAPS_POW2))
        m_uiRendererFlags |= CAPS_NONPOW2_TEXT;
    else if (m_kCaps.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL)
        m_uiRendererFlags |= CAPS_NONPOW2_CONDITIONAL_TEXT;
    bool bSoftwareOnly = !(m_uiBehaviorFlags & D3DCREATE_HARDWARE_VERTEXPROCESSING) &&
                         !(m_uiBehaviorFlags & D3DCREATE_MIXED_VERTEXPROCESSING);
    // With software processing alone the runtime does the blending and handles 4 matrices whatever
    // the hardware reports. A mixed device is held to the hardware's figure, so if that is 2 it
    // does not get CAPS_HARDWARESKINNING.
    m_uiVertexBlendMatrices = bSoftwareOnly ? 4 : m_kCaps.MaxVertexBlendMatrices;
    if (m_uiVertexBlendMatrices >= 4)
        m_uiRendererFlags |= CAPS_HARDWARESKINNING;
    m_bMipmapCubeMaps = (m_kCaps.TextureCaps & D3DPTEXTURECAPS_MIPCUBEMAP) != 0;
    m_bDynamicTextures = (m_kCaps.Caps2 & D3DCAPS2_DYNAMICTEXTURES) != 0;
    m_uiMaxRenderTargets = m_kCaps.NumSimultaneousRTs;
    m_bIndependentBitDepths = (m_kCaps.PrimitiveMiscCaps & D3DPMISCCAPS_MRTINDEPENDENTBITDEPTHS) != 0;
    m_bPostPixelShaderBlending = (m_kCaps.PrimitiveMiscCaps & D3DPMISCCAPS_MRTPOSTPIXELSHADERBLENDING) != 0;
    m_uiMaxStreams = m_kCaps.MaxStreams;
    // Returns the fields not set below to their defaults before the supported and current versions
    // are filled in from the caps.
    m_kShaderVersions = NiDX9ShaderVersionInfo{};
    m_kShaderVersions.uiPixelSupported = m_kShaderVersions.uiPixelCurrent = m_kCaps.PixelShaderVersion;
    m_kShaderVersions.uiVertexSupported = m_kShaderVersions.uiVertexCurrent = m_kCaps.VertexShaderVersion;
    NiD3DPassLimits::SetFromCaps(m_kCaps);
    // Filter modes as (minification, magnification, mip) and address modes as (U, V), in the engine's order.
    static constexpr std::uint32_t s_aauiFilters[6][3] = {
        {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_NONE},     {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_NONE},
        {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR}, {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_POINT},
        {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_LINEAR},   {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_POINT}};
    static constexpr std::uint32_t s_aauiAddresses[4][2] = {{D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP},
                                                            {D3DTADDRESS_CLAMP, D3DTADDRESS_WRAP},
                                                            {D3DTADDRESS_WRAP, D3DTADDRESS_CLAMP},
                                                            {D3DTADDRESS_WRAP, D3DTADDRESS_WRAP}};
    // Both arrays must keep the same shape as the static members, because the size copied is that
    // of the destination.
    std::memcpy(ms_aauiTextureFilter, s_aauiFilters, sizeof(ms_aauiTextureFilter));
    std::memcpy(ms_aauiTextureAddress, s_aauiAddresses, sizeof(ms_aauiTextureAddress));
    // Without projection support the stage falls back to two plain coordinates, so the divide by
    // the third is not requested.
    m_uiProjectedTextureFlags = (m_kCaps.TextureCaps & D3DPTEXTURECAPS_PROJECTED)
                                    ? static_cast<std::uint32_t>(D3DTTFF_COUNT3 | D3DTTFF_PROJECTED)
                                    : static_cast<std::uint32_t>(D3DTTFF_COUNT2);
    return true;
}

void NiDX9Renderer::BuildTags()
{
    m_acTags[0] = '\0';
    // Adds a tag only if the whole of it fits: m_acTags has 32 bytes, which leaves 31 characters
    // and the terminator. The tags bring their own leading space, so a multithreaded pure device
    // reads "PURE MT HWVP", while a plain hardware one starts with the space, " HWVP".
    auto Append = [this](const char* pcTag)
    {
        if (std::strlen(m_acTags) + std::strlen(pcTag) <= 31)
            std::strcat(m_acTags, pcTag);
    };
    if (m_uiBehaviorFlags & D3DCREATE_PUREDEVICE)
        Append("PURE");
    if (m_uiBehaviorFlags & D3DCREATE_MULTITHREADED)
        Append(" MT");
    if (m_uiBehaviorFlags & D3DCREATE_HARDWARE_VERTEXPROCESSING)
        Append(" HWVP");
    if (m_uiBehaviorFlags & D3DCREATE_MIXED_VERTEXPROCESSING)
        Append(" MIXVP");
    if (m_uiBehaviorFlags & D3DCREATE_SOFTWARE_VERTEXPROCESSING)
        Append(" SWVP");

    D3DADAPTER_IDENTIFIER9 kIdentifier{};
    // Emptied first, so GetDriverInfo returns a valid empty text when the adapter cannot be
    // identified.
    m_acDescription[0] = '\0';
    if (ms_pkD3D9 && SUCCEEDED(ms_pkD3D9->GetAdapterIdentifier(m_kParams.uiAdapter, 0, &kIdentifier)))
    {
        const char* pcType = m_eDeviceType == D3DDEVTYPE_HAL   ? "HAL"
                             : m_eDeviceType == D3DDEVTYPE_REF ? "REF"
                             : m_eDeviceType == D3DDEVTYPE_SW  ? "SW"
                                                               : "???";
        // Truncated to the text's 511 characters.
        int iWritten = std::snprintf(m_acDescription, sizeof(m_acDescription), "%.470s (%.3s-%.31s)",
                                     kIdentifier.Description, pcType, m_acTags);
        (void)iWritten;
    }
}

const char* NiDX9Renderer::GetDriverInfo() const
{
    return m_acDescription;
}

// Releases in dependency order: bindings first, then whatever holds device objects, then the state
// cache, and the device itself after them. Null tests and empty containers make it work after an
// Initialize that stopped early.
NiDX9Renderer::~NiDX9Renderer()
{
    // Queued packs point at stream data that the groups delete below.
    m_spPrecache.reset();
    if (GetFactories().kUnbindShaderCore)
        GetFactories().kUnbindShaderCore(*this);
    // Shaders told about resets let go of their device objects and of this renderer.
    ReleaseResetAwareObjects();
    // Nothing stays bound on the device: texture stages, streams and indices.
    if (m_pkDevice)
    {
        // Textures are unbound through the state cache, so this has to come before the cache is
        // dropped. The cache is tested in the loop condition because creation can fail after the
        // device exists but before the cache does.
        for (std::uint32_t ui = 0; ui < m_kCaps.MaxTextureBlendStages && m_spDeviceState; ++ui)
            m_spDeviceState->SetTexture(ui, nullptr);
        for (std::uint32_t ui = 0; ui < m_uiMaxStreams; ++ui)
            m_pkDevice->SetStreamSource(ui, nullptr, 0, 0);
        m_pkDevice->SetIndices(nullptr);
    }
    // The format tables, the default pixel data and the 2x1 texture (whose data goes before the maps empty).
    ReleaseTextureDefaults();

    SetDefaultShader(nullptr);
    m_spLightManager = nullptr;
    NiDX9AdditionalDepthStencilBufferData::ShutdownAll();
    // Texture data still alive forgets this renderer's maps as it goes.
    PurgeAllTextures(true);
    m_kRenderedTextures.clear();
    m_kRenderedCubeMaps.clear();
    m_kDynamicTextures.clear();

    m_kPresentList.clear();
    m_uiPresentCount = 0;
    // These are plain pointers without a reference, so they are cleared before the default group
    // is let go and cannot be left dangling.
    m_pkCurrentGroup = nullptr;
    m_pkOnscreenGroup = nullptr;
    if (m_spDefaultGroup)
    {
        // Detaches the device data from the buffers explicitly. Dropping the group alone would not
        // do it for a buffer that someone else still references, and that buffer would keep data
        // belonging to a device that is going away.
        for (std::uint32_t ui = 0; ui < m_spDefaultGroup->GetBufferCount(); ++ui)
        {
            if (Ni2DBuffer* pkBuffer = m_spDefaultGroup->GetBuffer(ui))
                pkBuffer->SetRendererData(nullptr);
        }
        if (NiDepthStencilBuffer* pkDepth = m_spDefaultGroup->GetDepthStencilBuffer())
            pkDepth->SetRendererData(nullptr);
    }
    m_spDefaultGroup = nullptr;
    m_kDepthFormats.clear();

    m_spPacker = nullptr;
    m_spIndexManager = nullptr;
    m_spTextureBinder = nullptr;
    // The static and dynamic group pointers do not own their groups, so they are cleared along
    // with the registry, which the renderer deletes itself.
    m_pkStaticGroup = m_pkDynamicGroup = nullptr;
    delete m_pkGroupRegistry;
    m_pkGroupRegistry = nullptr;
    m_spDeviceState = nullptr;
    // Gives up the reference obtained from CreateDevice. Anything that still needs the device has
    // to be released above this line.
    if (m_pkDevice)
        m_pkDevice->Release();
    m_pkDevice = nullptr;
    m_spFixedFunctionMaterial = nullptr;
    // Process-wide state of this renderer's device goes with it.
    NiDX92DBufferData::ResetProcessState();
    NiD3DPassLimits::Reset();
}
