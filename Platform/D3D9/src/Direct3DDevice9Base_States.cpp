// Direct3DDevice9Base: state setters and getters, vertex input, shaders and draws.
#include <cstdio>
#include <cstring>

#include "D3D9Buffer.h"
#include "D3D9ByteCode.h"
#include "D3D9Shader.h"
#include "D3D9Surface.h"
#include "D3D9TextureData.h"
#include "D3D9VertexDeclaration.h"
#include "Direct3DDevice9Base.h"

namespace detail
{
// Keeps the device state in m_kShadow and passes draws on to BackendDraw. A setter takes the
// device lock, records the call, checks its arguments and only then writes the shadow, so a
// refused setter changes nothing; many then mark the group of state that has to be rebuilt.
// Getters read the shadow back, and bound objects are held there by reference. The four draw entry
// points fill a D3D9DrawCall and meet in Draw. Shader constants are tracked as byte ranges per
// stage instead of by dirty flags.
static void LogStateOnce(const char* pcFamily, DWORD uiState, const char* pcWhat)
{
    // The table below is static and so shared by every device in the process, which is why it has
    // a mutex of its own and does not rely on the calling device's lock.
    static std::mutex s_kMutex;
    static bool s_abSeen[3][D3D_MAXRENDERSTATES] = {};
    // The row comes from the first letter alone: 'r' gives 0, 't' gives 1 and anything else 2, so
    // "sampler" uses row 2.
    int iFamily = pcFamily[0] == 'r' ? 0 : (pcFamily[0] == 't' ? 1 : 2);
    std::lock_guard<std::mutex> kGuard(s_kMutex);
    // The range test must come first, because uiState indexes the table. A number of
    // D3D_MAXRENDERSTATES or more is dropped without a message.
    if (uiState < D3D_MAXRENDERSTATES && !s_abSeen[iFamily][uiState])
    {
        s_abSeen[iFamily][uiState] = true;
        std::fprintf(stderr, "D3D9: %s state %u %s\n", pcFamily, static_cast<unsigned>(uiState), pcWhat);
    }
}

// Turns a coverage entry into the result of a setter. The callers store the value only when this
// succeeds, so the choice made here also decides whether the shadow changes.
static HRESULT CheckCoverage(const char* pcFamily, DWORD uiState, DWORD uiValue, const D3D9StateCoverage& kCoverage)
{
    switch (kCoverage.eCoverage)
    {
    // The callers use the state number as an index into the shadow arrays right after this check,
    // so an unknown number has to fail here.
    case D3D9Coverage::Unknown:
        return D3DERR_INVALIDCALL;
    case D3D9Coverage::Refused:
        LogStateOnce(pcFamily, uiState, "is refused");
        return D3DERR_INVALIDCALL;
    case D3D9Coverage::DefaultOnly:
        // A value other than the default still succeeds and is stored by the caller, so the getter
        // returns what was set; the difference is only logged, once per state.
        if (uiValue != kCoverage.uiDefault)
            LogStateOnce(pcFamily, uiState, "is executed only at its default value");
        return D3D_OK;
    default:
        return D3D_OK;
    }
}

// Selects the shadow matrix by state number. View, projection and texture matrices have their own
// slots; world matrices start at 256, so state 258 goes to akWorld[2].
HRESULT Direct3DDevice9Base::SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix)
{
    Lock kLock = LockDevice();
    // Recording comes after the lock and before the checks, here and in the other recorded calls,
    // so refused calls are recorded too, in the order in which they got the lock.
    D3D9_RECORD("SetTransform", RecArg(State), RecArg(pMatrix));
    if (!pMatrix)
        return D3DERR_INVALIDCALL;
    DWORD uiState = static_cast<DWORD>(State);
    if (uiState == D3DTS_VIEW)
        m_kShadow.kView = *pMatrix;
    else if (uiState == D3DTS_PROJECTION)
        m_kShadow.kProjection = *pMatrix;
    else if (uiState >= D3DTS_TEXTURE0 && uiState <= D3DTS_TEXTURE7)
    {
        m_kShadow.akTexture[uiState - D3DTS_TEXTURE0] = *pMatrix;
        // Texture matrices dirty the stages and not the transform group, hence the return before
        // the common marking at the end.
        MarkDirty(kDirtyStages);
        return D3D_OK;
    }
    else if (uiState >= 256 && uiState < 260)
        m_kShadow.akWorld[uiState - 256] = *pMatrix;
    else if (uiState >= 260 && uiState < 256 + kD3D9MaxWorldMatrices)
    {
        // Matrices only indexed vertex blending reads, at each draw.
        m_kShadow.akWorld[uiState - 256] = *pMatrix;
        return D3D_OK;
    }
    else
        return D3DERR_INVALIDCALL;
    // Reached for view, projection and the first four world matrices (256 to 259). The higher
    // world matrices have returned already and mark nothing.
    MarkDirty(kDirtyTransform | kDirtyLighting);
    return D3D_OK;
}

// Accepts the same state numbers as SetTransform. The two world ranges that differ there only in
// dirty marking are one range here.
HRESULT Direct3DDevice9Base::GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix)
{
    Lock kLock = LockDevice();
    if (!pMatrix)
        return D3DERR_INVALIDCALL;
    DWORD uiState = static_cast<DWORD>(State);
    if (uiState == D3DTS_VIEW)
        *pMatrix = m_kShadow.kView;
    else if (uiState == D3DTS_PROJECTION)
        *pMatrix = m_kShadow.kProjection;
    else if (uiState >= D3DTS_TEXTURE0 && uiState <= D3DTS_TEXTURE7)
        *pMatrix = m_kShadow.akTexture[uiState - D3DTS_TEXTURE0];
    else if (uiState >= 256 && uiState < 256 + kD3D9MaxWorldMatrices)
        *pMatrix = m_kShadow.akWorld[uiState - 256];
    else
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}

// Accepts a viewport only if it is not empty and lies fully inside render target 0. Without a
// bound target the second test is skipped.
HRESULT Direct3DDevice9Base::SetViewport(const D3DVIEWPORT9* pViewport)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("SetViewport", RecArg(pViewport));
    if (!pViewport || pViewport->Width == 0 || pViewport->Height == 0)
        return D3DERR_INVALIDCALL;
    D3D9Surface* pkTarget = D3D9Surface::From(m_kShadow.apkRenderTargets[0]);
    // The sums are made in 64 bits because X and Width are 32-bit: X = 0xFFFFFFFF with Width = 2
    // would wrap to 1 and pass, whereas here it gives 4294967297 and is refused.
    if (pkTarget && (static_cast<uint64_t>(pViewport->X) + pViewport->Width > pkTarget->Width() ||
                     static_cast<uint64_t>(pViewport->Y) + pViewport->Height > pkTarget->Height()))
        return D3DERR_INVALIDCALL;
    m_kShadow.kViewport = *pViewport;
    MarkDirty(kDirtyViewport);
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::GetViewport(D3DVIEWPORT9* pViewport)
{
    Lock kLock = LockDevice();
    if (!pViewport)
        return D3DERR_INVALIDCALL;
    *pViewport = m_kShadow.kViewport;
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::SetMaterial(const D3DMATERIAL9* pMaterial)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("SetMaterial", RecArg(pMaterial));
    if (!pMaterial)
        return D3DERR_INVALIDCALL;
    m_kShadow.kMaterial = *pMaterial;
    MarkDirty(kDirtyLighting);
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::GetMaterial(D3DMATERIAL9* pMaterial)
{
    Lock kLock = LockDevice();
    if (!pMaterial)
        return D3DERR_INVALIDCALL;
    *pMaterial = m_kShadow.kMaterial;
    return D3D_OK;
}

// The light given to slots that no SetLight call has filled: white diffuse, shining along +Z. It
// becomes visible when LightEnable is called on such a slot.
static D3DLIGHT9 DefaultLight()
{
    D3DLIGHT9 kLight{};
    kLight.Type = D3DLIGHT_DIRECTIONAL;
    kLight.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
    kLight.Direction = {0.0f, 0.0f, 1.0f};
    return kLight;
}

// Stores a light and grows the two parallel arrays on demand. kLightEnabled holds -1 for a slot
// never defined, 0 for a disabled light and 1 for an enabled one.
HRESULT Direct3DDevice9Base::SetLight(DWORD Index, const D3DLIGHT9* pLight)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("SetLight", Index, RecArg(pLight));
    if (!pLight || Index >= kD3D9MaxLights || pLight->Type < D3DLIGHT_POINT || pLight->Type > D3DLIGHT_DIRECTIONAL)
        return D3DERR_INVALIDCALL;
    // Both vectors must grow together, since the getters test only the size of kLights before they
    // read kLightEnabled. SetLight(3) on empty arrays makes four slots: 0 to 2 stay at -1 and slot
    // 3 becomes 0 below.
    if (m_kShadow.kLights.size() <= Index)
    {
        m_kShadow.kLights.resize(Index + 1, DefaultLight());
        m_kShadow.kLightEnabled.resize(Index + 1, -1);
    }
    m_kShadow.kLights[Index] = *pLight;
    // Only an undefined slot is moved to disabled. A light that is already enabled stays enabled
    // when its values are replaced.
    if (m_kShadow.kLightEnabled[Index] < 0)
        m_kShadow.kLightEnabled[Index] = 0;
    MarkDirty(kDirtyLighting);
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::SetClipPlane(DWORD Index, const float* pPlane)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("SetClipPlane", Index, RecArg(pPlane));
    if (!pPlane || Index >= kD3D9MaxClipPlanes)
        return D3DERR_INVALIDCALL;
    // The size is that of one row of the array, so pPlane must point to at least that many bytes.
    std::memcpy(m_kShadow.aafClipPlanes[Index], pPlane, sizeof(m_kShadow.aafClipPlanes[Index]));
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::GetClipPlane(DWORD Index, float* pPlane)
{
    Lock kLock = LockDevice();
    if (!pPlane || Index >= kD3D9MaxClipPlanes)
        return D3DERR_INVALIDCALL;
    std::memcpy(pPlane, m_kShadow.aafClipPlanes[Index], sizeof(m_kShadow.aafClipPlanes[Index]));
    return D3D_OK;
}

// A slot that exists only because a higher index was set still reads -1 and is refused, just like
// an index past the end.
HRESULT Direct3DDevice9Base::GetLight(DWORD Index, D3DLIGHT9* pLight)
{
    Lock kLock = LockDevice();
    if (!pLight || Index >= m_kShadow.kLights.size() || m_kShadow.kLightEnabled[Index] < 0)
        return D3DERR_INVALIDCALL;
    *pLight = m_kShadow.kLights[Index];
    return D3D_OK;
}

// Enabling or disabling a light that was never set defines it: the slot gets DefaultLight and
// leaves the -1 state, so GetLight succeeds on it afterwards.
HRESULT Direct3DDevice9Base::LightEnable(DWORD Index, BOOL Enable)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("LightEnable", Index, RecArg(Enable));
    if (Index >= kD3D9MaxLights)
        return D3DERR_INVALIDCALL;
    // Same paired growth as in SetLight; the new slots below Index stay at -1 and remain
    // undefined.
    if (m_kShadow.kLights.size() <= Index)
    {
        m_kShadow.kLights.resize(Index + 1, DefaultLight());
        m_kShadow.kLightEnabled.resize(Index + 1, -1);
    }
    m_kShadow.kLightEnabled[Index] = Enable ? 1 : 0;
    MarkDirty(kDirtyLighting);
    return D3D_OK;
}

// Reports 0 or 1, never the internal -1, because undefined slots are refused first.
HRESULT Direct3DDevice9Base::GetLightEnable(DWORD Index, BOOL* pEnable)
{
    Lock kLock = LockDevice();
    if (!pEnable || Index >= m_kShadow.kLights.size() || m_kShadow.kLightEnabled[Index] < 0)
        return D3DERR_INVALIDCALL;
    *pEnable = m_kShadow.kLightEnabled[Index];
    return D3D_OK;
}

// The coverage table decides both whether the state is accepted and which dirty bits it sets, so a
// state that gains an effect needs its entry there and no case here.
HRESULT Direct3DDevice9Base::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("SetRenderState", RecArg(State), Value);
    const D3D9StateCoverage& kCoverage = GetRenderStateCoverage(State);
    HRESULT hr = CheckCoverage("render", State, Value, kCoverage);
    if (FAILED(hr))
        return hr;
    // State is a valid index only because CheckCoverage has already failed for unknown states.
    m_kShadow.auiRender[State] = Value;
    MarkDirty(kCoverage.uiDirty);
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue)
{
    Lock kLock = LockDevice();
    // Only unknown states are refused. A state that SetRenderState refuses can still be read and
    // gives the value the shadow already holds.
    if (!pValue || GetRenderStateCoverage(State).eCoverage == D3D9Coverage::Unknown)
        return D3DERR_INVALIDCALL;
    *pValue = m_kShadow.auiRender[State];
    return D3D_OK;
}

// Hands out a bound object with a reference of the caller's own; an empty slot hands out null.
template <class T> static HRESULT GetBound(T* pkBound, T** ppOut)
{
    // ppOut must be valid even when the slot is empty, since null is itself an answer that comes
    // with D3D_OK.
    if (!ppOut)
        return D3DERR_INVALIDCALL;
    *ppOut = pkBound;
    // The reference is taken while the calling getter still holds the device lock, so the object
    // cannot be replaced in its slot between the read and the AddRef.
    if (pkBound)
        pkBound->AddRef();
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::GetTexture(DWORD Stage, IDirect3DBaseTexture9** ppTexture)
{
    Lock kLock = LockDevice();
    if (Stage >= kD3D9MaxSamplers)
        return D3DERR_INVALIDCALL;
    return GetBound(m_kShadow.apkTextures[Stage], ppTexture);
}

// Binds a texture, or clears the sampler when pTexture is null. The slot count is that of the
// samplers, which has its own limit apart from the texture stages.
HRESULT Direct3DDevice9Base::SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("SetTexture", Stage, RecArg(pTexture));
    if (Stage >= kD3D9MaxSamplers)
        return D3DERR_INVALIDCALL;
    D3D9TextureData* pkData = D3D9TextureData::From(pTexture);
    // A non-null texture must resolve to our own data and must not live in the system memory or
    // scratch pool, which Direct3D 9 does not let a device sample from. The null test on pkData
    // protects the pool reads after it.
    if (pTexture && (!pkData || pkData->ePool == D3DPOOL_SYSTEMMEM || pkData->ePool == D3DPOOL_SCRATCH))
        return D3DERR_INVALIDCALL;
    Replace(reinterpret_cast<IUnknown**>(&m_kShadow.apkTextures[Stage]), pTexture);
    MarkDirty(kDirtyStages | kDirtySamplers);
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue)
{
    Lock kLock = LockDevice();
    if (!pValue || Stage >= kD3D9MaxStages || GetTextureStageStateCoverage(Type).eCoverage == D3D9Coverage::Unknown)
        return D3DERR_INVALIDCALL;
    *pValue = m_kShadow.aauiStage[Stage][Type];
    return D3D_OK;
}

// Works like SetRenderState, but the default depends on the stage as well as on the type.
HRESULT Direct3DDevice9Base::SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("SetTextureStageState", Stage, RecArg(Type), Value);
    if (Stage >= kD3D9MaxStages)
        return D3DERR_INVALIDCALL;
    const D3D9StateCoverage& kCoverage = GetTextureStageStateCoverage(Type);
    DWORD uiDefault = GetTextureStageStateDefault(Stage, Type);
    // The entry is rebuilt with the default for this stage, so that a DefaultOnly state is
    // compared with the right value; coverage and dirty bits are passed on unchanged.
    HRESULT hr = CheckCoverage("texture stage", Type, Value, {uiDefault, kCoverage.eCoverage, kCoverage.uiDirty});
    if (FAILED(hr))
        return hr;
    // An operation that is not implemented is logged but not refused. It is stored and the call
    // succeeds, so the getter returns it.
    if ((Type == D3DTSS_COLOROP || Type == D3DTSS_ALPHAOP) && !IsTextureOpImplemented(Value))
        LogStateOnce("texture op", Value, "is not executed; the stage passes its input through");
    m_kShadow.aauiStage[Stage][Type] = Value;
    MarkDirty(kCoverage.uiDirty);
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD* pValue)
{
    Lock kLock = LockDevice();
    if (!pValue || Sampler >= kD3D9MaxSamplers || GetSamplerStateCoverage(Type).eCoverage == D3D9Coverage::Unknown)
        return D3DERR_INVALIDCALL;
    *pValue = m_kShadow.aauiSampler[Sampler][Type];
    return D3D_OK;
}

// Same path as SetRenderState, with one row of values per sampler. Sampler is checked here because
// the coverage table knows only the type.
HRESULT Direct3DDevice9Base::SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("SetSamplerState", Sampler, RecArg(Type), Value);
    if (Sampler >= kD3D9MaxSamplers)
        return D3DERR_INVALIDCALL;
    const D3D9StateCoverage& kCoverage = GetSamplerStateCoverage(Type);
    HRESULT hr = CheckCoverage("sampler", Type, Value, kCoverage);
    if (FAILED(hr))
        return hr;
    m_kShadow.aauiSampler[Sampler][Type] = Value;
    MarkDirty(kCoverage.uiDirty);
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::SetScissorRect(const RECT* pRect)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("SetScissorRect", RecArg(pRect));
    if (!pRect)
        return D3DERR_INVALIDCALL;
    // The rectangle is stored as given, with no comparison against the render target, unlike the
    // viewport.
    m_kShadow.kScissor = *pRect;
    MarkDirty(kDirtyScissor);
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::GetScissorRect(RECT* pRect)
{
    Lock kLock = LockDevice();
    if (!pRect)
        return D3DERR_INVALIDCALL;
    *pRect = m_kShadow.kScissor;
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::SetSoftwareVertexProcessing(BOOL bSoftware)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("SetSoftwareVertexProcessing", RecArg(bSoftware));
    // Only a mixed device switches; a software device is always software, a hardware one never.
    if (!(m_kCreation.BehaviorFlags & D3DCREATE_MIXED_VERTEXPROCESSING))
    {
        bool bIsSoftware = (m_kCreation.BehaviorFlags & D3DCREATE_SOFTWARE_VERTEXPROCESSING) != 0;
        // Asking for the mode the device already has succeeds and changes nothing: on a hardware
        // device FALSE gives D3D_OK and TRUE gives D3DERR_INVALIDCALL.
        return (bSoftware != 0) == bIsSoftware ? D3D_OK : D3DERR_INVALIDCALL;
    }
    m_kShadow.bSoftwareVertexProcessing = bSoftware ? TRUE : FALSE;
    return D3D_OK;
}

BOOL Direct3DDevice9Base::GetSoftwareVertexProcessing()
{
    Lock kLock = LockDevice();
    return m_kShadow.bSoftwareVertexProcessing;
}

// The common end of the four draw calls. It takes no lock, so the caller must hold the device
// lock, and it refuses a draw with no vertices or with neither a declaration nor an FVF to
// describe them.
HRESULT Direct3DDevice9Base::Draw(const D3D9DrawCall& kDraw)
{
    if (kDraw.uiVertexCount == 0)
        return D3DERR_INVALIDCALL;
    if (!m_kShadow.pkDecl && m_kShadow.uiFVF == 0)
        return D3DERR_INVALIDCALL;
    return BackendDraw(kDraw);
}

HRESULT Direct3DDevice9Base::DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, UINT PrimitiveCount)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("DrawPrimitive", RecArg(PrimitiveType), StartVertex, PrimitiveCount);
    D3D9DrawCall kDraw{};
    kDraw.eType = PrimitiveType;
    kDraw.uiPrimitiveCount = PrimitiveCount;
    // The backend works with a vertex count, so the primitive count is converted here; Draw
    // refuses the call if the result is zero.
    kDraw.uiVertexCount = D3D9VerticesForPrimitives(PrimitiveType, PrimitiveCount);
    kDraw.uiStartVertex = StartVertex;
    if (!m_kShadow.akStreams[0].pkBuffer)
        return D3DERR_INVALIDCALL;
    return Draw(kDraw);
}

HRESULT Direct3DDevice9Base::DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, INT BaseVertexIndex,
                                                  UINT MinVertexIndex, UINT NumVertices, UINT startIndex,
                                                  UINT primCount)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("DrawIndexedPrimitive", RecArg(PrimitiveType), RecArg(BaseVertexIndex), MinVertexIndex, NumVertices,
                startIndex, primCount);
    // Both bindings are tested before anything else, because the range check below reads the index
    // buffer.
    if (!m_kShadow.pkIndices || !m_kShadow.akStreams[0].pkBuffer)
        return D3DERR_INVALIDCALL;
    D3D9DrawCall kDraw{};
    kDraw.eType = PrimitiveType;
    kDraw.uiPrimitiveCount = primCount;
    // For an indexed draw this is the number of indices read, not the number of distinct vertices;
    // that range is given by uiMinIndex and uiNumVertices.
    kDraw.uiVertexCount = D3D9VerticesForPrimitives(PrimitiveType, primCount);
    kDraw.bIndexed = true;
    kDraw.iBaseVertex = BaseVertexIndex;
    kDraw.uiMinIndex = MinVertexIndex;
    kDraw.uiNumVertices = NumVertices;
    kDraw.uiStartIndex = startIndex;
    // The cast relies on every bound index buffer being a D3D9IndexBuffer, which supplies the
    // format and length used below.
    auto* pkIndices = static_cast<D3D9IndexBuffer*>(m_kShadow.pkIndices);
    UINT uiIndexSize = pkIndices->Format() == D3DFMT_INDEX32 ? 4 : 2;
    // The last index read must lie within the buffer. Six 16-bit indices from startIndex 10 need
    // (10 + 6) * 2 = 32 bytes, so a 32-byte buffer just passes. The 64-bit sum keeps a large
    // startIndex from wrapping.
    if ((static_cast<uint64_t>(startIndex) + kDraw.uiVertexCount) * uiIndexSize > pkIndices->Length())
        return D3DERR_INVALIDCALL;
    return Draw(kDraw);
}

// Draws from memory of the caller, so no stream needs to be bound. Refused arguments return early
// and leave the bindings alone; once Draw has been called, stream 0 is cleared whatever it
// returned.
HRESULT Direct3DDevice9Base::DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                                             const void* pVertexStreamZeroData, UINT VertexStreamZeroStride)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("DrawPrimitiveUP", RecArg(PrimitiveType), PrimitiveCount, RecArg(pVertexStreamZeroData),
                VertexStreamZeroStride);
    if (!pVertexStreamZeroData || VertexStreamZeroStride == 0)
        return D3DERR_INVALIDCALL;
    D3D9DrawCall kDraw{};
    kDraw.eType = PrimitiveType;
    kDraw.uiPrimitiveCount = PrimitiveCount;
    kDraw.uiVertexCount = D3D9VerticesForPrimitives(PrimitiveType, PrimitiveCount);
    kDraw.pvUserVertices = pVertexStreamZeroData;
    kDraw.uiUserStride = VertexStreamZeroStride;
    // The result is kept rather than returned at once, because the unbinding below must also run
    // after a failed draw.
    HRESULT hr = Draw(kDraw);
    // As on the platform, a user-pointer draw leaves stream 0 and the indices unset.
    if (m_kShadow.akStreams[0].pkBuffer)
        m_kShadow.akStreams[0].pkBuffer->Release();
    m_kShadow.akStreams[0] = D3D9Stream{};
    MarkDirty(kDirtyInput);
    return hr;
}

HRESULT Direct3DDevice9Base::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex,
                                                    UINT NumVertices, UINT PrimitiveCount, const void* pIndexData,
                                                    D3DFORMAT IndexDataFormat, const void* pVertexStreamZeroData,
                                                    UINT VertexStreamZeroStride)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("DrawIndexedPrimitiveUP", RecArg(PrimitiveType), MinVertexIndex, NumVertices, PrimitiveCount,
                RecArg(pIndexData), RecArg(IndexDataFormat), RecArg(pVertexStreamZeroData), VertexStreamZeroStride);
    // The index format comes from the caller and not from a buffer, so it is checked here; only
    // 16-bit and 32-bit indices are accepted.
    if (!pIndexData || !pVertexStreamZeroData || VertexStreamZeroStride == 0 ||
        (IndexDataFormat != D3DFMT_INDEX16 && IndexDataFormat != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    D3D9DrawCall kDraw{};
    kDraw.eType = PrimitiveType;
    kDraw.uiPrimitiveCount = PrimitiveCount;
    kDraw.uiVertexCount = D3D9VerticesForPrimitives(PrimitiveType, PrimitiveCount);
    kDraw.bIndexed = true;
    kDraw.uiMinIndex = MinVertexIndex;
    kDraw.uiNumVertices = NumVertices;
    kDraw.pvUserVertices = pVertexStreamZeroData;
    kDraw.uiUserStride = VertexStreamZeroStride;
    kDraw.pvUserIndices = pIndexData;
    kDraw.eUserIndexFormat = IndexDataFormat;
    HRESULT hr = Draw(kDraw);
    // Stream 0 and the indices are both dropped, even after a failed draw. Each reference is
    // released before its slot is cleared, since clearing first would lose the pointer and leak
    // the buffer.
    if (m_kShadow.akStreams[0].pkBuffer)
        m_kShadow.akStreams[0].pkBuffer->Release();
    m_kShadow.akStreams[0] = D3D9Stream{};
    if (m_kShadow.pkIndices)
        m_kShadow.pkIndices->Release();
    m_kShadow.pkIndices = nullptr;
    MarkDirty(kDirtyInput);
    return hr;
}

HRESULT Direct3DDevice9Base::CreateVertexDeclaration(const D3DVERTEXELEMENT9* pVertexElements,
                                                     IDirect3DVertexDeclaration9** ppDecl)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("CreateVertexDeclaration", RecArg(pVertexElements));
    // Past this check the output is set to null, so a declaration refused later leaves the caller
    // with null and not with an old pointer.
    if (!ppDecl || !pVertexElements)
        return D3DERR_INVALIDCALL;
    *ppDecl = nullptr;
    std::vector<D3DVERTEXELEMENT9> kElements;
    for (UINT ui = 0;; ++ui)
    {
        if (ui >= MAXD3DDECLLENGTH)
            return D3DERR_INVALIDCALL; // no end element within the platform's limit
        const D3DVERTEXELEMENT9& kE = pVertexElements[ui];
        // The end element is stored too, so the list given to the declaration carries its own
        // terminator.
        kElements.push_back(kE);
        // This must come before the range checks: the end element has stream 0xFF, which they are
        // not meant to judge.
        if (kE.Stream == 0xFF)
            break;
        // Offsets must be multiples of four: 12 passes, while 14 & 3 is 2 and is refused. One bad
        // element refuses the whole declaration.
        if (kE.Stream >= kD3D9MaxStreams || kE.Type >= D3DDECLTYPE_UNUSED || kE.Method > MAXD3DDECLMETHOD ||
            kE.Usage > MAXD3DDECLUSAGE || kE.UsageIndex > MAXD3DDECLUSAGEINDEX || (kE.Offset & 3))
            return D3DERR_INVALIDCALL;
    }
    *ppDecl = new D3D9VertexDeclaration(this, std::move(kElements));
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::SetVertexDeclaration(IDirect3DVertexDeclaration9* pDecl)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("SetVertexDeclaration", RecArg(pDecl));
    Replace(reinterpret_cast<IUnknown**>(&m_kShadow.pkDecl), pDecl);
    // A declaration and an FVF code exclude each other, so setting one clears the other. Setting a
    // null declaration leaves the FVF code as it was.
    if (pDecl)
        m_kShadow.uiFVF = 0;
    MarkDirty(kDirtyInput);
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::GetVertexDeclaration(IDirect3DVertexDeclaration9** ppDecl)
{
    Lock kLock = LockDevice();
    return GetBound(m_kShadow.pkDecl, ppDecl);
}

HRESULT Direct3DDevice9Base::SetFVF(DWORD FVF)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("SetFVF", FVF);
    m_kShadow.uiFVF = FVF;
    // The counterpart of SetVertexDeclaration: a nonzero code drops the bound declaration and its
    // reference, while SetFVF(0) keeps it.
    if (FVF && m_kShadow.pkDecl)
    {
        m_kShadow.pkDecl->Release();
        m_kShadow.pkDecl = nullptr;
    }
    MarkDirty(kDirtyInput);
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::GetFVF(DWORD* pFVF)
{
    Lock kLock = LockDevice();
    if (!pFVF)
        return D3DERR_INVALIDCALL;
    *pFVF = m_kShadow.uiFVF;
    return D3D_OK;
}

// Reads shader code of the device's kind within its caps: our container (D3D9ShaderCode.h) or Direct3D byte code,
// which is checked token by token and translated (D3D9ByteCode.h) before it is accepted.
static bool ReadShaderCode(const DWORD* puiFunction, DWORD uiKind, DWORD uiCapsVersion, std::vector<DWORD>& kTokens,
                           std::shared_ptr<const D3D9ShaderCode>& spCode)
{
    // Parsing fills a local object, and the outputs are written only at the end, so a refusal
    // leaves kTokens and spCode untouched.
    auto spParsed = std::make_shared<D3D9ShaderCode>();
    size_t stBytes = 0;
    // The upper half of the first token tells the kind of shader: 0xFFFE0200 masks to 0xFFFE0000,
    // a vertex shader. Pixel shader code given to CreateVertexShader therefore stops here.
    if (!puiFunction || (puiFunction[0] & 0xFFFF0000) != uiKind)
        return false;
    if (IsD3D9ShaderCode(puiFunction))
    {
        if (!ParseD3D9ShaderCode(puiFunction, kD3D9ShaderCodeMaxBytes, *spParsed, &stBytes))
            return false;
    }
    else
    {
        std::string kError;
        stBytes = D3D9ByteCodeBytes(puiFunction, kD3D9ShaderCodeMaxBytes, &kError);
        // A size of zero means that no valid length was found, so translation is not tried. Either
        // failure prints kError and refuses the shader.
        if (stBytes == 0 || !TranslateD3D9ByteCode(puiFunction, stBytes, *spParsed, kError))
        {
            std::fprintf(stderr, "D3D9: shader byte code refused: %s\n", kError.c_str());
            return false;
        }
    }
    // A version the caps do not report is not executed (2_a and 2_b count as 2.0).
    DWORD uiVersion = spParsed->uiVersion & 0xFFFF;
    if (D3DSHADER_VERSION_MAJOR(uiVersion) == 2)
        uiVersion = 0x0200;
    // With caps of 2.0, code of version 0x0201 has been lowered to 0x0200 and passes, while 0x0300
    // is refused.
    if (uiVersion > (uiCapsVersion & 0xFFFF))
        return false;
    // Keeps a copy of the original code, so the caller may free its own. stBytes counts bytes and
    // the vector holds DWORDs: 40 bytes make 10 tokens.
    kTokens.assign(puiFunction, puiFunction + stBytes / sizeof(DWORD));
    spCode = std::move(spParsed);
    return true;
}

HRESULT Direct3DDevice9Base::CreateVertexShader(const DWORD* pFunction, IDirect3DVertexShader9** ppShader)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("CreateVertexShader", RecArg(pFunction));
    if (!ppShader)
        return D3DERR_INVALIDCALL;
    *ppShader = nullptr;
    std::vector<DWORD> kTokens;
    std::shared_ptr<const D3D9ShaderCode> spCode;
    // 0xFFFE0000 marks vertex shader code. The caps limit is applied here at creation, so
    // SetVertexShader does not check the version again.
    if (!ReadShaderCode(pFunction, 0xFFFE0000, m_kCaps.VertexShaderVersion, kTokens, spCode))
        return D3DERR_INVALIDCALL;
    *ppShader = new D3D9VertexShader(this, std::move(kTokens), std::move(spCode));
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::SetVertexShader(IDirect3DVertexShader9* pShader)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("SetVertexShader", RecArg(pShader));
    Replace(reinterpret_cast<IUnknown**>(&m_kShadow.pkVertexShader), pShader);
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::GetVertexShader(IDirect3DVertexShader9** ppShader)
{
    Lock kLock = LockDevice();
    return GetBound(m_kShadow.pkVertexShader, ppShader);
}

HRESULT Direct3DDevice9Base::CreatePixelShader(const DWORD* pFunction, IDirect3DPixelShader9** ppShader)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("CreatePixelShader", RecArg(pFunction));
    if (!ppShader)
        return D3DERR_INVALIDCALL;
    *ppShader = nullptr;
    std::vector<DWORD> kTokens;
    std::shared_ptr<const D3D9ShaderCode> spCode;
    // Same path as for vertex shaders, with the pixel shader marker 0xFFFF0000 and the pixel
    // shader version from the caps.
    if (!ReadShaderCode(pFunction, 0xFFFF0000, m_kCaps.PixelShaderVersion, kTokens, spCode))
        return D3DERR_INVALIDCALL;
    *ppShader = new D3D9PixelShader(this, std::move(kTokens), std::move(spCode));
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::SetPixelShader(IDirect3DPixelShader9* pShader)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("SetPixelShader", RecArg(pShader));
    Replace(reinterpret_cast<IUnknown**>(&m_kShadow.pkPixelShader), pShader);
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::GetPixelShader(IDirect3DPixelShader9** ppShader)
{
    Lock kLock = LockDevice();
    return GetBound(m_kShadow.pkPixelShader, ppShader);
}

// Shader constants: range-checked copies into the shadow.
template <class T>
static HRESULT SetConstants(T* pkStore, UINT uiRegisters, UINT uiWidth, UINT uiStart, const T* pkData, UINT uiCount)
{
    // The whole range must fit: with 16 registers, start 14 and count 2 pass and count 3 is
    // refused. The 64-bit sum keeps a huge start from wrapping past the test.
    if (!pkData || static_cast<uint64_t>(uiStart) + uiCount > uiRegisters)
        return D3DERR_INVALIDCALL;
    // Start and count are in registers and uiWidth is the number of values in each. With width 4,
    // start 14 and count 2, eight values are copied from element 56 on.
    std::memcpy(pkStore + uiStart * uiWidth, pkData, sizeof(T) * uiWidth * uiCount);
    return D3D_OK;
}

// Mirrors SetConstants with the copy reversed; pkData must have room for uiCount * uiWidth values.
template <class T>
static HRESULT GetConstants(const T* pkStore, UINT uiRegisters, UINT uiWidth, UINT uiStart, T* pkData, UINT uiCount)
{
    if (!pkData || static_cast<uint64_t>(uiStart) + uiCount > uiRegisters)
        return D3DERR_INVALIDCALL;
    std::memcpy(pkData, pkStore + uiStart * uiWidth, sizeof(T) * uiWidth * uiCount);
    return D3D_OK;
}

// Float registers map to 16-byte slots of the stage's uniform block, integer registers likewise after them, boolean
// registers one slot each after those.
#define D3D9_CONSTANTS(Stage, Kind, T, store, registers, width, stage, base)                                           \
    HRESULT Direct3DDevice9Base::Set##Stage##ShaderConstant##Kind(UINT uiStart, const T* pkData, UINT uiCount)         \
    {                                                                                                                  \
        Lock kLock = LockDevice();                                                                                     \
        D3D9_RECORD("Set" #Stage "ShaderConstant" #Kind, uiStart, RecArg(pkData), uiCount);                            \
        HRESULT hr = SetConstants<T>(m_kShadow.store, registers, width, uiStart, pkData, uiCount);                     \
        if (SUCCEEDED(hr))                                                                                             \
            m_akConstantsDirty[stage].Add(base + uiStart * 16, base + (uiStart + uiCount) * 16);                       \
        return hr;                                                                                                     \
    }                                                                                                                  \
    HRESULT Direct3DDevice9Base::Get##Stage##ShaderConstant##Kind(UINT uiStart, T* pkData, UINT uiCount)               \
    {                                                                                                                  \
        Lock kLock = LockDevice();                                                                                     \
        return GetConstants<T>(m_kShadow.store, registers, width, uiStart, pkData, uiCount);                           \
    }

// Each line makes a setter and getter pair. The 4 or 1 is the number of values per register, and
// the 0 or 1 after it selects the vertex or pixel dirty range. Setting 3 registers from 2 marks
// bytes 32 to 80 past the base; a boolean holds one value but still takes a 16-byte slot.
D3D9_CONSTANTS(Vertex, F, float, afVSConstF, kD3D9VSConstantsF, 4, 0, kD3D9ShaderBlockFloat)
D3D9_CONSTANTS(Vertex, I, int, aiVSConstI, kD3D9ConstantsI, 4, 0, kD3D9ShaderBlockInt)
D3D9_CONSTANTS(Vertex, B, BOOL, abVSConstB, kD3D9ConstantsB, 1, 0, kD3D9ShaderBlockBool)
D3D9_CONSTANTS(Pixel, F, float, afPSConstF, kD3D9PSConstantsF, 4, 1, kD3D9ShaderBlockFloat)
D3D9_CONSTANTS(Pixel, I, int, aiPSConstI, kD3D9ConstantsI, 4, 1, kD3D9ShaderBlockInt)
D3D9_CONSTANTS(Pixel, B, BOOL, abPSConstB, kD3D9ConstantsB, 1, 1, kD3D9ShaderBlockBool)

HRESULT Direct3DDevice9Base::SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9* pStreamData, UINT OffsetInBytes,
                                             UINT Stride)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("SetStreamSource", StreamNumber, RecArg(pStreamData), OffsetInBytes, Stride);
    // A stride of zero is allowed only when the stream is being unbound with a null buffer.
    if (StreamNumber >= kD3D9MaxStreams || (pStreamData && Stride == 0))
        return D3DERR_INVALIDCALL;
    D3D9Stream& kStream = m_kShadow.akStreams[StreamNumber];
    // Buffer, offset and stride change together under the lock, so a draw on this device cannot
    // see the new buffer with the old layout.
    Replace(reinterpret_cast<IUnknown**>(&kStream.pkBuffer), pStreamData);
    kStream.uiOffset = OffsetInBytes;
    kStream.uiStride = Stride;
    MarkDirty(kDirtyInput);
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::GetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9** ppStreamData,
                                             UINT* pOffsetInBytes, UINT* pStride)
{
    Lock kLock = LockDevice();
    // All three outputs are required, even if the caller wants only one of them.
    if (StreamNumber >= kD3D9MaxStreams || !ppStreamData || !pOffsetInBytes || !pStride)
        return D3DERR_INVALIDCALL;
    const D3D9Stream& kStream = m_kShadow.akStreams[StreamNumber];
    *ppStreamData = kStream.pkBuffer;
    // As in GetBound, the caller gets a reference of its own and must release it; an unbound
    // stream gives null.
    if (kStream.pkBuffer)
        kStream.pkBuffer->AddRef();
    *pOffsetInBytes = kStream.uiOffset;
    *pStride = kStream.uiStride;
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::SetIndices(IDirect3DIndexBuffer9* pIndexData)
{
    Lock kLock = LockDevice();
    D3D9_RECORD("SetIndices", RecArg(pIndexData));
    // The index format and size are not looked at here; DrawIndexedPrimitive reads them from the
    // buffer at each draw.
    Replace(reinterpret_cast<IUnknown**>(&m_kShadow.pkIndices), pIndexData);
    MarkDirty(kDirtyInput);
    return D3D_OK;
}

HRESULT Direct3DDevice9Base::GetIndices(IDirect3DIndexBuffer9** ppIndexData)
{
    Lock kLock = LockDevice();
    return GetBound(m_kShadow.pkIndices, ppIndexData);
}
} // namespace detail
