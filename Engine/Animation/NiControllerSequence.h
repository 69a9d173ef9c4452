// NiControllerSequence: one animation clip. It lists interpolators, each with the address of the value it drives
// (object, property, controller, interpolator slot: NiSequenceTargetId), and the clip's timing and text keys.
//
// Added to a controller manager, the sequence binds each interpolator into a blend interpolator of the controller at
// its address; while it plays, the manager advances it every frame and it writes its weight, ease factor and frame
// into those blenders. Cross-fades freeze both poses; morphs keep two clips in step through their "morph:" keys; a
// sync partner gives the sequence its frame. Play operations report refusal with false; key lookups answer -FLT_MAX.
// The sequence holds its bindings' interpolators, controllers and blenders and its sync partner by reference; the
// manager and the accumulation node are plain pointers (the manager clears its own when it lets the sequence go,
// the node is only compared). Advance allocates nothing. Main thread.
#pragma once

#include "NiBlendInterpolator.h"
#include "NiInternedString.h"
#include "NiInterpController.h"
#include "NiObject.h"
#include "NiRefPtr.h"
#include "NiStringPalette.h"
#include "NiTextKeyExtraData.h"

#include <cstdint>

class NiAVObject;
class NiControllerManager;
class NiObjectNET;
class NiSequence;

struct NiSequenceBinding
{
    NiRefPtr<NiInterpolator> m_spInterp;
    NiRefPtr<NiInterpController> m_spTargetCtlr;
    NiRefPtr<NiBlendInterpolator> m_pkBlender;
    std::uint8_t m_ucBlendEntry = NiBlendInterpolator::INVALID_INDEX;
};

struct NiSequenceTargetId
{
    NiInternedString m_kObjectName;
    NiInternedString m_kPropertyClass;
    NiInternedString m_kControllerClass;
    NiInternedString m_kControllerTag;
    NiInternedString m_kInterpTag;
};

enum NiSequenceActivity : std::uint32_t
{
    SEQ_IDLE = 0,
    SEQ_RUNNING = 1,
    SEQ_FADING_IN = 2,
    SEQ_FADING_OUT = 3,
    SEQ_XFADE_OUT = 4,
    SEQ_XFADE_IN = 5,
    SEQ_MORPH_OUT = 6,
};

// Tells whether a text key matches.
class NiTextKeyMatcher
{
public:
    virtual bool Matches(const NiInternedString& kText) = 0;

protected:
    ~NiTextKeyMatcher() = default;
};

// Matches the key whose interned text is the name (by identity).
class NiTextKeyNameMatcher : public NiTextKeyMatcher
{
public:
    explicit NiTextKeyNameMatcher(const NiInternedString& kName) : m_kName(kName) {}
    bool Matches(const NiInternedString& kText) override;
    const NiInternedString& GetMatchedText() const { return m_kMatched; }

private:
    NiInternedString m_kName;
    NiInternedString m_kMatched;
};

class NiControllerSequence : public NiObject
{
    NiDeclareTypeRecord(NiControllerSequence, NiObject)

public:
    NiControllerSequence();
    NiControllerSequence(const NiInternedString& kName, std::uint32_t uiSlotCount, std::uint32_t uiGrowBy);
    ~NiControllerSequence() override;

    // --- Building ---
    // The slot that received the interpolator, -1 when none is free and the arrays may not grow.
    int AppendBinding(NiInterpolator* pkInterp, const NiSequenceTargetId& kId);
    // One binding per interpolator slot of the controller; the name is an object name, or three lines: object
    // name, "PROP", property class name.
    bool AddController(const char* pcName, NiTimeController* pkController);
    // Binds every binding through the manager's object palette (the manager's target is the root).
    bool BindToTarget(NiAVObject* pkTarget);
    bool RebindMorphers(NiAVObject* pkRoot);

    // --- Playing ---
    bool StartPlaying(std::int8_t cPriority, bool bRestart, float fWeight, float fEaseIn,
                      NiControllerSequence* pkSyncPartner, bool bAsTransition);
    bool StopPlaying(float fEaseOut, bool bAsTransition);
    bool BlendInto(NiControllerSequence* pkDest, float fDuration, float fDestTime, std::int8_t cPriority,
                   float fSourceWeight, float fDestWeight, NiControllerSequence* pkSyncPartner);
    bool BlendIntoAtKey(NiControllerSequence* pkDest, float fDuration, const char* pcDestKey, std::int8_t cPriority,
                        float fSourceWeight, float fDestWeight, NiControllerSequence* pkSyncPartner);
    bool MorphInto(NiControllerSequence* pkDest, float fDuration, std::int8_t cPriority, float fSourceWeight,
                   float fDestWeight);
    // The per-frame update at application time fTime.
    void Advance(float fTime, bool bApplyToBlenders);

    // --- Time ---
    float MapTime(float fInputTime, bool bStore);
    bool IsSyncableWith(const NiControllerSequence* pkOther) const;
    // A clip whose previous and next morph keys have the same time gives the previous key's frame.
    float MatchFrameFrom(NiControllerSequence* pkSource, float fSourceInput);
    float FindKeyTime(NiTextKeyMatcher& kMatcher) const;
    float FindKeyTimeByName(const char* pcName) const;
    float TimeOfNextKey(NiTextKeyMatcher& kMatcher, float fTime);
    float TimeOfNextKeyByName(const char* pcName, float fTime);

    // --- Blender plumbing ---
    void ConnectBlenders(std::int8_t cPriority);
    void DisconnectBlenders();
    void ReleaseBindings();
    void PushBlendState(float fWeight, float fEase, float fFrame);
    void SortBindings();

    // --- Older clips ---
    static NiRefPtr<NiControllerSequence> FromLegacySequence(NiSequence* pkLegacy);
    static NiRefPtr<NiControllerSequence> ReadFromKfStream(NiObjectStream& kStream, std::uint32_t uiIndex);

    // --- Members ---
    const NiInternedString& GetName() const { return m_kSequenceName; }
    void SetName(const NiInternedString& kName) { m_kSequenceName = kName; }
    std::uint32_t GetBindingCount() const { return m_uiBindingCount; }
    const NiSequenceBinding* GetBindingAt(std::uint32_t uiIndex) const;
    const NiSequenceTargetId* GetTargetIdAt(std::uint32_t uiIndex) const;
    NiSequenceActivity GetActivity() const { return m_eActivity; }
    float GetPlayWeight() const { return m_fPlayWeight; }
    NiTextKeyExtraData* GetTextKeys() const { return m_spTextKeyData; }
    void SetTextKeys(NiTextKeyExtraData* pkKeys) { m_spTextKeyData = pkKeys; }
    std::uint32_t GetCycleType() const { return m_uiCycleType; }
    void SetCycleType(std::uint32_t uiCycleType) { m_uiCycleType = uiCycleType; }
    float GetPlayRate() const { return m_fPlayRate; }
    void SetPlayRate(float fRate) { m_fPlayRate = fRate; }
    float GetBeginKeyTime() const { return m_fFirstKeyTime; }
    float GetEndKeyTime() const { return m_fLastKeyTime; }
    void SetKeyTimes(float fFirst, float fLast) { m_fFirstKeyTime = fFirst, m_fLastKeyTime = fLast; }
    float GetLastFrame() const { return m_fPrevFrame; }
    float GetLastScaledTime() const { return m_fPrevScaledTime; }
    float GetTimeShift() const { return m_fTimeShift; }
    // Where a start from the beginning (a restart, or a blend's destination) begins on the sequence's timeline,
    // in seconds of input time; 0 plays from the first key, the length starts at the end.
    float GetStartOffset() const { return m_fStartOffset; }
    void SetStartOffset(float fOffset) { m_fStartOffset = fOffset; }
    float GetHoldTime() const { return m_fHoldTime; }
    NiControllerManager* GetOwner() const { return m_pkManager; }
    // Set by the manager that holds the sequence, cleared when it lets it go.
    void SetOwner(NiControllerManager* pkManager) { m_pkManager = pkManager; }
    NiControllerSequence* GetSyncPartner() const { return m_spSyncPartner; }
    const NiInternedString& GetAccumNodeName() const { return m_kAccumNodeName; }
    void SetAccumNodeName(const NiInternedString& kName) { m_kAccumNodeName = kName; }
    NiAVObject* GetAccumNode() const { return m_pkAccumNode; }

    // --- NiObject operations ---
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void FinishClone(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void AfterResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const override;
    void DropHeldLinks() override;

    // File versions of the stream layouts.
    static constexpr std::uint32_t BINDING_LAYOUT_VERSION = 0x0A010068;   // 10.1.0.104
    static constexpr std::uint32_t MANAGER_BYTE_END_VERSION = 0x0A01006B; // below 10.1.0.107: one more byte
    static constexpr std::uint32_t IGNORED_LINK_END_VERSION = 0x0A01006F; // below 10.1.0.111
    static constexpr std::uint32_t PALETTE_FIRST_VERSION = 0x0A010071;    // 10.1.0.113
    static constexpr std::uint32_t PALETTE_END_VERSION = 0x14010001;      // 20.1.0.1
    static constexpr std::uint32_t PHASE_WORD_END_VERSION = 0x0A030001;   // below 10.3.0.1

private:
    void AllocateSlots(std::uint32_t uiCount);
    bool GrowSlots();
    void StopAtOnce();
    bool AcceptsPartner(const NiControllerSequence* pkPartner) const;
    // Places the controller directly after the manager in the target's chain.
    void MoveAfterManager(NiObjectNET* pkTarget, NiTimeController* pkController);
    void BindTransforms(NiAVObject* pkTarget, bool& bChanged);
    NiInterpController* FindBindingController(std::uint32_t uiIndex, NiAVObject* pkTarget, bool& bChanged);
    void ConvertPaletteOffsets();
    void RebuildLegacyBindings();
    // The post-link conversions of a loaded file (palette offsets, the oldest layout), once; the manager's own
    // post-link step may bind the sequence before the sequence's post-link step runs.
    void CompleteLoad();

    NiInternedString m_kSequenceName;
    std::uint32_t m_uiBindingCount = 0;
    std::uint32_t m_uiBindingGrowBy = 0;
    NiSequenceBinding* m_pkBindings = nullptr;
    NiSequenceTargetId* m_pkTargetIds = nullptr;
    float m_fPlayWeight = 1.0f;
    NiRefPtr<NiTextKeyExtraData> m_spTextKeyData;
    std::uint32_t m_uiCycleType = 0;
    float m_fPlayRate = 1.0f;
    float m_fFirstKeyTime;
    float m_fLastKeyTime;
    float m_fPrevInputTime;
    float m_fPrevScaledTime;
    float m_fPrevFrame;
    NiControllerManager* m_pkManager = nullptr;
    NiSequenceActivity m_eActivity = SEQ_IDLE;
    float m_fTimeShift;
    float m_fFadeBegin;
    float m_fFadeEnd;
    float m_fHoldTime;
    float m_fStartOffset = 0.0f;
    NiRefPtr<NiControllerSequence> m_spSyncPartner;
    NiInternedString m_kAccumNodeName;
    NiAVObject* m_pkAccumNode = nullptr;
    NiRefPtr<NiStringPalette> m_spNamePalette;

    // Between load and link: per binding the palette and five offsets of the middle versions, or the controller
    // of the oldest layout.
    struct PendingIds
    {
        NiRefPtr<NiStringPalette> spPalette;
        std::uint32_t auiOffsets[5] = {};
    };
    PendingIds* m_pkPendingIds = nullptr;
    bool m_bLegacyPending = false;
};
