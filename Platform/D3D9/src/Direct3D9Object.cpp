/*
 * Answers IDirect3D9 queries from a table of adapter descriptions and callbacks given at
 * construction, and turns a CreateDevice request into a device of the chosen backend. Most queries
 * first offer their arguments to the optional recording, which may end the call with a scripted
 * result before any argument is checked. CapsOf is the shared gate: it turns an adapter and device
 * type into a caps record or null, and the format checks and CreateDevice go no further on null.
 * The caps record found there is passed on to the new device, so the limits built in
 * MakeGLBackendCaps can later decide what such a device accepts.
 */
#include "Direct3D9Object.h"

#include <cstring>

#include "D3D9Backend.h"
#include "D3D9Coverage.h"
#include "D3D9FormatInfo.h"
#include "Direct3DDevice9Base.h"
#include "Direct3DDevice9GL.h"

namespace detail
{
// Builds the record from zero and sets only what is offered, so a capability that is not named
// below reads as unsupported or as a limit of 0. The device checks requests against these numbers:
// raising one here also widens what its Create and Set methods let through.
D3DCAPS9 MakeGLBackendCaps()
{
    // The value-initialisation matters: TextureOpCaps is filled further down by OR-ing bits in,
    // and the shader limits are left untouched in the fixed-function case, so both rely on
    // starting at zero.
    D3DCAPS9 k{};
    k.DeviceType = D3DDEVTYPE_HAL;
    k.Caps2 = D3DCAPS2_DYNAMICTEXTURES | D3DCAPS2_CANMANAGERESOURCE;
    k.Caps3 = D3DCAPS3_COPY_TO_VIDMEM | D3DCAPS3_COPY_TO_SYSTEMMEM;
    k.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE;
    k.DevCaps = D3DDEVCAPS_EXECUTESYSTEMMEMORY | D3DDEVCAPS_TLVERTEXSYSTEMMEMORY | D3DDEVCAPS_TEXTURESYSTEMMEMORY |
                D3DDEVCAPS_DRAWPRIMTLVERTEX | D3DDEVCAPS_CANRENDERAFTERFLIP | D3DDEVCAPS_DRAWPRIMITIVES2 |
                D3DDEVCAPS_DRAWPRIMITIVES2EX | D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_HWRASTERIZATION;
    k.PrimitiveMiscCaps = D3DPMISCCAPS_MASKZ | D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW | D3DPMISCCAPS_CULLCCW |
                          D3DPMISCCAPS_COLORWRITEENABLE | D3DPMISCCAPS_BLENDOP | D3DPMISCCAPS_SEPARATEALPHABLEND |
                          D3DPMISCCAPS_TSSARGTEMP;
    k.RasterCaps = D3DPRASTERCAPS_ZTEST | D3DPRASTERCAPS_FOGVERTEX | D3DPRASTERCAPS_FOGTABLE |
                   D3DPRASTERCAPS_MIPMAPLODBIAS | D3DPRASTERCAPS_ANISOTROPY | D3DPRASTERCAPS_ZFOG |
                   D3DPRASTERCAPS_COLORPERSPECTIVE | D3DPRASTERCAPS_SCISSORTEST | D3DPRASTERCAPS_SLOPESCALEDEPTHBIAS |
                   D3DPRASTERCAPS_DEPTHBIAS;
    k.ZCmpCaps = k.AlphaCmpCaps = 0xFF;
    k.SrcBlendCaps = k.DestBlendCaps = 0x3FFF;
    k.ShadeCaps = D3DPSHADECAPS_COLORGOURAUDRGB | D3DPSHADECAPS_SPECULARGOURAUDRGB | D3DPSHADECAPS_ALPHAGOURAUDBLEND |
                  D3DPSHADECAPS_FOGGOURAUD;
    k.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_PROJECTED |
                    D3DPTEXTURECAPS_CUBEMAP | D3DPTEXTURECAPS_MIPMAP | D3DPTEXTURECAPS_MIPCUBEMAP |
                    D3DPTEXTURECAPS_VOLUMEMAP | D3DPTEXTURECAPS_MIPVOLUMEMAP;
    DWORD uiFilter = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MINFANISOTROPIC |
                     D3DPTFILTERCAPS_MIPFPOINT | D3DPTFILTERCAPS_MIPFLINEAR | D3DPTFILTERCAPS_MAGFPOINT |
                     D3DPTFILTERCAPS_MAGFLINEAR;
    // One mask serves 2D, cube and volume textures, so a filter added to uiFilter is announced for
    // all three. StretchRect has its own mask below, without mip or anisotropic filters.
    k.TextureFilterCaps = k.CubeTextureFilterCaps = k.VolumeTextureFilterCaps = uiFilter;
    k.StretchRectFilterCaps =
        D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
    k.TextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR | D3DPTADDRESSCAPS_CLAMP |
                           D3DPTADDRESSCAPS_BORDER | D3DPTADDRESSCAPS_INDEPENDENTUV | D3DPTADDRESSCAPS_MIRRORONCE;
    k.VolumeTextureAddressCaps = k.TextureAddressCaps;
    // CreateVolumeTexture tests width, height and depth against this limit and then also applies
    // the 2D limits of 8192, so for volumes the smaller 2048 decides.
    k.MaxVolumeExtent = 2048;
    k.LineCaps = D3DLINECAPS_TEXTURE | D3DLINECAPS_ZTEST | D3DLINECAPS_BLEND | D3DLINECAPS_ALPHACMP | D3DLINECAPS_FOG;
    k.MaxTextureWidth = k.MaxTextureHeight = 8192;
    k.MaxTextureRepeat = 8192;
    k.MaxTextureAspectRatio = 8192;
    k.MaxAnisotropy = 16;
    k.MaxVertexW = 1e10f;
    k.GuardBandLeft = k.GuardBandTop = -8192.0f;
    k.GuardBandRight = k.GuardBandBottom = 8192.0f;
    k.StencilCaps = 0x1FF;
    k.FVFCaps = 8;
    // Each operation owns the bit one below its enum value, and the mask follows
    // IsTextureOpImplemented instead of a second hand-kept list. D3DTOP_DISABLE is 1 and sets bit
    // 0; D3DTOP_MODULATE is 4 and sets bit 3, which is 0x8; D3DTOP_LERP is 26 and sets bit 25, so
    // the last shift still fits in 32 bits.
    for (DWORD uiOp = D3DTOP_DISABLE; uiOp <= D3DTOP_LERP; ++uiOp)
        if (IsTextureOpImplemented(uiOp))
            k.TextureOpCaps |= 1u << (uiOp - 1);
    k.MaxTextureBlendStages = 8;
    k.MaxSimultaneousTextures = 8;
    k.VertexProcessingCaps = D3DVTXPCAPS_MATERIALSOURCE7 | D3DVTXPCAPS_DIRECTIONALLIGHTS |
                             D3DVTXPCAPS_POSITIONALLIGHTS | D3DVTXPCAPS_LOCALVIEWER;
    k.MaxActiveLights = 8;
    // Fixed-function vertex blending runs on the CPU: up to four matrices per vertex, indexed up to 255.
    k.MaxVertexBlendMatrices = 4;
    // This is the highest index, not a count: 255 allows 256 matrices, numbered from 0.
    k.MaxVertexBlendMatrixIndex = 255;
    k.MaxPointSize = 64.0f;
    k.MaxUserClipPlanes = 6;
    k.MaxPrimitiveCount = 0xFFFFF;
    k.MaxVertexIndex = 0xFFFFFF;
    k.MaxStreams = 16;
    k.MaxStreamStride = 255;
    // HLSL programs (compiled by the D3DX stand-in to our shader code) run up to shader model 3.0; the
    // fixed-function-only answer stays available for comparison.
    if (GetD3D9FixedFunctionOnly())
    {
        // The version macros put a tag in the high word, so version 0.0 is 0xFFFE0000 for vertex
        // shaders and 0xFFFF0000 for pixel shaders, not plain zero. The constant and instruction
        // limits stay 0 in this branch.
        k.VertexShaderVersion = D3DVS_VERSION(0, 0);
        k.PixelShaderVersion = D3DPS_VERSION(0, 0);
    }
    else
    {
        // Version 3.0 encodes as 0xFFFE0300 here and as 0xFFFF0300 for pixel shaders. The limits
        // that follow belong to the same answer and are given only together with it.
        k.VertexShaderVersion = D3DVS_VERSION(3, 0);
        k.PixelShaderVersion = D3DPS_VERSION(3, 0);
        k.MaxVertexShaderConst = 256;
        k.PixelShader1xMaxValue = 65504.0f;
        k.MaxVShaderInstructionsExecuted = 65535;
        k.MaxPShaderInstructionsExecuted = 65535;
        k.MaxVertexShader30InstructionSlots = 32768;
        k.MaxPixelShader30InstructionSlots = 32768;
    }
    k.NumberOfAdaptersInGroup = 1;
    k.DeclTypes = D3DDTCAPS_UBYTE4 | D3DDTCAPS_UBYTE4N | D3DDTCAPS_SHORT2N | D3DDTCAPS_SHORT4N | D3DDTCAPS_USHORT2N |
                  D3DDTCAPS_USHORT4N | D3DDTCAPS_FLOAT16_2 | D3DDTCAPS_FLOAT16_4;
    // SetRenderTarget refuses any index at or above this number, so a device that carries these
    // caps accepts only target 0.
    k.NumSimultaneousRTs = 1;
    return k;
}

// Takes the answer table by value and moves it in, so later queries do not depend on the caller's
// copy. The recording is shared: devices get only a raw pointer to it, which stays valid because
// each device holds a reference to this object until its destructor runs.
Direct3D9Object::Direct3D9Object(D3D9BackendKind eKind, D3D9AdapterAnswers kAnswers,
                                 std::shared_ptr<D3D9Recording> spRecording)
    : m_eKind(eKind), m_kAnswers(std::move(kAnswers)), m_spRecording(std::move(spRecording))
{
}

// The cast to IDirect3D9 comes before the conversion to void*, so the caller gets the address of
// the interface and not merely that of the object. Unknown identifiers give null, and no reference
// is added here.
void* Direct3D9Object::FindInterface(REFIID riid)
{
    return (riid == IID_IUnknown || riid == IID_IDirect3D9) ? static_cast<IDirect3D9*>(this) : nullptr;
}

// Returns from the enclosing method when the recording supplies a scripted result, so it has to
// stand before the argument checks; without a recording, Record is false and the method goes on.
// The braced list holds uint64_t values and allows no narrowing, which is why signed values and
// pointers are passed through RecArg. The do/while wrapper makes the macro one statement.
#define D3D9_RECORD_OBJ(method, ...)                                                                                   \
    do                                                                                                                 \
    {                                                                                                                  \
        HRESULT hrScripted_;                                                                                           \
        if (Record(method, {__VA_ARGS__}, hrScripted_))                                                                \
            return hrScripted_;                                                                                        \
    } while (0)

// Also the upper bound for the Adapter argument in the methods below; an empty table makes every
// adapter index invalid.
UINT Direct3D9Object::GetAdapterCount()
{
    return static_cast<UINT>(m_kAnswers.kAdapters.size());
}

HRESULT Direct3D9Object::GetAdapterIdentifier(UINT Adapter, DWORD Flags, D3DADAPTER_IDENTIFIER9* pIdentifier)
{
    D3D9_RECORD_OBJ("GetAdapterIdentifier", Adapter, Flags);
    if (Adapter >= GetAdapterCount() || !pIdentifier)
        return D3DERR_INVALIDCALL;
    *pIdentifier = m_kAnswers.kAdapters[Adapter].kIdentifier;
    return D3D_OK;
}

// Uses the same format test as EnumAdapterModes, so the valid Mode values there run from 0 to this
// count minus 1. An unknown adapter has no modes and gives 0, since the return type leaves no room
// for an error code.
UINT Direct3D9Object::GetAdapterModeCount(UINT Adapter, D3DFORMAT Format)
{
    if (Adapter >= GetAdapterCount())
        return 0;
    UINT uiCount = 0;
    for (const D3DDISPLAYMODE& kMode : m_kAnswers.kAdapters[Adapter].kModes)
        uiCount += kMode.Format == Format ? 1 : 0;
    return uiCount;
}

HRESULT Direct3D9Object::EnumAdapterModes(UINT Adapter, D3DFORMAT Format, UINT Mode, D3DDISPLAYMODE* pMode)
{
    D3D9_RECORD_OBJ("EnumAdapterModes", Adapter, RecArg(Format), Mode);
    if (Adapter >= GetAdapterCount() || !pMode)
        return D3DERR_INVALIDCALL;
    for (const D3DDISPLAYMODE& kMode : m_kAnswers.kAdapters[Adapter].kModes)
    {
        // Mode counts down only on entries of the wanted format, because the right side of && is
        // not evaluated for the others. With Mode 2, the first match lowers it to 1, the second to
        // 0, and the third finds 0 and is returned. If the list ends first, the index was too high
        // and the call fails.
        if (kMode.Format == Format && Mode-- == 0)
        {
            *pMode = kMode;
            return D3D_OK;
        }
    }
    return D3DERR_INVALIDCALL;
}

HRESULT Direct3D9Object::GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode)
{
    D3D9_RECORD_OBJ("GetAdapterDisplayMode", Adapter);
    if (Adapter >= GetAdapterCount() || !pMode)
        return D3DERR_INVALIDCALL;
    *pMode = m_kAnswers.kAdapters[Adapter].kDesktopMode;
    return D3D_OK;
}

// Gives null for an adapter outside the table, for a reference device on an adapter without one,
// and for any device type other than HAL and REF. The pointer leads into m_kAnswers, so it is good
// only while this object lives.
const D3DCAPS9* Direct3D9Object::CapsOf(UINT uiAdapter, D3DDEVTYPE eType) const
{
    if (uiAdapter >= m_kAnswers.kAdapters.size())
        return nullptr;
    const D3D9AdapterDesc& kAdapter = m_kAnswers.kAdapters[uiAdapter];
    if (eType == D3DDEVTYPE_HAL)
        return &kAdapter.kHalCaps;
    if (eType == D3DDEVTYPE_REF && kAdapter.bHasReference)
        return &kAdapter.kRefCaps;
    return nullptr;
}

// Like the three checks that follow, it rejects an unknown adapter or device type itself and
// leaves the real decision to a callback from the table, which therefore only sees an adapter and
// type that CapsOf knows.
HRESULT Direct3D9Object::CheckDeviceType(UINT Adapter, D3DDEVTYPE DevType, D3DFORMAT AdapterFormat,
                                         D3DFORMAT BackBufferFormat, BOOL bWindowed)
{
    D3D9_RECORD_OBJ("CheckDeviceType", Adapter, RecArg(DevType), RecArg(AdapterFormat), RecArg(BackBufferFormat),
                    RecArg(bWindowed));
    if (!CapsOf(Adapter, DevType))
        return D3DERR_INVALIDCALL;
    return m_kAnswers.kCheckDeviceType(Adapter, DevType, AdapterFormat, BackBufferFormat, bWindowed);
}

HRESULT Direct3D9Object::CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat, DWORD Usage,
                                           D3DRESOURCETYPE RType, D3DFORMAT CheckFormat)
{
    D3D9_RECORD_OBJ("CheckDeviceFormat", Adapter, RecArg(DeviceType), RecArg(AdapterFormat), Usage, RecArg(RType),
                    RecArg(CheckFormat));
    if (!CapsOf(Adapter, DeviceType))
        return D3DERR_INVALIDCALL;
    return m_kAnswers.kCheckDeviceFormat(Adapter, DeviceType, AdapterFormat, Usage, RType, CheckFormat);
}

HRESULT Direct3D9Object::CheckDeviceMultiSampleType(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT SurfaceFormat,
                                                    BOOL Windowed, D3DMULTISAMPLE_TYPE MultiSampleType,
                                                    DWORD* pQualityLevels)
{
    D3D9_RECORD_OBJ("CheckDeviceMultiSampleType", Adapter, RecArg(DeviceType), RecArg(SurfaceFormat), RecArg(Windowed),
                    RecArg(MultiSampleType));
    if (!CapsOf(Adapter, DeviceType))
        return D3DERR_INVALIDCALL;
    return m_kAnswers.kCheckMultiSample(Adapter, DeviceType, SurfaceFormat, Windowed, MultiSampleType, pQualityLevels);
}

HRESULT Direct3D9Object::CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                                                D3DFORMAT RenderTargetFormat, D3DFORMAT DepthStencilFormat)
{
    D3D9_RECORD_OBJ("CheckDepthStencilMatch", Adapter, RecArg(DeviceType), RecArg(AdapterFormat),
                    RecArg(RenderTargetFormat), RecArg(DepthStencilFormat));
    if (!CapsOf(Adapter, DeviceType))
        return D3DERR_INVALIDCALL;
    return m_kAnswers.kCheckDepthStencilMatch(Adapter, DeviceType, AdapterFormat, RenderTargetFormat,
                                              DepthStencilFormat);
}

HRESULT Direct3D9Object::GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS9* pCaps)
{
    D3D9_RECORD_OBJ("GetDeviceCaps", Adapter, RecArg(DeviceType));
    const D3DCAPS9* pkCaps = CapsOf(Adapter, DeviceType);
    // Tested before the lookup result, so a null pCaps gives D3DERR_INVALIDCALL even for an
    // adapter that does not exist, while a valid pointer with an unknown device gives
    // D3DERR_NOTAVAILABLE.
    if (!pCaps)
        return D3DERR_INVALIDCALL;
    if (!pkCaps)
        return D3DERR_NOTAVAILABLE;
    *pCaps = *pkCaps;
    // The stored caps are shared data and need not carry the right index, so the ordinal is set in
    // the caller's copy on each call.
    pCaps->AdapterOrdinal = Adapter;
    return D3D_OK;
}

// Checks the request, builds the device, initialises it and only then hands it out. The output
// pointer is cleared early, so apart from a scripted result a failed call leaves null there. The
// caller's parameters are both input and output.
HRESULT Direct3D9Object::CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                                      D3DPRESENT_PARAMETERS* pPresentationParameters,
                                      IDirect3DDevice9** ppReturnedDeviceInterface)
{
    D3D9_RECORD_OBJ("CreateDevice", Adapter, RecArg(DeviceType), RecArg(hFocusWindow), BehaviorFlags,
                    RecArg(pPresentationParameters));
    if (!ppReturnedDeviceInterface)
        return D3DERR_INVALIDCALL;
    *ppReturnedDeviceInterface = nullptr;
    const D3DCAPS9* pkCaps = CapsOf(Adapter, DeviceType);
    if (!pkCaps || !pPresentationParameters)
        return D3DERR_INVALIDCALL;
    // Exactly one of the three vertex processing flags must be set. Software is 0x20 and hardware
    // 0x40: both together give 0x60, none gives 0, and neither value equals a single flag, so both
    // requests are refused.
    DWORD uiVP = BehaviorFlags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                                  D3DCREATE_MIXED_VERTEXPROCESSING);
    if (uiVP != D3DCREATE_SOFTWARE_VERTEXPROCESSING && uiVP != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
        uiVP != D3DCREATE_MIXED_VERTEXPROCESSING)
        return D3DERR_INVALIDCALL;
    D3DPRESENT_PARAMETERS& kP = *pPresentationParameters;
    if (kP.BackBufferCount > D3DPRESENT_BACK_BUFFERS_MAX)
    {
        // As the platform does: the count is corrected in the caller's parameters and the call fails.
        kP.BackBufferCount = D3DPRESENT_BACK_BUFFERS_MAX;
        return D3DERR_INVALIDCALL;
    }
    if (kP.EnableAutoDepthStencil && !GetD3D9FormatInfo(kP.AutoDepthStencilFormat).bDepth)
        return D3DERR_INVALIDCALL;
    D3DDEVICE_CREATION_PARAMETERS kCreation{Adapter, DeviceType, hFocusWindow, BehaviorFlags};
    Direct3DDevice9Base* pkDevice = nullptr;
    if (m_eKind == D3D9BackendKind::GL)
        pkDevice = CreateDirect3DDevice9GL(this, *pkCaps, kCreation, kP);
    else
        pkDevice = new Direct3DDevice9Base(this, *pkCaps, kCreation, kP, m_spRecording.get());
    // Matters for the GL factory, which can report failure with null; a plain new throws instead.
    if (!pkDevice)
        return D3DERR_NOTAVAILABLE;
    if (!pkDevice->Initialize())
    {
        // Release drops the creation reference, so a device that failed halfway takes the normal
        // shutdown path and gives back its surfaces and its reference to this object.
        pkDevice->Release();
        return D3DERR_NOTAVAILABLE;
    }
    // Hands back the values actually used. A caller that passed a size of 0 and a count of 0 sees
    // the resolved size and a count of 1.
    kP = pkDevice->PresentParameters();
    *ppReturnedDeviceInterface = pkDevice;
    return D3D_OK;
}
} // namespace detail
