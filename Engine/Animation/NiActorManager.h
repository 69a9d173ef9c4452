// NiActorManager: plays one character's animations from its animation-set file (NiKfmDefinition).
//
// Game code never starts sequences itself: it sets a target sequence id, and each UpdateActor moves the character
// from the playing sequence to the target along the transition the file defines for that pair (blend at text keys,
// morph, cross-fade, or a chain through intermediate sequences) through the model's controller manager. Events
// (started, stopped, text key, end key) are predicted into a time-ordered queue and sent to the game's event sink
// as the game time passes them.
//
// Ownership: the actor manager holds the definition (shared with clones), the model root, the controller manager
// and its registrations by reference; the event sink is not owned. Main thread only. Creation gives null on any
// definition or model error; sequences that cannot load are skipped; refused requests answer false.
#pragma once

#include "NiControllerSequence.h"
#include "NiKfmDefinition.h"
#include "NiRefPtr.h"
#include "NiTArray.h"
#include "NiTMap.h"

#include <cstdint>
#include <deque>
#include <list>
#include <vector>

class NiAVObject;
class NiBoneLODController;
class NiCloningProcess;
class NiControllerManager;
class NiObjectStream;
class NiActorManager;

enum NiActorEventType : std::uint32_t
{
    ACT_EVT_STARTED = 0,
    ACT_EVT_STOPPED = 1,
    ACT_EVT_TEXT_KEY = 2,
    ACT_EVT_END_KEY = 3,
};

// A text-key matcher that registrations and queued events can share: matches the key of its name (by identity).
class NiActorKeyMatcher : public NiRefCountedBase, public NiTextKeyNameMatcher
{
public:
    explicit NiActorKeyMatcher(const NiInternedString& kName) : NiTextKeyNameMatcher(kName), m_kName(kName) {}
    const NiInternedString& GetName() const { return m_kName; }

private:
    NiInternedString m_kName;
};

class NiActorEventRegistration : public NiRefCountedBase
{
public:
    NiActorEventRegistration(std::uint32_t uiType, std::int32_t iId, NiActorKeyMatcher* pkMatcher)
        : m_uiType(uiType), m_iSequenceId(iId), m_spMatcher(pkMatcher)
    {
    }

    std::uint32_t m_uiType;
    std::int32_t m_iSequenceId; // may be NiActorManager::ACT_ANY_SEQUENCE
    NiRefPtr<NiActorKeyMatcher> m_spMatcher;
};

struct NiActorEvent
{
    float m_fTime = 0.0f;
    std::uint32_t m_uiType = ACT_EVT_STARTED;
    std::int32_t m_iSequenceId = 0;
    NiRefPtr<NiActorKeyMatcher> m_spMatcher;
    NiInternedString m_kKeyName;
    std::uint32_t m_uiSerial = 0; // tells a dispatched event from one the sink's calls put in its place
};

// Implemented by game code.
class NiActorEventSink
{
public:
    virtual ~NiActorEventSink() = default;
    virtual void OnSequenceStarted(NiActorManager* pkActor, std::int32_t iId, float fNow, float fEventTime) = 0;
    virtual void OnSequenceStopped(NiActorManager* pkActor, std::int32_t iId, float fNow, float fEventTime) = 0;
    virtual void OnTextKey(NiActorManager* pkActor, std::int32_t iId, const NiInternedString& kKeyName,
                           NiActorKeyMatcher* pkMatcher, float fNow, float fEventTime) = 0;
    virtual void OnEndKey(NiActorManager* pkActor, std::int32_t iId, float fNow, float fEventTime) = 0;
};

class NiActorManager : public NiRefCountedBase
{
public:
    static constexpr std::int32_t ACT_NO_SEQUENCE = -2;
    static constexpr std::int32_t ACT_ANY_SEQUENCE = -1;
    // A chain entry that stays until its "end" key moves on this long before it.
    static constexpr float CHAIN_END_LEAD = 0.0333f;

    NiActorManager(NiKfmDefinition* pkKfm, bool bCumulative);
    ~NiActorManager() override;

    static NiRefPtr<NiActorManager> CreateFromFile(const char* pcKfmPath, bool bCumulative, bool bLoadFiles,
                                                   NiObjectStream* pkStream = nullptr);
    static NiRefPtr<NiActorManager> CreateFromDefinition(NiKfmDefinition* pkKfm, const char* pcKfmPath,
                                                         bool bCumulative, bool bLoadFiles,
                                                         NiObjectStream* pkStream = nullptr);

    bool LoadFiles(NiObjectStream& kStream);
    bool ChangeModelRoot(NiAVObject* pkRoot);
    void LoadAllSequences(NiObjectStream& kStream);
    bool LoadSequence(std::int32_t iId, NiObjectStream& kStream, bool bReload);
    bool AddLoadedSequence(std::int32_t iId, NiControllerSequence* pkSequence);
    bool UnloadSequence(std::int32_t iId);
    NiControllerSequence* FindSequence(std::int32_t iId) const;

    virtual bool SetTargetSequence(std::int32_t iId);
    virtual void UpdateActor(float fTime);
    void ResetPlayback();
    NiKfmResult RekeySequence(std::int32_t iOldId, std::int32_t iNewId);

    bool RegisterEvent(std::uint32_t uiType, std::int32_t iId, NiActorKeyMatcher* pkMatcher = nullptr);
    bool RegisterEventForKey(std::uint32_t uiType, std::int32_t iId, const char* pcKeyName);

    NiRefPtr<NiActorManager> CloneActor(NiCloningProcess* pkCloning = nullptr);
    // Fills a fresh manager of the same definition (a kind of its own, say) with a clone of the model, the
    // sequences found by name in the cloned controller manager, the shared registrations and the event sink; false
    // without a model or when the model cannot be cloned.
    bool CloneInto(NiActorManager& kClone, NiCloningProcess* pkCloning = nullptr);

    // --- Members ---
    NiKfmDefinition* GetKfm() const { return m_spKfm; }
    NiAVObject* GetModelRoot() const { return m_spModelRoot; }
    NiControllerManager* GetControllerManager() const { return m_spControllerMgr; }
    // The first bone level-of-detail controller below the model root (null when there is none), for game code.
    NiBoneLODController* GetBoneLOD() const { return m_spBoneLod; }
    NiActorEventSink* GetEventSink() const { return m_pkEventSink; }
    void SetEventSink(NiActorEventSink* pkSink) { m_pkEventSink = pkSink; }
    std::int32_t GetTargetId() const { return m_iTargetId; }
    std::int32_t GetCurrentId() const { return m_iCurrentId; }
    std::int32_t GetNextId() const { return m_iNextId; }
    NiControllerSequence* GetCurrentSequence() const { return m_pkCurrent; }
    NiControllerSequence* GetNextSequence() const { return m_pkNext; }
    std::uint32_t GetTransitionState() const { return m_eTransition; }
    bool IsBlendPending() const { return m_bBlendPending; }
    bool IsChaining() const { return m_bChaining; }
    float GetTransitionStart() const { return m_fTransStart; }
    float GetTransitionEnd() const { return m_fTransEnd; }
    float GetNextEventTime() const { return m_fNextEventTime; }
    float GetChainStepTime() const { return m_fChainStepTime; }
    const std::deque<std::int32_t>& GetChainIds() const { return m_kChainIds; }
    const std::deque<float>& GetChainDurations() const { return m_kChainDurations; }
    const std::list<NiActorEvent>& GetEventQueue() const { return m_kEventQueue; }
    std::uint32_t GetRegistrationCount() const { return m_kRegistrations.GetSize(); }
    NiActorEventRegistration* GetRegistrationAt(std::uint32_t uiIndex) const;
    // The mapped ids in the map's iteration order.
    std::vector<std::int32_t> GetMappedIds() const;

    // Sends the queued events whose time has passed.
    void DispatchEvents();
    // Rebuilds the predicted event queue now.
    void RebuildEventQueue();

protected:
    // The game's kinds of the manager read and settle the playback state below (refused transitions, clones).
    enum Transition : std::uint32_t
    {
        TRANS_NONE = 0,
        TRANS_BLEND = 1,
        TRANS_MORPH = 2,
        TRANS_CROSSFADE = 3,
    };

    // Begins the transition from the current sequence to c (step 5c of the update); false when none begins.
    bool BeginTransition(std::int32_t iWanted, float fTime);
    // Called when the controller manager refuses a transition; the destination plays alone from now on.
    virtual void SwitchAtOnce(NiControllerSequence* pkDest);
    // Settles a transition the controller manager refused in the last update, for kinds that must not wait it
    // out: the next sequence becomes current at once at full weight (the current one stopped), the transition is
    // cleared, events are predicted again and the controllers are updated at fTime. bRestart (a cross-fade begun
    // from rest) starts the playback over first, with the clock kept and the next sequence as the target. False,
    // changing nothing, when no next sequence waits.
    bool CompleteRefusedTransition(float fTime, bool bRestart);
    // A new target without the sequence lookup of SetTargetSequence: the playback starts over with the clock kept,
    // the id becomes the target and events are predicted again.
    void RetargetWithoutLookup(std::int32_t iId);
    // Ends the transition: pkDest (id iDest) becomes current, nothing waits next, events are predicted again.
    void EndTransitionAt(NiControllerSequence* pkDest, std::int32_t iDest);
    bool IsCumulative() const { return m_bCumulative; }
    void ScheduleEvent(std::uint32_t uiType, std::int32_t iId, NiActorKeyMatcher* pkMatcher);
    float PredictTime(std::uint32_t uiType, std::int32_t iId, NiActorKeyMatcher* pkMatcher);
    void SendEvent(const NiActorEvent& kEvent);
    void RemoveQueuedEvents(std::uint32_t uiType, std::int32_t iId, NiActorKeyMatcher* pkMatcher);
    NiKfmTransitionSpec* FindTransitionSpec(std::int32_t iSource, std::int32_t iDest) const;

    // Predictions: the arrival time and frame of each sequence the playback reaches next.
    struct Arrival
    {
        std::int32_t m_iId;
        float m_fTime;       // game time of arrival (the started event)
        float m_fEntryFrame; // frame of the sequence at arrival
        float m_fLeaveTime;  // game time it stops being current (-FLT_MAX: never)
    };
    void PlanArrivals(std::vector<Arrival>& kPlan);
    // Offset from the transition's start, entry frame in the destination and the source's leave frame.
    bool TransitionArrival(const NiKfmTransitionSpec* pkSpec, NiControllerSequence* pkSource,
                           NiControllerSequence* pkDest, float fSourceFrame, float& fOffset, float& fEntryFrame,
                           float& fLeaveFrame);

    NiRefPtr<NiKfmDefinition> m_spKfm;
    NiRefPtr<NiAVObject> m_spModelRoot;
    NiRefPtr<NiControllerManager> m_spControllerMgr;
    NiRefPtr<NiBoneLODController> m_spBoneLod;
    NiActorEventSink* m_pkEventSink = nullptr;
    std::int32_t m_iTargetId = ACT_NO_SEQUENCE;
    float m_fNow;
    float m_fNextEventTime;
    bool m_bEventsDirty = false;
    bool m_bBlendPending = false;
    std::uint32_t m_eTransition = TRANS_NONE;
    float m_fTransStart;
    float m_fTransEnd;
    float m_fSourceFrame;
    NiInternedString m_kBlendDestKey;
    std::int32_t m_iCurrentId = ACT_NO_SEQUENCE;
    NiControllerSequence* m_pkCurrent = nullptr;
    std::int32_t m_iNextId = ACT_NO_SEQUENCE;
    NiControllerSequence* m_pkNext = nullptr;
    float m_fChainStepTime;
    std::deque<std::int32_t> m_kChainIds;
    std::deque<float> m_kChainDurations;
    bool m_bChaining = false;
    bool m_bCumulative;
    NiTMap<std::int32_t, NiControllerSequence*> m_kSequenceById;
    NiTArray<NiRefPtr<NiActorEventRegistration>> m_kRegistrations;
    std::list<NiActorEvent> m_kEventQueue;
    std::vector<std::int32_t> m_kExtraIds;
    // The arrivals of the last queue rebuild, and when the current sequence leaves along the chain.
    std::vector<Arrival> m_kPlan;
    float m_fPlannedCurrentLeave = -FLT_MAX;
    // Sequences whose stopped event was sent and that have not started playing again: a stop predicted for a
    // chain entry and then seen again when the entry leaves is sent once.
    std::vector<std::int32_t> m_kStopSent;
    std::uint32_t m_uiEventSerial = 0;
    void MarkPlaying(std::int32_t iId);
};
