// CAppActorBase: a world object with an animated model that can move: players, the local avatar, pets, monsters,
// NPCs and ships. Adds to CAppObjectBase the model instance with its animation set, the movement agent that does
// all moving, the stop and act points, the guild-war camp values (camp code 0 = none; equal camp ids are allies),
// the pose and weapon motion class that choose animations, the current sequence, target and skill row, and the
// stun and cannot-act flags. The action state machine is CAppCallbackActor's.
//
// Owns its model instance and its agent. Main thread, or a loader thread under the global lock. Every operation
// that needs the agent or the model does nothing (or answers false or a default) without it.
#pragma once

#include <vector>

#include "CAppActorBuffList.h"
#include "CAppActorSkillController.h"
#include "CAppAttachedEffectList.h"
#include "CAppCombatResultList.h"
#include "CAppKnockBack.h"
#include "CAppLootOwnershipList.h"
#include "CAppObjectBase.h"
#include "NiActorManager.h"
#include "NiVector3.h"

class CAppActorAnimation;
class CAppAttackResult;
class CAppActorModelInstance;
class CAppMoveAgent;
struct CAppCharacterRecord;
struct CAppSkillRow;

class CAppActorBase : public CAppObjectBase
{
    NiDeclareTypeRecord(CAppActorBase, CAppObjectBase)

public:
    // Action states the game objects code reads (the full list is CAppCallbackActor's).
    enum : int32_t
    {
        ACTION_IDLE = 0,
        ACTION_HIT = 7,
        ACTION_DYING = 8,
        ACTION_DEAD = 9,
        ACTION_DOWN = 10,
        ACTION_SEATED = 11,
        ACTION_REVIVE = 13
    };
    // The current sequence before any has played.
    static constexpr int32_t NO_SEQUENCE = -2;
    static constexpr float DEFAULT_HEAD_HEIGHT = 100.0f;

    CAppActorBase(AppObjectID uiObjectID, int32_t iTableType);
    ~CAppActorBase() override;

    // Object operations: the agent is deleted on reset; hiding reaches the animation and puts a shown actor back
    // on the ground; the position goes through the agent (without one it is ignored).
    void Reset() override;
    // The combat-result list's owner id follows the object id.
    void SetObjectID(AppObjectID uiObjectID) override;
    void Update(float fTime, float fElapsed) override;
    void SetHidden(bool bHidden) override;
    void SetPosition(const NiVector3& kPosition) override;
    void ReleaseMoveAgent();

    // Takes ownership of the model instance (the previous one is deleted); the subclasses attach it.
    virtual void SetModelInstance(CAppActorModelInstance* pkModel);
    CAppActorModelInstance* GetModelInstance() const { return m_pkModel; }
    CAppActorAnimation* GetActorManager() const;
    // The index-th sequence id of the model's animation set, 0 past the end or without a model.
    int32_t GetSequenceAt(uint32_t uiIndex) const;
    NiNode* GetModelRoot() const;
    bool HasModel() const { return GetNode() && m_pkModel; }
    // Attach node of a dummy index (AppActorNames); the base has none.
    virtual NiNode* GetAttachNode(int32_t /*iIndex*/) const { return nullptr; }
    NiNode* GetDamageNode() const { return GetAttachNode(2); }
    virtual NiNode* GetMarkerNode(int32_t /*iKind*/) const { return nullptr; }

    // Takes ownership of the agent (the previous one is deleted).
    void SetMoveAgent(CAppMoveAgent* pkAgent);
    CAppMoveAgent* GetMoveAgent() const { return m_pkAgent; }
    // The agent as a land agent, null when it is none.
    class CAppLandMoveAgent* GetLandAgent() const;
    int32_t GetAgentState() const { return m_iAgentState; }
    void SetAgentState(int32_t iState) { m_iAgentState = iState; }
    // Set when the local player's attack or skill passed its hit ("impact" or "shot") key; cleared when the next
    // attack or skill motion starts.
    bool GetHitKeyFlag() const { return m_bHitKey; }
    void SetHitKeyFlag(bool bPassed) { m_bHitKey = bPassed; }

    virtual bool PlaySequence(int32_t iSequence);
    virtual void StopMove();
    bool MoveToObject(const CAppObjectBase* pkObject, uint8_t ucFlag);
    bool MoveToPoint(const NiVector3& kPosition, uint8_t ucFlag);
    // The agent's move (is-local-player from the avatar id); the stop point becomes the destination on success.
    virtual bool MoveFromTo(const NiVector3& kStart, const NiVector3& kDestination, float fSpeed, uint8_t ucExtra,
                            uint8_t ucFlag);
    virtual bool StopAt(const NiVector3& kPosition, bool bForce);
    // The server's stop position: it becomes the stop point and the actor walks there (the flag goes to the
    // agent); an actor without a model, which its updates do not walk, stands there at once. 1 when it goes or
    // stands there, 0 when the agent refuses.
    int32_t SetDestination(const NiVector3& kPosition, uint8_t ucFlag);
    void SetAgentFlag(uint8_t ucFlag);
    uint8_t GetAgentFlag() const;
    // Heading in radians: the agent's, or without one the node's rotation.
    virtual void SetHeading(float fHeading);
    float GetHeading() const;
    NiVector3 GetForward() const;
    NiVector3 GetRight() const;

    // Stores the row and takes the collision radius (body width) and the value beside it (body length).
    virtual void SetCharData(const CAppCharacterRecord* pkRow);
    const CAppCharacterRecord* GetCharData() const { return m_pkCharData; }
    void SetCollisionSize(int32_t iRadius, int32_t iSecond)
    {
        m_iCollisionRadius = iRadius;
        m_iCollisionSecond = iSecond;
    }
    int32_t GetCollisionRadius() const { return m_iCollisionRadius; }
    // The pick box's size: the body length of the character row.
    int32_t GetBoundSize() const { return m_iCollisionSecond; }
    // Builds the pick box on the model root (replacing an earlier one); nothing without a model.
    void RebuildBoundObject();

    // Stunned: the marker shows at once at sea; on land only the flag is set and the next hit shows it. Not
    // stunned: the marker goes.
    virtual void SetStunned(bool bStunned);
    virtual bool IsStunned() const { return m_ucStunned != 0; }
    // "buff_stun00.nif" on the model's "head" (else "top") node unless an effect is attached already; without
    // either node only the flag is set.
    virtual void ShowStunMarker();
    // Every attached effect goes and the flag is cleared.
    virtual void HideStunMarker();
    // A hit's effect as its target (ShowDamageEffect) or, for an attacker that plays its own (HasOwnHitEffect), on
    // the target (ShowHitEffect). The effects come from the actor's resource row: an actor without one (the base)
    // shows none; callback actors, players and ships choose their own.
    virtual void ShowDamageEffect(const CAppAttackResult& /*kResult*/) {}
    virtual void ShowHitEffect(const CAppAttackResult& /*kResult*/, CAppObjectBase* /*pkTarget*/) {}
    virtual bool HasOwnHitEffect() const { return false; }
    void SetCannotAct(int32_t iWhich, bool bSet) { m_aucCannotAct[iWhich & 1] = bSet ? 1 : 0; }
    bool CannotAct() const { return m_aucCannotAct[0] || m_aucCannotAct[1]; }
    uint8_t GetServerMoveByte() const { return m_ucServerMove; }
    void SetServerMoveByte(uint8_t ucValue) { m_ucServerMove = ucValue; }

    int32_t GetCampCode() const { return m_iCampCode; }
    int32_t GetCampID() const { return m_iCampID; }
    virtual void SetCamp(int32_t iCampCode, int32_t iCampID)
    {
        m_iCampCode = iCampCode;
        m_iCampID = iCampID;
    }
    // The kind value of the actor's object-table record.
    int32_t GetRecordKind() const { return m_iRecordKind; }
    void SetRecordKind(int32_t iKind) { m_iRecordKind = iKind; }

    virtual void UpdateHeadHeight();
    virtual bool GetReflectPose() const { return false; }
    // Skill and attack messages; the base does nothing but the cancel's bookkeeping.
    virtual void BeginSkillCast(int32_t /*iActKind*/, int32_t /*iSkillCode*/, int32_t /*iValue*/,
                                uint32_t /*uiTargetID*/, const NiVector3& /*kPosition*/)
    {
    }
    virtual void CancelCasting() { m_kSkillController.CancelCasting(); }
    virtual void ChangeCastingTime(int32_t /*iValue*/) {}
    virtual void PlayAttackMotion(bool /*bCritical*/, uint8_t /*ucMotion*/, float /*fDelay*/) {}
    virtual void PlaySkillMotion(int32_t /*iActKind*/, int32_t /*iCode*/, float /*fDelay*/) {}

    // The skill-action row of (act kind, code) becomes the current skill row; false when the tables have none.
    bool SelectSkillRow(int32_t iActKind, int32_t iSkillCode);
    const CAppSkillRow* GetCurrentSkillRow() const { return m_pkSkillRow; }
    // The code of the skill last selected (its 16-bit id).
    uint16_t GetCurrentSkillCode() const { return m_usSkillCode; }

    // Turns the agent toward the point (land agents only).
    void FacePoint(const NiVector3& kPoint);
    // Turns the node itself toward the point (no agent involved) and updates it.
    void TurnNodeToward(const NiVector3& kPoint);
    // The heading of a direction: atan2(dx, dy) of its normalised horizontal part, then + pi when negative, else
    // - pi (models face along their negated Y axis).
    static float HeadingOf(const NiVector3& kDirection);

    // Distances between two objects' positions; 0 when either is null or both have the same id.
    static float Distance3D(const CAppObjectBase* pkA, const CAppObjectBase* pkB);
    static float Distance2D(const CAppObjectBase* pkA, const CAppObjectBase* pkB);
    // The length of b's path to a when b walks on the land mesh; else (or without a path) the 2D distance.
    static float PathDistance(const CAppObjectBase* pkA, const CAppObjectBase* pkB);

    // A value of the server's look message (players and ships), kept as sent.
    int32_t GetVisualValue() const { return m_iVisualValue; }
    void SetVisualValue(int32_t iValue) { m_iVisualValue = iValue; }

    const NiVector3& GetStopPoint() const { return m_kStopPoint; }
    void SetStopPoint(const NiVector3& kPoint) { m_kStopPoint = kPoint; }
    const NiVector3& GetActPosition() const { return m_kActPosition; }
    void SetActPosition(const NiVector3& kPoint) { m_kActPosition = kPoint; }
    AppObjectID GetTargetID() const { return m_uiTargetID; }
    void SetTargetID(AppObjectID uiID) { m_uiTargetID = uiID; }
    // The battle side (0 front, 1 back, 2 left, 3 right, -1 none) on which the player's ship last targeted it.
    int32_t GetTargetZone() const { return m_iTargetZone; }
    void SetTargetZone(int32_t iZone) { m_iTargetZone = iZone; }
    CAppObjectBase* GetTargetObject() const;
    AppObjectID GetLootOwner() const { return m_uiLootOwner; }
    void SetLootOwner(AppObjectID uiID) { m_uiLootOwner = uiID; }
    AppObjectID GetDuelOpponent() const { return m_uiDuelOpponent; }
    void SetDuelOpponent(AppObjectID uiID) { m_uiDuelOpponent = uiID; }
    NiNode* GetHeadNode() const { return m_pkHeadNode; }
    void SetHeadNode(NiNode* pkNode)
    {
        m_pkHeadNode = pkNode;
        m_kSkillController.SetSoundNode(pkNode);
    }

    virtual void SetPvPMode(bool bOn) { m_bPvPMode = bOn; }
    bool IsPvPMode() const { return m_bPvPMode; }
    virtual void SetActionFlag(bool bOn) { m_bActionFlag = bOn; }
    bool GetActionFlag() const { return m_bActionFlag; }
    // Set (1 at construction): each action state entered is stamped with its start time, and an end of sequence
    // reported at that very time is taken for the sequence the state replaced. The tools clear it on the actors
    // whose animations they replay from the start.
    void SetTimedStateFlag(uint8_t ucValue) { m_ucTimedState = ucValue; }
    uint8_t GetTimedStateFlag() const { return m_ucTimedState; }

    int32_t GetActionState() const { return m_iActionState; }
    void SetActionState(int32_t iState) { m_iActionState = iState; }
    // Dying or dead (8, 9 or 10).
    bool IsDown() const { return m_iActionState >= ACTION_DYING && m_iActionState <= ACTION_DOWN; }
    int32_t GetCurrentSequence() const { return m_iSequence; }
    void SetCurrentSequence(int32_t iSequence) { m_iSequence = iSequence; }
    int32_t GetPoseBase() const { return m_iPoseBase; }
    uint8_t GetPoseVariant() const { return m_ucPoseVariant; }
    void SetPoseValues(int32_t iPose, uint8_t ucVariant)
    {
        m_iPoseBase = iPose;
        m_ucPoseVariant = ucVariant;
    }
    // The weapon motion class: 0, 1000, ... 8000 (the weapon type part of animation ids).
    int32_t GetWeaponCode() const { return m_iWeaponCode; }
    void SetWeaponCode(int32_t iCode) { m_iWeaponCode = iCode; }

    // Act messages: the act commands' copies of the records (AppActRecords), length-checked; a record too short
    // for its fixed part does nothing.
    virtual void OnCastingResult(const uint8_t* pucRecord, uint32_t uiLength);
    virtual void OnActSuccess(const uint8_t* pucRecord, uint32_t uiLength);
    virtual void OnActMiss(const uint8_t* pucRecord, uint32_t uiLength);
    virtual void OnItemSuccess(const uint8_t* pucRecord, uint32_t uiLength);

    // Buffs and conditions from the server: the skill-action data of (act type, index) decides the polarity, the
    // duration (-1.0 given: the table's; a permanent kind: -1.0) and the cannot-act flags (lasting effect types
    // 36 and 59), recomputed over every remaining record when a buff goes. Nothing without data.
    virtual void AddBuff(int32_t iBuffID, uint16_t usIndex, int32_t iActType, float fDuration, uint8_t ucSingleSlot,
                         int32_t iCasterID);
    virtual void RemoveBuff(int32_t iBuffID);
    // The same work on a given list: the record is made for the owner (null: none yet) and the owner's cannot-act
    // flags follow it when there is one. False when the tables have no data for (act type, index).
    static bool AddBuffTo(CAppActorBuffList& kList, CAppActorBase* pkOwner, int32_t iBuffID, uint16_t usIndex,
                          int32_t iActType, float fDuration, uint8_t ucSingleSlot, int32_t iCasterID);
    static void RemoveBuffFrom(CAppActorBuffList& kList, CAppActorBase* pkOwner, int32_t iBuffID);
    // The list the actor's buffs and conditions live in: its own; the local player's avatar keeps its buffs in
    // the main-actor HUD's list, so that they outlive the swap between land avatar and ship.
    virtual CAppActorBuffList& GetBuffList() { return m_kBuffList; }
    CAppActorSkillController& GetSkillController() { return m_kSkillController; }
    const CAppActorSkillController& GetSkillController() const { return m_kSkillController; }

    // A text key of the playing animation: a "foot" key plays a footstep at the actor, and the skill controller
    // runs what the skill binds to the key.
    virtual void OnAnimationTextKey(const char* pcName);
    // The animation's notifications with their sequence: a key (by default OnAnimationTextKey), a sequence that
    // became active, a sequence's end at the time. Callback actors hand them to their state callback.
    virtual void OnAnimationKey(int32_t /*iSequence*/, const char* pcName) { OnAnimationTextKey(pcName); }
    virtual void OnAnimationStarted(int32_t /*iSequence*/) {}
    virtual void OnAnimationEnded(int32_t /*iSequence*/, float /*fTime*/) {}

    // The receiver of the animation's registered text keys: hands them to its actor.
    class TextKeySink : public NiActorEventSink
    {
    public:
        explicit TextKeySink(CAppActorBase* pkActor) : m_pkActor(pkActor) {}
        void OnSequenceStarted(NiActorManager*, int32_t iSequence, float, float) override
        {
            m_pkActor->OnAnimationStarted(iSequence);
        }
        void OnSequenceStopped(NiActorManager*, int32_t, float, float) override {}
        void OnTextKey(NiActorManager*, int32_t iSequence, const NiInternedString& kKeyName, NiActorKeyMatcher*, float,
                       float) override
        {
            m_pkActor->OnAnimationKey(iSequence, kKeyName);
        }
        void OnEndKey(NiActorManager*, int32_t iSequence, float fNow, float) override
        {
            m_pkActor->OnAnimationEnded(iSequence, fNow);
        }

    private:
        CAppActorBase* m_pkActor;
    };
    NiActorEventSink* GetTextKeySink() { return &m_kTextKeySink; }
    virtual void AddCondition(int32_t iActType, uint16_t usIndex);
    virtual bool RemoveCondition(int32_t iActType, uint16_t usIndex);

    CAppCombatResultList& GetCombatResults() { return m_kCombatResults; }
    CAppLootOwnershipList& GetLootList() { return m_kLootList; }
    CAppAttachedEffectList& GetAttachedEffects() { return m_kAttachedEffects; }
    CAppKnockBack& GetKnockBack() { return m_kKnockBack; }
    // The targets of the last act, in first-insertion order.
    const std::vector<uint32_t>& GetActTargets() const { return m_kActTargets; }
    void ClearActTargets() { m_kActTargets.clear(); }
    // Text-key hit mode: the act's hits are shown at once (or travel with the attack) instead of waiting in the
    // combat-result list for the animation's hit key.
    bool GetTextKeyHitMode() const { return m_bTextKeyHitMode; }
    void SetTextKeyHitMode(bool bOn) { m_bTextKeyHitMode = bOn; }

    // The pending results are shown and emptied (a death, a reset); the clears are counted for the tests.
    void ClearCombatResults()
    {
        ++m_uiCombatClears;
        m_kCombatResults.Clear();
    }
    void StopAllSkills() { ++m_uiSkillStops; }
    uint32_t GetCombatClearCount() const { return m_uiCombatClears; }
    uint32_t GetSkillStopCount() const { return m_uiSkillStops; }

protected:
    // A text-key hit of this actor's act: a callback actor hands it to its attack in flight or pending attack
    // event (true); otherwise it is shown at once by the caller.
    virtual bool RouteTextKeyResult(const CAppAttackResult& /*kResult*/) { return false; }

private:
    CAppCombatResultList m_kCombatResults;
    CAppLootOwnershipList m_kLootList{this};
    CAppActorBuffList m_kBuffList;
    CAppAttachedEffectList m_kAttachedEffects;
    CAppKnockBack m_kKnockBack;
    CAppActorSkillController m_kSkillController{this};
    TextKeySink m_kTextKeySink{this};
    std::vector<uint32_t> m_kActTargets;
    bool m_bTextKeyHitMode = false;
    int32_t m_iVisualValue = 0;
    CAppActorModelInstance* m_pkModel = nullptr;
    const CAppCharacterRecord* m_pkCharData = nullptr;
    const CAppSkillRow* m_pkSkillRow = nullptr;
    uint16_t m_usSkillCode = 0;
    bool m_bHitKey = false;
    NiVector3 m_kStopPoint{0.0f, 0.0f, 0.0f};
    NiVector3 m_kActPosition{0.0f, 0.0f, 0.0f};
    int32_t m_iCollisionRadius = 0;
    int32_t m_iCollisionSecond = 0;
    AppObjectID m_uiLootOwner = 0xFFFFFFFFu;
    AppObjectID m_uiDuelOpponent = 0xFFFFFFFFu;
    NiNode* m_pkHeadNode = nullptr; // part of the model
    CAppMoveAgent* m_pkAgent = nullptr;
    int32_t m_iAgentState = 0;
    int32_t m_iSequence = NO_SEQUENCE;
    int32_t m_iPoseBase = -1;
    uint8_t m_ucPoseVariant = 0;
    int32_t m_iWeaponCode = 0;
    AppObjectID m_uiTargetID = 0xFFFFFFFFu;
    int32_t m_iTargetZone = -1;
    int32_t m_iCampCode = 0;
    int32_t m_iCampID = 0;
    int32_t m_iRecordKind = 0;
    int32_t m_iActionState = -1;
    uint8_t m_ucStunned = 0;
    uint8_t m_aucCannotAct[2] = {};
    uint8_t m_ucServerMove = 0;
    bool m_bPvPMode = false;
    bool m_bActionFlag = false;
    uint8_t m_ucTimedState = 1;
    float m_fHeading = 0.0f;
    uint32_t m_uiCombatClears = 0;
    uint32_t m_uiSkillStops = 0;
};
