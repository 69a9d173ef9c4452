// CAppCallbackActor: the land actor whose animation is driven by an action state machine (players, monsters, pets,
// NPCs). Adds the action states with their transition rules, the pose and sequence choice with its fallbacks,
// the animation speed factors, a land movement agent made when the actor is placed, the model set-up (the 59
// attach nodes by dummy name, the head node, the fire points) and the knock-back entries that commands fill.
// The entry work of each state is the state callback's (CAppCallBackObjectSkillCasting).
//
// Action states: 0 idle, 1 moving, 2 attacking, 3 skill motion, 4 pose 30, 5 stunned, 6 knocked down, 7 hit
// reaction, 8 and 10 dying, 9 dead, 11 social action (seated included), 12 casting, 13 getting up, 14 special
// sequence, 15 tool playback, 16 fishing.
//
// Main thread, or a loader thread under the global lock.
#pragma once

#include <string>
#include <vector>

#include "AppActorNames.h"
#include "CAppActorBase.h"
#include "CAppAttackEventQueue.h"
#include "CAppCallBackObjectSkillCasting.h"
#include "CAppHeadTurn.h"

struct CAppCharacterRecord;
struct CAppCharacterResRecord;
class CAppFirePoints;
class NiNode;

class CAppCallbackActor : public CAppActorBase
{
    NiDeclareTypeRecord(CAppCallbackActor, CAppActorBase)

public:
    static constexpr float PLACED_SPEED = 690.0f;
    // A move shorter than this (squared: 2500) does not switch to the moving state.
    static constexpr float MOVE_STATE_DISTANCE = 50.0f;
    // The speed of a knock-back from an A entry.
    static constexpr float KNOCK_BACK_SPEED = 1500.0f;

    // A knock-back entry: the object that pushes, the act serial and where the push ends.
    struct KnockBackEntry
    {
        uint32_t m_uiSourceID = 0;
        uint32_t m_uiActSerial = 0;
        NiVector3 m_kTarget{0.0f, 0.0f, 0.0f};
        NiVector3 m_kSecond{0.0f, 0.0f, 0.0f};
        uint8_t m_ucFlag = 0;
    };

    CAppCallbackActor(AppObjectID uiObjectID, int32_t iTableType);
    ~CAppCallbackActor() override;

    void Reset() override;
    // The circle shadow follows the actor's hiding; sinking hides it.
    void SetHidden(bool bHidden) override;
    void BeginRemove() override;
    // Places the actor and gives it a new land agent at PLACED_SPEED; 1.
    int32_t SetupAt(const NiVector3& kPosition) override;
    void Update(float fTime, float fElapsed) override;
    bool PlaySequence(int32_t iSequence) override;
    void StopMove() override;
    bool MoveFromTo(const NiVector3& kStart, const NiVector3& kDestination, float fSpeed, uint8_t ucExtra,
                    uint8_t ucFlag) override;
    bool StopAt(const NiVector3& kPosition, bool bForce) override;
    void SetStunned(bool bStunned) override;
    void BeginSkillCast(int32_t iActKind, int32_t iSkillCode, int32_t iValue, uint32_t uiTargetID,
                        const NiVector3& kPosition) override;
    void CancelCasting() override;
    void PlayAttackMotion(bool bCritical, uint8_t ucMotion, float fDelay) override;
    void PlaySkillMotion(int32_t iActKind, int32_t iCode, float fDelay) override;
    NiNode* GetAttachNode(int32_t iIndex) const override;
    NiNode* GetMarkerNode(int32_t iKind) const override;
    // The key's skill work, then the state callback's text-key events and state work; starts and ends of
    // sequences go to the state callback.
    void OnAnimationKey(int32_t iSequence, const char* pcName) override;
    void OnAnimationStarted(int32_t iSequence) override;
    void OnAnimationEnded(int32_t iSequence, float fTime) override;

    // Builds the model from the instance (taking it): hangs its root under the node, finds the attach nodes,
    // binds the state callback, the fire points and the head node, and measures the head height.
    virtual void CreateModel(CAppActorModelInstance* pkModel, const char* pcShakeKey, int32_t iWeaponSet = 0,
                             int32_t iRequest = 0);
    // The factories' form: a model of the root without animations; the text and appearance value are kept.
    void CreateModel(NiNode* pkModelRoot, const char* pcModelText, int32_t iA, int32_t iB, int32_t iC, int32_t iAppear);
    // The same with a whole model instance (taken; null: an empty model).
    void CreateModel(CAppActorModelInstance* pkModel, const char* pcModelText, int32_t iA, int32_t iB, int32_t iC,
                     int32_t iAppear);
    virtual void OnHitReaction(int32_t iValue);
    // The resource row's hit effects: as the target, "Mon_Damage_MeleeCri.nif" (critical) or "Mon_Damage_Melee.nif"
    // with the row's sound at its damage dummy; as an attacker whose row marks a projectile, the row's projectile
    // damage (or critical) effect at the target's node of the row's projectile dummy, the sound at this actor's
    // head. Only for damage of at least 1 on a shown node.
    void ShowDamageEffect(const CAppAttackResult& kResult) override;
    void ShowHitEffect(const CAppAttackResult& kResult, CAppObjectBase* pkTarget) override;
    bool HasOwnHitEffect() const override;
    virtual void BindStateCallback();
    virtual void StartSocialAction(uint32_t uiCode);
    // The transition rules, then leave, change and enter; false (nothing changed) when the rules refuse.
    virtual bool ChangeActionState(int32_t iState, int32_t iArgument, int32_t iLeaveArgument);
    // The same change past the rules (the force flag set just before it).
    bool ForceActionState(int32_t iState, int32_t iArgument, int32_t iLeaveArgument);
    bool CanChangeActionState(int32_t iNewState) const;
    virtual void SetPose(int32_t iPose, uint8_t ucVariant);
    virtual bool StartMoving(const NiVector3& kStart, const NiVector3& kDestination, float fSpeed, uint8_t ucRun,
                             uint8_t ucExtra);
    // Kind 0 (attacks, skills) from the sequence length and the motion delay, kind 1 (moving) from the agent's
    // speed and the character row's run speed; a ratio r gives r on its own side of 1, else (1 + r) / 2.
    virtual float GetSpeedFactor(int32_t iKind) const;
    virtual bool HasMoveSequences() const;
    virtual void PlayPoseSequence();
    virtual void BuildAttachNodes();
    CAppFirePoints* GetFirePoints();
    // A weapon trail of the fire points for the seconds (the skill controller's swing keys); false when none was
    // made.
    bool CreateTrail(const char* const apcNames[6], float fDuration);
    void StopTrail();
    bool IsActionState(int32_t iState) const { return GetActionState() == iState; }
    void SetAttachNode(int32_t iIndex, NiNode* pkNode);
    // The circle shadow under the "center" dummy (null without a shadow model or that dummy).
    NiNode* GetCircleShadow() const { return m_spCircleShadow; }
    void HideCircleShadow(bool bHidden);

    CAppCallBackObjectSkillCasting& GetStateCallback() { return m_kStateCallback; }
    CAppAttackEventQueue& GetAttackEvents() { return m_kAttackEvents; }
    CAppHeadTurn& GetHeadTurn() { return m_kHeadTurn; }
    // Null when the model was built without a shake key.
    class CAppHitShake* GetHitShake() const { return m_pkHitShake; }
    float GetMotionDelay() const { return m_fMotionDelay; }

    // Knock-back entries: an entry of the same source is overwritten, else one is appended.
    void SetKnockBackA(uint32_t uiSourceID, uint32_t uiActSerial, const NiVector3& kTarget, const NiVector3& kSecond);
    void SetKnockBackB(uint32_t uiSourceID, uint32_t uiActSerial, const NiVector3& kTarget, uint8_t ucFlag);
    const KnockBackEntry* GetKnockBackA(uint32_t uiIndex) const;
    const KnockBackEntry* GetKnockBackB(uint32_t uiIndex) const;
    const KnockBackEntry* FindKnockBackB(uint32_t uiActSerial) const;
    void RemoveKnockBackA(uint32_t uiIndex);
    void RemoveKnockBackB(uint32_t uiIndex);
    void ClearKnockBack();
    // An attack result's knock-back from an A entry: the first entry (whatever its act serial) slides the actor to
    // its target without the path test and staggers it (at sea), or the first entry of the act serial slides it
    // with the path test (a slide the mesh cannot take stays put), staggering it when asked. Either way the entry
    // goes; false when there was none.
    bool StartFirstKnockBack();
    bool StartKnockBackBySerial(uint32_t uiActSerial, bool bStagger);
    // The server's dash of an attack: the act's movement link record (a B entry) that the attack's dash keys step
    // the actor to.
    void DashAttack(uint32_t uiSourceID, uint32_t uiActSerial, const NiVector3& kTarget, uint8_t ucFlag)
    {
        SetKnockBackB(uiSourceID, uiActSerial, kTarget, ucFlag);
    }

    void SetCharacterRecord(const CAppCharacterRecord* pkRecord) { SetCharData(pkRecord); }
    const CAppCharacterRecord* GetCharacterRecord() const { return GetCharData(); }
    void SetCharacterResRecord(const CAppCharacterResRecord* pkRecord) { m_pkCharacterResRecord = pkRecord; }
    const CAppCharacterResRecord* GetCharacterResRecord() const { return m_pkCharacterResRecord; }
    const std::string& GetModelText() const { return m_kModelText; }
    int32_t GetAppearValue() const { return m_iAppear; }

    // Debug read-back: the last accepted state change's arguments.
    int32_t GetLastActionValue() const { return m_iLastValue; }
    int32_t GetLastActionFlag() const { return m_iLastFlag; }

protected:
    // A text-key hit goes to the projectile already flying for the act (its first target), else to the first
    // target of the first pending attack event; false when neither exists.
    bool RouteTextKeyResult(const CAppAttackResult& kResult) override;
    // The agent size for a new land agent: the character row's body width (0 without a row).
    virtual int32_t GetAgentSize() const;
    // The hit effects' common steps: whether the object's node is there and not hidden, and the effect at one
    // point with the sound at another (empty names play nothing).
    static bool IsShown(const CAppObjectBase* pkObject);
    static void PlayAt(const char* pcEffect, const char* pcSound, const NiVector3& kEffectAt,
                       const NiVector3& kSoundAt);

private:
    CAppCallBackObjectSkillCasting m_kStateCallback;
    CAppAttackEventQueue m_kAttackEvents;
    CAppHeadTurn m_kHeadTurn;
    class CAppHitShake* m_pkHitShake = nullptr;
    NiNode* m_apkAttachNodes[DUMMY_NAME_COUNT] = {}; // parts of the model
    CAppFirePoints* m_pkFirePoints = nullptr;
    std::vector<KnockBackEntry> m_kKnockBackA;
    std::vector<KnockBackEntry> m_kKnockBackB;
    float m_fMotionDelay = 0.0f;
    NiRefPtr<NiNode> m_spCircleShadow;
    const CAppCharacterResRecord* m_pkCharacterResRecord = nullptr;
    std::string m_kModelText;
    int32_t m_iAppear = 0;
    int32_t m_iLastValue = 0;
    int32_t m_iLastFlag = 0;
};
