// Recording doubles of an actor's animation set and movement agent, writing into one shared trace, and services
// that answer the avatar's questions from fields.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "CAppActorModelInstance.h"
#include "CAppMoveAgent.h"
#include "CAppNameColorTable.h"
#include "GameObjectsFixture.h"
#include "NiMatrix3x3.h"
#include "NiVector3.h"
#include "PathEngineTestSupport.h"

// Stands in for an actor's animation set: a test says which sequences exist by filling m_kLengths,
// and reads back what the actor asked for from the public fields. Time never advances a sequence
// here.
class RecordingAnimation : public CAppActorAnimation
{
public:
    explicit RecordingAnimation(std::vector<std::string>* pkTrace = nullptr) : m_pkTrace(pkTrace) {}
    void Update(float) override { Trace("animation"); }
    bool SetTargetSequence(int32_t iSequence) override
    {
        // Recorded before the look-up, so m_kPlayed also shows requests for sequences that do not
        // exist, for which the call returns false.
        m_kPlayed.push_back(iSequence);
        return m_kLengths.count(iSequence) != 0;
    }
    bool HasSequence(int32_t iSequence) const override { return m_kLengths.count(iSequence) != 0; }
    float GetSequenceLength(int32_t iSequence) const override
    {
        const auto kIt = m_kLengths.find(iSequence);
        // An unknown sequence has length 0, found without adding it to the map, since an added
        // entry would make HasSequence true.
        return kIt == m_kLengths.end() ? 0.0f : kIt->second;
    }
    void SetSequenceFrequency(int32_t iSequence, float fFrequency) override { m_kFrequency[iSequence] = fFrequency; }
    void SetSequenceStartOffset(int32_t iSequence, float fOffset) override { m_kStartOffset[iSequence] = fOffset; }
    int32_t GetCycleType(int32_t iSequence) const override
    {
        const auto kIt = m_kCycles.find(iSequence);
        // A cycle type set by the test wins, even for a sequence without a length. Otherwise a
        // known sequence gives 0 and an unknown one -1: with the default fields sequence 0 gives 0
        // and sequence 7 gives -1.
        return kIt != m_kCycles.end() ? kIt->second : HasSequence(iSequence) ? 0 : -1;
    }
    void ResetSequences() override { ++m_iResets; }
    void SetHidden(bool bHidden) override { m_bHidden = bHidden; }
    void RegisterTextKeyEvents(int32_t) override {}
    int32_t GetSequenceAt(uint32_t) const override { return 0; }
    const CAppSequenceEventTable* GetSequenceEvents() const override { return m_pkEvents; }

    void Trace(const char* pcWhat)
    {
        // The trace is optional; without one the update leaves no mark.
        if (m_pkTrace)
            m_pkTrace->push_back(pcWhat);
    }

    // Not owned. The agent can write to the same vector, which is how a test sees the order of the
    // two updates; it must outlive both doubles.
    std::vector<std::string>* m_pkTrace;
    // Sequence 0 exists from the start, so an actor has something to play before the test adds
    // more.
    std::map<int32_t, float> m_kLengths{{0, 1.0f}};
    std::map<int32_t, float> m_kFrequency;
    std::map<int32_t, float> m_kStartOffset;
    std::map<int32_t, int32_t> m_kCycles;
    std::vector<int32_t> m_kPlayed;
    int m_iResets = 0;
    bool m_bHidden = false;
    const CAppSequenceEventTable* m_pkEvents = nullptr;
};

// Stands in for the movement agent. It takes orders and notes them but walks nowhere: only
// SetPosition moves the node, so a test places the actor itself where a walk would have ended.
class RecordingAgent : public CAppMoveAgent
{
public:
    explicit RecordingAgent(NiAVObject* pkNode, std::vector<std::string>* pkTrace = nullptr)
        : CAppMoveAgent(pkNode), m_pkTrace(pkTrace)
    {
    }
    int32_t Update(float, float) override
    {
        if (m_pkTrace)
            m_pkTrace->push_back("agent");
        // The result is fixed, whatever the two arguments are.
        return 2;
    }
    void TurnToward(const NiVector3&, float) override {}
    bool MoveTo(const NiVector3&, const NiVector3&, bool) override { return true; }
    bool MoveFromTo(const NiVector3& kFrom, const NiVector3& kTo, float fSpeed) override
    {
        // Only the target is kept; the start point is dropped. The speed goes into the same field
        // as SetSpeed, so GetSpeed returns whichever was set last.
        m_kMoves.push_back(kTo);
        m_fSpeed = fSpeed;
        return true;
    }
    void Stop() override { ++m_iStops; }
    void SetPosition(const NiVector3& kPosition) override
    {
        m_kPositions.push_back(kPosition);
        // The node follows at once so that code reading the actor's place from its node sees the
        // new position; an agent without a node only records it.
        if (m_pkOwnerNode)
            m_pkOwnerNode->SetTranslate(kPosition);
    }
    void SetHeading(float fHeading) override { m_fHeading = fHeading; }
    // Stays the identity unless the test changes m_kRotation; SetHeading does not turn it.
    const NiMatrix3x3& GetRotation() const override { return m_kRotation; }
    float GetHeading() const override { return m_fHeading; }
    void SetSpeed(float fSpeed) override { m_fSpeed = fSpeed; }
    float GetSpeed() const override { return m_fSpeed; }
    void SetTurnSpeed(float) override {}
    float GetTurnSpeed() const override { return 0.0f; }
    // The three direction vectors are constant axes and do not follow m_fHeading, so results built
    // on them are the same for any heading.
    NiVector3 GetFrontVector() const override { return NiVector3(0.0f, 1.0f, 0.0f); }
    NiVector3 GetSideVector() const override { return NiVector3(1.0f, 0.0f, 0.0f); }
    NiVector3 GetUpVector() const override { return NiVector3(0.0f, 0.0f, 1.0f); }

    std::vector<std::string>* m_pkTrace;
    std::vector<NiVector3> m_kMoves;
    std::vector<NiVector3> m_kPositions;
    NiMatrix3x3 m_kRotation = NiMatrix3x3::IDENTITY;
    float m_fHeading = 0.0f;
    float m_fSpeed = 0.0f;
    int m_iStops = 0;
};

// Answers the actors' questions from public fields that a test sets beforehand, and logs their
// requests in vectors that it checks afterwards. Arguments without a name in a signature are
// ignored and leave no record.
class ActorServices : public RecordingObjectServices
{
public:
    float GetGlobalTime() override { return m_fTime; }
    void AttachNodeEffect(const char* pcFile, NiNode*, uint32_t) override { m_kNodeEffects.push_back(pcFile); }
    int32_t GetPlayerCombatLevel() override { return m_iCombatLevel; }
    // Effect models are nodes named after their file.
    NiRefPtr<NiAVObject> GetEffectModel(const char* pcFile) override
    {
        NiRefPtr<NiNode> spModel = new NiNode(0);
        spModel->SetName(pcFile);
        // The returned pointer takes its own reference before spModel gives up its one, so the
        // node lives on with the caller.
        return NiRefPtr<NiAVObject>(spModel.Get());
    }
    // Tested with count first, because indexing a missing stat would insert it. With the default
    // table stat 30 gives 400 and an unlisted stat gives 0.
    int32_t GetAvatarStat(int32_t iStat) override { return m_kStats.count(iStat) ? m_kStats[iStat] : 0; }
    void DispatchMessage(const char* pcKey) override { m_kMessages.push_back(pcKey); }
    const CAppSkillRow* FindSkillRow(int32_t, int32_t iCode) override
    {
        const auto kIt = m_kSkills.find(iCode);
        // Points into the map. Adding other skills leaves the pointer valid; erasing this one does
        // not.
        return kIt == m_kSkills.end() ? nullptr : &kIt->second;
    }
    bool IsInPartyBattle() override { return m_bPartyBattle; }
    // True for any id and whatever m_bPartyBattle holds, so a test steers party battles through
    // IsInPartyBattle alone.
    bool IsPartyBattleOpponent(uint32_t) override { return true; }
    void ReservationClear() override { m_kCalls.push_back("clear"); }
    void ReservationReservePosition(const NiVector3&) override { m_kCalls.push_back("reserve-position"); }
    void ReservationReserve(int32_t, uint32_t, int32_t, float, float, float) override { m_kCalls.push_back("reserve"); }
    void ReservationStartTimer(int32_t iTimer, int32_t iMs) override { m_kTimers.push_back({iTimer, iMs}); }
    bool SkillWindowHasSelectedSkill() override { return m_bSelectedSkill; }
    bool IsBonusSkillQuizRunning() override { return m_bQuiz; }
    const CAppSkillRow* GetBonusSkillQuizRow() override { return m_pkQuizRow; }
    void SetPlainCursor() override { m_kCalls.push_back("cursor 0"); }
    bool SkillWindowHasArmedSkill() override { return m_bArmedSkill; }
    void SkillWindowDisarmSkill() override { m_kCalls.push_back("disarm"); }
    void SkillWindowCancelCasting() override { m_kCalls.push_back("cancel-cast"); }
    bool IsShiftDown() override { return m_bShift; }
    bool RequestMove(const NiVector3&, const NiVector3& kTo, uint8_t ucRun) override
    {
        // The target and the run flag are kept and the start is dropped. The request is granted
        // every time, so a refused move cannot be played through this double.
        m_kMoveRequests.push_back({kTo, ucRun});
        return true;
    }
    bool RequestAttack(int32_t iKind, uint32_t, uint32_t) override
    {
        m_kAttacks.push_back(iKind);
        return true;
    }
    int32_t GetEquippedWeaponKind() override { return m_iWeaponKind; }
    void ToggleFishing() override { ++m_iFishingToggles; }
    int32_t GetTradeState() override { return m_iTradeState; }
    void OpenNpcDialog(uint32_t uiID) override { m_kDialogs.push_back(uiID); }
    bool IsAttackAllowed(CAppObjectBase*, bool) override { return m_bAttackAllowed; }
    void ReservationSetPendingObject(int32_t iKind, uint32_t uiID) override
    {
        // The ids are part of the text: kind 2 and object 17 are logged as "pending 2 17".
        m_kCalls.push_back("pending " + std::to_string(iKind) + " " + std::to_string(uiID));
    }
    NiNode* GetSceneGroupNode(int32_t iGroup) override
    {
        // Only groups 1 and 9 have a node, and both are null until the test assigns them; any
        // other group gives null.
        return iGroup == 1 ? m_spBuildings : iGroup == 9 ? m_spNavigation : nullptr;
    }
    void HudSetStunned(bool bStunned) override { m_bHudStunned = bStunned; }
    void OpenLoot(CAppObjectBase* pkObject, bool bAll) override { m_kLoots.push_back({pkObject, bAll}); }
    bool IsAutoLootOn() override { return m_bAutoLoot; }
    void SkillWindowUseSkill(uint32_t uiTarget, int32_t iSkill, float fX, float fY, float fZ) override
    {
        // The two vectors grow together, so entry i of m_kSkillPoints is the point of entry i of
        // m_kSkillUses.
        m_kSkillUses.push_back({uiTarget, iSkill});
        m_kSkillPoints.push_back(NiVector3(fX, fY, fZ));
    }
    bool SendQueuedMoveRequest() override { return m_bQueuedMoveSent; }
    NiNode* GetCircleShadowModel() override { return m_spShadowModel; }
    void ReequipSlot(uint32_t, int32_t iSlot) override { m_kReequipped.push_back(iSlot); }
    NiRefPtr<NiNode> CloneActorModel(int32_t iType, uint16_t usRecord) override
    {
        m_kBodyRecords.push_back(usRecord);
        // Only player records 0 to 9 have a body: record 9 gives a fresh empty node, record 10 or
        // another type gives null. The record is logged either way, so a test can follow a
        // fallback from one record to the next.
        return iType == obj_tbl_player && usRecord < 10 ? NiRefPtr<NiNode>(new NiNode(0)) : NiRefPtr<NiNode>();
    }
    bool HudIsStunned(bool) override { return m_bHudStunned; }
    int32_t GetEquipmentKnowledge(uint32_t, int16_t) override { return m_iKnowledge; }
    void RequestEquipment(uint32_t uiSecond, uint32_t) override { m_kEquipRequests.push_back(uiSecond); }

    struct MoveRequest
    {
        NiVector3 m_kTo;
        uint8_t m_ucRun;
    };
    // The clock stands still at 1 until the test moves it, which keeps timing checks exact.
    float m_fTime = 1.0f;
    std::map<int32_t, int32_t> m_kStats{{30, 400}, {14, 100}, {13, 900}, {19, 1200}, {20, 500}};
    std::map<int32_t, CAppSkillRow> m_kSkills;
    std::vector<std::string> m_kMessages;
    // One log for the reservation, cursor and skill window calls, so a test can check their order
    // against each other. Calls with a vector or counter of their own do not show up here.
    std::vector<std::string> m_kCalls;
    std::vector<std::pair<int32_t, int32_t>> m_kTimers;
    std::vector<MoveRequest> m_kMoveRequests;
    std::vector<int32_t> m_kAttacks;
    std::vector<uint32_t> m_kDialogs;
    std::vector<uint32_t> m_kEquipRequests;
    bool m_bPartyBattle = false;
    bool m_bSelectedSkill = false;
    bool m_bQuiz = false;
    const CAppSkillRow* m_pkQuizRow = nullptr;
    bool m_bArmedSkill = false;
    bool m_bShift = false;
    bool m_bAttackAllowed = true;
    int32_t m_iWeaponKind = -1;
    int32_t m_iTradeState = 0;
    int32_t m_iKnowledge = 0;
    int m_iFishingToggles = 0;
    NiRefPtr<NiNode> m_spBuildings;
    NiRefPtr<NiNode> m_spNavigation;
    std::vector<NiVector3> m_kSkillPoints;
    // The object pointers are not owned and are good for comparing only while the object lives.
    std::vector<std::pair<CAppObjectBase*, bool>> m_kLoots;
    std::vector<std::pair<uint32_t, int32_t>> m_kSkillUses;
    bool m_bAutoLoot = false;
    bool m_bQueuedMoveSent = true;
    std::vector<uint16_t> m_kBodyRecords;
    NiRefPtr<NiNode> m_spShadowModel;
    std::vector<int32_t> m_kReequipped;
    // Written by HudSetStunned and read by HudIsStunned, so the double remembers the state between
    // calls as well as letting a test preset it.
    bool m_bHudStunned = false;
    std::vector<std::string> m_kNodeEffects;
    int32_t m_iCombatLevel = 0;
};

// Base of the actor tests: it installs the services double, fills the name colour table and can
// equip an actor with both recording doubles. They write into the fixture's one trace.
class ActorFixture : public GameObjectsFixture
{
protected:
    void SetUp() override
    {
        GameObjectsFixture::SetUp();
        // Comes after the base set-up, so that this double is the one in place when the test body
        // runs.
        InstallObjectServices(&m_kActorServices);
        // Every name colour distinct: entry i is (i / 100, 0, 0).
        std::string kText;
        // Each pass adds one section under the name the table itself gives for that index, so the
        // text follows COLOR_COUNT; entry 3 is written as RGB=30,0,0.
        for (int32_t i = 0; i < CAppNameColorTable::COLOR_COUNT; ++i)
            kText += std::string("[") + CAppNameColorTable::GetSectionName(i) + "]\r\nRGB=" + std::to_string(i * 10) +
                     ",0,0\r\n";
        m_kFolder.WriteFile("ColorTable.ini", kText);
        CAppNameColorTable::GetInstance().Load(m_kFolder.Path("ColorTable.ini").c_str());
    }
    void TearDown() override
    {
        // The colour table is a singleton that outlives the test, so it is loaded again with null
        // and the next test does not start from this file.
        CAppNameColorTable::GetInstance().Load(nullptr);
        // The engine was built on m_kRoot and goes before the base is torn down.
        m_upEngine.reset();
        GameObjectsFixture::TearDown();
    }
    // The navigation mesh of a fixture ("square": open ground) for land agents that really walk.
    void LoadMesh(const char* pcName)
    {
        m_upEngine = std::make_unique<CAppPathEngine>(&m_kRoot);
        const std::string kPath = m_kFolder.Path(std::string(pcName) + ".xml");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before LoadMesh opens it.
        std::ofstream(kPath, std::ios::binary) << PFFixtureXml(pcName);
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(m_upEngine->LoadMesh(kPath.c_str()));
    }

    // Gives the actor a model whose animation has the sequences (length 1 s each, plus 0) and a recording agent.
    template <class T> RecordingAnimation* Equip(T& kActor, std::initializer_list<int32_t> kSequences)
    {
        RecordingAnimation* pkAnimation = new RecordingAnimation(&m_kTrace);
        // Added to the default entry, so {5, 6} gives the sequences 0, 5 and 6.
        for (int32_t iSequence : kSequences)
            pkAnimation->m_kLengths[iSequence] = 1.0f;
        // The agent below is built on the actor's node, so one must exist first; a node that the
        // test has already set is kept.
        if (!kActor.GetNode())
            kActor.SetNode(new NiNode(0));
        kActor.CreateModel(new CAppActorModelInstance(new NiNode(0), pkAnimation), nullptr);
        kActor.SetMoveAgent(new RecordingAgent(kActor.GetNode(), &m_kTrace));
        // Returned for reading the record and adding sequences; the animation has been handed to
        // the model, so the test must not delete it.
        return pkAnimation;
    }
    // The cast is unchecked: use it only on an actor that has been through Equip, or otherwise
    // holds a RecordingAgent.
    static RecordingAgent& Agent(CAppActorBase& kActor) { return *static_cast<RecordingAgent*>(kActor.GetMoveAgent()); }

    ActorServices m_kActorServices;
    std::vector<std::string> m_kTrace;
    TestFolder m_kFolder;
    // Declared before m_upEngine, which holds its address, so that it is also destroyed after the
    // engine.
    CountingRoot m_kRoot;
    std::unique_ptr<CAppPathEngine> m_upEngine;
};
