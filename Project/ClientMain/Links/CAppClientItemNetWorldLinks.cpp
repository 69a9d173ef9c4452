/*
 * Applies item answers from the network to objects in the world. Each working method looks its
 * object up by id in the object registry at the time of the call, so an object that is already
 * gone makes the call do nothing. Changes to the local player run at once, while equipment removal
 * for others and full player records travel as heap commands, posted to the object command queue
 * under the global lock. Effects and sounds go straight to the effect manager and the world
 * services.
 */
#include "CAppClientItemNetWorldLinks.h"

#include "AppActorNames.h"
#include "AppGameAccessors.h"
#include "CAppActorBase.h"
#include "CAppCallbackActor.h"
#include "CAppEffectManager.h"
#include "CAppGlobalLock.h"
#include "CAppMainActorHud.h"
#include "CAppObjectBase.h"
#include "CAppObjectCommandQueue.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectWorldServices.h"
#include "CAppUnansweredServices.h"
#include "CmdEquipment.h"
#include "CmdPlayerAllInfo.h"
#include "NiNode.h"

namespace
{
// An HP potion drunk by another actor.
const char* const POTION_EFFECT = "item_potion_c0001.nif";
const char* const POTION_SOUND = "hcc_skill_9003.mp3";

// Gives null for a missing registry, an unknown id and an object of another class alike, so a
// caller has one pointer to test.
CAppActorBase* FindBuffActor(std::uint32_t uiObjectID)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
    return pkObject ? NiCastTo<CAppActorBase>(pkObject) : nullptr;
}
} // namespace

void CAppClientItemNetWorldLinks::RemoveEquipItem(std::uint32_t uiObjectID, std::uint8_t ucValue, bool bOwn)
{
    if (bOwn)
    {
        // The own character's command lives on the stack and has finished before this method
        // returns, so it needs neither the queue nor the lock.
        CmdRemoveItem kCommand;
        kCommand.SetInfo(uiObjectID, ucValue);
        kCommand.Execute();
        return;
    }
    // This command has to outlive the call, so it comes from the heap and is not touched here
    // again once it is posted.
    auto* pkCommand = new CmdRemoveItem;
    pkCommand->SetInfo(uiObjectID, ucValue);
    // The command is filled before the lock is taken, which keeps the locked stretch down to the
    // post itself; the guard lets go at the end of the method.
    CAppGlobalLockGuard kLock;
    CAppObjectCommandQueue::GetInstance()->PostLow(pkCommand);
}

void CAppClientItemNetWorldLinks::PlayerAllInfo(const char* pcRecord, std::uint32_t uiSize)
{
    auto* pkCommand = new CmdRecvPlayerAllInfoResult;
    if (!pkCommand->SetData(pcRecord, uiSize))
    {
        // A record that SetData refuses never reaches the queue, so the command still belongs to
        // this method and is deleted here.
        delete pkCommand;
        return;
    }
    CAppGlobalLockGuard kLock;
    CAppObjectCommandQueue::GetInstance()->PostLow(pkCommand);
}

void CAppClientItemNetWorldLinks::SetObjectTitle(std::uint32_t uiObjectID, std::uint32_t uiValue, bool bOwn)
{
    // The same 32 bits are read as signed, so 0xFFFFFFFF arrives as -1.
    const auto iValue = static_cast<std::int32_t>(uiValue);
    if (bOwn)
    {
        // The HUD gets the value before the avatar is looked for, so it is kept even when there is
        // no avatar yet. The object id plays no part for the own player.
        CAppMainActorHud::SetPendingValue(iValue);
        if (CAppActorBase* pkAvatar = NiCastTo<CAppActorBase>(GetAvatar()))
            pkAvatar->SetVisualValue(iValue);
    }
    else if (CAppActorBase* pkActor = FindBuffActor(uiObjectID))
        pkActor->SetVisualValue(iValue);
}

void CAppClientItemNetWorldLinks::PlayObjectEffect(std::uint32_t uiObjectID, const char* pcFile)
{
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    // The effect hangs on the object's scene node, so an object without a node shows nothing, as
    // does a null file name.
    if (pkObject && pkObject->GetNode() && pkEffects && pcFile)
        pkEffects->CreateEffectOnNode(pcFile, pkObject->GetNode(), false, uiObjectID, false, false, true);
}

void CAppClientItemNetWorldLinks::SetObjectLevel(std::uint32_t, std::uint8_t, std::uint8_t)
{
    ReportNotBuilt(CAppUnanswered::eWorldObjectValues);
}

void CAppClientItemNetWorldLinks::SetPetActorValue(std::uint32_t, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eWorldObjectValues);
}

void CAppClientItemNetWorldLinks::SetActorEquipValue(std::uint32_t, std::int16_t)
{
    ReportNotBuilt(CAppUnanswered::eWorldObjectValues);
}

void CAppClientItemNetWorldLinks::SetActorClassValues(std::uint32_t, const std::uint8_t (&)[4])
{
    ReportNotBuilt(CAppUnanswered::eWorldObjectValues);
}

void CAppClientItemNetWorldLinks::SetShipNameValue(std::uint32_t, const char*, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eWorldObjectValues);
}

void CAppClientItemNetWorldLinks::SetGroundObjectValue(std::uint32_t, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eWorldObjectValues);
}

// Every part is taken while no part list is kept.
bool CAppClientItemNetWorldLinks::RecordActorPart(std::uint32_t, std::uint32_t, std::uint8_t)
{
    ReportNotBuilt(CAppUnanswered::eActorPartList);
    return true;
}

void CAppClientItemNetWorldLinks::SetLinkAppearance(std::uint32_t, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eActorPartList);
}

void CAppClientItemNetWorldLinks::RefreshEquipAppearance(std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eActorPartList);
}

// An HP potion's effect on the drinker's "center" dummy and its sound where the actor stands; nothing for an object
// that is not a callback actor or has no such dummy.
void CAppClientItemNetWorldLinks::PlayPotionEffect(std::uint32_t uiObjectID)
{
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    // Without a registry the cast is given null, and the null carries on through pkActor to
    // pkCenter, where one test ends the method.
    auto* pkActor = NiCastTo<CAppCallbackActor>(pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr);
    NiNode* pkCenter = pkActor ? pkActor->GetAttachNode(DUMMY_CENTER) : nullptr;
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    if (!pkCenter || !pkEffects)
        return;
    pkEffects->CreateEffectOnNode(POTION_EFFECT, pkCenter, false, uiObjectID, false, false, true);
    // A non-null pkCenter proves that pkActor was found, so only the actor's own node still needs
    // a test: the sound takes its position from there, not from the dummy.
    if (pkActor->GetNode())
        CAppObjectWorldServices::Get().PlaySoundAt(POTION_SOUND, pkActor->GetNode()->GetWorldTranslate());
}
