#include "CAppClientShipGameLinks.h"

#include "AppActorCombatText.h"
#include "AppGameAccessors.h"
#include "CAppActorBase.h"
#include "CAppAreaNameMessage.h"
#include "CAppAvatarShip.h"
#include "CAppCameraManager.h"
#include "CAppCameraShakeInfo.h"
#include "CAppChatGameServices.h"
#include "CAppClientCameraShake.h"
#include "CAppEffectManager.h"
#include "CAppEventSound.h"
#include "CAppFrameTimer.h"
#include "CAppInventorySystem.h"
#include "CAppMainActorHud.h"
#include "CAppMapInfoTable.h"
#include "CAppMessageArg.h"
#include "CAppNetMessageBox.h"
#include "CAppNodeEffect.h"
#include "CAppOceanActor.h"
#include "CAppPortraitSystem.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppSoundManager.h"
#include "CAppStageManager.h"
#include "CAppStringTable.h"
#include "CAppTargetCamera.h"
#include "CAppTutorialSystem.h"
#include "CAppUnansweredServices.h"
#include "CAppUserShip.h"
#include "NiNode.h"

namespace
{
CAppClientShipGameLinks s_kShipGameLinks;

constexpr const char* REPAIR_EFFECT = "shiprepair.nif";
constexpr float DOCK_REPAIR_SCALE = 5.0f;
constexpr const char* CRASH_SOUND = "Ship_Crash_01.wav";
constexpr const char* CRASH_EFFECT = "ES_Nhit001.nif";
constexpr std::int32_t SEA_SHAKE_KIND = 3;
} // namespace

void CAppClientShipGameLinks::Install()
{
    CAppShipGameServices::Set(&s_kShipGameLinks);
}

void CAppClientShipGameLinks::Uninstall()
{
    // Only its own answer goes: a stand-in installed meanwhile (a test's, a tool's) stays.
    if (CAppShipGameServices::Get() == &s_kShipGameLinks)
        CAppShipGameServices::Set(nullptr);
}

void CAppClientShipGameLinks::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppChatGameServices::Get()->ShowMessage(pcKey, kArgs);
}

void CAppClientShipGameLinks::ShowMessageBox(const char* pcTitleKey, const char* pcTextKey)
{
    ShowNetBox(pcTitleKey, pcTextKey);
}

void CAppClientShipGameLinks::PlayEventSound(const char* pcName)
{
    CAppEventSound::GetInstance()->Play(pcName);
}

void CAppClientShipGameLinks::OnTutorialShipEvent(std::int32_t iEvent)
{
    if (CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstancePointer())
        pkTutorial->OnShipEvent(iEvent);
}

void CAppClientShipGameLinks::OnTutorialBattleEvent(std::int32_t iEvent)
{
    if (CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstancePointer())
        pkTutorial->OnBattleEvent(iEvent);
}

void CAppClientShipGameLinks::ResetAreaName()
{
    if (CAppAreaNameMessage* pkAreaName = CAppAreaNameMessage::GetInstancePointer())
        pkAreaName->SetNotReady();
}

bool CAppClientShipGameLinks::IsCurrentMapKnown()
{
    const CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    return pkMaps && pkMaps->GetCurrentMapInfo() != nullptr;
}

void CAppClientShipGameLinks::ShowAttackBuffEffect()
{
    CAppMainActorHud::ShowAllAttackEffect();
}

void CAppClientShipGameLinks::ShowDamageNumber(CAppObjectBase* pkObject, std::int32_t iAmount, std::int32_t iKind)
{
    ShowActorDamageNumber(pkObject, iAmount, iKind, false, true);
}

// The key's text in the NPC dialog on that stage (-1 keeps the page).
void CAppClientShipGameLinks::ShowNpcText(const char* pcKey, std::int32_t iStage)
{
    CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer();
    if (!pkPortrait || !pcKey)
        return;
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    const char* pcText = pkTable ? pkTable->GetString(pcKey) : nullptr;
    pkPortrait->ChangeStageWithText(iStage, pcText ? pcText : pcKey);
}

// The key's text formatted with the arguments replaces the NPC dialog's text, its page kept.
void CAppClientShipGameLinks::SetNpcText(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer();
    if (!pkPortrait || !pcKey)
        return;
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    std::vector<CAppMessageArg> kValues;
    for (const std::string& kArg : kArgs)
        kValues.emplace_back(kArg);
    const char* pcText = !pkTable          ? pcKey
                         : kValues.empty() ? pkTable->GetString(pcKey)
                                           : pkTable->FormatStringArgs(pcKey, kValues.data(), kValues.size());
    pkPortrait->ChangeStageWithText(-1, pcText ? pcText : pcKey);
}

void CAppClientShipGameLinks::RefreshMainHud()
{
    ReportNotBuilt(CAppUnanswered::eHudAndCrewViews);
}

void CAppClientShipGameLinks::OnCrewEmployed()
{
    ReportNotBuilt(CAppUnanswered::eHudAndCrewViews);
}

void CAppClientShipGameLinks::OnCrewDismissed()
{
    ReportNotBuilt(CAppUnanswered::eHudAndCrewViews);
}

// The inventory's owned-ship row of the slot shows the ship the status window now holds there.
void CAppClientShipGameLinks::SetInventoryShipSlot(std::int32_t iSlot)
{
    CAppInventorySystem::GetInstance()->FillShipRow(iSlot);
}

// The row of a lost ship goes back to the empty look.
void CAppClientShipGameLinks::RemoveInventoryShipSlot(std::int32_t iSlot)
{
    CAppInventorySystem::GetInstance()->ResetShipRow(iSlot);
}

// "shiprepair.nif" where the player sees the repaired ship: the port's moored ship ("main ship"), the dock's ship
// spot ("ship_dummy", five times larger), the avatar ship at sea.
void CAppClientShipGameLinks::ShowRepairEffect(std::int32_t iWorldType)
{
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    if (!pkEffects)
        return;
    if (iWorldType != eWorldPort && iWorldType != eWorldDock)
    {
        // The avatar ship's effect goes with the ship.
        CAppAvatarShip* pkShip = GetAvatarShip();
        if (NiNode* pkNode = pkShip ? pkShip->GetNode() : nullptr)
            pkEffects->CreateEffectOnNode(REPAIR_EFFECT, pkNode, true, pkShip->GetObjectID(), false, false, false);
        return;
    }
    CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    CAppSceneBase* pkScene = pkScenes ? pkScenes->GetCurrentScene() : nullptr;
    NiNode* pkRoot = pkScene ? pkScene->GetSceneRoot() : nullptr;
    NiAVObject* pkNode =
        pkRoot ? pkRoot->FindObjectNamed(iWorldType == eWorldPort ? "main ship" : "ship_dummy") : nullptr;
    CAppNodeEffect* pkEffect = pkNode ? pkEffects->CreateEffectOnNodeUnowned(REPAIR_EFFECT, pkNode, false) : nullptr;
    if (pkEffect && iWorldType == eWorldDock && pkEffect->GetRoot())
        pkEffect->GetRoot()->SetScale(DOCK_REPAIR_SCALE);
}

// A ship's collision: the crash sound at the object and, unless the flag is -1, the hit effect on a ship's rear
// attachment (attach node 7) or on another actor's damage node.
void CAppClientShipGameLinks::ShowShipCrash(CAppObjectBase* pkObject, std::int32_t iEffectFlag)
{
    NiNode* pkObjectNode = pkObject ? pkObject->GetNode() : nullptr;
    if (!pkObjectNode)
        return;
    if (CAppSoundManager* pkSounds = CAppSoundManager::GetInstancePointer())
    {
        const NiVector3 kAt = pkObjectNode->GetWorldTranslate();
        pkSounds->PlaySound3D(CRASH_SOUND, kAt.x, kAt.y, kAt.z);
    }
    if (iEffectFlag == -1)
        return;
    auto* pkActor = NiCastTo<CAppActorBase>(pkObject);
    NiNode* pkNode = nullptr;
    if (auto* pkShip = NiCastTo<CAppOceanActor>(pkObject))
        pkNode = pkShip->GetAttachNode(7);
    if (!pkNode && pkActor)
        pkNode = pkActor->GetAttachNode(2);
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    if (pkNode && pkEffects)
        pkEffects->CreateEffectOnNode(CRASH_EFFECT, pkNode, true, pkObject->GetObjectID(), false, false, false);
}

// The server's sea shake: the target camera's shake of kind 3, the three values its amplitude (world units), its
// frequency (oscillations per second) and its duration (milliseconds), from now.
void CAppClientShipGameLinks::StartSeaShake(std::uint32_t uiA, std::uint32_t uiB, std::uint32_t uiC)
{
    CAppCameraShakeInfo kShake;
    kShake.m_fAmplitude = static_cast<float>(uiA);
    kShake.m_fFrequency = static_cast<float>(uiB);
    kShake.m_fDuration = static_cast<float>(uiC) / 1000.0f;
    kShake.m_fStartTime = CAppFrameTimer::GetGlobal().GetAccumTime();
    ShakeCurrentTargetCamera(SEA_SHAKE_KIND, kShake);
}

void CAppClientShipGameLinks::StartSeaFog(float fValue)
{
    CloseInSeaFog(fValue);
}

void CAppClientShipGameLinks::SetShipBattleMode(CAppObjectBase* pkShip, std::uint8_t ucMode)
{
    // The server's answer to a battle mode request: the ship applies it, the avatar ship's control too.
    if (CAppUserShip* pkUserShip = NiCastTo<CAppUserShip>(pkShip))
        pkUserShip->SetWeaponMode(ucMode);
}
