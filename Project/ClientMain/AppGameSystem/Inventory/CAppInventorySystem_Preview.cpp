// CAppInventorySystem: the preview ships of the owned-ship list, drawn into the preview control's own render
// target through the preview camera.
#include "CAppInventorySystem.h"

#include <memory>

#include "CAppCameraManager.h"
#include "CAppShipData.h"
#include "CAppShipStatusWindow.h"
#include "CAppTargetCamera.h"
#include "CAppUIManager.h"
#include "CAppUserShip.h"
#include "CAppWorldLight.h"
#include "NiCamera.h"
#include "NiNode.h"
#include "UIDynamicImage.h"

// The preview camera as the dynamic image drives it.
class InventoryPreviewCameraLink : public UIDynamicImageCamera
{
public:
    // The camera is borrowed and used without a null check, so it must outlive the link.
    explicit InventoryPreviewCameraLink(CAppTargetCamera* pkCamera) : m_pkCamera(pkCamera) {}
    void SetYaw(float fRadians) override { m_pkCamera->SetYaw(fRadians); }
    void SetPitch(float fRadians) override { m_pkCamera->SetPitch(fRadians); }
    void SetTargetOffset(float fX, float fY, float fZ) override { m_pkCamera->SetTargetOffset(NiVector3(fX, fY, fZ)); }
    // The last two values are ignored, and the orbit call gets fixed flags in their place.
    void UpdateOrbit(float fDeltaYaw, float fDeltaPitch, float fZoom, std::int32_t iApply, float, float) override
    {
        m_pkCamera->UpdateOrbit(fDeltaYaw, fDeltaPitch, fZoom, iApply != 0, true, false);
    }
    bool OnMouseWheel(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override
    {
        return m_pkCamera->OnMouseWheel(hWnd, uiMsg, wParam, lParam);
    }
    NiCamera* GetNiCamera() override { return m_pkCamera->GetNiCamera(); }

private:
    CAppTargetCamera* m_pkCamera;
};

// The shown preview ship as the dynamic image's model; the inventory owns the ship.
class InventoryPreviewShipModel : public UIDynamicImageModel
{
public:
    // Holds a plain pointer, so the model must be taken off the control before its ship is
    // deleted.
    explicit InventoryPreviewShipModel(CAppUserShip* pkShip) : m_pkShip(pkShip) {}
    void Update(float fTime) override
    {
        if (NiNode* pkNode = m_pkShip->GetNode())
            pkNode->Update(fTime);
    }
    NiAVObject* GetSceneRoot() override { return m_pkShip->GetNode(); }
    CAppUserShip* GetShip() const { return m_pkShip; }

private:
    CAppUserShip* m_pkShip;
};

// Bounds the access to m_apkPreviewShips, which must have at least this many entries.
static constexpr int32_t s_iPreviewSlots = 10;

// The link is declared after the camera it points to, so it is destroyed first. m_bLookedUp also
// records a failed search, which keeps ShowShipPreview from repeating it on each call.
struct CAppInventorySystem::PreviewView
{
    UIDynamicImage* m_pkControl = nullptr;
    bool m_bLookedUp = false;
    std::unique_ptr<CAppTargetCamera> m_upCamera;
    std::unique_ptr<InventoryPreviewCameraLink> m_upLink;
};

// Passing null clears the looked-up mark too, so the next ShowShipPreview searches for the control
// by name again. A new control gets the existing camera link at once.
void CAppInventorySystem::SetPreviewControl(UIDynamicImage* pkControl)
{
    if (!m_pkPreview)
        m_pkPreview = new PreviewView;
    m_pkPreview->m_pkControl = pkControl;
    m_pkPreview->m_bLookedUp = pkControl != nullptr;
    if (pkControl && m_pkPreview->m_upLink)
        pkControl->SetTargetCamera(m_pkPreview->m_upLink.get());
}

UIDynamicImage* CAppInventorySystem::GetPreviewControl() const
{
    return m_pkPreview ? m_pkPreview->m_pkControl : nullptr;
}

CAppUserShip* CAppInventorySystem::GetPreviewShip(int32_t iSlot) const
{
    return iSlot >= 0 && iSlot < s_iPreviewSlots ? m_apkPreviewShips[iSlot] : nullptr;
}

// Ships are built on first need and kept, so later part changes have to come through
// SetPreviewShipPart; a second call returns the same ship. A ship with nothing in part 0 is not
// built.
CAppUserShip* CAppInventorySystem::BuildPreviewShip(int32_t iSlot)
{
    if (iSlot < 0 || iSlot >= s_iPreviewSlots)
        return nullptr;
    if (m_apkPreviewShips[iSlot])
        return m_apkPreviewShips[iSlot];
    const CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
    const CAppShipData* pkData = pkFleet ? pkFleet->GetShip(iSlot) : nullptr;
    if (!pkData || pkData->GetPartItem(0) == CAppShipData::EMPTY_ITEM)
        return nullptr;
    CAppUserShip* pkShip = new CAppUserShip(static_cast<AppObjectID>(-1));
    for (int32_t iPart = 0; iPart < CAppShipData::SLOT_CNT; ++iPart)
    {
        const uint16_t usItem = pkData->GetPartItem(iPart);
        // A part without a model still names its item: the ship popup reads the parts from here.
        if (usItem != CAppShipData::EMPTY_ITEM &&
            !CAppInventoryEquipmentServices::Get().PutShipPart(*pkShip, iPart, usItem))
            pkShip->SetPartItem(iPart, usItem);
    }
    // A still ship: its display state and no ocean motion.
    pkShip->SetSubAction(0);
    pkShip->GetWaveFloat().SetEnabled(false);
    if (NiNode* pkNode = pkShip->GetNode())
    {
        if (CAppWorldLight* pkLight = CAppWorldLight::GetInstancePointer())
            pkLight->ApplyToNode(pkNode);
        // Updating with time 0 brings the node's world transforms up to date before the first
        // draw.
        pkNode->Update(0.0f);
    }
    m_apkPreviewShips[iSlot] = pkShip;
    return pkShip;
}

// Changes only a ship that is already built; otherwise the call does nothing, and a later build
// reads the parts from the ship data. An index of -1 detaches the part, and a part that is already
// fitted is not put on again.
void CAppInventorySystem::SetPreviewShipPart(int32_t iSlot, int32_t iPart, int32_t iIndex)
{
    CAppUserShip* pkShip = GetPreviewShip(iSlot);
    if (!pkShip || iPart < 0 || iPart >= CAppShipData::SLOT_CNT)
        return;
    if (iIndex == -1)
        pkShip->DetachPart(iPart);
    else if (pkShip->GetPartCode(iPart) != static_cast<uint16_t>(iIndex) &&
             !CAppInventoryEquipmentServices::Get().PutShipPart(*pkShip, iPart, static_cast<uint16_t>(iIndex)))
        pkShip->SetPartItem(iPart, static_cast<uint16_t>(iIndex));
}

// Finds the control once, puts the chosen ship on it and sets up the camera the first time a ship
// can be shown. Slot 255 leaves the present preview as it is.
void CAppInventorySystem::ShowShipPreview(int32_t iSlot)
{
    if (iSlot == 255)
        return;
    if (!m_pkPreview)
        m_pkPreview = new PreviewView;
    if (!m_pkPreview->m_bLookedUp)
    {
        m_pkPreview->m_bLookedUp = true;
        CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
        UIObjectBase* pkObject = pkUI ? pkUI->FindObject("UID_PREVIEWSHIP") : nullptr;
        m_pkPreview->m_pkControl = pkObject && NiIsKindOf(UIDynamicImage::ms_kTypeRecord, pkObject)
                                       ? static_cast<UIDynamicImage*>(pkObject)
                                       : nullptr;
        // A control found again after a reset gets the camera the inventory keeps.
        if (m_pkPreview->m_pkControl && m_pkPreview->m_upLink)
            m_pkPreview->m_pkControl->SetTargetCamera(m_pkPreview->m_upLink.get());
    }
    UIDynamicImage* pkControl = m_pkPreview->m_pkControl;
    if (!pkControl || !m_pkShipList)
        return;
    // A ship that cannot be built clears the model, so the previous ship does not stay on display.
    CAppUserShip* pkShip = BuildPreviewShip(iSlot);
    pkControl->SetModel(pkShip ? new InventoryPreviewShipModel(pkShip) : nullptr);
    // The camera is made once, with the first ship that could be built, and kept from then on.
    if (!pkShip || m_pkPreview->m_upCamera)
        return;
    NiCamera* pkCamera = new NiCamera;
    pkCamera->SetName("PreviewShipCamera");
    const CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    const NiCamera* pkMain = pkCameras ? pkCameras->GetCurrentNiCamera() : nullptr;
    // Without a world camera (before the first map) a plain perspective view.
    pkCamera->SetViewFrustum(pkMain ? pkMain->GetViewFrustum()
                                    : NiViewFrustum(-0.4f, 0.4f, 0.3f, -0.3f, 1.0f, 100000.0f, false));
    m_pkPreview->m_upCamera = std::make_unique<CAppTargetCamera>(pkCamera);
    NiNode* pkRoot = pkShip->GetNode();
    // The camera aims at the ship's node named "camera", or at the ship's root when there is none.
    NiAVObject* pkTarget = pkRoot ? pkRoot->FindObjectNamed("camera") : nullptr;
    m_pkPreview->m_upCamera->SetTarget(pkTarget ? pkTarget : pkRoot,
                                       CAppInventoryWorldServices::Get().GetWorldType() != 2);
    m_pkPreview->m_upCamera->SetObstacleCheck(false);
    m_pkPreview->m_upCamera->SetShakeEnabled(false);
    // The link stores the camera's raw pointer, so the camera has to exist first.
    m_pkPreview->m_upLink = std::make_unique<InventoryPreviewCameraLink>(m_pkPreview->m_upCamera.get());
    pkControl->SetTargetCamera(m_pkPreview->m_upLink.get());
}

// Draws only when the control is shown and has both a model and a camera, and not while the
// inventory window is hidden.
void CAppInventorySystem::RenderShipPreview(NiRenderer* pkRenderer)
{
    UIDynamicImage* pkControl = m_pkPreview ? m_pkPreview->m_pkControl : nullptr;
    if (!pkRenderer || !pkControl || !pkControl->IsShow() || !m_pkPreview->m_upCamera || !pkControl->GetModel())
        return;
    if (m_apkViewWindows[0] && !m_apkViewWindows[0]->IsShow())
        return;
    // The texture is created at the first draw, in the control's size. If that fails, the draw is
    // skipped and the next call tries again.
    if (!pkControl->GetRenderTarget())
    {
        const UIPoint kSize = pkControl->GetSize();
        if (!pkControl->CreateRenderTexture(kSize.x, kSize.y))
            return;
    }
    pkControl->Render(pkRenderer);
}

void CAppInventorySystem::DestroyPreviewShip(int32_t iSlot)
{
    CAppUserShip* pkShip = GetPreviewShip(iSlot);
    if (!pkShip)
        return;
    UIDynamicImage* pkControl = m_pkPreview ? m_pkPreview->m_pkControl : nullptr;
    // The model has to go before its ship is deleted, as it keeps a raw pointer to it. The cast
    // holds only as long as each model set on this control is an InventoryPreviewShipModel.
    if (pkControl && pkControl->GetModel() &&
        static_cast<InventoryPreviewShipModel*>(pkControl->GetModel())->GetShip() == pkShip)
        pkControl->SetModel(nullptr);
    delete pkShip;
    m_apkPreviewShips[iSlot] = nullptr;
}

void CAppInventorySystem::DestroyPreviewShips()
{
    for (int32_t i = 0; i < s_iPreviewSlots; ++i)
        DestroyPreviewShip(i);
    // The control is forgotten; the camera stays with the inventory, since a control keeps the one it was given.
    if (m_pkPreview)
    {
        if (m_pkPreview->m_pkControl)
            m_pkPreview->m_pkControl->SetModel(nullptr);
        m_pkPreview->m_pkControl = nullptr;
        m_pkPreview->m_bLookedUp = false;
    }
}

// The ships go first, because DestroyPreviewShips still needs m_pkPreview to reach the control.
// The delete then frees the link and the camera, and the null pointer lets a later call create a
// new view.
void CAppInventorySystem::ReleasePreviewView()
{
    DestroyPreviewShips();
    delete m_pkPreview;
    m_pkPreview = nullptr;
}

// Turns by 0.08726646 radians, which is 5 degrees, so 72 calls add up to a full circle. The step
// is per call, not per second, so the speed follows how often this is called.
void CAppInventorySystem::UpdatePreviewCamera()
{
    if (m_ucPreviewRotation && m_pkPreview && m_pkPreview->m_upCamera)
        m_pkPreview->m_upCamera->UpdateOrbit(0.08726646f, 0.0f, 1.0f, false, true, false);
}
