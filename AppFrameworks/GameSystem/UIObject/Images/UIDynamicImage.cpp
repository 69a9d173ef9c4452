/*
 * Draws a small scene into a texture of its own and shows that texture as its picture. Render
 * makes the texture and its target when there is no picture yet, then clears the target and
 * submits the scene through the camera. SetModel and SetTargetCamera supply the scene and the
 * view; while one of them is lacking, Render still clears the texture. Update and Render do
 * nothing while the image or its parent is hidden.
 */
#include "UIDynamicImage.h"

#include "NiAVObject.h"
#include "NiCullAndDraw.h"
#include "NiRenderTargetGroup.h"
#include "NiRenderedTexture.h"
#include "NiRenderer.h"

// The culler is given the address of the visible array, so m_kVisible must stay declared before
// m_kCuller: members are constructed in declaration order.
UIDynamicImage::UIDynamicImage() : m_kVisible(VISIBLE_ARRAY_SIZE, VISIBLE_ARRAY_SIZE), m_kCuller(&m_kVisible) {}

UIDynamicImage::~UIDynamicImage() = default;

UIDynamicImageModel* UIDynamicImage::GetModel() const
{
    return m_spModel;
}

NiRenderedTexture* UIDynamicImage::GetRenderedTexture() const
{
    return m_spTexture;
}

NiRenderTargetGroup* UIDynamicImage::GetRenderTarget() const
{
    return m_spTarget;
}

void UIDynamicImage::SetCameraInfo(float fPitch, float fYaw, float fViewHeight, float fZoom)
{
    // Only stored here: a camera that is already set gets new values at the next SetTargetCamera
    // call.
    m_fPitch = fPitch;
    m_fYaw = fYaw;
    m_fViewHeight = fViewHeight;
    m_fZoom = fZoom;
}

bool UIDynamicImage::CreateRenderTexture(std::int32_t iWidth, std::int32_t iHeight)
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    // The upper limit is the largest 16-bit value, as the size is passed to SetImage as
    // std::int16_t.
    if (pkRenderer == nullptr || iWidth <= 0 || iHeight <= 0 || iWidth > 0x7FFF || iHeight > 0x7FFF)
        return false;
    NiTexture::FormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = NiTexture::PL_TRUE_COLOR_32;
    kPrefs.m_eAlphaFormat = NiTexture::AF_SMOOTH;
    kPrefs.m_eMipMapped = NiTexture::MM_DEFAULT;
    NiRefPtr<NiRenderedTexture> spTexture = NiRenderedTexture::Create(
        static_cast<std::uint32_t>(iWidth), static_cast<std::uint32_t>(iHeight), pkRenderer, kPrefs);
    if (!spTexture)
        return false;
    spTexture->SetName("DynamicImage");
    NiRefPtr<NiRenderTargetGroup> spTarget =
        NiRenderTargetGroup::Create(spTexture->GetBuffer(), pkRenderer, true, true);
    if (!spTarget)
        return false;
    // The members change only once both objects exist, so a failed creation leaves the former pair
    // in place.
    m_spTexture = spTexture;
    m_spTarget = spTarget;
    return SetImage(m_spTexture, 0, 0, static_cast<std::int16_t>(iWidth), static_cast<std::int16_t>(iHeight));
}

void UIDynamicImage::ReleaseRenderTexture()
{
    m_spTarget = nullptr;
    m_spTexture = nullptr;
    ClearImage();
    m_pkCamera = nullptr;
}

void UIDynamicImage::SetTargetCamera(UIDynamicImageCamera* pkCamera)
{
    if (pkCamera == nullptr)
        return;
    m_pkCamera = pkCamera;
    m_pkCamera->SetYaw(m_fYaw);
    m_pkCamera->SetPitch(m_fPitch);
    m_pkCamera->SetTargetOffset(0.0f, 0.0f, m_fViewHeight);
    m_pkCamera->UpdateOrbit(0.0f, 0.0f, 1.0f, 1, 0.0f, 0.0f);
}

void UIDynamicImage::SetModel(UIDynamicImageModel* pkModel)
{
    m_spModel = pkModel;
    // The root is fetched once; a model that changes its root has to be set again.
    m_spSceneRoot = pkModel != nullptr ? pkModel->GetSceneRoot() : nullptr;
}

void UIDynamicImage::Update(float fTime, float)
{
    UIObjectBase* pkParent = GetParent();
    if (pkParent == nullptr || !pkParent->IsShow() || !IsShow() || !m_spModel)
        return;
    m_spModel->Update(fTime);
    if (m_spSceneRoot)
        m_spSceneRoot->Update(fTime, true);
}

void UIDynamicImage::Render(NiRenderer* pkRenderer)
{
    UIObjectBase* pkParent = GetParent();
    if (pkRenderer == nullptr || pkParent == nullptr || !pkParent->IsShow() || !IsShow())
        return;
    // The size is taken at creation only, so a later change of the rectangle keeps the existing
    // texture. A failed creation is tried again on the next call.
    if (GetScreenImage() == nullptr && !CreateRenderTexture(GetRect().GetWidth(), GetRect().GetHeight()))
        return;
    if (!m_spTarget)
        return;
    NiColorA kSaved;
    pkRenderer->GetBackgroundColor(kSaved);
    // The clear uses the renderer's background colour; alpha 0 leaves pixels without geometry
    // transparent. The saved colour is put back below even when the target could not be begun.
    pkRenderer->SetBackgroundColor(NiColorA(0.0f, 0.0f, 0.0f, 0.0f));
    if (pkRenderer->IsRenderTargetGroupInUse())
        pkRenderer->EndUsingRenderTargetGroup();
    if (pkRenderer->BeginUsingRenderTargetGroup(m_spTarget, NiRenderer::CLEAR_ALL))
    {
        if (m_spSceneRoot && m_pkCamera != nullptr)
            NiCullAndSubmitScene(m_pkCamera->GetNiCamera(), m_spSceneRoot, &m_kCuller, &m_kVisible);
        pkRenderer->EndUsingRenderTargetGroup();
    }
    pkRenderer->SetBackgroundColor(kSaved);
}

bool UIDynamicImage::OnMouseMove(HWND, UINT, WPARAM, LPARAM)
{
    return true;
}

bool UIDynamicImage::OnMouseWheel(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (m_pkCamera != nullptr)
        m_pkCamera->OnMouseWheel(hWnd, uiMsg, wParam, lParam);
    return true;
}

UIObjectBase* UIDynamicImage::HitTest(std::int16_t sX, std::int16_t sY)
{
    return UIObjectBase::HitTest(sX, sY);
}
