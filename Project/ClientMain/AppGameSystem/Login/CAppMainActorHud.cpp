#include "CAppMainActorHud.h"

#include <new>

#include "AppGameAccessors.h"
#include "AppLog.h"
#include "CAppActorBuffList.h"
#include "CAppActorPool.h"
#include "CAppActorResourceData.h"
#include "CAppAvatarActor.h"
#include "CAppAvatarShip.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectStateFlags.h"
#include "CAppOceanSystem.h"
#include "CAppShipData.h"
#include "CAppShipModelCache.h"
#include "CAppShipServices.h"
#include "CAppShipStatusWindow.h"
#include "NiActorManager.h"

std::string CAppMainActorHud::ms_kMapName;
NiVector3 CAppMainActorHud::ms_kSavedPosition(0.0f, 0.0f, 0.0f);
float CAppMainActorHud::ms_fSavedHeading = 0.0f;
NiVector3 CAppMainActorHud::ms_kTargetOffset(0.0f, 0.0f, 0.0f);
std::uint32_t CAppMainActorHud::ms_uiAvatarID = 0;
std::uint16_t CAppMainActorHud::ms_usShipRecord = 1;
bool CAppMainActorHud::ms_bAvatarReady = false;
std::int32_t CAppMainActorHud::ms_iPendingValue = 0;
std::uint32_t CAppMainActorHud::ms_uiStateFlags = 0;
// The camp code of a player (actor category of kind 0) in no camp.
std::int32_t CAppMainActorHud::ms_aiPendingWarState[2] = {1, 0};

namespace
{
// The land avatar and the avatar ship this class built (and therefore deletes), or null.
CAppAvatarActor* s_pkOwnedAvatar = nullptr;
CAppAvatarShip* s_pkOwnedShip = nullptr;

// Out of the registry and no longer the avatar, then deleted. Its records in the HUD's buff list stay without
// their effects and their owner.
void DeleteOwnedAvatar(CAppActorBase* pkAvatar)
{
    CAppMainActorHud::GetEffectSet().ForgetOwner(pkAvatar);
    if (CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer())
        if (pkRegistry->GetObject(pkAvatar->GetObjectID()) == pkAvatar)
            pkRegistry->Unregister(pkAvatar->GetObjectID());
    if (GetAvatar() == pkAvatar)
    {
        SetAvatar(nullptr);
        SetAvatarObjectID(static_cast<std::uint32_t>(-1));
    }
    pkAvatar->ReleaseVisuals();
    delete pkAvatar;
}

// The body of the character the character window holds: the player resource record of its origin class and sex,
// with the class record of its class. Without those records the avatar keeps no model.
void BuildAvatarBody(CAppAvatarActor* pkAvatar)
{
    const CAppCharacterStatusWindow* pkWindow = CAppCharacterStatusWindow::GetInstancePointer();
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkWindow || !pkTables)
        return;
    const int32_t iOrigin = pkWindow->GetOriginClassType();
    const int32_t iSex = pkWindow->GetSexType();
    if (iOrigin < 0 || iOrigin > 4 || iSex < 0 || iSex > 1)
        return;
    const auto usResource = static_cast<uint16_t>(iOrigin + 5 * iSex);
    const CAppClassRecord* pkClass = pkTables->GetClassRecord(static_cast<uint16_t>(pkWindow->GetClassType()));
    const CAppCharacterResRecord* pkResource = pkTables->GetCharacterResRecord(0, usResource);
    if (!pkClass || !pkResource)
        return;
    CAppActorResourceDataManager* pkModels = CAppActorResourceDataManager::GetInstance();
    if (!pkModels->Find(0, usResource) && !pkModels->Load(0, usResource))
        return;
    pkAvatar->SetTableRecord(static_cast<uint16_t>(iOrigin));
    pkAvatar->SetCharacterRecord(pkTables->GetCharacterRecord(0, static_cast<uint16_t>(iOrigin)));
    pkAvatar->SetClassRecord(pkClass);
    pkAvatar->SetCharacterResRecord(pkResource);
    // The inventory's current weapon set shows in the hands: set 0, 1, 2 is main-hand slot 4, 6, 8.
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    pkAvatar->BuildBody(pkInventory ? pkInventory->GetWeaponSlotOfSet() : 4, iSex, iOrigin, 0);
}
} // namespace

void CAppMainActorHud::SetMapName(const char* pcName)
{
    ms_kMapName = pcName ? pcName : "";
}

const char* CAppMainActorHud::GetMapName()
{
    return ms_kMapName.c_str();
}

CAppAvatarActor* CAppMainActorHud::CreateLandAvatar()
{
    if (CAppAvatarActor* pkExisting = GetAvatarActor())
        return pkExisting;
    CAppAvatarActor* pkAvatar = new (std::nothrow) CAppAvatarActor(ms_uiAvatarID);
    if (!pkAvatar)
        return nullptr;
    s_pkOwnedAvatar = pkAvatar;
    pkAvatar->SetupAt(ms_kSavedPosition);
    pkAvatar->SetHeading(ms_fSavedHeading);
    CAppObjectRegistry::GetInstance()->Register(ms_uiAvatarID, pkAvatar);
    SetAvatarObjectID(ms_uiAvatarID);
    SetAvatar(pkAvatar);
    BuildAvatarBody(pkAvatar);
    // The character's name over its head, shown as the own-name option says.
    if (const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer())
        pkAvatar->SetName(pkStatus->GetName());
    pkAvatar->CreateHeadInfo();
    if (CAppActorPool* pkPool = CAppActorPool::GetInstancePointer())
        pkPool->SetMainActor(pkAvatar);
    BindDataItems();
    SendEquipVisibility();
    // The kept server values, then the buffs of the list with their effects on the new body.
    pkAvatar->SetVisualValue(ms_iPendingValue);
    CAppActorBuffList& kBuffs = GetEffectSet();
    kBuffs.SetOwner(pkAvatar);
    kBuffs.RefreshEffects(false);
    // The stun figure kept from the last avatar.
    if (ms_bFigure)
        pkAvatar->SetStunned(true);
    pkAvatar->SetCampValues(ms_aiPendingWarState[0], ms_aiPendingWarState[1]);
    ApplyKeptStateFlags(pkAvatar);
    RefreshBuffIcons();
    ShowLandPortrait();
    return pkAvatar;
}

CAppAvatarShip* CAppMainActorHud::CreateAvatarShip()
{
    if (CAppAvatarShip* pkExisting = GetAvatarShip())
        return pkExisting;
    CAppAvatarShip* pkShip = new (std::nothrow) CAppAvatarShip(ms_uiAvatarID);
    if (!pkShip)
        return nullptr;
    // The character leaves its land form behind at sea.
    if (s_pkOwnedAvatar)
    {
        CAppAvatarActor* pkLand = s_pkOwnedAvatar;
        s_pkOwnedAvatar = nullptr;
        DeleteOwnedAvatar(pkLand);
    }
    s_pkOwnedShip = pkShip;
    pkShip->SetupAt(ms_kSavedPosition);
    pkShip->PlaceAt(ms_kSavedPosition);
    NiRefPtr<NiActorManager> spHull;
    CAppShipModelCache* pkCache = CAppShipModelCache::GetInstancePointer();
    if (pkCache && pkCache->GetHullActorManager(spHull, 0, ms_usShipRecord, true) && spHull)
        pkShip->AttachPartModel(0, ms_usShipRecord, nullptr, spHull);
    else
        WriteLog("CAppMainActorHud::CreateAvatarShip() : no hull for the ship record");
    // The fleet's current ship gives the other parts: its guns (which the battle modes read), masts and fittings.
    const CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
    if (const CAppShipData* pkData = pkFleet ? pkFleet->GetCurrentShip() : nullptr)
        for (std::int32_t iSlot = 1; iSlot < CAppUserShip::PART_SLOTS; ++iSlot)
            if (const std::uint16_t usPart = pkData->GetPartItem(iSlot); usPart != CAppShipData::EMPTY_ITEM)
                GetShipEffects().FitShipPart(pkShip, iSlot, usPart);
    pkShip->SetPosition(ms_kSavedPosition);
    pkShip->SetMotionHeading(ms_fSavedHeading);
    pkShip->SetDestHeading(ms_fSavedHeading);
    pkShip->SetCamp(ms_aiPendingWarState[0], ms_aiPendingWarState[1]);
    pkShip->SetVisualValue(ms_iPendingValue);
    CAppObjectRegistry::GetInstance()->Register(ms_uiAvatarID, pkShip);
    SetAvatarObjectID(ms_uiAvatarID);
    SetAvatar(pkShip);
    // The sea control steers this ship; the listener and the camera follow it.
    CAppOceanSystem::GetInstance()->SetUserShip(pkShip);
    BindDataItems();
    ShowShipPortrait();
    CAppActorBuffList& kBuffs = GetEffectSet();
    kBuffs.SetOwner(pkShip);
    kBuffs.RefreshEffects(true);
    // The sea PvP mark kept from the last ship.
    if (ms_bPvp)
        SetPvp(true);
    ApplyKeptStateFlags(pkShip);
    RefreshBuffIcons();
    return pkShip;
}

CAppAvatarShip* CAppMainActorHud::CreateTutorialShip()
{
    const std::uint16_t usOwnRecord = ms_usShipRecord;
    ms_usShipRecord = TUTORIAL_SHIP_RECORD;
    CAppAvatarShip* pkShip = CreateAvatarShip();
    ms_usShipRecord = usOwnRecord;
    return pkShip;
}

void CAppMainActorHud::PlaceAvatar()
{
    if (CAppAvatarActor* pkAvatar = GetAvatarActor())
    {
        // An avatar kept across a map change lost its move agent with the old map: it gets a new one there.
        if (pkAvatar->GetMoveAgent())
            pkAvatar->SetPosition(ms_kSavedPosition);
        else
            pkAvatar->SetupAt(ms_kSavedPosition);
        pkAvatar->SetHeading(ms_fSavedHeading);
    }
}

void CAppMainActorHud::ReleaseAvatar()
{
    if (CAppAvatarActor* pkAvatar = s_pkOwnedAvatar)
    {
        s_pkOwnedAvatar = nullptr;
        DeleteOwnedAvatar(pkAvatar);
    }
    if (CAppAvatarShip* pkShip = s_pkOwnedShip)
    {
        s_pkOwnedShip = nullptr;
        DeleteOwnedAvatar(pkShip);
    }
    for (const char* pcRow : {"DID_AVATAR_BUFICONARRAY", "DID_AVATAR_DEBUFICONARRAY"})
        if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
            if (auto* pkList = static_cast<CAppIconListData*>(pkRegistry->Find(pcRow)))
                pkList->RemoveAll();
}

void CAppMainActorHud::ReleaseMainActor()
{
    if (ms_bFigure)
        SetFigure(false);
    if (ms_bPvp)
        SetPvp(false);
    ms_iPendingValue = 0;
    ms_uiStateFlags = 0;
    ReleaseAvatar();
    ms_uiAvatarID = static_cast<std::uint32_t>(-1);
    SetAvatarObjectID(static_cast<std::uint32_t>(-1));
}

void CAppMainActorHud::ApplyKeptStateFlags(CAppObjectBase* pkAvatar)
{
    // Only death changes what a new avatar does; the other bits are stored as they are (no PvP or seat step runs
    // for a body that has not been seen yet).
    constexpr std::int32_t REASON_ALREADY_DEAD = 9;
    if ((ms_uiStateFlags & OBJ_STATE_DEAD) != 0)
        UpdateObjectStateFlags(pkAvatar, ms_uiStateFlags, REASON_ALREADY_DEAD);
    else
        pkAvatar->SetStateFlags(ms_uiStateFlags);
}

void CAppMainActorHud::SetPendingWarState(std::int32_t iCampCode, std::int32_t iCampID)
{
    ms_aiPendingWarState[0] = iCampCode;
    ms_aiPendingWarState[1] = iCampID;
}

void CAppMainActorHud::ReleaseAvatarAgent()
{
    if (CAppAvatarActor* pkAvatar = GetAvatarActor())
        pkAvatar->ReleaseMoveAgent();
}

void CAppMainActorHud::Reset()
{
    ReleaseAvatar();
    ms_kMapName.clear();
    ms_kSavedPosition = NiVector3(0.0f, 0.0f, 0.0f);
    ms_fSavedHeading = 0.0f;
    ms_kTargetOffset = NiVector3(0.0f, 0.0f, 0.0f);
    ms_uiAvatarID = 0;
    ms_usShipRecord = 1;
    ms_bAvatarReady = false;
    ms_bFigure = false;
    ms_bPvp = false;
    ms_iPendingValue = 0;
    ms_uiStateFlags = 0;
    ms_aiPendingWarState[0] = 1;
    ms_aiPendingWarState[1] = 0;
    ClearBuffList();
}
