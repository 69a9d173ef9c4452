/*
 * Turns a creation request into a live game object: checks the request against the data tables,
 * takes an actor from the pool or makes a new one, fills it, hands it to its manager and finishes
 * it. MakeActor picks the path by table type, and each path returns null when the manager refuses
 * the object, having disposed of it first. Accepted objects all pass through FinishCreatedObject,
 * which registers them and sets their points and state flags. Create is the way in and uses the
 * factory installed by SetFactory, or else a default one.
 */
#include "CAppActorFactory.h"

#include "AppCharacterTables.h"
#include "AppObjectDefine.h"
#include "CAppActorManager.h"
#include "CAppActorPool.h"
#include "CAppDataTableManager.h"
#include "CAppGroundObject.h"
#include "CAppGroundObjectManager.h"
#include "CAppMonsterActor.h"
#include "CAppNPCActor.h"
#include "CAppObjectEffectServices.h"
#include "CAppObjectNpcServices.h"
#include "CAppObjectPetServices.h"
#include "CAppObjectResourceServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectStateFlags.h"
#include "CAppObjectWorldServices.h"
#include "CAppPetActor.h"
#include "CAppUserActor.h"
#include "NiNode.h"

namespace
{
using CreateInfo = CAppObjectFactoryBase::CreateInfo;

// Releases an object its manager refused (its id is held already): the held object stays.
void ReleaseRefused(CAppObjectBase* pkObject)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstance();
    // Unregisters only if the id leads to this very object. When another object holds the id,
    // removing the entry would make that one unreachable.
    if (pkRegistry->GetObject(pkObject->GetObjectID()) == pkObject)
        pkRegistry->Unregister(pkObject->GetObjectID());
    pkObject->ReleaseVisuals();
    CAppActorPool::GetInstance()->Release(pkObject);
}

void PlaceActor(CAppActorBase* pkActor, const CreateInfo& kInfo)
{
    pkActor->SetupAt(CAppObjectFactoryBase::PositionOf(kInfo));
    // The request gives the heading in degrees and the actor takes radians: 90 becomes about
    // 1.571.
    pkActor->SetHeading(kInfo.m_fHeading * CAppObjectFactoryBase::DEGREES_TO_RADIANS);
    pkActor->SetPvPState(kInfo.m_iPvPState);
}

void ApplyResourceScale(CAppObjectBase* pkObject, const CAppCharacterResRecord* pkResource)
{
    // The scale is a percentage: 150 gives 1.5, and 100 leaves the node alone. Dividing as float
    // matters, since an integer 150 / 100 would give 1.
    if (pkResource->m_iScale != 100 && pkObject->GetNode())
        pkObject->GetNode()->SetScale(static_cast<float>(pkResource->m_iScale) / 100.0f);
}

// Builds a player from its root class, not from the class index of the request: the class record,
// the table record and the pool lookup all use iRootClass.
CAppObjectBase* CreateUser(const CreateInfo& kInfo, bool bUsePool, const CAppObjectFactoryBase::Records& kRecords,
                           int32_t iRootClass)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppClassRecord* pkClass = pkTables->GetClassRecord(static_cast<uint16_t>(iRootClass));
    if (!pkClass)
        return nullptr;
    CAppUserActor* pkUser = bUsePool ? CAppActorPool::GetInstance()->TakeUserActor(iRootClass, kInfo.m_iSex) : nullptr;
    // The pool may have no fitting actor, in which case a new one is made.
    if (!pkUser)
        pkUser = new CAppUserActor(kInfo.m_uiObjectID);
    // A pooled actor is chosen by class and sex, not by id, so the ids and records of this request
    // have to be written over whatever it carried.
    pkUser->SetObjectID(kInfo.m_uiObjectID);
    pkUser->SetSecondID(kInfo.m_uiSecondID);
    pkUser->SetTableRecord(static_cast<uint16_t>(iRootClass));
    pkUser->SetCharacterRecord(kRecords.m_pkCharacter);
    pkUser->SetClassRecord(pkClass);
    pkUser->SetCharacterResRecord(kRecords.m_pkResource);
    pkUser->SetAppearanceSwitch(0, kInfo.m_iAppearance0 != 0);
    pkUser->SetAppearanceSwitch(11, kInfo.m_iAppearance11 != 0);
    pkUser->GetClassInfo().m_auiWords[3] = static_cast<uint32_t>(iRootClass);
    pkUser->GetClassInfo().m_auiWords[4] = static_cast<uint32_t>(iRootClass);
    pkUser->SetSex(kInfo.m_iSex);
    PlaceActor(pkUser, kInfo);
    pkUser->SetAlignmentPoints(kInfo.m_iAlignmentPoints);
    if (!CAppActorManager::GetInstance()->AddUser(pkUser))
    {
        ReleaseRefused(pkUser);
        return nullptr;
    }
    // Comes after AddUser, so a refused user never gets this far.
    if (kInfo.m_iAppear == 1)
        CAppObjectEffectServices::Get().CreateEffectAt("", kInfo.m_afPosition[0], kInfo.m_afPosition[1],
                                                       kInfo.m_afPosition[2], 0);
    return pkUser;
}

// Shared path of monsters and pets, pooled or new. Identity and place are set before the manager
// sees the actor, and the model comes last, so a refused creature costs no model clone. kRecords
// must hold a resource record, as it is read without a check.
template <class T>
CAppObjectBase* CreateCreature(const CreateInfo& kInfo, T* pkActor, const CAppObjectFactoryBase::Records& kRecords,
                               bool bPet)
{
    pkActor->SetObjectID(kInfo.m_uiObjectID);
    pkActor->SetTableRecord(kInfo.m_usTableRecord);
    pkActor->SetSecondID(kInfo.m_uiSecondID);
    pkActor->SetStateFlags(kInfo.m_uiStateFlags);
    pkActor->SetCharacterRecord(kRecords.m_pkCharacter);
    pkActor->SetName(CAppObjectFactoryBase::CharacterName(kInfo.m_iTableType, kInfo.m_usTableRecord));
    pkActor->SetCharacterResRecord(kRecords.m_pkResource);
    PlaceActor(pkActor, kInfo);
    CAppActorManager* pkManager = CAppActorManager::GetInstance();
    // Only monsters are unhidden here; a pet keeps the hidden state it came with.
    if (!bPet)
        pkActor->SetHidden(false);
    if (!(bPet ? pkManager->AddPet(pkActor) : pkManager->AddMonster(pkActor)))
    {
        ReleaseRefused(pkActor);
        return nullptr;
    }
    // A pooled actor keeps its model; a new one gets a clone of the resource's model.
    if (NiRefPtr<NiNode> spModel = pkActor->GetModelRoot())
        pkActor->CreateModel(spModel, kRecords.m_pkResource->m_acModel, 0, 18, 1, kInfo.m_iAppear);
    else
        pkActor->CreateModel(
            CAppObjectResourceServices::Get().CloneActorInstance(kInfo.m_iTableType, kInfo.m_usTableRecord),
            kRecords.m_pkResource->m_acModel, 0, 18, 1, kInfo.m_iAppear);
    return pkActor;
}

// NPCs are made new on each call and never come from the pool, which is why a refused one is
// simply deleted instead of going through ReleaseRefused.
CAppObjectBase* CreateNpc(const CreateInfo& kInfo, const CAppObjectFactoryBase::Records& kRecords)
{
    CAppNPCActor* pkNpc = new CAppNPCActor(kInfo.m_uiObjectID, kInfo.m_iTableType);
    pkNpc->SetObjectID(kInfo.m_uiObjectID);
    pkNpc->SetTableRecord(kInfo.m_usTableRecord);
    pkNpc->SetSecondID(kInfo.m_uiSecondID);
    pkNpc->SetStateFlags(kInfo.m_uiStateFlags);
    pkNpc->SetCharacterRecord(kRecords.m_pkCharacter);
    pkNpc->SetCharacterResRecord(kRecords.m_pkResource);
    pkNpc->SetName(CAppObjectFactoryBase::CharacterName(kInfo.m_iTableType, kInfo.m_usTableRecord));
    PlaceActor(pkNpc, kInfo);
    // The node exists once the NPC is placed, so the scale is set here.
    ApplyResourceScale(pkNpc, kRecords.m_pkResource);
    if (!CAppActorManager::GetInstance()->AddNpc(pkNpc))
    {
        delete pkNpc;
        return nullptr;
    }
    // The last argument is a fixed 9 for NPCs, where monsters and pets pass on the request's
    // m_iAppear.
    pkNpc->CreateModel(CAppObjectResourceServices::Get().CloneActorInstance(kInfo.m_iTableType, kInfo.m_usTableRecord),
                       kRecords.m_pkResource->m_acModel, 0, 18, 1, 9);
    pkNpc->SetResourceText(kRecords.m_pkResource->m_kHead.m_acCode);
    CAppObjectNpcServices::Get().SetupGuildWarNpc(pkNpc);
    return pkNpc;
}
} // namespace

namespace
{
// Not owned: SetFactory merely stores the pointer, so an installed factory must outlive its use
// here. Setting null brings the default back.
CAppActorFactory* s_pkFactory = nullptr;
} // namespace

CAppObjectBase* CAppActorFactory::Create(const CreateInfo& kInfo, bool bUsePool)
{
    if (s_pkFactory)
        return s_pkFactory->MakeActor(kInfo, bUsePool);
    // The default factory lives just for this call, so nothing kept in its members would reach the
    // next one.
    CAppActorFactory kDefault;
    return kDefault.MakeActor(kInfo, bUsePool);
}

void CAppActorFactory::SetFactory(CAppActorFactory* pkFactory)
{
    s_pkFactory = pkFactory;
}

// Returns null for a request outside the tables, for records that fail Validate and for an object
// its manager refused; callers must expect all three.
CAppObjectBase* CAppActorFactory::MakeActor(const CreateInfo& kInfo, bool bUsePool)
{
    int32_t iRootClass = 0;
    uint16_t usRecord = kInfo.m_usTableRecord;
    if (kInfo.m_iTableType == obj_tbl_player)
    {
        // The class and sex index the 21-row class table and the 10 model codes: values outside them are refused
        // like a missing class record.
        if (kInfo.m_usTableRecord >= CLASS_CNT || kInfo.m_iSex < 0 || kInfo.m_iSex > 1)
            return nullptr;
        iRootClass = g_akClassInfo[kInfo.m_usTableRecord].m_iRoot;
        // Players are looked up by root class: if row 5 of the class table has root 1, usRecord
        // becomes 1 while the request's own record stays 5. Validate is given both.
        usRecord = static_cast<uint16_t>(iRootClass);
    }
    Records kRecords;
    if (!Validate(kInfo.m_iTableType, usRecord, kInfo.m_usTableRecord, kRecords))
        return nullptr;

    CAppObjectBase* pkObject = nullptr;
    CAppActorPool* pkPool = CAppActorPool::GetInstance();
    switch (kInfo.m_iTableType)
    {
    case obj_tbl_player:
        pkObject = CreateUser(kInfo, bUsePool, kRecords, iRootClass);
        break;
    case obj_tbl_monster:
    {
        // Without bUsePool the pool is not asked at all; with it, a null answer still leads to a
        // new actor below.
        CAppMonsterActor* pkMonster = bUsePool ? pkPool->TakeMonster(kInfo.m_usTableRecord) : nullptr;
        pkObject =
            CreateCreature(kInfo, pkMonster ? pkMonster : new CAppMonsterActor(kInfo.m_uiObjectID), kRecords, false);
        break;
    }
    case obj_tbl_pet:
    {
        CAppPetActor* pkPet = bUsePool ? pkPool->TakePet(kInfo.m_usTableRecord) : nullptr;
        pkObject = CreateCreature(kInfo, pkPet ? pkPet : new CAppPetActor(kInfo.m_uiObjectID), kRecords, true);
        // Only for a pet the manager accepted. This runs before FinishCreatedObject, so the pet's
        // head display and points from this request are not set yet.
        if (pkObject && kInfo.m_uiObjectID == CAppObjectPetServices::Get().GetMyPetId())
            CAppObjectPetServices::Get().OnOwnPetAppeared();
        break;
    }
    case obj_tbl_dropitem:
    case obj_tbl_lootitem:
    {
        // Ground objects get a position but no heading and no model here. If the manager refuses
        // one, pkObject stays null and the check after the switch ends the call.
        CAppGroundObject* pkGround = new CAppGroundObject(kInfo.m_uiObjectID, kInfo.m_iTableType);
        pkGround->SetSecondID(kInfo.m_uiSecondID);
        pkGround->SetTableRecord(kInfo.m_usTableRecord);
        pkGround->SetupAt(CAppObjectFactoryBase::PositionOf(kInfo));
        pkGround->SetPvPState(kInfo.m_iPvPState);
        if (CAppGroundObjectManager::GetInstance()->Add(pkGround))
            pkObject = pkGround;
        else
            delete pkGround;
        break;
    }
    // Every table type without a case of its own becomes an NPC, merchants and guards included.
    default:
        pkObject = CreateNpc(kInfo, kRecords);
        break;
    }
    if (!pkObject)
        return nullptr;
    // Merchants and guards are not registered with the NPC services while the stage has state 5.
    FinishCreatedObject(pkObject, kInfo, !CAppObjectWorldServices::Get().StageHasState(5));
    // A low-level guard warns the player once its head display exists.
    if (NiIsKindOf(CAppNPCActor::ms_kTypeRecord, pkObject) && kRecords.m_pkCharacter)
        static_cast<CAppNPCActor*>(pkObject)->CheckLowLevelGuard(kRecords.m_pkCharacter->m_kHead.m_acCode);
    return pkObject;
}

// Brings any accepted object to its starting state, whichever path made it. The state flags come
// last, when the head display and the points are already in place.
CAppObjectBase* FinishCreatedObject(CAppObjectBase* pkObject, const CAppObjectFactoryBase::CreateInfo& kInfo,
                                    bool bQuestRegistration)
{
    CAppObjectRegistry::GetInstance()->Register(kInfo.m_uiObjectID, pkObject);
    pkObject->CreateHeadInfo();
    pkObject->SetMaxHP(kInfo.m_iMaxHP);
    // HP goes through ApplyHPChange as a change carrying only the new value, whereas MP is set
    // directly.
    CAppHPChange kChange;
    kChange.m_iNewHP = kInfo.m_iHP;
    pkObject->ApplyHPChange(kChange);
    pkObject->SetMaxMP(kInfo.m_iMaxMP);
    pkObject->SetMP(kInfo.m_iMP);
    if (bQuestRegistration)
    {
        if (kInfo.m_iTableType == obj_tbl_merchant)
            CAppObjectNpcServices::Get().RegisterMerchantNpc(kInfo.m_uiObjectID);
        else if (kInfo.m_iTableType == obj_tbl_guard)
            CAppObjectNpcServices::Get().RegisterGuardNpc(kInfo.m_uiObjectID);
    }
    // The last argument depends on the dead bit alone: 9 for an object that appears already dead,
    // -1 for any other.
    UpdateObjectStateFlags(pkObject, kInfo.m_uiStateFlags, (kInfo.m_uiStateFlags & OBJ_STATE_DEAD) ? 9 : -1);
    return pkObject;
}
