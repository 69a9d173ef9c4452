/*
 * Keeps an actor's action state, its animation, its movement and its combat results in step.
 * Moves, attacks, skills, hits and stuns arrive as method calls and end in ChangeActionState,
 * which asks CanChangeActionState, leaves the old state and enters the new one through the shared
 * state callback. Poses become sequence ids in PlaySequence, and the text keys of the playing
 * model come back through OnAnimationKey to the skill controller and the same callback.
 * CreateModel has to run before attach nodes, fire points or head turning have anything to work
 * on, and it rebuilds them for each new model.
 */
#include "CAppCallbackActor.h"
#include "CAppAttackEvent.h"
#include "CAppAttackEventTarget.h"
#include "CAppAttackResult.h"
#include "CAppFiredAttack.h"
#include "CAppHitShake.h"

#include "AppCharacterTables.h"
#include "AppGameAccessors.h"
#include "CAppActorModelInstance.h"
#include "CAppFirePoints.h"
#include "CAppLandMoveAgent.h"
#include "CAppObjectFishingServices.h"
#include "CAppObjectResourceServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectWorldServices.h"
#include "NiNode.h"
#include "NiStringExtraData.h"

namespace
{
bool IsOneOf(int32_t iValue, std::initializer_list<int32_t> kValues)
{
    for (int32_t iOne : kValues)
        if (iValue == iOne)
            return true;
    return false;
}
} // namespace

CAppCallbackActor::CAppCallbackActor(AppObjectID uiObjectID, int32_t iTableType) : CAppActorBase(uiObjectID, iTableType)
{
    SetPoseValues(-1, 0);
    m_kStateCallback.Bind(this);
    m_kAttackEvents.Init(this);
}

CAppCallbackActor::~CAppCallbackActor()
{
    // The fire points are cleared while the actor's nodes still exist, then deleted.
    if (m_pkFirePoints)
        m_pkFirePoints->Clear();
    delete m_pkFirePoints;
    delete m_pkHitShake;
    if (m_spCircleShadow)
    {
        // The child array can have empty slots, so each one is tested; a removal does not shift
        // the later children under the index.
        for (unsigned int i = 0; i < m_spCircleShadow->GetArrayCount(); ++i)
            if (NiAVObject* pkChild = m_spCircleShadow->GetAt(i))
                m_spCircleShadow->RemoveChildNode(pkChild);
    }
}

void CAppCallbackActor::SetHidden(bool bHidden)
{
    CAppActorBase::SetHidden(bHidden);
    // The shadow has its own cull flag, so it is switched along with the actor.
    HideCircleShadow(bHidden);
}

void CAppCallbackActor::BeginRemove()
{
    CAppActorBase::BeginRemove();
    HideCircleShadow(true);
}

void CAppCallbackActor::HideCircleShadow(bool bHidden)
{
    if (m_spCircleShadow)
        m_spCircleShadow->SetAppCulled(bHidden);
}

// Drops what belongs to the actor's past acts. Attach nodes, fire points and the hit shake are not
// touched here; they change with the model in CreateModel.
void CAppCallbackActor::Reset()
{
    CAppActorBase::Reset();
    ClearKnockBack();
    m_kStateCallback.Reset();
    m_kAttackEvents.ClearPending();
}

int32_t CAppCallbackActor::GetAgentSize() const
{
    return GetCharData() ? GetCharData()->m_iBodyWidth : 0;
}

int32_t CAppCallbackActor::SetupAt(const NiVector3& kPosition)
{
    if (!GetNode())
        SetNode(new NiNode(0));
    NiNode* pkNode = GetNode();
    SetStopPoint(kPosition);
    pkNode->SetTranslate(kPosition);
    pkNode->Update(CAppObjectWorldServices::Get().GetGlobalTime(), true);
    // The old agent is let go before a new one is built around the same node.
    SetMoveAgent(nullptr);
    CAppLandMoveAgent* pkAgent = new CAppLandMoveAgent(pkNode, kPosition, GetAgentSize());
    pkAgent->SetSpeed(PLACED_SPEED);
    SetMoveAgent(pkAgent);
    return 1;
}

void CAppCallbackActor::Update(float fTime, float fElapsed)
{
    UpdateRemove(fTime, fElapsed);
    CAppActorBase::Update(fTime, fElapsed);
    m_kStateCallback.Update(fTime, fElapsed);
    m_kAttackEvents.Update(fTime, fElapsed);
    m_kHeadTurn.Update(fTime, fElapsed);
    // The shake is optional: CreateModel makes one only for a non-empty shake key.
    if (m_pkHitShake)
        m_pkHitShake->Update(fTime, fElapsed);
}

// Starting a trail creates the fire points on demand, while StopTrail only uses a set that exists,
// since without one no trail was started.
bool CAppCallbackActor::CreateTrail(const char* const apcNames[6], float fDuration)
{
    CAppFirePoints* pkPoints = GetFirePoints();
    if (!pkPoints)
        return false;
    CAppFirePoints::TrailDescription kDescription;
    for (int i = 0; i < 6; i++)
        kDescription.m_apcNames[i] = apcNames[i];
    return pkPoints->CreateTrail(kDescription, GetObjectID(), fDuration);
}

void CAppCallbackActor::StopTrail()
{
    if (m_pkFirePoints)
        m_pkFirePoints->StopTrail();
}

// Hands a result to an attack already under way, so that it shows with that attack. A fired attack
// with the result's act serial comes first, else the first target of the first pending event,
// whose serial is not compared. Both get a heap copy, so the caller keeps its own result; false
// means nobody took it.
bool CAppCallbackActor::RouteTextKeyResult(const CAppAttackResult& kResult)
{
    if (CAppFiredAttack* pkFired = m_kAttackEvents.FindFired(int32_t(kResult.GetActSerial()), 0))
    {
        pkFired->AddResult(new CAppAttackResult(kResult));
        return true;
    }
    CAppAttackEvent* pkEvent = m_kAttackEvents.GetFirstPending();
    CAppAttackEventTarget* pkTarget = pkEvent ? pkEvent->GetTarget(0) : nullptr;
    if (!pkTarget)
        return false;
    pkTarget->AddResult(new CAppAttackResult(kResult));
    return true;
}

// Decides by the current state whether a new one may start. A set force flag or state 15 passes
// before any other test, even the upper limit of 16. The remaining groups list the current states
// that refuse the change: from state 2, a change to 1 is refused but one to 3 is allowed.
bool CAppCallbackActor::CanChangeActionState(int32_t iNewState) const
{
    if (m_kStateCallback.m_ucForce || iNewState == 15)
        return true;
    if (iNewState > 16)
        return false;
    const int32_t a = GetActionState();
    if (IsOneOf(iNewState, {0, 1, 4, 7, 11, 13, 16}))
        return !IsOneOf(a, {2, 3, 5, 6, 8, 9, 10, 12, 14});
    // State 2 is not in its own list, so an attack can restart itself.
    if (iNewState == 2)
        return !IsOneOf(a, {3, 5, 6, 8, 9, 10, 12, 14});
    // States 3 and 12 may break into 2 and into each other, but 2 may not break into them.
    if (iNewState == 3 || iNewState == 12)
        return !IsOneOf(a, {5, 6, 8, 9, 10, 14});
    if (IsOneOf(iNewState, {5, 6, 14}))
        return !IsOneOf(a, {8, 9, 10});
    // Reached by 8, 9 and 10, which nothing holds back, and by negative values.
    return true;
}

bool CAppCallbackActor::ChangeActionState(int32_t iState, int32_t iArgument, int32_t iLeaveArgument)
{
    if (!CanChangeActionState(iState))
        return false;
    // The force flag counts for one change. It is cleared before the callbacks run, so a change
    // they start themselves must pass the normal rules.
    m_kStateCallback.m_ucForce = 0;
    // LeaveState runs while the old state is still set and EnterState after the new one is, so
    // each sees its own state.
    m_kStateCallback.LeaveState(iLeaveArgument);
    SetActionState(iState);
    m_iLastValue = iArgument;
    m_iLastFlag = iLeaveArgument;
    m_kStateCallback.EnterState(iArgument);
    return true;
}

// Cannot be refused, because the flag it sets is the first thing CanChangeActionState tests.
bool CAppCallbackActor::ForceActionState(int32_t iState, int32_t iArgument, int32_t iLeaveArgument)
{
    m_kStateCallback.m_ucForce = 1;
    return ChangeActionState(iState, iArgument, iLeaveArgument);
}

void CAppCallbackActor::SetPose(int32_t iPose, uint8_t ucVariant)
{
    SetPoseValues(iPose, ucVariant);
    PlayPoseSequence();
}

void CAppCallbackActor::PlayPoseSequence()
{
    const int32_t iPose = GetPoseBase();
    // The sequence id is a sum: weapon 4000, pose 110 and variant 1 give 4111. Pose 40 is the same
    // for every weapon and variant.
    PlaySequence(iPose == 40 ? 40 : GetPoseVariant() + GetWeaponCode() + iPose);
}

bool CAppCallbackActor::PlaySequence(int32_t iSequence)
{
    CAppActorAnimation* pkAnimation = GetActorManager();
    if (!pkAnimation)
        return CAppActorBase::PlaySequence(iSequence); // no animations: the id is only remembered
    // With weapon 4000, pose 130 and variant 1, a missing 4131 leads to 4110. The pose values are
    // rewritten to match what really plays.
    if (!pkAnimation->HasSequence(iSequence))
    {
        // The pose without its variant (a missing critical attack plays the plain one), then sequence 0.
        int32_t iPose = GetPoseBase() == 130 ? 110 : GetPoseBase();
        SetPoseValues(iPose, 0);
        iSequence = iPose == 40 ? 40 : GetWeaponCode() + iPose;
        if (!pkAnimation->HasSequence(iSequence))
        {
            SetPoseValues(0, 0);
            // The weapon code is cleared too, so later poses are built without a weapon until the
            // code is set again.
            SetWeaponCode(0);
            iSequence = 0;
        }
    }
    if (iSequence == 40 && GetObjectTableType() != obj_tbl_player)
        pkAnimation->ResetSequences();
    const int32_t iState = GetActionState();
    if (iSequence == GetCurrentSequence())
    {
        // Playing the current sequence again would not restart it, so a repeated attack or skill
        // resets it first. In other states it just runs on.
        if (iState == 2 || iState == 3)
            pkAnimation->ResetSequences();
    }
    else
    {
        // The speed factor has to be set before this point: it is applied only when the sequence
        // changes.
        if (iState >= 1 && iState <= 3)
            pkAnimation->SetSequenceFrequency(iSequence, m_kStateCallback.m_fSpeedFactor);
        pkAnimation->RegisterTextKeyEvents(iSequence);
    }
    if (!pkAnimation->SetTargetSequence(iSequence))
        return false;
    // Remembered only after the switch succeeded; on failure the previous id stays current, though
    // the pose values may already have changed.
    SetCurrentSequence(iSequence);
    return true;
}

// Gives the playback rate that fits an animation to the game's timing: kind 0 for a motion with a
// delay, kind 1 for movement, and 1.0 for other kinds or when a needed value is zero, which also
// avoids a division by zero.
float CAppCallbackActor::GetSpeedFactor(int32_t iKind) const
{
    float fRatio = 0.0f;
    if (iKind == 0)
    {
        const CAppActorAnimation* pkAnimation = GetActorManager();
        const float fLength = pkAnimation ? pkAnimation->GetSequenceLength(GetCurrentSequence()) * 1000.0f : 0.0f;
        if (fLength == 0.0f || m_fMotionDelay == 0.0f)
            return 1.0f;
        fRatio = fLength / m_fMotionDelay;
        // The delay is in milliseconds. A 1.5 second sequence with a delay of 1000 plays at 1.5; a
        // 0.5 second one would need 0.5 but gets 0.75, so short motions slow down only half as
        // much.
        return fRatio >= 1.0f ? fRatio : (1.0f + fRatio) / 2.0f;
    }
    if (iKind == 1)
    {
        const float fSpeed = GetMoveAgent() ? GetMoveAgent()->GetSpeed() : 0.0f;
        const float fReference = GetCharData() ? GetCharData()->m_fRunSpeed : 0.0f;
        if (fSpeed == 0.0f || fReference == 0.0f)
            return 1.0f;
        fRatio = fSpeed / fReference;
        // Here the faster side is softened: speed 3 against a run speed of 6 gives 0.5, while
        // speed 9 gives 1.25 instead of 1.5.
        return fRatio <= 1.0f ? fRatio : (1.0f + fRatio) / 2.0f;
    }
    return 1.0f;
}

bool CAppCallbackActor::HasMoveSequences() const
{
    const CAppActorAnimation* pkAnimation = GetActorManager();
    return pkAnimation && pkAnimation->HasSequence(10) && pkAnimation->HasSequence(20);
}

// True means only that pose 40 did not forbid the move; the change to state 1 may still be
// refused, for example during an attack.
bool CAppCallbackActor::StartMoving(const NiVector3&, const NiVector3&, float, uint8_t ucRun, uint8_t)
{
    if (GetPoseBase() == 40)
        return false;
    m_kHeadTurn.SetKind(0);
    ChangeActionState(1, ucRun, 1);
    return true;
}

void CAppCallbackActor::StopMove()
{
    if (NiNode* pkNode = GetNode())
        SetStopPoint(pkNode->GetTranslate());
    CAppActorBase::StopMove();
    m_kHeadTurn.SetKind(0);
    // In state 2 or 3 this is refused, so stopping the movement does not cut off an attack or a
    // skill.
    ChangeActionState(0, 0, 0);
}

bool CAppCallbackActor::MoveFromTo(const NiVector3& kStart, const NiVector3& kDestination, float fSpeed,
                                   uint8_t ucExtra, uint8_t ucFlag)
{
    SetAgentFlag(0);
    if (!CAppActorBase::MoveFromTo(kStart, kDestination, fSpeed, ucExtra, ucFlag))
        return false;
    // The remaining way is measured from where the node really is, not from the given start. A
    // short remainder is still moved by the base class, but without entering the move state.
    const NiVector3 kFrom = GetNode() ? GetNode()->GetTranslate() : kStart;
    const NiVector3 kLeft = kDestination - kFrom;
    if (kLeft.SqrLength() > MOVE_STATE_DISTANCE * MOVE_STATE_DISTANCE)
        StartMoving(kStart, kDestination, fSpeed, ucExtra, 1);
    return true;
}

// The position matters only with bForce. States 5 and 6 keep their animation and end here.
bool CAppCallbackActor::StopAt(const NiVector3& kPosition, bool bForce)
{
    if (bForce)
        CAppActorBase::StopAt(kPosition, true);
    const int32_t iState = GetActionState();
    if (iState == 5 || iState == 6)
        return true;
    if (NiNode* pkNode = GetNode())
        SetStopPoint(pkNode->GetTranslate());
    if (iState == 1)
        StopMove();
    else if (GetMoveAgent())
        GetMoveAgent()->Stop();
    // State 16 is set to 0 directly, so EnterState runs but LeaveState does not. The fishing flag
    // is cleared for the local player only.
    if (iState == 16)
    {
        SetActionState(0);
        m_kStateCallback.EnterState(0);
        if (GetObjectID() == GetAvatarObjectID())
            CAppObjectFishingServices::Get().ClearFishingFlag();
    }
    return true;
}

// A stun interrupts only movement, other states run on. When it ends, 6 goes to 13 and 5 to 7;
// both must be forced, since CanChangeActionState refuses these changes from 5 and 6.
void CAppCallbackActor::SetStunned(bool bStunned)
{
    CAppActorBase::SetStunned(bStunned);
    const int32_t iState = GetActionState();
    if (bStunned)
    {
        if (iState == 1)
            ForceActionState(7, 0, 0);
        return;
    }
    if (iState == 6)
        ForceActionState(13, 0, 0);
    else if (iState == 5)
        ForceActionState(7, 0, 0);
}

void CAppCallbackActor::OnHitReaction(int32_t)
{
    if (m_pkHitShake)
        m_pkHitShake->Start(CAppObjectWorldServices::Get().GetGlobalTime());
    // Only an actor in state 0 plays the reaction, so a hit does not break a move, an attack or a
    // cast; the shake starts in any state.
    if (GetActionState() == 0)
        ChangeActionState(7, 0, 0);
}

void CAppCallbackActor::BeginSkillCast(int32_t iActKind, int32_t iSkillCode, int32_t, uint32_t,
                                       const NiVector3& kPosition)
{
    // The row has to be selected first: the fallback sequence below is read from it.
    if (!SelectSkillRow(iActKind, iSkillCode))
        return;
    SetActPosition(kPosition);
    // The skill's visual picks the cast animation of the weapon; without one the row's sequence plays.
    const int32_t iVisual = GetSkillController().ChooseCastMotion(GetWeaponCode());
    // The cast visuals start only if state 12 was accepted, so a refused cast shows nothing.
    if (ChangeActionState(12, iVisual >= 0 ? iVisual : GetCurrentSkillRow()->m_iCastSequence, 0))
        GetSkillController().StartCast();
}

void CAppCallbackActor::CancelCasting()
{
    CAppActorBase::CancelCasting();
    // State 12 refuses a normal change to 0, hence the force. A dead actor keeps its state.
    if (GetActionState() == 12 && !TestFlags(OBJ_STATE_DEAD))
        ForceActionState(0, 0, 0);
}

void CAppCallbackActor::PlayAttackMotion(bool bCritical, uint8_t ucMotion, float fDelay)
{
    // Stored before the state change because GetSpeedFactor divides the sequence length by it.
    m_fMotionDelay = fDelay;
    // -1 stands for a critical attack; otherwise only motions 0 and 1 exist, so 5 becomes 1.
    const int32_t iArgument = bCritical ? -1 : (ucMotion < 2 ? ucMotion : 1);
    ChangeActionState(2, iArgument, 0);
}

void CAppCallbackActor::PlaySkillMotion(int32_t iActKind, int32_t iCode, float fDelay)
{
    if (!SelectSkillRow(iActKind, iCode))
    {
        ForceActionState(0, 0, 0);
        return;
    }
    const int32_t iVisual = GetSkillController().ChooseReleaseMotion(GetWeaponCode());
    const int32_t iSequence = iVisual >= 0 ? iVisual : GetCurrentSkillRow()->m_iReleaseSequence;
    // -1 means the skill has no release animation: the actor goes back to state 0 at normal speed.
    if (iSequence == -1)
    {
        m_kStateCallback.m_fSpeedFactor = 1.0f;
        ForceActionState(0, 0, 0);
        return;
    }
    // Passing through state 0 frees the actor from states such as 5 or 8, which would refuse state
    // 3.
    ForceActionState(0, 0, 0);
    m_fMotionDelay = fDelay;
    // The factor is read after the state was entered, so the release visuals get the value that
    // holds for the new state.
    if (ChangeActionState(3, iSequence, 2))
        GetSkillController().StartRelease(m_kStateCallback.m_fSpeedFactor);
}

// Only the low 16 bits are the action: 0x0001000A starts action 10. A moving actor gets a message
// instead, and in the remaining states the request is dropped silently.
void CAppCallbackActor::StartSocialAction(uint32_t uiCode)
{
    const int32_t iState = GetActionState();
    if (iState == 0 || iState == 4 || iState == 7 || iState == 11)
        ChangeActionState(11, static_cast<int32_t>(uiCode & 0xFFFF), 0);
    else if (iState == 1)
        CAppObjectWorldServices::Get().DispatchMessage("ERR_MOVESTATE_SOCIALACTION");
}

NiNode* CAppCallbackActor::GetAttachNode(int32_t iIndex) const
{
    if (iIndex < 0 || iIndex >= DUMMY_NAME_COUNT)
        return nullptr;
    // A model without a damage dummy is hit at its head dummy, so projectiles still find a target
    // node.
    if (iIndex == DUMMY_DAMAGE && !m_apkAttachNodes[DUMMY_DAMAGE])
        return m_apkAttachNodes[DUMMY_HEAD];
    return m_apkAttachNodes[iIndex];
}

// Unlike GetAttachNode, kind 1 has no fallback to the head and may be null.
NiNode* CAppCallbackActor::GetMarkerNode(int32_t iKind) const
{
    switch (iKind)
    {
    case 0:
        return m_apkAttachNodes[DUMMY_HEAD];
    case 1:
        return m_apkAttachNodes[DUMMY_DAMAGE];
    case 2:
        return m_apkAttachNodes[DUMMY_BUFF];
    default:
        return nullptr;
    }
}

void CAppCallbackActor::SetAttachNode(int32_t iIndex, NiNode* pkNode)
{
    if (iIndex >= 0 && iIndex < DUMMY_NAME_COUNT)
        m_apkAttachNodes[iIndex] = pkNode;
}

// Looks up each dummy by name in the current model and replaces the circle shadow. The stored
// nodes belong to that model, so this must run again whenever the model changes.
void CAppCallbackActor::BuildAttachNodes()
{
    NiNode* pkRoot = GetModelRoot();
    for (int32_t i = 0; i < DUMMY_NAME_COUNT; ++i)
    {
        NiAVObject* pkFound = pkRoot ? pkRoot->FindObjectNamed(NiInternedString(GetDummyName(i))) : nullptr;
        // A found object that is not a node counts as missing, since callers attach to these
        // entries.
        m_apkAttachNodes[i] = NiIsKindOf(NiNode::ms_kTypeRecord, pkFound) ? static_cast<NiNode*>(pkFound) : nullptr;
    }
    // The circle shadow: a clone of the shadow model, marked "CircleShadow", under the "center" dummy.
    if (m_spCircleShadow && m_spCircleShadow->GetParent())
        m_spCircleShadow->GetParent()->RemoveChildNode(m_spCircleShadow);
    m_spCircleShadow = nullptr;
    NiAVObject* pkModel = CAppObjectResourceServices::Get().GetCircleShadowModel();
    NiNode* pkCenter = m_apkAttachNodes[DUMMY_CENTER];
    if (!pkModel || !pkCenter)
        return;
    NiObject* pkClone = pkModel->Clone();
    if (!NiIsKindOf(NiAVObject::ms_kTypeRecord, pkClone))
    {
        // The clone has no owner yet; the smart pointer takes it and frees it on return.
        NiRefPtr<NiObject> spDrop = pkClone;
        return;
    }
    auto* pkShadow = static_cast<NiAVObject*>(pkClone);
    pkShadow->AddExtraData("CircleShadow", new NiStringExtraData(NiInternedString("CircleShadow")));
    m_spCircleShadow = new NiNode(0);
    m_spCircleShadow->AddChildNode(pkShadow);
    pkCenter->AddChildNode(m_spCircleShadow);
}

// Searches the model once and keeps the set. CreateModel deletes it to make the next call search
// the new model.
CAppFirePoints* CAppCallbackActor::GetFirePoints()
{
    if (!m_pkFirePoints)
    {
        m_pkFirePoints = new CAppFirePoints;
        m_pkFirePoints->Find(GetModelRoot());
    }
    return m_pkFirePoints;
}

void CAppCallbackActor::BindStateCallback()
{
    m_kStateCallback.Bind(this);
    m_kStateCallback.Attach();
}

void CAppCallbackActor::OnAnimationKey(int32_t iSequence, const char* pcName)
{
    // Footsteps are the state callback's (the local player's, while moving).
    if (pcName)
        GetSkillController().OnTextKey(pcName);
    m_kStateCallback.OnTextKey(iSequence, pcName);
}

void CAppCallbackActor::OnAnimationStarted(int32_t iSequence)
{
    m_kStateCallback.OnSequenceActivated(iSequence);
}

void CAppCallbackActor::OnAnimationEnded(int32_t iSequence, float fTime)
{
    m_kStateCallback.OnEndOfSequence(iSequence, fTime);
}

// Puts a model under the actor's own node and rebuilds all that refers to the old one. The actor's
// node itself stays, so its position and place in the scene survive a model change.
void CAppCallbackActor::CreateModel(CAppActorModelInstance* pkModel, const char* pcShakeKey, int32_t, int32_t)
{
    if (!GetNode())
        SetNode(new NiNode(0));
    NiNode* pkNode = GetNode();
    // The old root is detached before SetModelInstance, after which GetModelRoot returns the new
    // one. The same root again stays attached.
    if (NiNode* pkOld = GetModelRoot(); pkOld && (!pkModel || pkOld != pkModel->GetRoot()))
        pkNode->RemoveChildNode(pkOld);
    SetModelInstance(pkModel);
    if (NiNode* pkRoot = GetModelRoot(); pkRoot && pkRoot->GetParent() != pkNode)
        pkNode->AddChildNode(pkRoot);
    const float fTime = CAppObjectWorldServices::Get().GetGlobalTime();
    // Brings transforms, properties and effects up to date for the newly attached branch before
    // anything below uses it.
    pkNode->Update(fTime, true);
    pkNode->RebuildPropertyState();
    pkNode->RebuildEffectState();
    BuildAttachNodes();
    BindStateCallback();
    RebuildBoundObject();
    delete m_pkFirePoints;
    m_pkFirePoints = nullptr;
    GetFirePoints();
    // Needs BuildAttachNodes to have run, as does the head height that follows.
    SetHeadNode(GetAttachNode(DUMMY_HEAD));
    UpdateHeadHeight();
    NiNode* pkRoot = GetModelRoot();
    m_kHeadTurn.SetBone(pkRoot ? pkRoot->FindObjectNamed("Bip01 Head") : nullptr);
    delete m_pkHitShake;
    m_pkHitShake = nullptr;
    if (pcShakeKey && pcShakeKey[0])
    {
        m_pkHitShake = new CAppHitShake;
        m_pkHitShake->Setup(pkNode, pkRoot, pcShakeKey);
    }
}

void CAppCallbackActor::CreateModel(NiNode* pkModelRoot, const char* pcModelText, int32_t iA, int32_t, int32_t iC,
                                    int32_t iAppear)
{
    // The actor's own model again (a pooled actor) keeps its instance and with it its animations.
    CAppActorModelInstance* pkModel = GetModelInstance();
    // A null root gets an empty node, so the actor has a model root in any case.
    if (!pkModelRoot || !pkModel || pkModel->GetRoot() != pkModelRoot)
        pkModel = new CAppActorModelInstance(pkModelRoot ? pkModelRoot : new NiNode(0), nullptr);
    CreateModel(pkModel, pcModelText, iA, 0, iC, iAppear);
}

void CAppCallbackActor::CreateModel(CAppActorModelInstance* pkModel, const char* pcModelText, int32_t iA, int32_t,
                                    int32_t iC, int32_t iAppear)
{
    if (!pkModel)
        pkModel = new CAppActorModelInstance(new NiNode(0), nullptr);
    m_kModelText = pcModelText ? pcModelText : "";
    m_iAppear = iAppear;
    // No shake key is passed on, so actors built this way have no hit shake.
    CreateModel(pkModel, nullptr, iA, iC);
}

// Keeps one entry per source: a newer record from the same source overwrites the old one in place,
// whatever its act serial.
void CAppCallbackActor::SetKnockBackA(uint32_t uiSourceID, uint32_t uiActSerial, const NiVector3& kTarget,
                                      const NiVector3& kSecond)
{
    KnockBackEntry kEntry{uiSourceID, uiActSerial, kTarget, kSecond, 0};
    for (KnockBackEntry& kOld : m_kKnockBackA)
        if (kOld.m_uiSourceID == uiSourceID)
        {
            kOld = kEntry;
            return;
        }
    m_kKnockBackA.push_back(kEntry);
}

// Same rule as the A list, but with a flag and a zero second position.
void CAppCallbackActor::SetKnockBackB(uint32_t uiSourceID, uint32_t uiActSerial, const NiVector3& kTarget,
                                      uint8_t ucFlag)
{
    KnockBackEntry kEntry{uiSourceID, uiActSerial, kTarget, NiVector3(0.0f, 0.0f, 0.0f), ucFlag};
    for (KnockBackEntry& kOld : m_kKnockBackB)
        if (kOld.m_uiSourceID == uiSourceID)
        {
            kOld = kEntry;
            return;
        }
    m_kKnockBackB.push_back(kEntry);
}

// The pointer leads into the vector, so it holds only until the list is next changed.
const CAppCallbackActor::KnockBackEntry* CAppCallbackActor::GetKnockBackA(uint32_t uiIndex) const
{
    return uiIndex < m_kKnockBackA.size() ? &m_kKnockBackA[uiIndex] : nullptr;
}

const CAppCallbackActor::KnockBackEntry* CAppCallbackActor::GetKnockBackB(uint32_t uiIndex) const
{
    return uiIndex < m_kKnockBackB.size() ? &m_kKnockBackB[uiIndex] : nullptr;
}

// Searches by act serial, while the list is keyed by source: if source 7 sends serial 20 and then
// 21, a search for 20 finds nothing.
const CAppCallbackActor::KnockBackEntry* CAppCallbackActor::FindKnockBackB(uint32_t uiActSerial) const
{
    for (const KnockBackEntry& kEntry : m_kKnockBackB)
        if (kEntry.m_uiActSerial == uiActSerial)
            return &kEntry;
    return nullptr;
}

void CAppCallbackActor::RemoveKnockBackA(uint32_t uiIndex)
{
    // Later entries move down by one, so a caller walking forward must look at the same index
    // again.
    if (uiIndex < m_kKnockBackA.size())
        m_kKnockBackA.erase(m_kKnockBackA.begin() + uiIndex);
}

void CAppCallbackActor::RemoveKnockBackB(uint32_t uiIndex)
{
    if (uiIndex < m_kKnockBackB.size())
        m_kKnockBackB.erase(m_kKnockBackB.begin() + uiIndex);
}

void CAppCallbackActor::ClearKnockBack()
{
    m_kKnockBackA.clear();
    m_kKnockBackB.clear();
}
