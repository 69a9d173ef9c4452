/*
 * Moors the player's current ship at the harbour's main spot and mirrors the fleet's slots in the
 * port's icon list. The scene root supplies the spot positions and the fleet window the selected
 * slot; PlaceShip joins the two and stills the avatar ship there. Setup has to run before Refresh
 * can moor anything, since PlaceShip gives up while the main spot is unknown.
 */
#include "CAppPortShipDisplay.h"

#include "AppGameAccessors.h"
#include "CAppAvatarShip.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppIconData.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppShipIconArray.h"
#include "CAppShipStatusWindow.h"
#include "CAppShipWindowHooks.h"
#include "NiNode.h"

namespace
{
const char* const s_apcSpotNames[CAppPortShipDisplay::SPOT_COUNT] = {
    "main ship", "sub ship-01", "sub ship-02", "sub ship-03", "sub ship-04", "sub ship-05"};
constexpr const char* PORT_ICON_LIST = "DID_PORTSHIPSLOTICONLISTDATA";
constexpr const char* PORT_ICON_ARRAY = "UID_PORT_HAVESHIP_ICONARRAY";
} // namespace

CAppPortShipDisplay::CAppPortShipDisplay()
{
    // GetInstance drops the pointer that new returns, so the object can be reached only because it
    // records itself here.
    ms_pkInstance = this;
    m_pkIcons = static_cast<CAppIconListData*>(m_kItems.Add(PORT_ICON_LIST, eICONLIST));
    if (m_pkIcons)
        m_pkIcons->SetSize(CAppShipIconArray::SLOT_COUNT);
}

CAppPortShipDisplay::~CAppPortShipDisplay()
{
    if (m_pkIcons)
        m_pkIcons->RemoveAll();
    m_pkIcons = nullptr;
    m_kItems.RemoveAll();
}

CAppPortShipDisplay* CAppPortShipDisplay::GetInstance()
{
    if (!ms_pkInstance)
        new CAppPortShipDisplay();
    return ms_pkInstance;
}

const char* CAppPortShipDisplay::GetSpotName(int32_t iSpot)
{
    return iSpot >= 0 && iSpot < SPOT_COUNT ? s_apcSpotNames[iSpot] : "";
}

bool CAppPortShipDisplay::HasSpot(int32_t iSpot) const
{
    return iSpot >= 0 && iSpot < SPOT_COUNT && m_abHasSpot[iSpot];
}

NiVector3 CAppPortShipDisplay::GetSpot(int32_t iSpot) const
{
    return HasSpot(iSpot) ? m_akSpots[iSpot] : NiVector3(0.0f, 0.0f, 0.0f);
}

int32_t CAppPortShipDisplay::GetObjectID(int32_t iSpot) const
{
    return iSpot >= 0 && iSpot < SPOT_COUNT ? m_aiObjectIDs[iSpot] : -1;
}

void CAppPortShipDisplay::Setup(NiNode* pkSceneRoot)
{
    for (int32_t i = 0; i < SPOT_COUNT; ++i)
    {
        NiAVObject* pkSpot = pkSceneRoot ? pkSceneRoot->FindObjectNamed(s_apcSpotNames[i]) : nullptr;
        m_abHasSpot[i] = pkSpot != nullptr;
        // The position is copied, so later calls to PlaceShip do not need the spot's node or the
        // scene root.
        m_akSpots[i] = pkSpot ? pkSpot->GetWorldTranslate() : NiVector3(0.0f, 0.0f, 0.0f);
        m_aiObjectIDs[i] = -1;
    }
    PlaceShip();
    FillIcons();
}

void CAppPortShipDisplay::Refresh()
{
    FillIcons();
    PlaceShip();
}

void CAppPortShipDisplay::FillIcons()
{
    CAppShipIconArray::FillList(m_pkIcons);
}

bool CAppPortShipDisplay::PlaceShip()
{
    UIIconArray* pkArray = CAppShipIconArray::Find(PORT_ICON_ARRAY);
    // The old mark goes before the checks, so a return without a current ship leaves no icon
    // marked.
    CAppShipIconArray::ClearSelection(pkArray);
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
    const uint8_t ucCurrent = pkFleet->GetSelectedSlot();
    if (!HasSpot(0) || ucCurrent == CAppShipStatusWindow::NO_SLOT || pkFleet->IsSlotWithoutShip(ucCurrent))
        return false;
    CAppAvatarShip* pkShip = CAppShipWindowHooks::Get().CreateAvatarShipAt(m_akSpots[0]);
    if (!pkShip)
        pkShip = GetAvatarShip();
    if (!pkShip)
        return false;

    // Moored: the motion stands where the hull is, and the ship neither sails nor bobs.
    NiNode* pkNode = pkShip->GetNode();
    CAppShipMotion* pkMotion = pkShip->GetShipMotion();
    // The hull's own position is preferred to the spot's, so the motion agrees with the model even
    // when the existing avatar ship was taken because the hook made none.
    const NiVector3 kHull = pkNode ? pkNode->GetWorldTranslate() : m_akSpots[0];
    if (pkMotion)
    {
        pkMotion->SetPosition(kHull);
        pkMotion->SetTargetPosition(kHull);
        pkMotion->SetSpeed(0.0f);
        // The wanted heading becomes the present one, so a turn still under way ends here.
        pkMotion->SetDestHeading(pkMotion->GetHeading());
    }
    pkShip->GetWaveFloat().SetEnabled(false);
    // The scale is set, not multiplied, so that placing the ship again after a change does not grow it.
    if (pkNode)
    {
        pkNode->SetScale(MOORED_SCALE);
        // SetScale changes only the local transform; Update carries it into the world transforms
        // of the node and its children.
        pkNode->Update(0.0f);
    }
    // The id is stored before the icon is marked, so a false result can still mean a moored ship:
    // when the array is missing or scrolled away from the slot, only the mark is lacking.
    m_aiObjectIDs[0] = static_cast<int32_t>(pkShip->GetObjectID());
    return CAppShipIconArray::Select(pkArray, ucCurrent);
}

bool CAppPortShipDisplay::SendSeaToPort()
{
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    CAppCommandBase* pkCommand = pkCommands ? pkCommands->CreateCommand("CID_SENDSEATOPORT") : nullptr;
    if (!pkCommand)
        return false;
    CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    CAppSceneBase* pkScene = pkScenes ? pkScenes->GetCurrentScene() : nullptr;
    NiNode* pkRoot = pkScene ? pkScene->GetSceneRoot() : nullptr;
    const char* pcName = pkRoot ? pkRoot->GetName().GetString() : nullptr;
    // Without a scene, root or name the request is still posted, with an empty argument.
    pkCommand->SetArgument(pcName ? pcName : "");
    CAppCommandQueue::GetInstance()->Post(0, pkCommand);
    return true;
}
