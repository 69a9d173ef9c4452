// NiTimeController: the abstract base of every animation controller.
//
// A controller animates one target (an NiObjectNET, held by a plain pointer: the target owns its controllers
// through its chain head, and every controller owns the next one through an NiRefPtr). The base keeps the timing
// parameters (frequency, phase, key-time range, cycle type, start and last times) and turns the application's
// time into the controller's scaled time (ComputeScaledTime); concrete controllers add their own Update. The
// static walks start, stop or restart every controller of a scene subtree.
//
// Flags (u16): bit 0 anim type (APP_TIME / APP_INIT), bits 1-2 cycle type, bit 3 Active, bit 4 Play Backwards,
// bit 5 manager-controlled (a controller manager owns the timing), bit 6 the kept scaled time is valid and the
// update gate compares against it (set by default and after loading), bit 7 force the next update.
//
// Main thread (the thread that updates the scene). ComputeScaledTime touches only this controller and may run on
// any thread that updates the controller's scene.
#pragma once

#include "NiObject.h"
#include "NiRefPtr.h"

#include <cstdint>

class NiObjectNET;

class NiTimeController : public NiObject
{
    NiDeclareTypeRecord(NiTimeController, NiObject)

public:
    enum AnimType : std::uint16_t
    {
        APP_TIME = 0, // runs on absolute application time
        APP_INIT = 1  // time runs from the moment the controller is started
    };

    // Values outside the three known types behave as CLAMP.
    enum CycleType : std::uint16_t
    {
        LOOP = 0,
        REVERSE = 1,
        CLAMP = 2,
        MAX_CYCLE_TYPES = 3
    };

    static constexpr std::uint16_t ANIMTYPE_MASK = 0x0001;
    static constexpr std::uint16_t CYCLETYPE_MASK = 0x0006;
    static constexpr unsigned int CYCLETYPE_POS = 1;
    static constexpr std::uint16_t ACTIVE_MASK = 0x0008;
    static constexpr std::uint16_t PLAYBACKWARDS_MASK = 0x0010;
    static constexpr std::uint16_t MANAGER_CONTROLLED_MASK = 0x0020;
    static constexpr std::uint16_t COMPARE_SCALED_TIME_MASK = 0x0040;
    static constexpr std::uint16_t FORCE_UPDATE_MASK = 0x0080;
    static constexpr std::uint16_t DEFAULT_FLAGS = 0x004C; // APP_TIME, CLAMP, Active, bit 6

    NiTimeController();
    ~NiTimeController() override;

    NiTimeController(const NiTimeController&) = delete;
    NiTimeController& operator=(const NiTimeController&) = delete;

    // --- Chain ---
    // The following controller of the same target, or null at the end of the chain.
    NiTimeController* GetNext() const { return m_spNext; }
    void SetNext(NiTimeController* pkNext);
    // The number of controllers from pkFirst through the next references (0 for null).
    static unsigned int CountChain(const NiTimeController* pkFirst);

    // --- Flags and timing ---
    std::uint16_t GetFlags() const { return m_usFlags; }
    AnimType GetAnimType() const { return static_cast<AnimType>(m_usFlags & ANIMTYPE_MASK); }
    void SetAnimType(AnimType eType);
    // The stored value (0-3); 3 behaves as CLAMP.
    CycleType GetCycleType() const { return static_cast<CycleType>((m_usFlags & CYCLETYPE_MASK) >> CYCLETYPE_POS); }
    void SetCycleType(CycleType eType);
    bool GetActive() const { return (m_usFlags & ACTIVE_MASK) != 0; }
    void SetActive(bool bActive) { SetFlagBits(ACTIVE_MASK, bActive); }
    bool GetPlayBackwards() const { return (m_usFlags & PLAYBACKWARDS_MASK) != 0; }
    void SetPlayBackwards(bool bBackwards) { SetFlagBits(PLAYBACKWARDS_MASK, bBackwards); }

    float GetFrequency() const { return m_fFrequency; }
    void SetFrequency(float fFrequency) { m_fFrequency = fFrequency; }
    float GetPhase() const { return m_fPhase; }
    void SetPhase(float fPhase) { m_fPhase = fPhase; }
    // Start (lo) and end (hi) of the key range; FLT_MAX and -FLT_MAX mean unset.
    float GetBeginKeyTime() const { return m_fLoKeyTime; }
    void SetBeginKeyTime(float fTime) { m_fLoKeyTime = fTime; }
    float GetEndKeyTime() const { return m_fHiKeyTime; }
    void SetEndKeyTime(float fTime) { m_fHiKeyTime = fTime; }
    // -FLT_MAX when unset.
    float GetStartTime() const { return m_fStartTime; }
    float GetLastTime() const { return m_fLastTime; }
    float GetAccumulatedTime() const { return m_fAccumulatedTime; }

    NiObjectNET* GetTarget() const { return m_pkTarget; }
    // The scaled time the update gate kept (-FLT_MAX until the first update that passed it).
    float GetScaledTime() const { return m_fScaledTime; }
    // The next update passes the gate even at an unchanged time.
    void ForceNextUpdate() { SetFlagBits(FORCE_UPDATE_MASK, true); }

    // The update gate concrete controllers run first in Update: true (skip) when the controller is not active,
    // when fTime equals the last time, or when the scaled time is kept (bit 6) and the new one equals it, unless
    // the next update is forced (bit 7). When it passes, the new scaled time is kept (bit 6 set) and bit 7 cleared.
    bool SkipUpdate(float fTime);

    // --- Controller operations ---
    // Sets Active and forgets the last time; an APP_INIT controller takes fTime as its start time.
    virtual void Start(float fTime);
    // Clears Active and forgets the last time; an APP_INIT controller forgets its start time.
    virtual void Stop();
    // Animates the target at the given application time.
    virtual void Update(float fTime) = 0;
    // Moves the controller from the old target's chain to the head of the new target's chain (unless it is in
    // it already). Null detaches it. Nothing happens when the target is unchanged.
    virtual void SetTarget(NiObjectNET* pkTarget);
    // True in controllers that animate a scene object's transform.
    virtual bool ChangesTransforms() const;
    // True in controllers that change a geometry's vertex data.
    virtual bool ChangesVertexData() const;
    // The controller's time for application time fTime: advances the accumulated time by the step since the
    // last call, scaled by the frequency, adds the phase, then cycles and clamps the result into the key range
    // (and mirrors it for Play Backwards). Without both key times the result is -FLT_MAX.
    virtual float ComputeScaledTime(float fTime);
    // Called by geometry just before it is drawn; nothing here.
    virtual void OnPreDraw();
    // A controller answering false is skipped when links to controllers are written.
    virtual bool IsSaved() const;
    // Whether the controller has a target it can animate; here: whether it has a target at all.
    virtual bool HasRequiredTarget() const;

    // The cycling, clamping and mirroring step of ComputeScaledTime for a time T already scaled and phased.
    static float CycleTime(float fTime, float fLoKeyTime, float fHiKeyTime, std::uint16_t usCycleType,
                           bool bPlayBackwards);

    // --- Tree walks ---
    // Start(fTime) on every controller of the object's chain, of the properties of a scene object and, for a
    // node, of every child's subtree.
    static void StartControllersInTree(NiObjectNET* pkObject, float fTime);
    // The same walk with Stop.
    static void StopControllersInTree(NiObjectNET* pkObject);
    // The same walk with Start(-FLT_MAX): APP_INIT controllers take their start time from their next update.
    static void RestartControllersInTree(NiObjectNET* pkObject);

    // --- NiObject operations ---
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    // Files below 10.0.1.16 store no consistency that counts for animated vertex data: once every link of the
    // file is resolved (so the target geometry has its data, whatever the order of the objects in the file), a
    // controller that changes vertex data marks its target's data VOLATILE.
    void AfterResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
    void FinishClone(NiCloningProcess& kCloning) override;
    // Drops the next controller (the chain is checked apart from the visited links).
    void DropHeldLinks() override;

    // File versions of the stream rules.
    static constexpr std::uint32_t PLAY_BACKWARDS_BYTE_VERSION = 0x0A000101;  // 10.0.1.1: a separate bool
    static constexpr std::uint32_t LEGACY_FLAGS_END_VERSION = 0x0A000102;     // below: flags in the stream word
    static constexpr std::uint32_t VOLATILE_ON_LINK_END_VERSION = 0x0A000110; // below: vertex data marked on link
    static constexpr std::uint32_t BIT5_KEPT_VERSION = 0x0A01006D;            // from here bit 5 is loaded

protected:
    // The NiTimeController part of a concrete class's MakeCloneCopy: NiObject's part, the flags and timing
    // members, the target's clone when the target was cloned in this process as the same class (else none),
    // and a clone of the next controller (so that a whole chain is cloned from its head).
    void CopyMembers(NiTimeController* pkClone, NiCloningProcess& kCloning);

    void SetFlags(std::uint16_t usFlags) { m_usFlags = usFlags; }
    void SetFlagBits(std::uint16_t usMask, bool bSet)
    {
        m_usFlags = static_cast<std::uint16_t>(bSet ? (m_usFlags | usMask) : (m_usFlags & ~usMask));
    }

    std::uint16_t m_usFlags;
    float m_fFrequency;
    float m_fPhase;
    float m_fLoKeyTime;
    float m_fHiKeyTime;
    float m_fStartTime;
    float m_fLastTime;
    // Sum of the scaled time steps since the last start.
    float m_fAccumulatedTime;
    // Kept by the concrete controllers (their last scaled time); neither streamed, copied nor compared here.
    float m_fScaledTime;
    NiObjectNET* m_pkTarget;

private:
    // A target being destroyed drops itself from the controllers that outlive it (held elsewhere), so that none
    // keeps a pointer to it.
    friend class NiObjectNET;
    // The stream drops a target that does not hold the controller in its chain.
    friend class NiObjectStream;
    void ForgetTarget(const NiObjectNET* pkTarget)
    {
        if (m_pkTarget == pkTarget)
            m_pkTarget = nullptr;
    }

    NiRefPtr<NiTimeController> m_spNext;
};
