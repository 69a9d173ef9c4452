/*
 * Carries option changes and game events to the subsystem that handles each: display, sound, UI,
 * chat, skill window, ships and effects. The option calls apply one setting each, while the
 * service calls turn message values or raw bytes into calls on the object or window concerned.
 * Nothing is cached here: singletons and objects are looked up again on each call. Where a lookup
 * is tested and finds nothing, the request is dropped or a neutral value comes back, so a setting
 * made too early has to be applied again later.
 */
#include "CAppClientOptionsTarget.h"

#include "AppGameAccessors.h"
#include "CAppActorBase.h"
#include "CAppBonusSkillQuizSystem.h"
#include "CAppCallbackActor.h"
#include "CAppChattingSystem.h"
#include "CAppEffectManager.h"
#include "CAppEventSound.h"
#include "CAppGameMessageDispatcher.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppNameColorTable.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectServices.h"
#include "CAppOceanSystem.h"
#include "CAppQuickSlotSystem.h"
#include "CAppShipBase.h"
#include "CAppSkillWindow.h"
#include "CAppSoundManager.h"
#include "CAppStringTable.h"
#include "CAppUserShip.h"
#include "CAppUserShipControl.h"
#include "NiNode.h"

#include "CAppClientMain.h"
#include "CAppGameOptions.h"
#include "CAppScreenSettings.h"
#include "CAppStageManager.h"
#include "CAppUIManager.h"
#include "UIForm.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

std::int32_t CAppClientOptionsTarget::GetWorldType() const
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages ? pkStages->GetWorldType() : eWorldNone;
}

bool CAppClientOptionsTarget::IsFullScreen() const
{
    // False means either windowed or no screen settings yet, so a caller cannot tell the two
    // apart.
    const CAppScreenSettings* pkScreen = CAppScreenSettings::GetInstancePointer();
    return pkScreen && pkScreen->m_bFullScreen;
}

bool CAppClientOptionsTarget::ChangeScreenMode(std::uint32_t uiWidth, std::uint32_t uiHeight, bool bFullScreen,
                                               bool bOnlyIfChanged)
{
    // With m_pkApp null the && stops before the call, so false covers both "no application" and a
    // change that the application reports as failed.
    return m_pkApp && m_pkApp->ChangeDisplayMode(uiWidth, uiHeight, bFullScreen, bOnlyIfChanged);
}

bool CAppClientOptionsTarget::SetFullScreen(bool bFullScreen, bool bOnlyIfChanged)
{
    return m_pkApp && m_pkApp->SetFullscreen(bFullScreen, bOnlyIfChanged);
}

bool CAppClientOptionsTarget::SetTextureDetail(std::int32_t iLevel)
{
    return m_pkApp && m_pkApp->SetTextureQuality(iLevel);
}

void CAppClientOptionsTarget::SetEffectVolume(float fVolume)
{
    // The volume goes straight through, with no range check and no copy kept. If the sound manager
    // does not exist yet, the value is lost.
    if (CAppSoundManager* pkSound = CAppSoundManager::GetInstancePointer())
        pkSound->SetEffectVolume(fVolume);
}

void CAppClientOptionsTarget::SetEnvironmentVolume(float fVolume)
{
    if (CAppSoundManager* pkSound = CAppSoundManager::GetInstancePointer())
        pkSound->SetEnvironmentVolume(fVolume);
}

void CAppClientOptionsTarget::SetBgmVolume(float fVolume)
{
    if (CAppSoundManager* pkSound = CAppSoundManager::GetInstancePointer())
        pkSound->SetBackgroundVolume(fVolume);
}

void CAppClientOptionsTarget::ShowUIByName(const char* pcName, bool bShow)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    // The condition groups as (pkUI && pcName), so a null name never reaches FindForm. An unknown
    // form ends as a null pkForm and nothing is shown or hidden.
    UIObjectBase* pkForm = pkUI && pcName ? pkUI->FindForm(pcName) : nullptr;
    if (pkForm)
        pkForm->SetShow(bShow);
}

void CAppClientOptionsServices::SetOptionsUserFile(const char* pcAccount)
{
    if (CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer())
        pkOptions->SetAccountFile(pcAccount);
}

void CAppClientOptionsServices::DispatchMessage(const char* pcKey)
{
    // Only the string table is tested. Whatever GetEntry gives for the key goes to the dispatcher
    // unchecked.
    if (CAppStringTable* pkTable = CAppStringTable::GetInstancePointer())
        CAppGameMessageDispatcher::GetInstance()->Dispatch(pkTable->GetEntry(pcKey));
}

void CAppClientOptionsServices::ShowChatSystemLine(const char* pcKey, const char* pcArg1, std::uint32_t uiArg2,
                                                   std::uint32_t uiArg3)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    const char* pcText = pkTable ? pkTable->GetString(pcKey) : nullptr;
    // A key without text adds no line to the chat, not even an empty one.
    if (!pcText)
        return;
    // pcText is passed to snprintf as an argument and not as the format, so a percent sign in it
    // prints as it stands. Text "Done" with pcArg1 "Bob", 3 and 5 gives "Done (Bob 3 5)". With
    // pcArg1 null the line is just "Done" and both numbers are ignored.
    CAppChatLineInfo kLine;
    kLine.m_ucKind = CAppGameMessageDispatcher::SYSTEM_CHAT_KIND;
    kLine.m_acName[0] = ' ';
    // The text's own format takes the name and the two numbers; it is cut at the line's field.
    if (pcArg1)
        std::snprintf(kLine.m_acText, sizeof kLine.m_acText, "%s (%s %u %u)", pcText, pcArg1, uiArg2, uiArg3);
    else
        std::snprintf(kLine.m_acText, sizeof kLine.m_acText, "%s", pcText);
    CAppChattingSystem::GetInstance()->RecvChat(kLine);
}

bool CAppClientOptionsServices::OnActError()
{
    // The result says only whether there was an avatar. If the avatar is not a CAppActorBase the
    // flag step is skipped, but the reservation and the casting are still cancelled and true is
    // returned.
    CAppObjectBase* pkAvatar = GetAvatar();
    if (!pkAvatar)
        return false;
    if (CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkAvatar))
        pkActor->SetActionFlag(false);
    CAppObjectServices& kServices = GetObjectServices();
    kServices.ReservationClear();
    kServices.SkillWindowCancelCasting();
    return true;
}

int CAppClientOptionsServices::ShipKind(std::uint32_t uiObjectID)
{
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    const CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
    // The narrower type is tested first: an object that passes both tests must give 2, and the
    // base test alone would give 1. Anything that is neither gives 0.
    if (NiIsKindOf(CAppUserShip::ms_kTypeRecord, pkObject))
        return 2;
    return NiIsKindOf(CAppShipBase::ms_kTypeRecord, pkObject) ? 1 : 0;
}

namespace
{
// A missing registry, an unknown id and an object of another type all end as null, so callers need
// a single test.
CAppUserShip* FindUserShip(std::uint32_t uiShipID)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    return NiCastTo<CAppUserShip>(pkRegistry ? pkRegistry->GetObject(uiShipID) : nullptr);
}
} // namespace

void CAppClientOptionsServices::UserShipWeapon(std::uint32_t uiShipID, bool bResult, const char* pMsg,
                                               std::uint32_t uiLength)
{
    CAppUserShip* pkShip = FindUserShip(uiShipID);
    if (!pkShip || !pMsg)
        return;
    // The bytes are not parsed here. Pointer and length go on together, and bResult alone decides
    // which of the two ship handlers reads them.
    const auto* pucData = reinterpret_cast<const std::uint8_t*>(pMsg);
    if (bResult)
        pkShip->ForwardWeaponResult(pucData, uiLength);
    else
        pkShip->ForwardWeaponLaunch(pucData, uiLength);
}

bool CAppClientOptionsServices::MineAct(std::uint32_t uiShipID, const char* pMsg, std::uint32_t uiLength)
{
    CAppUserShip* pkShip = FindUserShip(uiShipID);
    // False can mean no such ship, a null message or a refusal by CancelMines.
    return pkShip && pMsg && pkShip->CancelMines(reinterpret_cast<const std::uint8_t*>(pMsg), uiLength);
}

void CAppClientOptionsServices::StartCoolTime(std::uint8_t ucKey, std::uint32_t uiValue)
{
    // Milliseconds past the signed range are held at its top.
    const std::uint32_t uiMax = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
    // The clamp has to come before the cast: 3000000000 becomes 2147483647, where a plain cast
    // would give -1294967296.
    CAppSkillWindow::GetInstance()->StartCooldownBySlot(ucKey, static_cast<std::int32_t>(std::min(uiValue, uiMax)));
}

// Pet skills are ignored here. The cast of sSkill keeps its 16 bits, so -1 arrives as 65535.
void CAppClientOptionsServices::AddSkill(bool bPet, std::uint8_t ucKind, std::uint8_t ucLevel, std::int16_t sSkill)
{
    // The byte after the act type is the skill's slot number, the word its row.
    if (!bPet)
        CAppSkillWindow::GetInstance()->OnSkillLearnt(ucKind, ucLevel, static_cast<std::uint16_t>(sSkill), nullptr);
}

void CAppClientOptionsServices::UpdateSkillList(bool bPet, std::uint32_t uiA, std::uint32_t)
{
    // Only the low byte of uiA is used, and the last parameter is not read at all.
    if (!bPet)
        CAppSkillWindow::GetInstance()->OnSkillRemoved(static_cast<std::uint8_t>(uiA));
}

void CAppClientOptionsServices::ShipCoolTime(const char* pMsg, std::uint32_t uiLength)
{
    // GetInstance is reached only after the pointer test has shown that the ocean system exists.
    if (pMsg && CAppOceanSystem::GetInstancePointer())
        CAppOceanSystem::GetInstance()->GetUserShipControl().StartCooldown(reinterpret_cast<const std::uint8_t*>(pMsg),
                                                                           uiLength);
}

void CAppClientOptionsServices::OnAttendanceComplete()
{
    CAppObjectBase* pkAvatar = GetAvatar();
    if (!pkAvatar)
        return;
    // An avatar without a node has no position for the effect, so only the sound plays.
    if (pkAvatar->GetNode())
    {
        const NiVector3& kAt = pkAvatar->GetNode()->GetWorldTranslate();
        GetObjectServices().CreateEffectAt("levelup.nif", kAt.x, kAt.y, kAt.z, 0);
    }
    CAppEventSound::GetInstance()->Play("landlevelup");
}

const char* CAppClientOptionsServices::GetAvatarName()
{
    const CAppObjectBase* pkAvatar = GetAvatar();
    // The caller gets a pointer into string storage it does not own, so it should copy the name if
    // it needs to keep it.
    return pkAvatar ? pkAvatar->GetName().c_str() : nullptr;
}

void CAppClientOptionsServices::StopAct(std::uint32_t uiObjectID)
{
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
    const CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    const CAppMapInfo* pkMap = pkMaps ? pkMaps->GetCurrentMapInfo() : nullptr;
    // On a map of kind 3 the act ends with every effect on the screen.
    if (pkMap && pkMap->GetType() == 3)
    {
        if (CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkObject))
            pkActor->SetActionFlag(false);
        if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
            pkEffects->RemoveAllEffects();
        return;
    }
    if (CAppCallbackActor* pkActor = NiCastTo<CAppCallbackActor>(pkObject))
    {
        pkActor->SetActionFlag(false);
        // The action flag is cleared before the new state is forced.
        pkActor->ForceActionState(13, 0, 0);
    }
}

void CAppClientOptionsTarget::ReloadSteerKeys()
{
    if (CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstancePointer())
        pkOcean->GetUserShipControl().LoadKeys();
}

void CAppClientOptionsTarget::RefreshNameColors()
{
    // The name and guild lines of every object as the options now say.
    if (CAppObjectRegistry::GetInstancePointer())
        ApplyNameOptionsToAllObjects();
}

void CAppClientOptionsTarget::ShowCallTime(bool bShow)
{
    if (CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer())
        pkBar->ShowCallTime(bShow);
}

void CAppClientOptionsServices::SetPetSkillSlot(std::uint8_t ucActType, std::uint8_t ucSlot, std::int16_t sPosition)
{
    if (CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer())
        pkWindow->SetPetSkillSlot(ucActType, ucSlot, sPosition);
}

void CAppClientOptionsServices::SetPetSkillCooldown(std::uint32_t uiPosition, std::uint32_t uiMilliseconds)
{
    CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    // Both values must fit a signed 32-bit integer, and the test is strict, so 0x7FFFFFFF itself
    // is refused. Unlike StartCoolTime, a value that is too large drops the whole call and is not
    // clamped.
    if (pkWindow && uiPosition < 0x7FFFFFFFu && uiMilliseconds < 0x7FFFFFFFu)
        pkWindow->SetPetSkillCooldown(static_cast<std::int32_t>(uiPosition), static_cast<std::int32_t>(uiMilliseconds));
}

void CAppClientOptionsServices::ClearPetSkillSlot(std::uint8_t ucSlot)
{
    if (CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer())
        pkWindow->ClearPetSkillSlot(ucSlot);
}

void CAppClientOptionsServices::BonusQuizStart(const CAppBonusQuizStart& kStart)
{
    // The casts only match the parameter types: a negative m_sB keeps its bits, so -1 becomes
    // 65535, while m_ucD widens without change. The block pointer is not tested here and travels
    // with its size.
    CAppBonusSkillQuizSystem::GetInstance()->StartQuiz(
        kStart.m_fTime, kStart.m_ucA, static_cast<std::uint16_t>(kStart.m_sB), static_cast<std::int32_t>(kStart.m_ucD),
        reinterpret_cast<const std::uint8_t*>(kStart.m_pcBlock), kStart.m_uiBlockSize, kStart.m_aucBytes);
}
