/*
 * Turns a create request into a ship or sea monster that is registered with its manager. Validate
 * first fills the table records, then the table type picks a helper, which builds the object, sets
 * it up and offers it to the ship manager or, for a monster that is not ship shaped, to the actor
 * manager. A null from a helper ends the creation; otherwise the object goes through
 * FinishCreatedObject, so that call comes after registration. CreateToolShip takes the same route
 * for the player type alone and builds the avatar class.
 */
#include "AppCharacterTables.h"
#include "AppLog.h"
#include "CAppActorFactory.h"
#include "CAppActorManager.h"
#include "CAppAvatarShip.h"
#include "CAppDataTableManager.h"
#include "CAppMonsterShip.h"
#include "CAppNPCShip.h"
#include "CAppObjectResourceServices.h"
#include "CAppObjectServices.h"
#include "CAppOceanMonster.h"
#include "CAppShipModelCache.h"
#include "CAppShipObjectManager.h"
#include "CAppUserShip.h"
#include "NiNode.h"

namespace
{
using CreateInfo = CAppObjectFactoryBase::CreateInfo;

// Common set-up of a ship: ids, name, place, PvP values and the motion's headings.
void SetUpShip(CAppShipBase* pkShip, const CreateInfo& kInfo)
{
    pkShip->SetObjectID(kInfo.m_uiObjectID);
    pkShip->SetTableRecord(kInfo.m_usTableRecord);
    pkShip->SetSecondID(kInfo.m_uiSecondID);
    pkShip->SetName(CAppObjectFactoryBase::CharacterName(kInfo.m_iTableType, kInfo.m_usTableRecord));
    pkShip->SetupAt(CAppObjectFactoryBase::PositionOf(kInfo));
    pkShip->SetPvPState(kInfo.m_iPvPState);
    pkShip->SetAlignmentPoints(kInfo.m_iAlignmentPoints);
    // The request gives degrees and the motion takes radians, so 180 becomes about 3.1416. Both
    // headings get the same value, so the ship starts with no difference between them to turn
    // through.
    const float fHeading = kInfo.m_fHeading * CAppObjectFactoryBase::DEGREES_TO_RADIANS;
    pkShip->SetMotionHeading(fHeading);
    pkShip->SetDestHeading(fHeading);
}

// Hands the ship to its manager; a refused ship (the id is held already) is deleted and the held one kept.
CAppObjectBase* AddShip(CAppShipObjectManager::Kind eKind, CAppShipBase* pkShip)
{
    if (CAppShipObjectManager::GetInstance()->AddShip(eKind, pkShip))
        return pkShip;
    // A refused ship still belongs to this function. Its visuals are released while the object is
    // whole, then it is deleted, so after a null the caller must not touch the pointer it passed
    // in.
    pkShip->ReleaseVisuals();
    delete pkShip;
    return nullptr;
}

// A player ship: of the avatar ship class for the tool's test ships, which the sea control steers, otherwise of
// the user ship class (another player's ship).
CAppObjectBase* CreatePlayerShip(const CreateInfo& kInfo, bool bAvatarClass)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    // Record 0 stands in for a missing hull row: with no row 7 but a row 0 the creation goes on,
    // and it fails only when both are missing. Just the existence is tested here; the ship keeps
    // record 7 as its table record.
    if (!pkTables->GetItemRecord(CAppShipModelCache::HULL_ITEM_KIND, kInfo.m_usTableRecord) &&
        !pkTables->GetItemRecord(CAppShipModelCache::HULL_ITEM_KIND, 0))
    {
        WriteLog("CAppUserShipFactory::CreateAvatarShip(const CAppObjectFactoryBase::CreateInfo& Info) : "
                 "if(!pkBodyItem)");
        return nullptr;
    }
    // The resource table has the same fallback to record 0 but is tested on its own, since a hull
    // can have an item row and no resource row.
    if (!pkTables->GetItemResRecord(CAppShipModelCache::HULL_ITEM_KIND, kInfo.m_usTableRecord) &&
        !pkTables->GetItemResRecord(CAppShipModelCache::HULL_ITEM_KIND, 0))
    {
        WriteLog("CAppUserShipFactory::CreateAvatarShip(const CAppObjectFactoryBase::CreateInfo& Info) : "
                 "if(!pkBodyItemRes)");
        return nullptr;
    }
    // Either class is filed as USER_SHIP below, so a look-up by kind does not tell a tool ship
    // from another player's.
    CAppUserShip* pkShip = bAvatarClass ? new CAppAvatarShip(kInfo.m_uiObjectID) : new CAppUserShip(kInfo.m_uiObjectID);
    SetUpShip(pkShip, kInfo);
    return AddShip(CAppShipObjectManager::USER_SHIP, pkShip);
}

// Takes over pkShip: it ends up with the manager or is deleted in AddShip. The model is a plain
// pointer here, and the caller's smart pointer keeps it alive during the call.
CAppObjectBase* CreateModelShip(const CreateInfo& kInfo, const CAppObjectFactoryBase::Records& kRecords,
                                CAppShipBase* pkShip, NiActorManager* pkModel, CAppShipObjectManager::Kind eKind)
{
    // Row, place, then model: the row gives the sizes and the turn rate of the agent PlaceAt makes.
    pkShip->SetCharData(kRecords.m_pkCharacter);
    SetUpShip(pkShip, kInfo);
    pkShip->PlaceAt(CAppObjectFactoryBase::PositionOf(kInfo));
    pkShip->SetModel(pkModel);
    // The scale is a percentage, so 150 gives 1.5. At 100 the node's own scale is left as it is.
    if (kRecords.m_pkResource->m_iScale != 100 && pkShip->GetNode())
        pkShip->GetNode()->SetScale(static_cast<float>(kRecords.m_pkResource->m_iScale) / 100.0f);
    CAppObjectBase* pkAdded = AddShip(eKind, pkShip);
    // On a refusal pkShip is already deleted, so the head height is updated only after the manager
    // has taken the ship.
    if (pkAdded)
        pkShip->UpdateHeadHeight();
    return pkAdded;
}

CAppObjectBase* CreateSeaMonster(const CreateInfo& kInfo, const CAppObjectFactoryBase::Records& kRecords)
{
    CAppOceanMonster* pkMonster = new CAppOceanMonster(kInfo.m_uiObjectID);
    pkMonster->SetObjectID(kInfo.m_uiObjectID);
    pkMonster->SetCharacterRecord(kRecords.m_pkCharacter);
    pkMonster->SetupAt(CAppObjectFactoryBase::PositionOf(kInfo));
    pkMonster->SetTableRecord(kInfo.m_usTableRecord);
    pkMonster->SetSecondID(kInfo.m_uiSecondID);
    pkMonster->SetName(CAppObjectFactoryBase::CharacterName(kInfo.m_iTableType, kInfo.m_usTableRecord));
    pkMonster->SetCharacterResRecord(kRecords.m_pkResource);
    pkMonster->SetHeading(kInfo.m_fHeading * CAppObjectFactoryBase::DEGREES_TO_RADIANS);
    pkMonster->SetPvPState(kInfo.m_iPvPState);
    pkMonster->SetAlignmentPoints(kInfo.m_iAlignmentPoints);
    // The manager is asked before the model is cloned, so a refused monster costs no clone and
    // only the bare object has to be undone.
    if (!CAppActorManager::GetInstance()->AddMonster(pkMonster))
    {
        pkMonster->ReleaseVisuals();
        delete pkMonster;
        return nullptr;
    }
    pkMonster->CreateModel(CAppObjectResourceServices::Get().CloneActorModel(kInfo.m_iTableType, kInfo.m_usTableRecord),
                           kRecords.m_pkResource->m_acModel, 0, 18, 1, kInfo.m_iAppear);
    return pkMonster;
}
} // namespace

CAppObjectBase* CAppUserShipFactory::CreateAvatarShip(const CreateInfo& kInfo)
{
    Records kRecords;
    // The record number fills both record arguments. On success the branches below read kRecords
    // without testing its pointers again, so nothing may use them before this check.
    if (!Validate(kInfo.m_iTableType, kInfo.m_usTableRecord, kInfo.m_usTableRecord, kRecords))
        return nullptr;
    CAppObjectBase* pkObject = nullptr;
    switch (kInfo.m_iTableType)
    {
    case obj_tbl_player:
        pkObject = CreatePlayerShip(kInfo, false);
        break;
    case obj_tbl_monster:
        // A nonzero value makes a monster ship with a ship model; zero makes an ocean monster,
        // which goes to the actor manager instead.
        if (kRecords.m_pkCharacter->m_iShipShaped != 0)
        {
            NiRefPtr<NiActorManager> spModel =
                CAppObjectResourceServices::Get().CreateShipModel(kInfo.m_iTableType, kInfo.m_usTableRecord);
            // Tested before the ship is allocated, so this return leaves nothing to free.
            if (!spModel)
            {
                ShowDataError("NiActorManagerPtr  - Table : %d, record : %d", kInfo.m_iTableType,
                              kInfo.m_usTableRecord);
                return nullptr;
            }
            pkObject = CreateModelShip(kInfo, kRecords, new CAppMonsterShip(kInfo.m_uiObjectID, kInfo.m_iTableType),
                                       spModel, CAppShipObjectManager::MONSTER_SHIP);
        }
        else
        {
            pkObject = CreateSeaMonster(kInfo, kRecords);
        }
        break;
    // The three types share one class and one kind, and the type passed to the constructor keeps
    // them apart. A missing model returns null without the data error that the monster branch
    // shows.
    case obj_tbl_merchant:
    case obj_tbl_guard:
    case obj_tbl_citizen:
    {
        NiRefPtr<NiActorManager> spModel =
            CAppObjectResourceServices::Get().CreateShipModel(kInfo.m_iTableType, kInfo.m_usTableRecord);
        if (!spModel)
            return nullptr;
        pkObject = CreateModelShip(kInfo, kRecords, new CAppNPCShip(kInfo.m_uiObjectID, kInfo.m_iTableType), spModel,
                                   CAppShipObjectManager::NPC_SHIP);
        break;
    }
    default:
        return nullptr;
    }
    // Null here means that the hull rows were missing or that the manager refused the object; the
    // helper has already cleaned up.
    if (!pkObject)
        return nullptr;
    return FinishCreatedObject(pkObject, kInfo, true);
}

CAppAvatarShip* CAppUserShipFactory::CreateToolShip(const CreateInfo& kInfo)
{
    // Other types are turned away before Validate runs, because only the player branch can build
    // the avatar class.
    if (kInfo.m_iTableType != obj_tbl_player)
        return nullptr;
    Records kRecords;
    if (!Validate(kInfo.m_iTableType, kInfo.m_usTableRecord, kInfo.m_usTableRecord, kRecords))
        return nullptr;
    CAppObjectBase* pkObject = CreatePlayerShip(kInfo, true);
    // The object was built as a CAppAvatarShip, so the checked cast matches its real type.
    return pkObject ? NiCastTo<CAppAvatarShip>(FinishCreatedObject(pkObject, kInfo, false)) : nullptr;
}
