/*
 * Gives game actors their common behaviour: a model with its animation, a move agent that
 * positions them, and the skills, buffs and effects that run along. The actor owns the model and
 * the agent; either may be absent, so most methods test for them and fall back to a neutral
 * result. Movement requests narrow down from object to point to MoveFromTo, which hands them to
 * the agent. Update advances the parts in a fixed order, so that what hangs on the actor follows
 * the position and pose of the same frame.
 */
#include "CAppActorBase.h"
#include "CAppBoundObject.h"

#include <cmath>

#include "AppCharacterTables.h"
#include "AppGameAccessors.h"
#include "CAppActorModelInstance.h"
#include "CAppLandMoveAgent.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectResourceServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectTargetServices.h"
#include "CAppObjectWorldServices.h"
#include "CAppPathEngine.h"
#include "NiMatrix3x3.h"
#include "NiNode.h"
#include "PathFinding.h"

namespace
{
constexpr float PI = 3.14159265358979f;
// Serves twice in SetHidden: as the height added to the actor's z for the scene ground query, and
// as the largest accepted gap between scene and mesh ground.
constexpr float GROUND_PROBE = 400.0f;
} // namespace

CAppActorBase::CAppActorBase(AppObjectID uiObjectID, int32_t iTableType) : CAppObjectBase(uiObjectID, iTableType)
{
    m_kCombatResults.m_iOwnerID = int32_t(uiObjectID);
    // Players start in camp 1 and monsters in camp 2 (hostile to every other camp); the others in none.
    m_iCampCode = GetActorCategoryCode(iTableType);
    m_kBuffList.SetOwner(this);
    m_kKnockBack.Bind(this);
}

CAppActorBase::~CAppActorBase()
{
    // The target is cleared only if it is this actor, so the selected target doesn't outlive the
    // object it names.
    if (CAppObjectTargetServices::Get().GetTargetId() == GetObjectID())
        CAppObjectTargetServices::Get().ClearTarget();
    delete m_pkModel;
    delete m_pkAgent;
}

// The move agent is dropped, while the model stays and only has its playback reset. An actor that
// should move again needs a new agent through SetMoveAgent.
void CAppActorBase::Reset()
{
    CAppObjectBase::Reset();
    ReleaseMoveAgent();
    m_uiTargetID = 0xFFFFFFFFu;
    m_kSkillController.Reset();
    if (CAppActorAnimation* pkAnimation = GetActorManager())
        pkAnimation->ResetSequences();
}

void CAppActorBase::ReleaseMoveAgent()
{
    delete m_pkAgent;
    // Cleared because the other methods use a null agent as the sign that there is none, and the
    // destructor deletes the pointer again.
    m_pkAgent = nullptr;
}

void CAppActorBase::Update(float fTime, float fElapsed)
{
    CountUpdate();
    NiNode* pkNode = GetNode();
    // Without a node or model nothing below runs, including the buffs and the pending HP changes;
    // only the update count has moved on.
    if (!pkNode || !m_pkModel)
        return;
    if (m_pkAgent)
        m_iAgentState = m_pkAgent->Update(fTime, fElapsed);
    m_kKnockBack.Update(fTime, fElapsed);
    if (CAppActorAnimation* pkAnimation = m_pkModel->GetAnimation())
        pkAnimation->Update(fTime);
    // Comes after the agent, knock-back and animation, whose changes it carries into the world
    // transforms. The effects and skills that follow then work with this frame's positions.
    pkNode->Update(fTime, true);
    m_kAttachedEffects.Update(fTime, fElapsed);
    m_kSkillController.Update(fTime, fElapsed);
    m_kBuffList.Update(fTime);
    ExpirePendingHPChanges(fTime);
}

void CAppActorBase::SetHidden(bool bHidden)
{
    CAppObjectBase::SetHidden(bHidden);
    m_kSkillController.SetHidden(bHidden);
    if (CAppActorAnimation* pkAnimation = GetActorManager())
        pkAnimation->SetHidden(bHidden);
    NiNode* pkNode = GetNode();
    // Only an actor that is being shown and has an agent is put back on the ground, since
    // SetPosition works through the agent.
    if (bHidden || !m_pkAgent || !pkNode)
        return;
    // Back on the ground: the scene's ground unless it lies more than the probe range from the mesh.
    const NiVector3 kAt = pkNode->GetTranslate();
    CAppPathEngine* pkEngine = CAppPathEngine::GetInstance();
    const float fMesh = pkEngine ? pkEngine->GetHeight(kAt) : 0.0f;
    const float fScene = CAppLandMoveAgent::GroundHeightAt(kAt.x, kAt.y, kAt.z + GROUND_PROBE);
    // With the mesh at 100, a scene ground at 350 is used (gap 250), while one at 600 is rejected
    // (gap 500) and the mesh height 100 is taken.
    const float fHeight = std::fabs(fMesh - fScene) > GROUND_PROBE ? fMesh : fScene;
    SetPosition(NiVector3(kAt.x, kAt.y, fHeight));
}

void CAppActorBase::SetPosition(const NiVector3& kPosition)
{
    if (m_pkAgent)
        m_pkAgent->SetPosition(kPosition);
}

void CAppActorBase::SetModelInstance(CAppActorModelInstance* pkModel)
{
    // Without this test, setting the held model again would delete it and keep a dangling pointer.
    // SetMoveAgent has the same guard.
    if (m_pkModel == pkModel)
        return;
    delete m_pkModel;
    m_pkModel = pkModel;
    // The animation's text keys come to this actor.
    if (CAppActorAnimation* pkAnimation = GetActorManager())
        pkAnimation->SetTextKeySink(&m_kTextKeySink);
}

void CAppActorBase::OnAnimationTextKey(const char* pcName)
{
    if (!pcName)
        return;
    // Only the footstep needs a position; the skill controller receives the key even when there is
    // no node.
    if (NiNode* pkNode = GetNode())
        CAppObjectWorldServices::Get().PlayFootstepKey(pcName, pkNode->GetWorldTranslate());
    m_kSkillController.OnTextKey(pcName);
}

CAppActorAnimation* CAppActorBase::GetActorManager() const
{
    return m_pkModel ? m_pkModel->GetAnimation() : nullptr;
}

int32_t CAppActorBase::GetSequenceAt(uint32_t uiIndex) const
{
    const CAppActorAnimation* pkAnimation = GetActorManager();
    return pkAnimation ? pkAnimation->GetSequenceAt(uiIndex) : 0;
}

NiNode* CAppActorBase::GetModelRoot() const
{
    return m_pkModel ? m_pkModel->GetRoot() : nullptr;
}

void CAppActorBase::SetMoveAgent(CAppMoveAgent* pkAgent)
{
    if (m_pkAgent == pkAgent)
        return;
    delete m_pkAgent;
    m_pkAgent = pkAgent;
}

// The type is checked before the cast, so callers get null for any other kind of agent and can
// rely on the land-only calls otherwise.
CAppLandMoveAgent* CAppActorBase::GetLandAgent() const
{
    return NiIsKindOf(CAppLandMoveAgent::ms_kTypeRecord, m_pkAgent) ? static_cast<CAppLandMoveAgent*>(m_pkAgent)
                                                                    : nullptr;
}

bool CAppActorBase::PlaySequence(int32_t iSequence)
{
    // Only remembers the id; nothing starts to play here, which the false result reports.
    m_iSequence = iSequence;
    return false;
}

void CAppActorBase::StopMove()
{
    if (m_pkAgent)
        m_pkAgent->Stop();
}

bool CAppActorBase::MoveToObject(const CAppObjectBase* pkObject, uint8_t ucFlag)
{
    if (!pkObject || !pkObject->GetNode())
        return false;
    // The position is read once, so the actor heads for where the object is now and doesn't follow
    // it.
    return MoveToPoint(pkObject->GetNode()->GetTranslate(), ucFlag);
}

bool CAppActorBase::MoveToPoint(const NiVector3& kPosition, uint8_t ucFlag)
{
    if (!m_pkAgent || !GetNode())
        return false;
    // Starts from the node's present position at the agent's own speed. Neither flag has an effect
    // in the MoveFromTo of this class.
    return MoveFromTo(GetNode()->GetTranslate(), kPosition, m_pkAgent->GetSpeed(), ucFlag, 1);
}

bool CAppActorBase::MoveFromTo(const NiVector3& kStart, const NiVector3& kDestination, float fSpeed,
                               uint8_t /*ucExtra*/, uint8_t ucFlag)
{
    if (!m_pkAgent)
        return false;
    (void)ucFlag;
    if (!m_pkAgent->MoveFromTo(kStart, kDestination, fSpeed))
        return false;
    // Stored only after the agent has accepted the move, so a refused one leaves the previous stop
    // point in place.
    m_kStopPoint = kDestination;
    return true;
}

bool CAppActorBase::StopAt(const NiVector3& kPosition, bool bForce)
{
    return m_pkAgent && m_pkAgent->SyncPosition(kPosition, bForce);
}

int32_t CAppActorBase::SetDestination(const NiVector3& kPosition, uint8_t ucFlag)
{
    // Stored before the move is tried, so unlike in MoveFromTo it stays even if the move is
    // refused.
    m_kStopPoint = kPosition;
    if (!HasModel())
        return SetupAt(kPosition);
    return MoveToPoint(kPosition, ucFlag) ? 1 : 0;
}

void CAppActorBase::SetAgentFlag(uint8_t ucFlag)
{
    if (m_pkAgent)
        m_pkAgent->SetFlag(ucFlag);
}

uint8_t CAppActorBase::GetAgentFlag() const
{
    return m_pkAgent ? m_pkAgent->GetFlag() : 0;
}

void CAppActorBase::SetHeading(float fHeading)
{
    // Kept even when an agent takes the heading, because GetHeading falls back to it once there is
    // no agent.
    m_fHeading = fHeading;
    if (m_pkAgent)
    {
        m_pkAgent->SetHeading(fHeading);
        return;
    }
    if (NiNode* pkNode = GetNode())
    {
        NiMatrix3x3 kRotate;
        kRotate.MakeZRotation(fHeading);
        pkNode->SetRotate(kRotate);
    }
}

float CAppActorBase::GetHeading() const
{
    return m_pkAgent ? m_pkAgent->GetHeading() : m_fHeading;
}

NiVector3 CAppActorBase::GetForward() const
{
    // Without an agent the answer is the fixed y axis, and GetRight likewise gives the x axis; the
    // stored heading isn't consulted.
    return m_pkAgent ? m_pkAgent->GetFrontVector() : NiVector3(0.0f, 1.0f, 0.0f);
}

NiVector3 CAppActorBase::GetRight() const
{
    return m_pkAgent ? m_pkAgent->GetSideVector() : NiVector3(1.0f, 0.0f, 0.0f);
}

void CAppActorBase::SetCharData(const CAppCharacterRecord* pkRow)
{
    if (!pkRow)
        return;
    m_pkCharData = pkRow;
    SetCollisionSize(pkRow->m_iBodyWidth, pkRow->m_iBodyLength);
    // Without a model there is nothing to hang a box on, so only the row and the collision size
    // are taken over.
    if (GetModelRoot())
        RebuildBoundObject();
}

void CAppActorBase::RebuildBoundObject()
{
    NiNode* pkRoot = GetModelRoot();
    if (!pkRoot)
    {
        SetBoundObject(nullptr);
        return;
    }
    // The old box leaves the model before the new one is hung.
    SetBoundObject(nullptr);
    auto* pkBound = new CAppActorBoundObject(this, pkRoot, static_cast<float>(GetBoundSize()));
    pkBound->Build();
    SetBoundObject(pkBound);
}

void CAppActorBase::UpdateHeadHeight()
{
    NiNode* pkHead = GetAttachNode(0);
    NiNode* pkNode = GetNode();
    // A head node at height 118 over an actor at 100 gives 18. If either node is missing, the
    // default height is used.
    SetHeadHeight(pkHead && pkNode ? pkHead->GetWorldTranslate().z - pkNode->GetTranslate().z : DEFAULT_HEAD_HEIGHT);
}

bool CAppActorBase::SelectSkillRow(int32_t iActKind, int32_t iSkillCode)
{
    // A row that isn't found replaces the previous one with null, and the controller is still
    // prepared with that null. The skill code is stored in both cases.
    m_pkSkillRow = CAppObjectResourceServices::Get().FindSkillRow(iActKind, iSkillCode);
    m_usSkillCode = static_cast<uint16_t>(iSkillCode);
    m_kSkillController.Prepare(m_pkSkillRow);
    return m_pkSkillRow != nullptr;
}

float CAppActorBase::HeadingOf(const NiVector3& kDirection)
{
    float fX = kDirection.x;
    float fY = kDirection.y;
    const float fLength = std::sqrt(fX * fX + fY * fY);
    // Guards the division; a direction with no horizontal part stays at zero and ends as -PI.
    if (fLength > 0.0f)
    {
        fX /= fLength;
        fY /= fLength;
    }
    const float fHeading = std::atan2(fX, fY);
    // Turns the angle by half a circle while staying between -PI and PI. Direction (0, 1) has
    // angle 0 and gives -PI, (1, 0) gives -PI/2, (-1, 0) gives PI/2 and (0, -1) gives 0.
    return fHeading < 0.0f ? fHeading + PI : fHeading - PI;
}

void CAppActorBase::FacePoint(const NiVector3& kPoint)
{
    CAppLandMoveAgent* pkLand = GetLandAgent();
    NiNode* pkNode = GetNode();
    if (!pkLand || !pkNode)
        return;
    NiVector3 kDirection = kPoint - pkNode->GetWorldTranslate();
    const float fLength = kDirection.Length();
    if (fLength > 0.0f)
        kDirection = kDirection * (1.0f / fLength);
    // The agent gets the full direction including its z part, while the heading comes from x and y
    // alone.
    pkLand->SetStoredDirection(kDirection);
    pkLand->SetHeading(HeadingOf(kDirection));
}

// Turns the node itself and needs no agent, unlike FacePoint.
void CAppActorBase::TurnNodeToward(const NiVector3& kPoint)
{
    NiNode* pkNode = GetNode();
    if (!pkNode)
        return;
    const float fHeading = HeadingOf(kPoint - pkNode->GetTranslate());
    const float fCos = std::cos(fHeading);
    const float fSin = std::sin(fHeading);
    pkNode->SetRotate(NiMatrix3x3(fCos, fSin, 0.0f, -fSin, fCos, 0.0f, 0.0f, 0.0f, 1.0f));
    // Brings the world transforms up to date at once, so code that reads them before the next
    // frame sees the new rotation.
    pkNode->Update(CAppObjectWorldServices::Get().GetGlobalTime(), true);
}

CAppObjectBase* CAppActorBase::GetTargetObject() const
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstance();
    // Looked up by id on every call, so the actor never holds a pointer to a target that may have
    // been deleted.
    return pkRegistry ? pkRegistry->GetObject(m_uiTargetID) : nullptr;
}

float CAppActorBase::Distance3D(const CAppObjectBase* pkA, const CAppObjectBase* pkB)
{
    if (!pkA || !pkB || pkA->GetObjectID() == pkB->GetObjectID() || !pkA->GetNode() || !pkB->GetNode())
        return 0.0f;
    return (pkA->GetNode()->GetTranslate() - pkB->GetNode()->GetTranslate()).Length();
}

float CAppActorBase::Distance2D(const CAppObjectBase* pkA, const CAppObjectBase* pkB)
{
    if (!pkA || !pkB || pkA->GetObjectID() == pkB->GetObjectID() || !pkA->GetNode() || !pkB->GetNode())
        return 0.0f;
    NiVector3 kD = pkA->GetNode()->GetTranslate() - pkB->GetNode()->GetTranslate();
    // Drops the height: an offset of (3, 4, 12) measures 5 here and 13 in Distance3D.
    kD.z = 0.0f;
    return kD.Length();
}

// The path runs from pkB to pkA with pkB's mesh agent, so swapping the arguments can change the
// result. If pkB has no land agent, or no path is found, the straight horizontal distance is
// returned.
float CAppActorBase::PathDistance(const CAppObjectBase* pkA, const CAppObjectBase* pkB)
{
    if (!pkA || !pkB || pkA->GetObjectID() == pkB->GetObjectID() || !pkA->GetNode() || !pkB->GetNode())
        return 0.0f;
    const CAppActorBase* pkWalker =
        NiIsKindOf(CAppActorBase::ms_kTypeRecord, pkB) ? static_cast<const CAppActorBase*>(pkB) : nullptr;
    CAppLandMoveAgent* pkLand = pkWalker ? pkWalker->GetLandAgent() : nullptr;
    CAppPathEngine* pkEngine = CAppPathEngine::GetInstance();
    if (pkLand && pkEngine)
    {
        if (IPFPath* pkPath = pkEngine->FindPathBetween(pkLand->GetMeshAgent(), pkB->GetNode()->GetTranslate(),
                                                        pkA->GetNode()->GetTranslate(), 1))
        {
            // Read before Release, after which the path may no longer be used.
            const float fLength = static_cast<float>(pkPath->GetLength());
            pkPath->Release();
            return fLength;
        }
    }
    return Distance2D(pkA, pkB);
}
