/*
 * Shows the local player's state in the HUD and passes on the requests that belong to it. One
 * static buff list feeds the icon rows: changes through AddBuff and RemoveBuff end in
 * RefreshBuffIcons, which empties the displays and fills them again from the land or sea groups.
 * The stun and PvP flags are stored before the current avatar is told, so they hold without one
 * and can be given to the next. HP and mana values go to the character or the ship window by the
 * kind of world, and equipment visibility leaves through a replaceable sender.
 */
#include "CAppMainActorHud.h"

#include <cstdio>
#include <cstring>

#include "AppCharacterTables.h"
#include "AppDataItemUtil.h"
#include "AppGameAccessors.h"
#include "CAppActorBase.h"
#include "CAppActorBuff.h"
#include "CAppActorBuffList.h"
#include "CAppAvatarActor.h"
#include "CAppAvatarShip.h"
#include "CAppCameraManager.h"
#include "CAppCharacterCreateSystem.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppDataTableManager.h"
#include "CAppDevDataControlManager.h"
#include "CAppEffectManager.h"
#include "CAppGameOptions.h"
#include "CAppIconData.h"
#include "CAppLinkMsgProtocolManager.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CAppShipServices.h"
#include "CAppShipStatusWindow.h"
#include "CAppSkillServices.h"
#include "CAppSkillWindow.h"
#include "CAppUIManager.h"
#include "NiCamera.h"
#include "NiEngineFile.h"
#include "UIForm.h"
#include "UIStaticImage.h"

bool CAppMainActorHud::ms_bFigure = false;
bool CAppMainActorHud::ms_bPvp = false;

namespace
{
constexpr std::uint8_t LINK_FAMILY = 16;
constexpr std::uint8_t LINK_APPEARANCE = 20;
constexpr std::int32_t HAT_SLOT = 0;
constexpr std::int32_t CLOAK_SLOT = 11;
constexpr std::int32_t SHIP_TEST_STATE = 5;
constexpr float MOVE_SPEED_DEFAULT = 460.0f;

// The default sender knows one message, family 16 subtype 20 with exactly 9 bytes: avatar id at 0,
// slot at 4, shown at 8. Everything else returns false unsent. The words are copied out because
// the payload need not be aligned.
bool SendThroughProtocols(std::uint8_t ucFamily, std::uint8_t ucSubtype, const void* pvPayload, std::uint16_t usLength)
{
    const auto* pucBytes = static_cast<const std::uint8_t*>(pvPayload);
    if (ucFamily == LINK_FAMILY && ucSubtype == LINK_APPEARANCE && usLength == 9)
    {
        std::int32_t aiWords[2];
        std::memcpy(aiWords, pucBytes, sizeof aiWords);
        return CAppLinkMsgProtocolManager::Get()->SendLinkAppearance(
            static_cast<std::uint32_t>(aiWords[0]), static_cast<std::uint32_t>(aiWords[1]), pucBytes[8]);
    }
    return false;
}

// Never null, as SetSender puts the default back for null; callers use it unchecked.
CAppMainActorHud::Sender s_pfnSender = &SendThroughProtocols;

// The move-speed item's observer: a change is handed to the avatar ship.
class MoveSpeedObserver : public CAppDataObserver
{
public:
    // The arguments are not needed: ApplyMoveSpeed reads the new value from the registry itself.
    void OnNotify(int32_t, uint32_t, void*) override { CAppMainActorHud::ApplyMoveSpeed(); }
};
MoveSpeedObserver s_kMoveSpeedObserver;
// The registry whose speed item already has the observer. BindDataItems compares against it, so
// building another avatar does not add the observer twice.
CAppDataRegistry* s_pkBoundRegistry = nullptr;

CAppIconListData* IconRow(const char* pcName)
{
    auto* pkList = AppDataItemUtil::Make<CAppIconListData>(pcName, eICONLIST);
    if (pkList && pkList->GetSize() != CAppMainActorHud::BUFF_SLOTS)
        pkList->SetSize(CAppMainActorHud::BUFF_SLOTS);
    return pkList;
}

// Land avatar and avatar ship share this base, so buffs and stun need no case for each. Callers
// must expect null while there is no avatar.
CAppActorBase* AvatarActor()
{
    return NiCastTo<CAppActorBase>(GetAvatar());
}

// Everything is looked up and checked before the image is touched, so each false return leaves the
// old portrait standing.
bool ShowPortrait(const char* pcForm, const char* pcControl)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    UIForm* pkForm = pkUI ? pkUI->FindForm(pcForm) : nullptr;
    UIObjectBase* pkControl = pkForm ? pkForm->FindChildByUID(pcControl) : nullptr;
    auto* pkImage = pkControl ? NiCastTo<UIStaticImage>(pkControl) : nullptr;
    const CAppCharacterStatusWindow* pkWindow = CAppCharacterStatusWindow::GetInstancePointer();
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkImage || !pkWindow || !pkTables || !g_pkAppPathManager)
        return false;
    const std::int32_t iOrigin = pkWindow->GetOriginClassType();
    const std::int32_t iSex = pkWindow->GetSexType();
    if (iOrigin < 0 || iOrigin > 4 || iSex < 0 || iSex > 1)
        return false;
    // Five origin classes per sex: origin 3 with sex 1 is record 8. The range check above keeps
    // the index within 0 to 9.
    const CAppCharacterResRecord* pkResource =
        pkTables->GetCharacterResRecord(0, static_cast<std::uint16_t>(iOrigin + 5 * iSex));
    if (!pkResource)
        return false;
    // The length is bounded by the array, so a name that fills it without a terminating zero is
    // still read correctly.
    const std::string kModel(pkResource->m_acModel, strnlen(pkResource->m_acModel, sizeof pkResource->m_acModel));
    // A class without a letter gives 0, which becomes '#', the sign for BuildPortraitFile to leave
    // the suffix out.
    char cLetter = CAppCharacterCreateSystem::GetClassLetter(static_cast<std::uint32_t>(pkWindow->GetClassType()));
    if (!cLetter)
        cLetter = '#';
    const char* pcFolder = g_pkAppPathManager->GetResourcePath(0);
    const std::string kFile = CAppMainActorHud::BuildPortraitFile(pcFolder ? pcFolder : "", kModel.c_str(), cLetter);
    if (kModel.empty() || !NiEngineFile::Exists(kFile.c_str()))
        return false;
    // Read before the image changes and set again after it, so the control keeps its place and
    // size whatever the image's own dimensions are.
    const UIRect kRect = pkImage->GetRect();
    pkImage->SetImageFile(kFile.c_str(), 0, 0, kRect.GetWidth(), kRect.GetHeight());
    pkImage->SetRect(kRect);
    return true;
}
} // namespace

CAppActorBuffList& CAppMainActorHud::GetEffectSet()
{
    // Made once and kept for the program (its records go through ClearBuffList, never at exit, when the effect
    // system may be gone already).
    static CAppActorBuffList* s_pkList = new CAppActorBuffList;
    return *s_pkList;
}

void CAppMainActorHud::ClearBuffList()
{
    GetEffectSet().Clear();
}

// The avatar may be null; the entry then waits in the list, and CreateLandAvatar or
// CreateAvatarShip later sets the owner and refreshes the effects. When AddBuffTo refuses, neither
// icons nor skill window change.
void CAppMainActorHud::AddBuff(std::int32_t iBuffID, std::uint16_t usIndex, std::int32_t iActType, float fSeconds,
                               std::uint8_t ucExtra, std::int32_t iCaster)
{
    CAppActorBuffList& kBuffs = GetEffectSet();
    if (!CAppActorBase::AddBuffTo(kBuffs, AvatarActor(), iBuffID, usIndex, iActType, fSeconds, ucExtra, iCaster))
        return;
    RefreshBuffIcons();
    // A permanent buff switches its skill on in the skill window.
    bool bPermanent = false;
    // AddBuffTo reports only success, so the entry is searched for again by id, act type and
    // action index. Permanent here means duration kind 2, whereas UpdateAvatarBuffTimes goes by
    // the duration itself.
    kBuffs.ForEachRecord(
        [&](CAppActorBuff* pkBuff)
        {
            if (pkBuff->GetBuffID() == iBuffID && pkBuff->GetActType() == iActType &&
                pkBuff->GetActionIndex() == usIndex && pkBuff->GetData().m_iDurationKind == 2)
                bPermanent = true;
        });
    if (bPermanent)
        if (CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstancePointer())
            pkSkills->SetToggleFromServer(iActType, usIndex, true);
}

// The icon rows are rebuilt from what is left in the list. The time texts stay empty until the
// next UpdateAvatarBuffTimes writes the remaining ones.
void CAppMainActorHud::RemoveBuff(std::int32_t iBuffID)
{
    CAppActorBase::RemoveBuffFrom(GetEffectSet(), AvatarActor(), iBuffID);
    RefreshBuffIcons();
    ClearBuffTimeTexts();
}

void CAppMainActorHud::AddSkillStateEntry(std::int32_t iActType, std::uint16_t usIndex)
{
    auto* pkEntry = new CAppActorBuff(AvatarActor());
    // SetCondition must succeed before the condition is read; -1 means the action has no state. A
    // refused entry has not reached the list yet and is deleted here.
    if (!pkEntry->SetCondition(iActType, usIndex) || pkEntry->GetData().m_iCondition == -1)
    {
        delete pkEntry;
        return;
    }
    GetEffectSet().AddCondition(pkEntry);
}

bool CAppMainActorHud::RemoveSkillStateEntry(std::int32_t iActType, std::uint16_t usIndex)
{
    return GetEffectSet().RemoveCondition(iActType, usIndex);
}

void CAppMainActorHud::ClearBuffDisplays()
{
    for (const char* pcRow : {"DID_AVATAR_BUFICONARRAY", "DID_AVATAR_DEBUFICONARRAY"})
        if (CAppIconListData* pkList = IconRow(pcRow))
            pkList->RemoveAll();
    ClearBuffTimeTexts();
}

// Clearing comes first, so without an avatar the rows stay empty. The avatar's type, not the
// world, picks the ship or the land groups.
void CAppMainActorHud::RefreshBuffIcons()
{
    ClearBuffDisplays();
    if (!AvatarActor())
        return;
    const bool bSea = GetAvatarShip() != nullptr;
    CAppActorBuffList& kBuffs = GetEffectSet();
    auto Fill = [&kBuffs](const char* pcRow, CAppActorBuffList::Group eGroup)
    {
        CAppIconListData* pkList = IconRow(pcRow);
        if (!pkList)
            return;
        // The list replaces a second buff of one skill in place, so its icon keeps the slot.
        for (std::size_t i = 0; i < kBuffs.GetCount(eGroup) && i < BUFF_SLOTS; ++i)
        {
            CAppActorBuff* pkBuff = kBuffs.GetAt(eGroup, i);
            // The icon is newly made for the row. If SetAt refuses it, nobody else holds it and it
            // is deleted here.
            CAppIconData* pkIcon = pkBuff ? pkBuff->CreateIconData() : nullptr;
            if (pkIcon && !pkList->SetAt(static_cast<std::uint32_t>(i), pkIcon))
                delete pkIcon;
        }
    };
    Fill("DID_AVATAR_BUFICONARRAY", bSea ? CAppActorBuffList::SHIP_BUFFS : CAppActorBuffList::BUFFS);
    Fill("DID_AVATAR_DEBUFICONARRAY", bSea ? CAppActorBuffList::SHIP_DEBUFFS : CAppActorBuffList::DEBUFFS);
}

void CAppMainActorHud::SetFigure(bool bOn)
{
    const bool bChanged = ms_bFigure != bOn;
    // Stored before SetStunned is called: that call comes back here, finds no change and stops,
    // where it would otherwise go round without end. A new avatar gets no call from here while the
    // flag is already set, so CreateLandAvatar stuns it directly.
    ms_bFigure = bOn;
    // The avatar's own stun call reports back here; only a change reaches it.
    if (bChanged)
        if (CAppActorBase* pkActor = AvatarActor())
            pkActor->SetStunned(bOn);
}

void CAppMainActorHud::SetPvp(bool bOn)
{
    // Unlike SetFigure, this compares with the ship's own mark and not with the kept flag.
    // CreateAvatarShip can therefore call SetPvp(true) with the flag already set and still mark
    // the new ship. The calls below name CAppUserShip to bypass the override, which would report
    // back here.
    ms_bPvp = bOn;
    // The user ship's own setter shows or removes the mark (the avatar ship's override reports here); once.
    if (CAppAvatarShip* pkShip = GetAvatarShip())
        if (pkShip->CAppUserShip::GetPvPMark() != bOn)
            pkShip->CAppUserShip::SetPvPMark(bOn);
}

bool CAppMainActorHud::ShowAllAttackEffect()
{
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    const NiCamera* pkCamera = pkCameras ? pkCameras->GetCurrentNiCamera() : nullptr;
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    if (!pkCamera || !pkEffects)
        return false;
    // A camera at (0, 0, 50) looking along (1, 0, 0) puts the effect at (100, 0, 50). The point is
    // taken once, from the camera's present position.
    const NiVector3 kAt = pkCamera->GetWorldTranslate() + pkCamera->GetWorldDirection() * 100.0f;
    return pkEffects->CreateEffectAt("buff_allatk.nif", kAt, false) != nullptr;
}

// The folder must bring its own trailing separator. Folder "face\", model "m01" and letter 'a'
// give "face\m01\m01_a.png"; with '#' it is "face\m01\m01.png". Longer paths are cut at 511
// characters.
std::string CAppMainActorHud::BuildPortraitFile(const char* pcFolder, const char* pcModel, char cClassLetter)
{
    char acFile[512];
    if (cClassLetter == '#')
        std::snprintf(acFile, sizeof acFile, "%s%s\\%s.png", pcFolder, pcModel, pcModel);
    else
        std::snprintf(acFile, sizeof acFile, "%s%s\\%s_%c.png", pcFolder, pcModel, pcModel, cClassLetter);
    return acFile;
}

bool CAppMainActorHud::ShowLandPortrait()
{
    return ShowPortrait("UID_CHARINFOVIEW", "AVATARFACE");
}

bool CAppMainActorHud::ShowInfoFormPortrait()
{
    return ShowPortrait("UID_CHARINFOACTIONFAMEVIEW", "AVATARFACE");
}

bool CAppMainActorHud::ShowShipPortrait()
{
    return ShowPortrait("UID_SHIPINFOVIEW", "SHIPFACE");
}

// The kind of world decides, not the avatar, so values that arrive before the avatar is built
// still reach the right window. At sea, HP is the durability of the slot selected at that moment.
void CAppMainActorHud::OnHPChanged(std::int32_t iHP)
{
    if (CAppSkillWorldServices::Get().IsLandWorld())
        CAppCharacterStatusWindow::GetInstance()->SetHP(iHP);
    else if (CAppShipStatusWindow* pkShips = CAppShipStatusWindow::GetInstance())
        pkShips->SetDurability(pkShips->GetSelectedSlot(), iHP);
}

void CAppMainActorHud::OnMaxHPChanged(std::int32_t iMax)
{
    if (CAppSkillWorldServices::Get().IsLandWorld())
        CAppCharacterStatusWindow::GetInstance()->SetMaxHP(iMax);
    else if (CAppShipStatusWindow* pkShips = CAppShipStatusWindow::GetInstance())
        pkShips->SetMaxDurability(pkShips->GetSelectedSlot(), iMax);
}

// Mana is ACT in the character window and energy in the ship window.
void CAppMainActorHud::OnMPChanged(std::int32_t iMP)
{
    if (CAppSkillWorldServices::Get().IsLandWorld())
        CAppCharacterStatusWindow::GetInstance()->SetACT(iMP);
    else if (CAppShipStatusWindow* pkShips = CAppShipStatusWindow::GetInstance())
        pkShips->SetEnergy(pkShips->GetSelectedSlot(), iMP);
}

void CAppMainActorHud::OnMaxMPChanged(std::int32_t iMax)
{
    if (CAppSkillWorldServices::Get().IsLandWorld())
        CAppCharacterStatusWindow::GetInstance()->SetMaxACT(iMax);
    else if (CAppShipStatusWindow* pkShips = CAppShipStatusWindow::GetInstance())
        pkShips->SetMaxEnergy(iMax);
}

void CAppMainActorHud::SetSender(Sender pfnSender)
{
    s_pfnSender = pfnSender ? pfnSender : &SendThroughProtocols;
}

bool CAppMainActorHud::SendEquipVisibility()
{
    const CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    // Without the options object both pieces are reported as hidden.
    const std::pair<std::int32_t, bool> akSlots[] = {{HAT_SLOT, pkOptions && pkOptions->IsHatShown()},
                                                     {CLOAK_SLOT, pkOptions && pkOptions->IsCloakShown()}};
    const auto iAvatar = static_cast<std::int32_t>(ms_uiAvatarID);
    bool bSent = true;
    for (const auto& kSlot : akSlots)
    {
        // Must match the 9-byte layout that SendThroughProtocols takes apart. Avatar 7 with the
        // cloak shown is 07 00 00 00, 0B 00 00 00, 01 in little-endian order.
        std::uint8_t aucPayload[9];
        std::memcpy(aucPayload, &iAvatar, 4);
        std::memcpy(aucPayload + 4, &kSlot.first, 4);
        aucPayload[8] = kSlot.second ? 1 : 0;
        // The send stands before bSent in the condition, so the cloak message goes out even when
        // the hat message failed.
        bSent = s_pfnSender(LINK_FAMILY, LINK_APPEARANCE, aucPayload, sizeof aucPayload) && bSent;
    }
    return bSent;
}

void CAppMainActorHud::BindDataItems()
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    if (!pkRegistry || pkRegistry == s_pkBoundRegistry)
        return;
    CAppFloatData* pkSpeed =
        AppDataItemUtil::MakeFloat("DID_MAINACTORMOVESPEED", MOVE_SPEED_DEFAULT, 1.0f, 10000.0f, 10.0f);
    CAppDataItem* pkPosition = pkRegistry->GetOrCreate("DID_AVATAR_POSITION", eNIPOINT3);
    if (!pkSpeed)
        return;
    // Remembered only once the speed item exists; a call that failed to make it is tried again
    // with the next avatar.
    s_pkBoundRegistry = pkRegistry;
    pkSpeed->AddObserver(&s_kMoveSpeedObserver);
    // The developers' groups, whatever the developer setting; their labels are the developers' own texts in the
    // client's code page.
    if (CAppDevDataControlManager* pkPanel = CAppDevDataControlManager::GetInstancePointer())
    {
        // Each entry is a group name with its item and the item's label. Groups are looked up
        // before they are added, so binding a second registry uses them again.
        const std::pair<const char*, std::pair<CAppDataItem*, const char*>> akGroups[] = {
            {"\xc7\xf6\xc0\xe7\xc0\xa7\xc4\xa1", {pkPosition, "\xc1\xc2\xc7\xa5"}}, {"MoveSpeed", {pkSpeed, "Speed"}}};
        for (const auto& kGroup : akGroups)
        {
            if (!pkPanel->FindGroup(kGroup.first))
                pkPanel->AddGroup(kGroup.first);
            if (CAppDevDataGroup* pkGroup = pkPanel->FindGroup(kGroup.first))
                if (kGroup.second.first)
                    pkGroup->AddItem(kGroup.second.first, kGroup.second.second);
        }
    }
}

bool CAppMainActorHud::ApplyMoveSpeed()
{
    CAppAvatarShip* pkShip = GetAvatarShip();
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    auto* pkSpeed = pkRegistry ? static_cast<CAppFloatData*>(pkRegistry->Find("DID_MAINACTORMOVESPEED")) : nullptr;
    if (!pkShip || !pkSpeed || !GetShipWorld().IsStageState(SHIP_TEST_STATE))
        return false;
    const float fSpeed = pkSpeed->GetFloat();
    pkShip->SetDesiredSpeed(fSpeed);
    // Reading the speed back shows whether the ship took it: if 460 was asked for and the ship
    // holds another value, the result is false.
    return pkShip->GetDesiredSpeed() == fSpeed;
}
