// SeaDemo's harbour scenes: the installation's harbour and dock scenes with the player's ship as the port ship
// display and the dock's stats panel show it.
#include "SeaDemo.h"

#include "CAppAvatarShip.h"
#include "CAppDockShipInfo.h"
#include "CAppDockSystem.h"
#include "CAppPortShipDisplay.h"
#include "CAppShipData.h"
#include "CAppShipStatusWindow.h"
#include "CAppShipWindowHooksStub.h"
#include "CAppUserShip.h"
#include "DemoTown.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "SceneView.h"

namespace
{
// The port's moored ship is the avatar ship: the demo's own, placed on the spot the display asks for.
class HarbourHooks : public CAppShipWindowHooksStub
{
public:
    explicit HarbourHooks(CAppAvatarShip* pkAvatar) : m_pkAvatar(pkAvatar) {}
    CAppAvatarShip* CreateAvatarShipAt(const NiVector3& kAt) override
    {
        if (!m_pkAvatar)
            return nullptr;
        // As the client builds it: the ship and its node stand at the position.
        m_pkAvatar->PlaceAt(kAt);
        if (NiNode* pkNode = m_pkAvatar->GetNode())
        {
            pkNode->SetTranslate(kAt);
            pkNode->Update(0.0f);
        }
        return m_pkAvatar;
    }

private:
    CAppAvatarShip* m_pkAvatar;
};
} // namespace

bool SeaDemo::StartHarbour(bool bDock, const std::string& kScratch, std::string& kError)
{
    if (!m_pkAvatar)
    {
        kError = "the sea demo has not started";
        return false;
    }
    const std::string kMaps = kScratch + "/Data/Map";
    if (!DemoTown::WriteDemoHarbours(kMaps.c_str(), kError))
        return false;
    const char* pcScene = bDock ? DemoTown::DOCK_RES_NAME : DemoTown::HARBOUR_RES_NAME;
    const std::string kPath = kMaps + "/" + pcScene + "/" + pcScene + ".nif";
    NiObjectStream kStream;
    if (!kStream.Load(kPath.c_str()))
    {
        kError = kPath + ": " + kStream.GetMessage();
        return false;
    }
    m_spHarbour = kStream.GetObjectCount() > 0 ? NiCastTo<NiNode>(kStream.GetObjectAt(0)) : nullptr;
    if (!m_spHarbour)
    {
        kError = kPath + ": the first object is no scene root";
        return false;
    }
    // The spots are read from world positions.
    m_spHarbour->Update(m_fTime);

    // The fleet: one ship of the avatar's hull in slot 0, the current one.
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
    pkFleet->ResetSlots(2);
    CAppShipData* pkShip = pkFleet->GetOrCreateShip(0);
    pkShip->SetSlotIndex(0);
    for (int32_t i = 0; i < CAppShipData::SLOT_CNT; ++i)
        pkShip->SetPartItem(i, CAppShipData::EMPTY_ITEM);
    pkShip->SetPartItem(0, 1);
    pkShip->SetMaxDurability(1000);
    pkShip->SetCurDurability(1000);
    pkFleet->ShowShip(0);
    pkFleet->SelectShip(0);

    m_upHarbourHooks = std::make_unique<HarbourHooks>(m_pkAvatar);
    CAppShipWindowHooks::SetHooks(m_upHarbourHooks.get());
    if (bDock)
    {
        // The dock's panel opens on the current ship: its preview is made on "ship_dummy" (the dock scene's ship
        // place lies at the origin, where the panel puts it without a stage's scene) and hangs in the dock here.
        CAppDockShipInfo* pkPanel = CAppDockShipInfo::GetInstance();
        pkPanel->Open();
        CAppUserShip* pkPreview = pkPanel->GetPreviewShip();
        if (!pkPreview || !pkPreview->GetNode())
        {
            kError = "the dock panel made no preview ship";
            return false;
        }
        NiRefPtr<NiNode> spNode = pkPreview->GetNode();
        if (NiNode* pkParent = spNode->GetParent())
            pkParent->RemoveChildNode(spNode);
        m_spHarbour->AddChildNode(spNode);
        m_pkHarbourShip = pkPreview;
    }
    else
    {
        // The avatar leaves the sea for the harbour, where the port ship display moors it.
        NiRefPtr<NiNode> spNode = m_pkAvatar->GetNode();
        m_spRoot->RemoveChildNode(spNode);
        m_spHarbour->AddChildNode(spNode);
        CAppPortShipDisplay::GetInstance()->Setup(m_spHarbour);
        if (CAppPortShipDisplay::GetInstance()->GetObjectID(0) != int32_t(AVATAR_ID))
        {
            kError = "the port ship display moored no ship";
            return false;
        }
        m_pkHarbourShip = m_pkAvatar;
    }
    // The ship's node takes its place and size as its frame update sets them.
    m_pkHarbourShip->Update(m_fTime, 0.0f);
    m_spHarbour->Update(m_fTime);
    m_upHarbourView = std::make_unique<SceneView>();
    m_upHarbourView->AddSceneRoot(m_spHarbour);
    return true;
}

void SeaDemo::DrawHarbour(NiRenderer* pkRenderer, float fAspect)
{
    if (!m_upHarbourView)
        return;
    SceneViewSettings kSettings;
    kSettings.kCamera = "main Camera";
    kSettings.fTime = m_fTime;
    std::string kError;
    SceneViewStats kStats;
    if (m_upHarbourView->Prepare(kSettings, fAspect, kError))
        m_upHarbourView->Draw(pkRenderer, kStats);
}

void SeaDemo::ReleaseHarbour()
{
    m_upHarbourView.reset();
    m_pkHarbourShip = nullptr;
    // The dock's previews leave the scene as they go; the avatar goes back to the sea.
    CAppDockShipInfo::DestroyInstance();
    CAppDockSystem::DestroyInstance();
    CAppPortShipDisplay::DestroyInstance();
    CAppShipStatusWindow::DestroyInstance();
    if (m_spHarbour && m_pkAvatar && m_pkAvatar->GetNode() && m_pkAvatar->GetNode()->GetParent() == m_spHarbour)
    {
        NiRefPtr<NiNode> spNode = m_pkAvatar->GetNode();
        m_spHarbour->RemoveChildNode(spNode);
        m_spRoot->AddChildNode(spNode);
    }
    m_spHarbour = nullptr;
    if (m_upHarbourHooks)
        CAppShipWindowHooks::SetHooks(nullptr);
    m_upHarbourHooks.reset();
}
