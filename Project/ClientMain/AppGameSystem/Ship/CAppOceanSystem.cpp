/*
 * Joins the player's ship control to the rest of the sea: the scene, the sound listener, the
 * target camera and the ships known by id. SetUserShip hands a ship to the control, after which
 * Update and WndProc pass frames and messages on to it. Calls that carry an object id look for the
 * ship in the control, the ship manager or the object registry. The control exists as long as the
 * system does, so the other methods use it without a null check.
 */
#include "CAppOceanSystem.h"

#include <cmath>

#include "CAppAvatarShip.h"
#include "CAppCameraManager.h"
#include "CAppFrameTimer.h"
#include "CAppMonsterShip.h"
#include "CAppObjectLootServices.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectServices.h"
#include "CAppShipGeneralBattleMode.h"
#include "CAppShipObjectManager.h"
#include "CAppShipServices.h"
#include "CAppSoundManager.h"
#include "CAppTargetCamera.h"
#include "CAppUserShipControl.h"
#include "NiAudioListener.h"
#include "NiMatrix3x3.h"
#include "NiNode.h"

CAppOceanSystem::CAppOceanSystem() : m_upControl(std::make_unique<CAppUserShipControl>())
{
    ms_pkInstance = this;
}

CAppOceanSystem::~CAppOceanSystem()
{
    // The control is destroyed first, while the other members still exist. The pivot must then be
    // taken off by hand, since the ship's node holds its own reference to it.
    m_upControl.reset();
    if (m_spListenerPivot && m_spListenerPivot->GetParent())
        m_spListenerPivot->GetParent()->RemoveChildNode(m_spListenerPivot);
}

CAppOceanSystem* CAppOceanSystem::GetInstance()
{
    // The constructor stores the new object in ms_pkInstance, so the result of new is not needed
    // here.
    if (!ms_pkInstance)
        new CAppOceanSystem();
    return ms_pkInstance;
}

void CAppOceanSystem::Reset()
{
    m_upControl->Reset();
}

// A ship without a node is still taken by the control, but the listener and the camera then stay
// where they were.
void CAppOceanSystem::SetUserShip(CAppAvatarShip* pkShip)
{
    if (!pkShip)
        return;
    m_upControl->SetShip(pkShip);
    NiNode* pkNode = pkShip->GetNode();
    if (!pkNode)
        return;
    // The sound listener rides on the ship, facing backwards: half a turn about the vertical. An earlier pivot
    // leaves its ship, so repeated calls leave no empty nodes behind.
    if (m_spListenerPivot && m_spListenerPivot->GetParent())
        m_spListenerPivot->GetParent()->RemoveChildNode(m_spListenerPivot);
    m_spListenerPivot = new NiNode(0);
    const float fAngle = 3.1415927f;
    m_spListenerPivot->SetRotate(NiMatrix3x3(std::cos(fAngle), std::sin(fAngle), 0.0f, -std::sin(fAngle),
                                             std::cos(fAngle), 0.0f, 0.0f, 0.0f, 1.0f));
    pkNode->AddChildNode(m_spListenerPivot);
    if (CAppSoundManager* pkSound = CAppSoundManager::GetInstancePointer())
        if (NiAudioListener* pkListener = pkSound->GetListener())
        {
            if (NiNode* pkOld = pkListener->GetParent())
                pkOld->RemoveChildNode(pkListener);
            m_spListenerPivot->AddChildNode(pkListener);
        }
    // The pivot and listener were just attached, so the node is updated now to give them their
    // place in the world without waiting for the next frame.
    pkNode->Update(CAppFrameTimer::GetGlobal().GetAccumTime());
    // The target camera follows the ship's camera attachment, keeping its own heading except at sea.
    if (CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer())
        if (CAppTargetCamera* pkTarget = pkCameras->GetTargetCamera())
        {
            // Without a camera attachment the camera follows the ship's own node.
            NiNode* pkAttach = pkShip->GetAttachNode(1);
            pkTarget->SetTarget(pkAttach ? pkAttach : pkNode,
                                GetShipWorld().GetWorldType() != CAppShipWorldServices::SEA_WORLD);
        }
}

// Each lookup runs only when the one before found no ship. An id that belongs to some other kind
// of object ends as null, because the casts check the type.
CAppShipBase* CAppOceanSystem::MoveShip(uint32_t uiObjectID, const NiVector3& kTarget, const NiVector3& kPosition,
                                        float fHeading, float fSpeed, float fTurnRate)
{
    // The controlled ship is the player's own; the others are the ship object manager's.
    CAppShipBase* pkShip = m_upControl->GetShip();
    if (!pkShip || pkShip->GetObjectID() != uiObjectID)
    {
        CAppShipObjectManager* pkShips = CAppShipObjectManager::GetInstancePointer();
        pkShip = pkShips ? NiCastTo<CAppShipBase>(pkShips->FindShip(uiObjectID)) : nullptr;
    }
    // A ship registered outside the ship groups (a sea object of another owner) is found in the registry.
    if (!pkShip)
        if (CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer())
            pkShip = NiCastTo<CAppShipBase>(pkRegistry->GetObject(uiObjectID));
    if (!pkShip)
        return nullptr;
    pkShip->PlaceShip(kTarget, kPosition, fHeading, fSpeed, fTurnRate);
    return pkShip;
}

void CAppOceanSystem::StopSteering(bool bStop)
{
    if (bStop)
        m_upControl->StopSteering();
}

void CAppOceanSystem::AttachShipGroups(NiNode* pkNode)
{
    CAppShipObjectManager* pkShips = CAppShipObjectManager::GetInstance();
    for (CAppShipObjectManager::Kind eKind :
         {CAppShipObjectManager::USER_SHIP, CAppShipObjectManager::MONSTER_SHIP, CAppShipObjectManager::NPC_SHIP})
    {
        CAppObjectGroup* pkGroup = pkShips->GetGroup(eKind);
        // A root has one parent at a time, so it leaves the old scene before it enters the new
        // one.
        pkGroup->DetachFrom();
        pkGroup->AttachTo(pkNode);
    }
}

void CAppOceanSystem::Update(float fAccumulateTime, float fDeltaTime)
{
    // In any other world the control keeps its ship but gets no frames; WndProc has no such check.
    const int32_t iWorld = GetShipWorld().GetWorldType();
    if (iWorld == CAppShipWorldServices::SEA_WORLD || iWorld == CAppShipWorldServices::SEA_TUTORIAL_WORLD)
        m_upControl->Update(fAccumulateTime, fDeltaTime);
}

bool CAppOceanSystem::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    return m_upControl->OnMessage(hWnd, uiMsg, wParam, lParam);
}

void CAppOceanSystem::RefreshCannonRange()
{
    // Mode 1 is the general mode, which the cast below relies on. In any other mode the call does
    // nothing.
    if (m_upControl->GetBattleMode() != 1)
        return;
    if (auto* pkMode = static_cast<CAppShipGeneralBattleMode*>(m_upControl->GetGeneralMode()))
        pkMode->SetCannonRange(float(GetShipArms().GetShipStatistic(CANNON_RANGE_STATISTIC)));
}

// The result tells whether the removal was dealt with, not whether the object is gone: a monster
// ship that has just begun to sink also gives true. The test for the controlled ship needs a
// non-null object, or an unknown id would match a control without a ship and return false for
// every kind.
bool CAppOceanSystem::OnRemoveObject(uint32_t uiKind, uint32_t uiObjectID)
{
    if (uiKind > 8 || uiKind == 6)
        return false;
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
    CAppShipObjectManager* pkShips = CAppShipObjectManager::GetInstance();
    // The controlled ship stays while the control holds it (its owner releases it).
    if (pkObject && pkObject == static_cast<CAppObjectBase*>(m_upControl->GetShip()))
        return false;
    // For a living monster ship this branch runs twice: the first call starts the sinking through
    // BeginRemove, and the second finds IsRemoved true and takes the ship out. Other ships of this
    // kind are removed at once.
    if (uiKind == 1)
    {
        if (!pkObject)
            return false;
        if (!NiIsKindOf(CAppMonsterShip::ms_kTypeRecord, pkObject))
            return pkShips->RemoveShip(pkObject);
        // Looting is closed only when this ship is its source, so looting from another object goes
        // on.
        if (CAppObjectLootServices::Get().IsLootSource(pkObject->GetObjectID()))
            CAppObjectLootServices::Get().CloseLooting();
        // A sunk ship goes now; otherwise it sinks first and its own removal comes back here.
        if (pkObject->IsRemoved())
            pkShips->RemoveShip(pkObject);
        else
            pkObject->BeginRemove();
        return true;
    }
    // Nothing is left to remove, which counts as success here, while kind 1 reports an unknown id
    // as false.
    if (!pkObject)
        return true;
    // The type test comes first, so RemoveShip is not called for an object that is not a ship.
    return NiIsKindOf(CAppShipBase::ms_kTypeRecord, pkObject) && pkShips->RemoveShip(pkObject);
}
