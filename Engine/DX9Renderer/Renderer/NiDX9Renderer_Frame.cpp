// NiDX9Renderer: frames, render-target groups, clears and cameras.
#include "NiDX9Renderer.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include <d3d9.h>

#include "NiDX92DBufferData.h"
#include "NiDX9DepthStencilBufferData.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9ImplicitBufferData.h"
#include "NiPixelData.h"
#include "NiPixelRect.h"
#include "NiRenderTargetGroup.h"
#include "NiSpatialTransform.h"
#include "NiTexelFormat.h"
#include "NiViewFrustum.h"
#include "NiViewportRect.h"

// Here rather than with the rest of device loss, so that frame begin has it inline.
bool NiDX9Renderer::LostDeviceRestore()
{
    // With no device there is nothing to test, and false makes Do_BeginFrame skip its hooks and
    // BeginScene.
    if (!m_pkDevice)
        return false;
    const HRESULT hr = m_pkDevice->TestCooperativeLevel();
    // The answer of every frame, kept short; the others go on in HandleCooperativeLevel.
    if (hr == D3D_OK)
    {
        m_bDeviceLost = false;
        return true;
    }
    // Any answer other than D3D_OK is decided there, and its result tells the caller whether this
    // frame may draw.
    return HandleCooperativeLevel(hr);
}

bool NiDX9Renderer::Do_BeginFrame()
{
    // A lost device lets the frame go on; every operation returns at once until it is back.
    if (!LostDeviceRestore())
        return true;
    // The three hooks run only once the device has answered as usable, and before BeginScene, so
    // what they set up is in place before the first draw of the scene.
    ms_kFrameHooks.kFlushPrecacheQueue(*this);
    ms_kFrameHooks.kBeginDefaultShaderFrame(*this);
    ms_kFrameHooks.kTurnLightsOff(*this);
    if (FAILED(m_pkDevice->BeginScene()))
        return false;
    // Entries of earlier frames stay referenced (see m_kPresentList) until the display.
    m_uiPresentCount = 0;
    return true;
}

bool NiDX9Renderer::Do_EndFrame()
{
    if (m_bDeviceLost)
        return true;
    // A failed EndScene returns before the packer hook, so that hook runs only for scenes that
    // closed properly.
    if (FAILED(m_pkDevice->EndScene()))
        return false;
    ms_kFrameHooks.kEndPackerFrame(*this);
    return true;
}

// Presents what Do_EndUsingRenderTargetGroup listed during the frame. It belongs after
// Do_EndFrame, because Direct3D 9 does not allow Present between BeginScene and EndScene.
bool NiDX9Renderer::Do_DisplayFrame()
{
    if (m_bDeviceLost)
        return true;
    // Entries listed in an earlier frame but not in this one are let go; this frame's stay referenced for the
    // next frame to list again. Render thread only.
    const std::size_t stCount = std::min<std::size_t>(m_uiPresentCount, m_kPresentList.size());
    // Shrinking drops the references past this frame's count. With three entries left from the
    // last frame and two listed now, stCount is min(2, 3) = 2 and the third entry is released.
    if (m_kPresentList.size() > stCount)
        m_kPresentList.resize(stCount);
    // The loop below runs on stCount, so the counter can be reset first. A second display without
    // new listings then finds a count of 0, presents nothing and empties the list.
    m_uiPresentCount = 0;
    NiRefPtr<Ni2DBuffer::RendererData>* pspEntries = m_kPresentList.data();
    // Listed entries can display a frame, so they are the implicit back buffer's data (a final class).
    for (std::size_t st = 0; st < stCount; ++st)
        static_cast<NiDX9ImplicitBufferData*>(pspEntries[st].Get())->DisplayFrame();
    return true;
}

// Inline in the group end: the buffer is usually listed already, or was listed at the same place last frame.
inline void NiDX9Renderer::ListForPresent(Ni2DBuffer::RendererData* pkData)
{
    const NiRefPtr<Ni2DBuffer::RendererData>* pspEntries = m_kPresentList.data();
    // Only the first m_uiPresentCount entries belong to this frame; those after them are
    // leftovers. The search keeps a buffer used by several groups in one frame from being
    // presented twice.
    for (std::uint32_t ui = 0; ui < m_uiPresentCount; ++ui)
    {
        if (pspEntries[ui] == pkData)
            return;
    }
    // When the leftover in the next slot is the same buffer, raising the count is enough to claim
    // it, with no change to the reference held there.
    if (m_uiPresentCount < m_kPresentList.size() && pspEntries[m_uiPresentCount] == pkData)
        ++m_uiPresentCount;
    else
        ListNewForPresent(pkData);
}

void NiDX9Renderer::ListNewForPresent(Ni2DBuffer::RendererData* pkData)
{
    // The count never exceeds the list size, so equality means that no leftover slot remains.
    // Otherwise the leftover is overwritten: with [A, B] and a count of 0, listing B gives [B, B]
    // and a count of 1, and the display cuts the second entry.
    if (m_uiPresentCount == m_kPresentList.size())
        m_kPresentList.emplace_back(pkData);
    else
        m_kPresentList[m_uiPresentCount] = pkData;
    ++m_uiPresentCount;
}

// Out of line: its message buffer stays out of the group begin's frame.
[[gnu::noinline]] bool NiDX9Renderer::FallBackToDefaultGroup(NiRenderTargetGroup* pkFailed, std::uint32_t uiClearFlags,
                                                             const char* pcReason)
{
    char acText[160];
    // snprintf cuts a reason that does not fit and still terminates the text.
    std::snprintf(acText, sizeof(acText), "NiDX9Renderer::BeginUsingRenderTargetGroup> Failed - %s", pcReason);
    DebugText(acText);
    // Once only: when the default group itself failed there is nothing left to fall back to.
    if (pkFailed != m_spDefaultGroup)
        Do_BeginUsingRenderTargetGroup(m_spDefaultGroup, uiClearFlags);
    // False is returned even when the default group was bound, so the caller learns that its own
    // group is not the current one.
    return false;
}

bool NiDX9Renderer::Do_BeginUsingRenderTargetGroup(NiRenderTargetGroup* pkTarget, std::uint32_t uiClearFlags)
{
    // This comes before the null check, so on a lost device even a null group reports success and
    // nothing is bound.
    if (m_bDeviceLost)
        return true;
    if (!pkTarget)
        return false;
    // The loop below sets only the indices this group has, so targets a larger earlier group left
    // at higher indices have to be dealt with separately, before the new ones are bound.
    NiDX92DBufferData::ClearExtraRenderTargets(m_pkDevice);
    // Every buffer data of a group on this renderer belongs to the NiDX92DBufferData family.
    const std::uint32_t uiCount = pkTarget->GetBufferCount();
    NiDX92DBufferData* pkFront = nullptr;
    for (std::uint32_t ui = 0; ui < uiCount; ++ui)
    {
        auto* pkData = static_cast<NiDX92DBufferData*>(pkTarget->GetBufferRendererData(ui));
        // Buffer 0 decides below whether the group counts as onscreen. It may have no renderer
        // data, in which case pkFront stays null and the index is skipped.
        if (ui == 0)
            pkFront = pkData;
        if (pkData && !pkData->SetRenderTarget(m_pkDevice, ui))
            return FallBackToDefaultGroup(pkTarget, uiClearFlags,
                                          "Setting an output target failed. Resetting to default target.");
    }
    auto* pkDepth = static_cast<NiDX92DBufferData*>(pkTarget->GetDepthStencilBufferRendererData());
    // A group without depth-stencil data must unbind the previous one explicitly. Direct3D keeps
    // the old surface otherwise, and it could be smaller than the new target or clash with its
    // multisampling.
    if (pkDepth)
    {
        // The depth-stencil kind answers a bound surface inline; other kinds refuse through their own function.
        const bool bBound = pkDepth->IsDepthStencilKind()
                                ? static_cast<NiDX9DepthStencilBufferData*>(pkDepth)->SetDepthStencilTarget(m_pkDevice)
                                : pkDepth->SetDepthStencilTarget(m_pkDevice);
        if (!bBound)
            return FallBackToDefaultGroup(pkTarget, uiClearFlags,
                                          "Setting the depth/stencil buffer failed. Resetting to default target.");
    }
    else if (!NiDX92DBufferData::ClearDepthStencilTarget(m_pkDevice))
    {
        return FallBackToDefaultGroup(pkTarget, uiClearFlags,
                                      "Setting the depth/stencil buffer to NULL failed. Resetting to default "
                                      "target.");
    }
    // The group becomes current only after every bind succeeded. On a failure this line is not
    // reached for the failed group, and the nested call for the default group sets the pointer
    // instead.
    m_pkCurrentGroup = pkTarget;
    // An offscreen group leaves m_pkOnscreenGroup as it was; Do_EndUsingRenderTargetGroup resets
    // it.
    if (pkFront && pkFront->IsOnscreenKind())
        m_pkOnscreenGroup = pkTarget;
    // The clear comes last, since it acts on the targets bound to the device at that moment.
    if (uiClearFlags != 0)
        ClearGroup(pkTarget, nullptr, uiClearFlags);
    return true;
}

namespace
{
IDirect3DSurface9* SurfaceOfBuffer(const Ni2DBuffer* pkBuffer)
{
    // A missing buffer and missing renderer data both give a null surface, so callers need only
    // one check.
    auto* pkData = pkBuffer ? static_cast<NiDX92DBufferData*>(pkBuffer->GetRendererData()) : nullptr;
    return pkData ? pkData->GetSurface() : nullptr;
}
} // namespace

// Checks a group without binding anything: the number of targets, a readable surface for each,
// matching sizes and, where the device demands it, matching bit depths.
bool NiDX9Renderer::ValidateRenderTargetGroup(NiRenderTargetGroup* pkTarget)
{
    if (!pkTarget || pkTarget->GetBufferCount() > m_uiMaxRenderTargets)
        return false;
    const std::uint32_t uiCount = pkTarget->GetBufferCount();
    for (std::uint32_t ui = 0; ui < uiCount; ++ui)
    {
        const Ni2DBuffer* pkBuffer = pkTarget->GetBuffer(ui);
        IDirect3DSurface9* pkSurface = SurfaceOfBuffer(pkBuffer);
        D3DSURFACE_DESC kDesc{};
        if (!pkSurface || FAILED(pkSurface->GetDesc(&kDesc)))
            return false;
        // A buffer without a pixel format counts as 0 bits. The value matters only when the device
        // cannot mix bit depths between simultaneous targets.
        const std::uint32_t uiBits = pkBuffer->GetPixelFormat() ? pkBuffer->GetPixelFormat()->GetBitsPerPixel() : 0;
        // Each buffer is compared with all those before it. For a group of one buffer this loop
        // never runs, so a single target may be multisampled.
        for (std::uint32_t uj = 0; uj < ui; ++uj)
        {
            D3DSURFACE_DESC kEarlier{};
            IDirect3DSurface9* pkEarlier = SurfaceOfBuffer(pkTarget->GetBuffer(uj));
            if (!pkEarlier || FAILED(pkEarlier->GetDesc(&kEarlier)))
                return false;
            if (kEarlier.MultiSampleType != D3DMULTISAMPLE_NONE || kEarlier.Width != kDesc.Width ||
                kEarlier.Height != kDesc.Height)
                return false;
            if (!m_bIndependentBitDepths && GetFormatBitDepth(kEarlier.Format) != uiBits)
                return false;
        }
    }
    // A group may go without a depth buffer, but one that is attached must have a surface. Its
    // size and format are not compared here; IsDepthBufferCompatible does that.
    NiDepthStencilBuffer* pkDepth = pkTarget->GetDepthStencilBuffer();
    return !pkDepth || SurfaceOfBuffer(pkDepth) != nullptr;
}

bool NiDX9Renderer::IsDepthBufferCompatible(Ni2DBuffer* pkBuffer, NiDepthStencilBuffer* pkDSBuffer)
{
    IDirect3DSurface9* pkTarget = SurfaceOfBuffer(pkBuffer);
    IDirect3DSurface9* pkDepth = SurfaceOfBuffer(pkDSBuffer);
    D3DSURFACE_DESC kTarget{}, kDepth{};
    if (!pkTarget || !pkDepth || FAILED(pkTarget->GetDesc(&kTarget)) || FAILED(pkDepth->GetDesc(&kDepth)))
        return false;
    // The depth buffer may be larger than the target but not smaller: a 1024x1024 one serves a
    // 512x512 target but not a 2048x2048 one. Multisampling type and quality must match exactly,
    // as Direct3D 9 requires.
    if (kDepth.Width < kTarget.Width || kDepth.Height < kTarget.Height ||
        kDepth.MultiSampleType != kTarget.MultiSampleType || kDepth.MultiSampleQuality != kTarget.MultiSampleQuality)
        return false;
    // Size and multisampling alone do not settle it; the driver also has to accept this pair of
    // colour and depth formats under the current adapter format.
    return SUCCEEDED(ms_pkD3D9->CheckDepthStencilMatch(m_kParams.uiAdapter, m_eDeviceType, m_eAdapterFormat,
                                                       kTarget.Format, kDepth.Format));
}

bool NiDX9Renderer::Do_EndUsingRenderTargetGroup()
{
    if (m_bDeviceLost)
        return true;
    if (m_pkCurrentGroup)
    {
        // Listing has to happen before the pointer is cleared below. Ending twice is harmless,
        // since the second call finds no current group.
        const std::uint32_t uiCount = m_pkCurrentGroup->GetBufferCount();
        for (std::uint32_t ui = 0; ui < uiCount; ++ui)
        {
            auto* pkData = static_cast<NiDX92DBufferData*>(m_pkCurrentGroup->GetBufferRendererData(ui));
            // This test is what lets Do_DisplayFrame cast every listed entry to the implicit
            // buffer's class without checking it again.
            if (pkData && pkData->CanDisplayFrame())
                ListForPresent(pkData);
        }
    }
    m_pkCurrentGroup = nullptr;
    m_pkOnscreenGroup = nullptr;
    return true;
}

void NiDX9Renderer::GetTargetSize(std::uint32_t& uiWidth, std::uint32_t& uiHeight) const
{
    // Without a current group the default group stands in.
    const NiRenderTargetGroup* pkGroup = m_pkCurrentGroup ? m_pkCurrentGroup : m_spDefaultGroup.Get();
    // Buffer 0 speaks for the whole group. With no group or no buffer both sizes are 0, which
    // callers must allow for before dividing.
    const Ni2DBuffer* pkBuffer = pkGroup ? pkGroup->GetBuffer(0) : nullptr;
    uiWidth = pkBuffer ? pkBuffer->GetWidth() : 0;
    uiHeight = pkBuffer ? pkBuffer->GetHeight() : 0;
}

D3DRECT NiDX9Renderer::ToPixelRect(const NiViewportRect* pkRect, std::uint32_t uiWidth, std::uint32_t uiHeight)
{
    D3DRECT kRect{0, 0, LONG(uiWidth), LONG(uiHeight)};
    if (pkRect)
    {
        // The port is given in fractions with y pointing up, while pixel rows count downwards,
        // hence the 1 - y. Left 0, right 0.5, top 1 and bottom 0.5 on 800x600 give x 0 to 400 and
        // y 0 to 300, the upper left quarter.
        kRect.x1 = LONG(pkRect->m_fLeft * float(uiWidth));
        kRect.y1 = LONG((1.0f - pkRect->m_fTop) * float(uiHeight));
        kRect.x2 = LONG(pkRect->m_fRight * float(uiWidth));
        kRect.y2 = LONG((1.0f - pkRect->m_fBottom) * float(uiHeight));
    }
    return kRect;
}

void NiDX9Renderer::Do_ClearBuffer(const NiViewportRect* pkRect, std::uint32_t uiClearFlags)
{
    ClearRenderTargets(pkRect, uiClearFlags);
}

void NiDX9Renderer::ClearRenderTargets(const NiViewportRect* pkRect, std::uint32_t uiClearFlags)
{
    // Zero flags mean no clear at all, so the viewport is left alone too.
    if (uiClearFlags == 0 || m_bDeviceLost)
        return;
    // Without a current group the default group stands in.
    ClearGroup(m_pkCurrentGroup ? m_pkCurrentGroup : m_spDefaultGroup.Get(), pkRect, uiClearFlags);
}

namespace
{
template <class T> bool SameBits(const T& kA, const T& kB)
{
    // Comparing bits makes 0.0 and -0.0 differ, which costs at most one needless device call. T
    // must have no padding, as its bytes would be compared as well.
    return std::memcmp(&kA, &kB, sizeof(T)) == 0;
}

// Field by field, each field a 4-byte read: the viewport's fields were just stored one by one (or four at once),
// and a read spanning two of those stores (a memcmp, or a copy through a vector register) would wait for them to
// reach the cache instead of taking their values on the way. Floats compare as bits.
bool SameViewport(const D3DVIEWPORT9& kA, const D3DVIEWPORT9& kB)
{
    return kA.X == kB.X && kA.Y == kB.Y && kA.Width == kB.Width && kA.Height == kB.Height &&
           std::bit_cast<std::uint32_t>(kA.MinZ) == std::bit_cast<std::uint32_t>(kB.MinZ) &&
           std::bit_cast<std::uint32_t>(kA.MaxZ) == std::bit_cast<std::uint32_t>(kB.MaxZ);
}
} // namespace

// Inline in the clears and camera set-ups of this file, its only callers.
inline void NiDX9Renderer::ApplyViewport()
{
    // Direct3D 9 resets the viewport to the full surface whenever target 0 is set. The bind count
    // reveals that, so an unchanged m_kViewport is still sent again after a new bind.
    const std::uint32_t uiBinds = NiDX92DBufferData::GetTargetZeroBindCount();
    if (m_bAppliedViewportKnown && m_uiAppliedViewportBinds == uiBinds && SameViewport(m_kAppliedViewport, m_kViewport))
        return;
    // A refused viewport leaves the device's unchanged, but which one that is no longer matters: ask again.
    m_bAppliedViewportKnown = SUCCEEDED(m_pkDevice->SetViewport(&m_kViewport));
    // Stored even when the device refused it; the known flag is then false, so the stored copy is
    // not relied on.
    m_kAppliedViewport = m_kViewport;
    m_uiAppliedViewportBinds = uiBinds;
}

void NiDX9Renderer::ClearGroup(const NiRenderTargetGroup* pkGroup, const NiViewportRect* pkRect,
                               std::uint32_t uiClearFlags)
{
    const Ni2DBuffer* pkBuffer = pkGroup ? pkGroup->GetBuffer(0) : nullptr;
    const std::uint32_t uiWidth = pkBuffer ? pkBuffer->GetWidth() : 0;
    const std::uint32_t uiHeight = pkBuffer ? pkBuffer->GetHeight() : 0;
    const D3DRECT kRect = pkRect ? ToPixelRect(pkRect, uiWidth, uiHeight) : D3DRECT{0, 0, LONG(uiWidth), LONG(uiHeight)};
    auto* pkData = pkGroup ? static_cast<NiDX92DBufferData*>(pkGroup->GetDepthStencilBufferRendererData()) : nullptr;
    // Stays null when the group has no depth-stencil data or data of another kind, and both tests
    // below then drop their flags.
    auto* pkDepth =
        pkData && pkData->IsDepthStencilKind() ? static_cast<NiDX9DepthStencilBufferData*>(pkData) : nullptr;
    DWORD uiFlags = 0;
    if (uiClearFlags & CLEAR_BACKBUFFER)
        uiFlags |= D3DCLEAR_TARGET;
    // Direct3D 9 fails the whole Clear, colour included, when depth or stencil is requested and
    // the bound surface lacks it. Requests the surface cannot serve are therefore filtered out
    // here.
    if ((uiClearFlags & CLEAR_ZBUFFER) && pkDepth && pkDepth->HasDepth())
        uiFlags |= D3DCLEAR_ZBUFFER;
    if ((uiClearFlags & CLEAR_STENCIL) && pkDepth && pkDepth->HasStencil())
        uiFlags |= D3DCLEAR_STENCIL;
    // The clear overwrites the size in m_kViewport, so a camera with a smaller port has to be set
    // again afterwards.
    m_kViewport.Width = uiWidth;
    m_kViewport.Height = uiHeight;
    ApplyViewport();
    m_pkDevice->Clear(1, &kRect, uiFlags, m_uiBackground, m_fDepthClear, m_uiStencilClear);
}

void NiDX9Renderer::SetDeviceViewport(const NiViewportRect& kPort)
{
    std::uint32_t uiWidth = 0, uiHeight = 0;
    GetTargetSize(uiWidth, uiHeight);
    SetDeviceViewport(kPort, uiWidth, uiHeight);
}

void NiDX9Renderer::SetDeviceViewport(const NiViewportRect& kPort, std::uint32_t uiWidth, std::uint32_t uiHeight)
{
    const float fWidth = float(uiWidth), fHeight = float(uiHeight);
    // Fractions become pixels, cut towards zero. Left 0.25, right 0.75, top 1 and bottom 0.5 on
    // 800x600 give X 200, Y 0, Width 400 and Height 300. Left must not be below 0 nor top above 1,
    // and right and top must not be less than left and bottom, as a negative float has no defined
    // conversion to DWORD.
    m_kViewport.X = DWORD(fWidth * kPort.m_fLeft);
    m_kViewport.Y = DWORD(fHeight * (1.0f - kPort.m_fTop));
    m_kViewport.Width = DWORD(fWidth * (kPort.m_fRight - kPort.m_fLeft));
    m_kViewport.Height = DWORD(fHeight * (kPort.m_fTop - kPort.m_fBottom));
    m_kViewport.MinZ = 0.0f;
    m_kViewport.MaxZ = 1.0f;
    ApplyViewport();
}

void NiDX9Renderer::ApplyCameraTransform(D3DTRANSFORMSTATETYPE eState, const D3DMATRIX& kMatrix)
{
    // Any state other than D3DTS_VIEW lands in the projection's copy, so only the view and
    // projection states may be passed.
    AppliedMatrix& kApplied = eState == D3DTS_VIEW ? m_kAppliedView : m_kAppliedProjection;
    if (kApplied.bKnown && SameBits(kApplied.kMatrix, kMatrix))
        return;
    // After a refusal the copy is marked unknown, so the next call sends the matrix even if it is
    // the same.
    kApplied.bKnown = SUCCEEDED(m_pkDevice->SetTransform(eState, &kMatrix));
    kApplied.kMatrix = kMatrix;
}

// Needed whenever the device's transforms or viewport change other than through
// ApplyCameraTransform and ApplyViewport. Otherwise those would compare with stale copies and skip
// a call that is required.
void NiDX9Renderer::ForgetAppliedCamera()
{
    m_bScreenSpaceCameraHeld = false;
    m_kAppliedView.bKnown = false;
    m_kAppliedProjection.bKnown = false;
    m_bAppliedViewportKnown = false;
}

void NiDX9Renderer::Do_SetCameraData(const NiVector3& kLoc, const NiVector3& kDir, const NiVector3& kUp,
                                     const NiVector3& kRight, const NiViewFrustum& kFrustum,
                                     const NiViewportRect& kPort)
{
    if (m_bDeviceLost)
        return;
    // The matrices below replace the screen-space ones, so the next screen-space set-up must build
    // its own again.
    m_bScreenSpaceCameraHeld = false;
    auto Dot = [](const NiVector3& kA, const NiVector3& kB) { return kA.x * kB.x + kA.y * kB.y + kA.z * kB.z; };
    // Vectors are rows here, so the camera axes fill the columns and the last row moves the camera
    // to the origin. With kLoc (0, 0, 5) and kDir (0, 0, 1), the world origin gets a view depth of
    // -5, behind the camera.
    m_kView = D3DMATRIX{{{kRight.x, kUp.x, kDir.x, 0.0f, kRight.y, kUp.y, kDir.y, 0.0f, kRight.z, kUp.z, kDir.z, 0.0f,
                          -Dot(kLoc, kRight), -Dot(kLoc, kUp), -Dot(kLoc, kDir), 1.0f}}};
    // Written down directly instead of inverting the view. This holds only while right, up and
    // direction are unit length and perpendicular to each other.
    m_kInvView = D3DMATRIX{{{kRight.x, kRight.y, kRight.z, 0.0f, kUp.x, kUp.y, kUp.z, 0.0f, kDir.x, kDir.y, kDir.z,
                             0.0f, kLoc.x, kLoc.y, kLoc.z, 1.0f}}};
    ApplyCameraTransform(D3DTS_VIEW, m_kView);
    // SetModelTransform turns these two into model space, so the camera must be set before the
    // models drawn with it.
    m_kWorldRight = kRight;
    m_kWorldUp = kUp;
    m_fNearDepth = kFrustum.m_fNear;
    m_fDepthRange = kFrustum.m_fFar - kFrustum.m_fNear;

    // The swap is read once per camera; a later change reaches the projection only when the camera
    // is set again.
    const bool bSwap = m_spDeviceState && m_spDeviceState->GetCullSwap();
    const float l = kFrustum.m_fLeft, r = kFrustum.m_fRight, t = kFrustum.m_fTop, b = kFrustum.m_fBottom;
    const float n = kFrustum.m_fNear, f = kFrustum.m_fFar;
    D3DMATRIX kP{};
    // The swap mirrors the picture by negating x, and the x offset below changes sign with it.
    // Near does not appear, so a perspective frustum's sides are measured at distance 1. Left and
    // right, top and bottom, and near and far must each differ, or these divisions fail.
    kP.m[0][0] = bSwap ? -2.0f / (r - l) : 2.0f / (r - l);
    kP.m[1][1] = 2.0f / (t - b);
    const float fX = (r + l) / (r - l), fY = -(t + b) / (t - b);
    if (kFrustum.m_bOrtho)
    {
        kP.m[3][0] = bSwap ? fX : -fX;
        kP.m[3][1] = fY;
        // Depth runs linearly from 0 at near to 1 at far, and w stays 1, so there is no
        // perspective divide.
        kP.m[2][2] = 1.0f / (f - n);
        kP.m[3][2] = -n / (f - n);
        kP.m[3][3] = 1.0f;
    }
    else
    {
        kP.m[2][0] = bSwap ? fX : -fX;
        kP.m[2][1] = fY;
        // With n = 1 and f = 5, a depth of 1 gives 1.25 - 1.25 = 0, and a depth of 5 gives 6.25 -
        // 1.25 = 5, which the divide by w = 5 turns into 1.
        kP.m[2][2] = f / (f - n);
        kP.m[3][2] = -f * n / (f - n);
        // Copies the view depth into w, which the hardware divides by. The offsets sit in row 2
        // for the same reason: they are scaled by depth and survive the divide unchanged.
        kP.m[2][3] = 1.0f;
    }
    m_kProjection = kP;
    ApplyCameraTransform(D3DTS_PROJECTION, m_kProjection);
    // The port is measured against the current target, so the render-target group has to be begun
    // before the camera is set.
    SetDeviceViewport(kPort);
    if (m_spDeviceState)
        m_spDeviceState->SetCameraNearAndFar(n, f);
}

void NiDX9Renderer::Do_SetScreenSpaceCameraData(const NiViewportRect* pkPort)
{
    if (m_bDeviceLost)
        return;
    std::uint32_t uiWidth = 0, uiHeight = 0;
    GetTargetSize(uiWidth, uiHeight);
    // Set up every frame for the UI: while nothing changed the camera since, on a target of the same size, the
    // renderer and the device hold its matrices already and only the viewport is checked.
    if (!m_bScreenSpaceCameraHeld || uiWidth != m_uiScreenSpaceWidth || uiHeight != m_uiScreenSpaceHeight)
    {
        // Maps a screen running from 0 to 1 with y down to view space centred on 0 with y up: (0,
        // 0, 0) becomes (-0.5, 0.5, 1). The added depth of 1 puts z = 0 exactly on the near plane.
        m_kView = D3DMATRIX{{{1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, -0.5f, 0.5f, 1, 1}}};
        m_kInvView = D3DMATRIX{{{1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0.5f, 0.5f, -1, 1}}};
        ApplyCameraTransform(D3DTS_VIEW, m_kView);
        m_kWorldRight = NiVector3(1.0f, 0.0f, 0.0f);
        m_kWorldUp = NiVector3(0.0f, -1.0f, 0.0f);
        m_fNearDepth = 1.0f;
        m_fDepthRange = 9999.0f;
        D3DMATRIX kP{};
        kP.m[0][0] = 2.0f;
        kP.m[1][1] = 2.0f;
        // With near 1 and far 10000, view depth 1 gives 0 and view depth 10000 gives 9999 / 9999 =
        // 1.
        kP.m[2][2] = 1.0f / 9999.0f;
        kP.m[3][2] = -1.0f / 9999.0f;
        // Shifts the picture by half a pixel left and up: a pixel spans 2 / width in clip space,
        // so at width 800 the shift is 1 / 800. Direct3D 9 has pixel centres at whole coordinates,
        // and this lines texels up with them. The offsets depend on the target size, which is why
        // a new size rebuilds the matrices.
        kP.m[3][0] = uiWidth ? -1.0f / float(uiWidth) : 0.0f;
        kP.m[3][1] = uiHeight ? 1.0f / float(uiHeight) : 0.0f;
        kP.m[3][3] = 1.0f;
        m_kProjection = kP;
        ApplyCameraTransform(D3DTS_PROJECTION, m_kProjection);
        // If the device refused either matrix the set-up does not count as held, and the next call
        // tries again.
        m_bScreenSpaceCameraHeld = m_kAppliedView.bKnown && m_kAppliedProjection.bKnown;
        m_uiScreenSpaceWidth = uiWidth;
        m_uiScreenSpaceHeight = uiHeight;
    }
    // From 2^24 upwards a float no longer holds every whole number, so such sizes take the general
    // conversion, as does any explicit port.
    if (pkPort || ((uiWidth | uiHeight) >> 24) != 0)
    {
        SetDeviceViewport(pkPort ? *pkPort : NiViewportRect(), uiWidth, uiHeight);
    }
    else
    {
        // The whole target: what the conversions of the full rectangle give for any size a float holds exactly.
        m_kViewport.X = 0;
        m_kViewport.Y = 0;
        m_kViewport.Width = uiWidth;
        m_kViewport.Height = uiHeight;
        m_kViewport.MinZ = 0.0f;
        m_kViewport.MaxZ = 1.0f;
        ApplyViewport();
    }
    // Done on every call, outside the held check, and with the same near and far as the projection
    // above.
    if (m_spDeviceState)
        m_spDeviceState->SetCameraNearAndFar(1.0f, 10000.0f);
}

NiPixelData* NiDX9Renderer::TakeScreenShot(const NiPixelRect* pkScreenRect, const NiRenderTargetGroup* pkTarget)
{
    if (m_bDeviceLost)
        return nullptr;
    const NiRenderTargetGroup* pkGroup = pkTarget ? pkTarget : m_spDefaultGroup.Get();
    Ni2DBuffer* pkBuffer = pkGroup ? pkGroup->GetBuffer(0) : nullptr;
    auto* pkData =
        pkBuffer ? NiCastTo<NiDX92DBufferData>(static_cast<NiDX92DBufferData*>(pkBuffer->GetRendererData())) : nullptr;
    if (!pkData || !pkData->GetSurface() || !pkBuffer->GetPixelFormat())
        return nullptr;
    // Signed 64-bit sizes keep the comparisons with the rectangle's edges signed, so a negative
    // edge stays negative instead of turning into a huge unsigned number.
    const std::int64_t iWidth = pkBuffer->GetWidth(), iHeight = pkBuffer->GetHeight();
    RECT kRect{0, 0, LONG(iWidth), LONG(iHeight)};
    if (pkScreenRect)
    {
        if (pkScreenRect->m_iLeft >= iWidth || pkScreenRect->m_iTop >= iHeight)
            return nullptr;
        kRect.left = pkScreenRect->m_iLeft;
        kRect.top = pkScreenRect->m_iTop;
        // Right and bottom are clipped to the target: a rectangle from 700 to 900 on a target 800
        // wide copies 100 columns. Left and top are not clipped but refused below when negative.
        kRect.right = LONG(std::min<std::int64_t>(pkScreenRect->m_iRight, iWidth));
        kRect.bottom = LONG(std::min<std::int64_t>(pkScreenRect->m_iBottom, iHeight));
    }
    // An empty or inverted rectangle (or one starting left of or above the target) copies nothing.
    if (kRect.left < 0 || kRect.top < 0 || kRect.right <= kRect.left || kRect.bottom <= kRect.top)
        return nullptr;
    const std::uint32_t uiWidth = std::uint32_t(kRect.right - kRect.left);
    const std::uint32_t uiHeight = std::uint32_t(kRect.bottom - kRect.top);
    D3DLOCKED_RECT kLocked{};
    // Works only on a surface that can be locked; for others, such as multisampled render targets,
    // the lock fails and the result is null.
    if (FAILED(pkData->GetSurface()->LockRect(&kLocked, &kRect, D3DLOCK_READONLY)))
        return nullptr;
    NiPixelData* pkPixels = NiPixelData::Create(uiWidth, uiHeight, *pkBuffer->GetPixelFormat());
    if (pkPixels)
    {
        const std::size_t stRow = std::size_t(uiWidth) * pkPixels->GetPixelStride();
        const auto* pcSource = static_cast<const std::uint8_t*>(kLocked.pBits);
        std::uint8_t* pcDest = pkPixels->GetPixels();
        // Copied row by row because the surface's pitch can exceed the bytes of a row, while the
        // destination is packed. pBits already points at the rectangle's first pixel, so no offset
        // is added.
        for (std::uint32_t uiRow = 0; uiRow < uiHeight; ++uiRow)
            std::memcpy(pcDest + uiRow * stRow, pcSource + std::size_t(uiRow) * kLocked.Pitch, stRow);
    }
    // Also reached when no pixel data could be created, so the surface never stays locked.
    pkData->GetSurface()->UnlockRect();
    return pkPixels;
}

namespace
{
IDirect3DSurface9* SurfaceOf(const Ni2DBuffer* pkBuffer)
{
    auto* pkData = pkBuffer ? static_cast<NiDX92DBufferData*>(pkBuffer->GetRendererData()) : nullptr;
    return pkData ? pkData->GetSurface() : nullptr;
}
} // namespace

bool NiDX9Renderer::FastCopy(const Ni2DBuffer* pkSrc, Ni2DBuffer* pkDest, const NiPixelRect* pkSrcRect,
                             std::uint32_t uiDestX, std::uint32_t uiDestY)
{
    if (m_bDeviceLost)
        return false;
    if (!pkSrc || !pkDest || !pkSrc->GetRendererData() || !pkDest->GetRendererData())
    {
        DebugText("NiDX9Renderer::FastCopy> Failed - No RendererData found");
        return false;
    }
    const NiTexelFormat* pkSrcFormat = pkSrc->GetPixelFormat();
    const NiTexelFormat* pkDestFormat = pkDest->GetPixelFormat();
    // Formats have to be equal here, unlike in Copy, which leaves any conversion to StretchRect.
    if (!pkSrcFormat || !pkDestFormat || !(*pkSrcFormat == *pkDestFormat))
    {
        DebugText("NiDX9Renderer::FastCopy> Failed - Pixel formats do not match");
        return false;
    }
    IDirect3DSurface9* pkSrcSurface = SurfaceOf(pkSrc);
    IDirect3DSurface9* pkDestSurface = SurfaceOf(pkDest);
    if (!pkSrcSurface || !pkDestSurface)
    {
        DebugText("NiDX9Renderer::FastCopy> Failed - NULL Surface found");
        return false;
    }
    RECT kSrc{}, kDest{};
    if (pkSrcRect)
    {
        kSrc = RECT{pkSrcRect->m_iLeft, pkSrcRect->m_iTop, pkSrcRect->m_iRight, pkSrcRect->m_iBottom};
        // The destination takes its size from the source, so a copy with a rectangle never scales:
        // source columns 10 to 30 with uiDestX 100 fill 100 to 120. Without a rectangle whole
        // surfaces are used, and uiDestX and uiDestY have no effect.
        kDest = RECT{LONG(uiDestX), LONG(uiDestY), LONG(uiDestX + (pkSrcRect->m_iRight - pkSrcRect->m_iLeft)),
                     LONG(uiDestY + (pkSrcRect->m_iBottom - pkSrcRect->m_iTop))};
    }
    HRESULT hr = m_pkDevice->StretchRect(pkSrcSurface, pkSrcRect ? &kSrc : nullptr, pkDestSurface,
                                         pkSrcRect ? &kDest : nullptr, D3DTEXF_NONE);
    if (FAILED(hr))
    {
        DebugText("NiDX9Renderer::FastCopy> Failed StretchRect");
        return false;
    }
    return true;
}

bool NiDX9Renderer::Copy(const Ni2DBuffer* pkSrc, Ni2DBuffer* pkDest, const NiPixelRect* pkSrcRect,
                         const NiPixelRect* pkDestRect, std::uint32_t uiFilter)
{
    if (m_bDeviceLost)
        return false;
    IDirect3DSurface9* pkSrcSurface = SurfaceOf(pkSrc);
    IDirect3DSurface9* pkDestSurface = SurfaceOf(pkDest);
    if (!pkSrcSurface || !pkDestSurface)
    {
        DebugText("NiDX9Renderer::Copy> Failed - NULL Surface found");
        return false;
    }
    // Reading the sizes is fine here, since a null buffer would have given a null surface and
    // returned above. Rectangles of different sizes make StretchRect scale.
    RECT kSrc = pkSrcRect ? RECT{pkSrcRect->m_iLeft, pkSrcRect->m_iTop, pkSrcRect->m_iRight, pkSrcRect->m_iBottom}
                          : RECT{0, 0, LONG(pkSrc->GetWidth()), LONG(pkSrc->GetHeight())};
    RECT kDest = pkDestRect ? RECT{pkDestRect->m_iLeft, pkDestRect->m_iTop, pkDestRect->m_iRight, pkDestRect->m_iBottom}
                            : RECT{0, 0, LONG(pkDest->GetWidth()), LONG(pkDest->GetHeight())};
    // 1 selects point and 2 linear filtering; any other value means no filter.
    D3DTEXTUREFILTERTYPE eFilter = uiFilter == 1 ? D3DTEXF_POINT : uiFilter == 2 ? D3DTEXF_LINEAR : D3DTEXF_NONE;
    if (FAILED(m_pkDevice->StretchRect(pkSrcSurface, &kSrc, pkDestSurface, &kDest, eFilter)))
    {
        DebugText("NiDX9Renderer::Copy> Failed StretchRect");
        return false;
    }
    return true;
}

void NiDX9Renderer::TransformToD3DMatrix(D3DMATRIX& kMatrix, const NiSpatialTransform& kTransform)
{
    const float fScale = kTransform.m_fScale;
    for (int i = 0; i < 3; ++i)
    {
        // The indices are swapped because the engine's rotation acts on column vectors and
        // Direct3D multiplies row vectors. Scale touches only the rotation part: scale 2, no
        // rotation and a translation of 10 along x take x = 1 to 12.
        kMatrix.m[i][0] = fScale * kTransform.m_kRotate.GetEntry(0, i);
        kMatrix.m[i][1] = fScale * kTransform.m_kRotate.GetEntry(1, i);
        kMatrix.m[i][2] = fScale * kTransform.m_kRotate.GetEntry(2, i);
        kMatrix.m[i][3] = 0.0f;
    }
    kMatrix.m[3][0] = kTransform.m_kTranslate.x;
    kMatrix.m[3][1] = kTransform.m_kTranslate.y;
    kMatrix.m[3][2] = kTransform.m_kTranslate.z;
    kMatrix.m[3][3] = 1.0f;
}

void NiDX9Renderer::SetModelTransform(const NiSpatialTransform& kTransform, bool bPush)
{
    TransformToD3DMatrix(m_kWorld, kTransform);
    // Without bPush only the renderer's own copy and the values derived from it change, and the
    // device keeps its previous world matrix.
    if (bPush && m_pkDevice)
        m_pkDevice->SetTransform(D3DTS_WORLD, &m_kWorld);
    if (m_spDeviceState)
        m_spDeviceState->SetNormalizeFromScale(kTransform);
    // The inverse of a rotation is its transpose: row i of R dotted with the vector.
    auto ToModel = [&kTransform](const NiVector3& kWorldVector)
    {
        const NiMatrix3x3& kR = kTransform.m_kRotate;
        // Scale and translation are left out, so the results are pure directions and keep their
        // length. Each component gathers the entries that share its second index.
        return NiVector3(kR.GetEntry(0, 0) * kWorldVector.x + kR.GetEntry(1, 0) * kWorldVector.y +
                             kR.GetEntry(2, 0) * kWorldVector.z,
                         kR.GetEntry(0, 1) * kWorldVector.x + kR.GetEntry(1, 1) * kWorldVector.y +
                             kR.GetEntry(2, 1) * kWorldVector.z,
                         kR.GetEntry(0, 2) * kWorldVector.x + kR.GetEntry(1, 2) * kWorldVector.y +
                             kR.GetEntry(2, 2) * kWorldVector.z);
    };
    m_kModelRight = ToModel(m_kWorldRight);
    m_kModelUp = ToModel(m_kWorldUp);
}

void NiDX9Renderer::SetSkinnedModelTransforms(const NiSkinPartition::Partition& kPartition,
                                              const D3DMATRIX* pkBoneMatrices, std::uint32_t uiBoneMatrixCount,
                                              const NiSpatialTransform& kTransform)
{
    if (m_spDeviceState)
        m_spDeviceState->SetNormalizeFromScale(kTransform);
    // Kept in m_kWorld but not sent from here; the device's world slots receive the bone matrices
    // instead.
    TransformToD3DMatrix(m_kWorld, kTransform);
    // Partitions with more bones take their matrices as shader constants.
    if (!m_pkDevice || !pkBoneMatrices || !kPartition.m_pusBones || kPartition.m_usBones > 4)
        return;
    // Slots follow the partition's own numbering, and m_pusBones leads from there to the
    // skeleton's. With bones {7, 2}, slot 0 gets matrix 7 and slot 1 gets matrix 2.
    for (std::uint32_t ui = 0; ui < kPartition.m_usBones; ++ui)
    {
        const std::uint32_t uiBone = kPartition.m_pusBones[ui];
        // An index past the end of the supplied matrices is skipped rather than read, and its slot
        // keeps the matrix it had.
        if (uiBone < uiBoneMatrixCount)
            m_pkDevice->SetTransform(D3DTS_WORLDMATRIX(ui), &pkBoneMatrices[uiBone]);
    }
}
