// UIDynamicImage: a static image whose texture is rendered at run time: a small 3D scene (a model such as the
// preview of the player's ship) drawn into a rendered texture through an orbit camera, once per frame by the
// owning window before the UI is drawn. The wheel changes the camera distance. A clone is a plain static image
// with a copy of the current picture. Its type record names UIObjectBase. Main thread only.
//
// The camera and the model belong to the world's systems; the image reaches them through the two interfaces
// below and holds a counted reference to the model and a plain pointer to the camera.
#pragma once

#include <cstdint>

#include "NiFrustumCuller.h"
#include "NiRefCountedBase.h"
#include "NiVisibleArray.h"
#include "UIStaticImage.h"

class NiAVObject;
class NiCamera;
class NiRenderedTexture;
class NiRenderTargetGroup;

// The orbit camera the image renders through.
class UIDynamicImageCamera
{
public:
    virtual ~UIDynamicImageCamera() = default;
    virtual void SetYaw(float fRadians) = 0;
    virtual void SetPitch(float fRadians) = 0;
    virtual void SetTargetOffset(float fX, float fY, float fZ) = 0;
    virtual void UpdateOrbit(float fDeltaYaw, float fDeltaPitch, float fZoom, std::int32_t iApply, float fX,
                             float fY) = 0;
    // Changes the camera distance by the wheel's sign.
    virtual bool OnMouseWheel(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) = 0;
    virtual NiCamera* GetNiCamera() = 0;
};

// The shown model: counted, updated each frame, with its scene root.
class UIDynamicImageModel : public NiRefCountedBase
{
public:
    virtual void Update(float fTime) = 0;
    virtual NiAVObject* GetSceneRoot() = 0;
};

class UIDynamicImage : public UIStaticImage
{
    NiDeclareTypeRecord(UIDynamicImage, UIObjectBase)

public:
    static constexpr std::uint32_t VISIBLE_ARRAY_SIZE = 1024;

    UIDynamicImage();
    ~UIDynamicImage() override;

    // The model's update and its scene's, while the image and its parent are shown.
    void Update(float fTime, float fDelta) override;
    // Handled, nothing else.
    bool OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // To the camera's wheel handler; handled.
    bool OnMouseWheel(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // The base test: the image takes the mouse even without command links.
    UIObjectBase* HitTest(std::int16_t sX, std::int16_t sY) override;

    // A rendered texture of the size named "DynamicImage" with its render target, shown as the picture; false
    // without a renderer or when the renderer makes no texture or target.
    bool CreateRenderTexture(std::int32_t iWidth, std::int32_t iHeight);
    // Keeps the camera and gives it the image's yaw, pitch and view height; a null camera is ignored.
    void SetTargetCamera(UIDynamicImageCamera* pkCamera);
    UIDynamicImageCamera* GetTargetCamera() const { return m_pkCamera; }
    void SetModel(UIDynamicImageModel* pkModel);
    UIDynamicImageModel* GetModel() const;
    // Renders the scene into the texture with a transparent clear, restoring the background colour; no render
    // target group is in use afterwards.
    void Render(NiRenderer* pkRenderer);
    void ReleaseRenderTexture();
    NiRenderedTexture* GetRenderedTexture() const;
    NiRenderTargetGroup* GetRenderTarget() const;

    // Camera values of the layout ("CameraInfo"): radians and units.
    void SetCameraInfo(float fPitch, float fYaw, float fViewHeight, float fZoom);
    float GetPitch() const { return m_fPitch; }
    float GetYaw() const { return m_fYaw; }
    float GetViewHeight() const { return m_fViewHeight; }
    float GetZoom() const { return m_fZoom; }

private:
    float m_fPitch = 0.0f;
    float m_fYaw = 0.0f;
    float m_fViewHeight = 0.0f;
    float m_fZoom = 0.0f;
    UIDynamicImageCamera* m_pkCamera = nullptr;
    NiRefPtr<UIDynamicImageModel> m_spModel;
    NiRefPtr<NiAVObject> m_spSceneRoot;
    NiVisibleArray m_kVisible;
    NiFrustumCuller m_kCuller;
    NiRefPtr<NiRenderedTexture> m_spTexture;
    NiRefPtr<NiRenderTargetGroup> m_spTarget;
};
