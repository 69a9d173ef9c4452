/*
 * Turns a pressed key into the creation record of a test ship and hands the built ship to the sea
 * control. FillInfo picks the record and GroundInfo adds the picked position and the id. The
 * remaining functions work on the finished ship, and ReleaseSeaControl undoes the hold that
 * MakeUserShip gave the ocean system on it.
 */
#include "AppSeaToolShip.h"

#include "CAppActorFactory.h"
#include "CAppAvatarShip.h"
#include "CAppFrameTimer.h"
#include "CAppOceanSystem.h"
#include "CAppShipBattleMode.h"
#include "CAppTownIdleState.h"
#include "CAppUserShipControl.h"
#include "CAppWorldStateHooks.h"
#include "NiNode.h"

namespace AppSeaToolShip
{
bool FillInfo(WPARAM wKey, uint16_t usRecordOfKey1, const NiVector3& kPoint, CAppObjectFactoryBase::CreateInfo& kInfo)
{
    // The record is reset before the key is checked, so the caller's old content is gone even when
    // the result is false.
    kInfo = CAppObjectFactoryBase::CreateInfo();
    switch (wKey)
    {
    case '1':
        kInfo.m_usTableRecord = usRecordOfKey1;
        break;
    case '2':
        kInfo.m_usTableRecord = 4;
        break;
    case '3':
        kInfo.m_usTableRecord = 9;
        break;
    default:
        return false;
    }
    kInfo.m_afPosition[0] = kPoint.x;
    kInfo.m_afPosition[1] = kPoint.y;
    kInfo.m_afPosition[2] = kPoint.z;
    kInfo.m_iPvPState = 4;
    // The four words after the alignment points.
    kInfo.m_iMaxHP = kInfo.m_iHP = kInfo.m_iMaxMP = kInfo.m_iMP = 100;
    return true;
}

bool GroundInfo(WPARAM wKey, uint16_t usRecordOfKey1, uint32_t uiID, CAppObjectFactoryBase::CreateInfo& kInfo)
{
    const CAppWorldStateHooks& kHooks = CAppWorldStateHooks::Get();
    NiVector3 kPoint(0.0f, 0.0f, 0.0f);
    // The key is checked before the pick, so another key costs no pick. The zero point is a
    // placeholder that the hook's result replaces below.
    if (!FillInfo(wKey, usRecordOfKey1, kPoint, kInfo) || !kHooks.m_pfnGroundPoint || !kHooks.m_pfnGroundPoint(kPoint))
        return false;
    kInfo.m_afPosition[0] = kPoint.x;
    kInfo.m_afPosition[1] = kPoint.y;
    kInfo.m_afPosition[2] = kPoint.z;
    kInfo.m_uiObjectID = uiID;
    return true;
}

void SetIdentity(CAppAvatarShip* pkShip, uint32_t uiID, uint16_t usRecord)
{
    pkShip->SetObjectID(uiID);
    // The cast makes the first argument -1.
    pkShip->SetShipInfo(static_cast<int16_t>(0xFFFF), usRecord, 2, 0);
}

void FillHP(CAppAvatarShip* pkShip)
{
    pkShip->SetMaxHP(SHIP_HP);
    CAppHPChange kChange;
    kChange.m_iNewHP = SHIP_HP;
    pkShip->ApplyHPChange(kChange);
}

void MakeUserShip(CAppAvatarShip* pkShip)
{
    // The model is drawn with the scene's actors.
    if (NiNode* pkNode = pkShip->GetNode())
        CAppTownIdleState::AttachToActorGroup(pkNode, CAppFrameTimer::GetGlobal().GetAccumTime());
    CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstance();
    CAppUserShipControl& kControl = pkOcean->GetUserShipControl();
    // The general mode gets the ship only if it could be created; the ocean system takes the ship
    // as the user's in either case.
    if (kControl.CreateGeneralMode(pkShip))
        kControl.GetGeneralMode()->SetShip(pkShip);
    pkOcean->SetUserShip(pkShip);
}

void ReleaseSeaControl()
{
    if (CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstancePointer())
    {
        pkOcean->Reset();
        pkOcean->GetUserShipControl().SetShip(nullptr);
    }
}
} // namespace AppSeaToolShip
