/*
 * Keeps a record per object id of what a character wears, and puts item models on player
 * characters and part models on player ships. An equip request looks the object up in the
 * registry, fetches the model, attaches it and only then records the slot, so a failed attach
 * leaves the record as it was. Writers reach a record through RecordOf, which refuses ids without
 * a live object, while readers use GetRecord, which creates nothing. ReapplyAll turns a record
 * back into queued equip commands. The ship methods use no records: they compare with the code the
 * ship itself holds and choose the loading path by slot number.
 */
#include "CAppEquipAppearanceManager.h"

#include "AppGameAccessors.h"
#include "AppItemKind.h"
#include "CAppEquipAppearance.h"
#include "CAppItemModelResourceManager.h"
#include "CAppLoginStage.h"
#include "CAppObjectCommandQueue.h"
#include "CAppObjectRegistry.h"
#include "CAppShipData.h"
#include "CAppShipModelCache.h"
#include "CAppShipObjectManager.h"
#include "CAppStageManager.h"
#include "CAppUserActor.h"
#include "CAppUserShip.h"
#include "CmdBackGround.h"
#include "NiAVObject.h"

namespace
{
// The run-time type check is what makes the static_cast valid. Null comes back for a null object
// as well as for one of another kind, so callers can pass FindObject's result straight in and test
// once.
CAppUserActor* EquipTargetActor(CAppObjectBase* pkObject)
{
    return pkObject && NiIsKindOf(CAppUserActor::ms_kTypeRecord, pkObject) ? static_cast<CAppUserActor*>(pkObject)
                                                                           : nullptr;
}

// Null both when the registry does not exist and when it has no such object; callers treat the two
// alike.
CAppObjectBase* FindObject(std::uint32_t uiObjectID)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    return pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
}

// The login stage's character selection or creation is current: their barracks actors keep no looks.
bool IsInCharacterScreens()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    const CAppStageBase* pkStage = pkStages ? pkStages->GetCurrentStage() : nullptr;
    const CAppStageStateBase* pkState = pkStage ? pkStage->GetCurrentState() : nullptr;
    // The stage's type is checked together with the state id because ids 6 and 7 are given this
    // meaning only for the login stage.
    return pkState && NiIsKindOf(CAppLoginStage::ms_kTypeRecord, pkStage) &&
           (pkState->GetStateID() == 6 || pkState->GetStateID() == 7);
}
} // namespace

CAppEquipAppearanceManager* CAppEquipAppearanceManager::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppEquipAppearanceManager;
    return ms_pkInstance;
}

CAppEquipAppearanceManager::CAppEquipAppearanceManager()
{
    // From here on the background equip commands reach this object through the EquipCommandTarget
    // interface, so constructing the singleton is what connects them.
    EquipCommandTarget::Set(this);
}

CAppEquipAppearanceManager::~CAppEquipAppearanceManager()
{
    RemoveAll();
    // Uninstalls only itself: if another target has been set in the meantime, that one stays in
    // place.
    if (EquipCommandTarget::Get() == this)
        EquipCommandTarget::Set(nullptr);
}

CAppEquipAppearanceManager::Record* CAppEquipAppearanceManager::RecordOf(std::uint32_t uiActorID)
{
    // The index operator inserts a default record (eighteen empty slots, appearance 0) on first
    // use, so calling this for a live object is itself a change to the map. The pointer stays
    // valid while other records are added, but not once this record is erased.
    return FindObject(uiActorID) ? &m_kRecords[uiActorID] : nullptr;
}

void CAppEquipAppearanceManager::SetLook(std::uint32_t uiActorID, std::int16_t sAppearance)
{
    if (IsInCharacterScreens())
        return;
    Record* pkRecord = RecordOf(uiActorID);
    if (!pkRecord)
        return;
    // RecordOf has just found the object, so this second lookup is dereferenced without a null
    // test.
    const std::string& kName = FindObject(uiActorID)->GetName();
    if (pkRecord->m_kName != kName)
        pkRecord->m_kName = kName;
    pkRecord->m_sAppearance = sAppearance;
}

bool CAppEquipAppearanceManager::HasLook(std::uint32_t uiActorID, std::int16_t sAppearance) const
{
    // GetRecord rather than RecordOf, so that asking about a look never creates a record. A record
    // left behind by an object that is gone does not count, because the object must exist too.
    const Record* pkRecord = GetRecord(uiActorID);
    return FindObject(uiActorID) && pkRecord && pkRecord->m_sAppearance == sAppearance;
}

bool CAppEquipAppearanceManager::EquipItem(std::uint32_t uiActorID, std::int32_t iItemKind, std::int32_t iItemCode,
                                           std::int32_t iModelA, std::int32_t iModelB, std::int32_t iSlot,
                                           std::int16_t sExtra)
{
    CAppObjectBase* pkObject = FindObject(uiActorID);
    CAppItemModelResourceManager* pkCache = CAppItemModelResourceManager::GetInstancePointer();
    if (!IsEquipmentKind(iItemKind) || !pkObject || !pkCache)
        return false;
    NiRefPtr<NiAVObject> spModel =
        pkCache->GetEquipModel(iModelA, iModelB, iItemKind, static_cast<std::uint16_t>(iItemCode));
    // A model that failed to load arrives here as null and is refused by AttachPartModel. That
    // call also refuses objects that are not player characters, so nothing is recorded for them.
    if (!AttachPartModel(uiActorID, iItemKind, iItemCode, spModel, iSlot, sExtra))
        return false;
    RecordEquip(uiActorID, iItemKind, iItemCode, iSlot, sExtra);
    return true;
}

bool CAppEquipAppearanceManager::AttachPartModel(std::uint32_t uiActorID, std::int32_t iItemKind,
                                                 std::int32_t iItemCode, NiAVObject* pkModel, std::int32_t iSlot,
                                                 std::int16_t sExtra)
{
    // The kind is tested before the object is looked up; a wrong kind gives a null actor and ends
    // in the same refusal as a wrong object.
    CAppUserActor* pkActor = IsEquipmentKind(iItemKind) ? EquipTargetActor(FindObject(uiActorID)) : nullptr;
    if (!pkModel || !pkActor || !pkActor->GetModelRoot() || !pkActor->GetEquipAppearance())
        return false;
    pkActor->SetSlotItem(iSlot, iItemKind, iItemCode, pkModel, sExtra);
    return true;
}

void CAppEquipAppearanceManager::RemovePart(std::uint32_t uiActorID, std::int32_t iSlot)
{
    // The record is cleared first and independently of the visual, so a character whose equipment
    // appearance does not exist yet will not get the part back from ReapplyAll.
    RemoveEquip(uiActorID, iSlot);
    CAppUserActor* pkActor = EquipTargetActor(FindObject(uiActorID));
    if (CAppEquipAppearance* pkAppearance = pkActor ? pkActor->GetEquipAppearance() : nullptr)
        pkAppearance->RemoveSlotItem(iSlot);
}

bool CAppEquipAppearanceManager::SetWeaponSet(std::uint32_t uiActorID, std::int32_t iIndex)
{
    CAppUserActor* pkActor = EquipTargetActor(FindObject(uiActorID));
    if (!pkActor)
        return false;
    pkActor->SelectWeaponSet(4 + 2 * iIndex);
    return true;
}

void CAppEquipAppearanceManager::RecordEquip(std::uint32_t uiActorID, std::int32_t iItemKind, std::int32_t iItemCode,
                                             std::int32_t iSlot, std::int16_t sExtra)
{
    // A slot outside 0 to 17 gives null before RecordOf runs, so a bad slot neither touches the
    // array nor creates an empty record. NO_SLOT (18) is dropped this way.
    Record* pkRecord = iSlot >= 0 && iSlot < SLOT_COUNT ? RecordOf(uiActorID) : nullptr;
    if (!pkRecord)
        return;
    Slot& kSlot = pkRecord->m_akSlots[iSlot];
    kSlot.m_iItemKind = iItemKind;
    // Only the low 16 bits are kept: code 40000 is stored as -25536, and the cast to uint16 in
    // EquipItem turns that back into 40000.
    kSlot.m_sItemCode = static_cast<std::int16_t>(iItemCode);
    kSlot.m_sExtra = sExtra;
}

void CAppEquipAppearanceManager::RecordEquipExtra(std::uint32_t uiActorID, std::int32_t iSlot, std::int16_t sExtra)
{
    if (Record* pkRecord = iSlot >= 0 && iSlot < SLOT_COUNT ? RecordOf(uiActorID) : nullptr)
        pkRecord->m_akSlots[iSlot].m_sExtra = sExtra;
}

void CAppEquipAppearanceManager::RemoveEquip(std::uint32_t uiActorID, std::int32_t iSlot)
{
    // Assigning a fresh Slot restores the empty values, kind 48, code -1 and extra 0, in one step.
    if (Record* pkRecord = iSlot >= 0 && iSlot < SLOT_COUNT ? RecordOf(uiActorID) : nullptr)
        pkRecord->m_akSlots[iSlot] = Slot();
}

void CAppEquipAppearanceManager::ReapplyAll(std::uint32_t uiActorID)
{
    const Record* pkRecord = GetRecord(uiActorID);
    CAppObjectBase* pkObject = FindObject(uiActorID);
    CAppUserActor* pkActor = EquipTargetActor(pkObject);
    if (!pkRecord || !pkActor)
        return;
    // The name goes back before any command is posted. This method loads no model itself; it only
    // queues the work.
    pkActor->SetName(pkRecord->m_kName.c_str());
    for (std::int32_t iSlot = 0; iSlot < SLOT_COUNT; ++iSlot)
    {
        const Slot& kSlot = pkRecord->m_akSlots[iSlot];
        CmdBackGroundEquipItem* pkCommand = new CmdBackGroundEquipItem;
        // Empty slots are posted too, with kind 48 and code -1, so one call always queues eighteen
        // commands. Class and sex are read from the actor now, not when the command runs.
        pkCommand->SetFields(uiActorID, kSlot.m_iItemKind, kSlot.m_sItemCode, pkActor->GetClassInfo().GetRootClass(),
                             pkActor->GetSex(), iSlot, kSlot.m_sExtra);
        CAppObjectCommandQueue::GetInstance()->PostLow(pkCommand);
    }
}

const CAppEquipAppearanceManager::Record* CAppEquipAppearanceManager::GetRecord(std::uint32_t uiActorID) const
{
    const auto kFound = m_kRecords.find(uiActorID);
    return kFound == m_kRecords.end() ? nullptr : &kFound->second;
}

void CAppEquipAppearanceManager::RemoveAllExceptAvatar()
{
    const std::uint32_t uiAvatar = GetAvatarObjectID();
    // erase returns the iterator after the removed record, so the loop must not advance again on
    // that branch. If no record has the avatar's id, the map ends up empty.
    for (auto kIt = m_kRecords.begin(); kIt != m_kRecords.end();)
        kIt = kIt->first == uiAvatar ? std::next(kIt) : m_kRecords.erase(kIt);
}

void CAppEquipAppearanceManager::RemoveAll()
{
    m_kRecords.clear();
}

bool CAppEquipAppearanceManager::ChangePart(CAppUserShip* pkShip, std::int32_t iSlot, std::int32_t iItemCode)
{
    const std::uint16_t usCode = static_cast<std::uint16_t>(iItemCode);
    // The code is cut to 16 bits before the comparison, so it is matched in the same form in which
    // the ship reports it. An unchanged code returns false without loading anything.
    if (!pkShip || iSlot < 0 || iSlot >= CAppUserShip::PART_SLOTS || pkShip->GetPartCode(iSlot) == usCode)
        return false;
    CAppShipModelCache* pkCache = CAppShipModelCache::GetInstance();
    switch (iSlot)
    {
    case 0:
    {
        NiRefPtr<NiActorManager> spHull;
        pkCache->GetHullActorManager(spHull, 0, usCode, true);
        // The hull is handed over as an actor manager with no separate node, unlike the masts
        // below, which pass both.
        return spHull && pkShip->AttachPartModel(0, usCode, nullptr, spHull);
    }
    case 1:
    case 2:
    case 10:
    case 12:
    {
        NiRefPtr<NiNode> spModel;
        pkCache->GetPartNode(spModel, iSlot, usCode, true);
        return spModel && pkShip->AttachAccessory(iSlot, usCode, spModel);
    }
    case 3:
    case 4:
    case 5:
    case 6:
    {
        // Masts come with their animation set; a part without one is a plain scene.
        NiRefPtr<NiActorManager> spMast;
        // Once an animation set has loaded, the result of attaching it is final; the plain scene
        // is tried only when there is no set, not when attaching one fails.
        if (pkCache->GetPartActorManager(spMast, iSlot, usCode, true) && spMast)
            return pkShip->AttachPartModel(iSlot, usCode, NiCastTo<NiNode>(spMast->GetModelRoot()), spMast);
        NiRefPtr<NiNode> spModel;
        pkCache->GetPartNode(spModel, iSlot, usCode, true);
        return spModel && pkShip->AttachPartModel(iSlot, usCode, spModel);
    }
    case 11:
        // No model is loaded for this slot, so the change cannot fail here.
        pkShip->SetHeadPartCode(usCode);
        return true;
    // With the range check above and the other cases taken out, only slots 7, 8 and 9 arrive here.
    default: // the weapon slots keep only the code
        pkShip->SetPartItem(iSlot, usCode);
        return true;
    }
}

bool CAppEquipAppearanceManager::ChangeShipPart(std::uint32_t uiShipID, std::int32_t iSlot, std::int32_t iItemCode)
{
    const CAppShipObjectManager* pkShips = CAppShipObjectManager::GetInstancePointer();
    CAppObjectBase* pkShip = pkShips ? pkShips->FindUserShip(uiShipID) : nullptr;
    // The kind check guards the downcast, and ChangePart runs only if it passes.
    return pkShip && NiIsKindOf(CAppUserShip::ms_kTypeRecord, pkShip) &&
           ChangePart(static_cast<CAppUserShip*>(pkShip), iSlot, iItemCode);
}

bool CAppEquipAppearanceManager::ApplyShipData(CAppUserShip* pkShip, const CAppShipData* pkData)
{
    if (!pkShip || !pkData || pkData->GetSlotIndex() == 0xFF)
        return false;
    for (std::int32_t iSlot = 0; iSlot < CAppUserShip::PART_SLOTS; ++iSlot)
    {
        const std::uint16_t usItem = pkData->GetPartItem(iSlot);
        // Slots holding NO_PART are skipped, so a part the ship already shows there is left alone
        // rather than removed. When a slot fails, those changed before it keep their new parts;
        // nothing is rolled back.
        if (usItem != CAppUserShip::NO_PART && !ChangePart(pkShip, iSlot, usItem))
            return false;
    }
    return true;
}

bool CAppEquipAppearanceManager::ResetShipPart(CAppUserShip* pkShip, std::int32_t iSlot)
{
    return pkShip && pkShip->DetachPart(iSlot);
}
