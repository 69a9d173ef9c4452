/*
 * Applies a new state flag word to a world object and plays what the change implies: death,
 * revival, sitting, PvP mode and visibility. UpdateObjectStateFlags reads the old flags, picks a
 * branch by the object's kind, and that branch compares old with new before Store writes the new
 * word. Deaths go through PlayObjectDeath, which has one part for actors and one for ships and
 * also tells the radar, HUD, target and pet services.
 */
#include "CAppObjectStateFlags.h"

#include "AppGameAccessors.h"
#include "CAppActorHeadInfo.h"
#include "CAppAvatarActor.h"
#include "CAppAvatarShip.h"
#include "CAppObjectCombatServices.h"
#include "CAppObjectEffectServices.h"
#include "CAppObjectHudServices.h"
#include "CAppObjectLootServices.h"
#include "CAppObjectPetServices.h"
#include "CAppObjectRadarServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectTargetServices.h"
#include "CAppPetActor.h"
#include "NiNode.h"

namespace
{
// Reason 8 plays a death as it happens; reason 9 is for an object that is already dead. A dead
// flag that comes with another reason is stored, but no death is played for it.
constexpr int32_t REASON_DIES = 8;
constexpr int32_t REASON_DEAD = 9;
constexpr int32_t SINK_SEQUENCE = 40;
// Serves two uses: it is played on a ship that comes back to life, and compared with a user's
// current sequence when the seated flag changes.
constexpr int32_t RISE_SEQUENCE = 50;
constexpr int32_t WEAPON_CARIAD = 4000;

bool Dead(uint32_t uiFlags)
{
    return (uiFlags & OBJ_STATE_DEAD) != 0;
}

bool IsDeathReason(int32_t iReason)
{
    return iReason == REASON_DIES || iReason == REASON_DEAD;
}

// The HUD copy is chosen by id and not by type, so whichever object carries the avatar's id, actor
// or ship, feeds it.
void Store(CAppObjectBase* pkObject, uint32_t uiNewFlags)
{
    pkObject->SetStateFlags(uiNewFlags);
    if (pkObject->GetObjectID() == GetAvatarObjectID())
        CAppObjectHudServices::Get().SetHudStateFlags(uiNewFlags);
}

// The head display's mark follows the flags as they were before this change.
void HeadMarkStep(CAppObjectBase* pkObject, uint32_t uiOldFlags)
{
    if (CAppActorHeadInfo* pkHead = pkObject->GetHeadInfo())
        pkHead->ShowMark((uiOldFlags & OBJ_STATE_HEAD_MARK) != 0);
}

// PvP mode starts when A and B are both set, and ends when B goes while A stays: old A and B, new
// A alone, switches it off. A change that clears both bits at once matches neither test and leaves
// the mode as it is.
void VisibilityStep(CAppActorBase* pkActor, uint32_t uiOldFlags, uint32_t uiNewFlags)
{
    pkActor->SetHidden((uiNewFlags & OBJ_STATE_HIDDEN) != 0);
    const bool bNewA = (uiNewFlags & OBJ_STATE_PVP_A) != 0;
    const bool bNewB = (uiNewFlags & OBJ_STATE_PVP_B) != 0;
    const bool bOldB = (uiOldFlags & OBJ_STATE_PVP_B) != 0;
    if (bNewB && bNewA && !pkActor->IsPvPMode())
        pkActor->SetPvPMode(true);
    if (!bNewB && bNewA && bOldB && pkActor->IsPvPMode())
        pkActor->SetPvPMode(false);
    HeadMarkStep(pkActor, uiOldFlags);
    Store(pkActor, uiNewFlags);
}

void DieOrLooted(CAppObjectBase* pkObject, int32_t iReason)
{
    if (!IsDeathReason(iReason))
        return;
    PlayObjectDeath(pkObject, iReason);
    CAppObjectLootServices::Get().OnObjectDied(pkObject);
}

// The PvP mode transitions of ships. Returns whether either transition applied.
bool ShipPvPStep(CAppShipBase* pkShip, uint32_t uiOldFlags, uint32_t uiNewFlags, bool bSendMessage)
{
    const uint32_t uiBoth = OBJ_STATE_PVP_A | OBJ_STATE_PVP_B;
    // The old flags are tested first, so a ship that had both bits takes this branch whatever the
    // new word holds; its mode ends only if B is now clear.
    if ((uiOldFlags & uiBoth) == uiBoth)
    {
        if (!(uiNewFlags & OBJ_STATE_PVP_B) && pkShip->IsPvPMode())
            pkShip->SetPvPMode(false);
        if (bSendMessage)
            CAppObjectCombatServices::Get().SendShipBattleMode(0);
        return true;
    }
    if ((uiNewFlags & uiBoth) == uiBoth)
    {
        if (!pkShip->IsPvPMode())
            pkShip->SetPvPMode(true);
        if (bSendMessage)
            CAppObjectCombatServices::Get().SendShipBattleMode(0);
        return true;
    }
    return false;
}

void UpdateUser(CAppUserActor* pkUser, uint32_t uiOldFlags, uint32_t uiNewFlags, int32_t iReason)
{
    // A dead user returns here, so the seat, hidden, PvP and head mark steps are skipped and only
    // the flags are stored.
    if (Dead(uiNewFlags))
    {
        DieOrLooted(pkUser, iReason);
        Store(pkUser, uiNewFlags);
        return;
    }
    // The exclusive or leaves the seated bit set only if it differs between the two words, so a
    // repeated update with the same seat does not restart the sequence.
    const bool bSeatChanged = ((uiOldFlags ^ uiNewFlags) & OBJ_STATE_SEATED) != 0;
    if (bSeatChanged && !(uiNewFlags & OBJ_STATE_PVP_B))
    {
        const int32_t iState = pkUser->GetActionState();
        if ((uiNewFlags & OBJ_STATE_SEATED) &&
            (iState == CAppActorBase::ACTION_IDLE || iState == CAppActorBase::ACTION_HIT))
            pkUser->ChangeActionState(CAppActorBase::ACTION_SEATED, 65586, 0);
        else if (iState == CAppActorBase::ACTION_SEATED)
        {
            // A user already in the rise sequence goes straight to idle; otherwise it stays in the
            // seated state and gets a different sequence argument.
            if (pkUser->GetCurrentSequence() == RISE_SEQUENCE)
                pkUser->ChangeActionState(CAppActorBase::ACTION_IDLE, 0, 0);
            else
                pkUser->ChangeActionState(CAppActorBase::ACTION_SEATED, 65606, 0);
        }
    }
    VisibilityStep(pkUser, uiOldFlags, uiNewFlags);
}

void UpdateAvatar(CAppAvatarActor* pkAvatar, uint32_t uiOldFlags, uint32_t uiNewFlags, int32_t iReason)
{
    if (Dead(uiNewFlags))
    {
        if (IsDeathReason(iReason))
        {
            PlayObjectDeath(pkAvatar, iReason);
            CAppObjectLootServices::Get().OnObjectDied(pkAvatar);
            CAppObjectHudServices::Get().ShowRebirthMenu(true);
        }
        Store(pkAvatar, uiNewFlags);
        return;
    }
    // Dead before and alive now is a revival. Its steps come first, then the ordinary visibility
    // step runs on the same pair of words.
    if (Dead(uiOldFlags))
    {
        // Back to idle directly, without the permission test of an action change.
        if (pkAvatar->GetActionState() != CAppActorBase::ACTION_REVIVE)
            pkAvatar->SetActionState(CAppActorBase::ACTION_IDLE);
        if (pkAvatar->GetWeaponCode() == WEAPON_CARIAD)
            pkAvatar->HideWeaponParts(false);
        CAppObjectHudServices::Get().ShowRebirthMenu(false);
    }
    VisibilityStep(pkAvatar, uiOldFlags, uiNewFlags);
}
} // namespace

// A null object is ignored. The old flags have to be read before any branch runs, because Store
// overwrites them on the object.
void UpdateObjectStateFlags(CAppObjectBase* pkObject, uint32_t uiNewFlags, int32_t iReason)
{
    if (!pkObject)
        return;
    const uint32_t uiOldFlags = pkObject->GetStateFlags();
    // The narrower kinds are tried first, since the first match ends the update. A user handled as
    // a plain callback actor would lose its seat and PvP steps.
    if (CAppAvatarActor* pkAvatar = NiCastTo<CAppAvatarActor>(pkObject))
    {
        UpdateAvatar(pkAvatar, uiOldFlags, uiNewFlags, iReason);
        return;
    }
    if (CAppUserActor* pkUser = NiCastTo<CAppUserActor>(pkObject))
    {
        UpdateUser(pkUser, uiOldFlags, uiNewFlags, iReason);
        return;
    }
    if (CAppCallbackActor* pkActor = NiCastTo<CAppCallbackActor>(pkObject))
    {
        // For these actors the seated bit starts the hit action, and only from idle. Hidden and
        // PvP bits are stored without further effect here.
        if (Dead(uiNewFlags))
            DieOrLooted(pkActor, iReason);
        else if ((uiNewFlags & OBJ_STATE_SEATED) && pkActor->GetActionState() == CAppActorBase::ACTION_IDLE)
            pkActor->ChangeActionState(CAppActorBase::ACTION_HIT, 0, 0);
        Store(pkActor, uiNewFlags);
        return;
    }
    if (CAppShipBase* pkShip = NiCastTo<CAppShipBase>(pkObject))
    {
        const bool bAvatar = NiIsKindOf(CAppAvatarShip::ms_kTypeRecord, pkShip);
        const bool bUser = NiIsKindOf(CAppUserShip::ms_kTypeRecord, pkShip);
        if (Dead(uiNewFlags))
        {
            if (IsDeathReason(iReason))
            {
                PlayObjectDeath(pkShip, iReason);
                CAppObjectLootServices::Get().OnObjectDied(pkShip);
                if (bAvatar)
                    CAppObjectHudServices::Get().ShowRebirthMenu(true);
            }
        }
        else if (!ShipPvPStep(pkShip, uiOldFlags, uiNewFlags, bAvatar) && Dead(uiOldFlags))
        {
            // Reached when the ship was dead, is alive now and ShipPvPStep returned false. Another
            // player's ship only changes its ship state; the avatar's ship also plays the rise
            // sequence, and a ship of no user plays the sequence alone.
            if (!bUser || bAvatar)
                pkShip->PlaySequence(RISE_SEQUENCE);
            if (bUser)
                pkShip->SetShipState(4);
            CAppObjectHudServices::Get().ShowRebirthMenu(false);
        }
        // Dead ships pass through the head mark step as well, unlike dead actors, whose branches
        // return before it.
        HeadMarkStep(pkShip, uiOldFlags);
        Store(pkShip, uiNewFlags);
        return;
    }
    Store(pkObject, uiNewFlags);
}

void PlayObjectDeath(CAppObjectBase* pkObject, int32_t iReason)
{
    if (CAppCallbackActor* pkActor = NiCastTo<CAppCallbackActor>(pkObject))
    {
        // An actor that is already down is left alone, so a second death notice does not restart
        // the action or tell the HUD and pet services twice. The callers in this file still report
        // the death to the loot services.
        if (pkActor->IsDown())
            return;
        const bool bAvatar = NiIsKindOf(CAppAvatarActor::ms_kTypeRecord, pkActor);
        const bool bPlayerSide =
            NiIsKindOf(CAppUserActor::ms_kTypeRecord, pkActor) || NiIsKindOf(CAppPetActor::ms_kTypeRecord, pkActor);
        // Users and pets enter the dying action for either reason and pass the reason on. Other
        // actors enter it only for 8, while 9 puts them in the dead action at once. The clean-up
        // below runs whichever case applied.
        if (bPlayerSide)
            pkActor->ChangeActionState(CAppActorBase::ACTION_DYING, iReason, 0);
        else if (iReason == REASON_DIES)
            pkActor->ChangeActionState(CAppActorBase::ACTION_DYING, REASON_DIES, 0);
        else if (iReason == REASON_DEAD)
            pkActor->ChangeActionState(CAppActorBase::ACTION_DEAD, REASON_DEAD, 0);
        pkActor->ClearCombatResults();
        pkActor->StopAllSkills();
        pkActor->SetActionFlag(false);
        CAppObjectRadarServices::Get().RadarRemoveObject(pkActor->GetObjectID());
        if (bAvatar)
        {
            CAppObjectHudServices::Get().OnAvatarDied();
            CAppObjectTargetServices::Get().ReleaseTarget();
        }
        if (NiIsKindOf(CAppPetActor::ms_kTypeRecord, pkActor))
        {
            CAppObjectPetServices::Get().ClearPetSkillSelection();
            // Other players' pets die through here too, so the id decides whether the own pet is
            // reported dead.
            if (pkActor->GetObjectID() == CAppObjectPetServices::Get().GetMyPetId())
                CAppObjectPetServices::Get().OnOwnPetDied();
        }
        return;
    }
    CAppShipBase* pkShip = NiCastTo<CAppShipBase>(pkObject);
    if (!pkShip)
        return;
    const bool bAvatar = NiIsKindOf(CAppAvatarShip::ms_kTypeRecord, pkShip);
    pkShip->StopMotion();
    if (iReason == REASON_DIES)
    {
        pkShip->PlaySequence(SINK_SEQUENCE);
        // A ship without a node has no world position, so the effect is then placed at the origin.
        const NiVector3 kAt = pkShip->GetNode() ? pkShip->GetNode()->GetWorldTranslate() : NiVector3(0, 0, 0);
        CAppObjectEffectServices::Get().CreateEffectAt("ES_dead.nif", kAt.x, kAt.y, kAt.z, 0);
        pkShip->SetActionState(CAppActorBase::ACTION_DEAD);
    }
    else if (iReason == REASON_DEAD)
    {
        if (bAvatar)
            pkShip->PlaySequence(SINK_SEQUENCE);
        // A ship that is already dead is put at the end of its sinking instead of being shown
        // going down, and gets no death effect.
        pkShip->SetSinkSequenceToEnd();
    }
    pkShip->StopAllSkills();
    pkShip->SetActionFlag(false);
    CAppObjectRadarServices::Get().RadarRemoveObject(pkShip->GetObjectID());
    if (bAvatar)
    {
        CAppObjectTargetServices::Get().ReleaseTarget();
        CAppObjectHudServices::Get().OnAvatarShipSunk();
        // UpdateObjectStateFlags does not call ShipPvPStep for a dead ship, so the battle mode
        // message for the avatar's ship is sent from here.
        CAppObjectCombatServices::Get().SendShipBattleMode(0);
    }
}
