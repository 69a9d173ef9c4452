// CAppActorModelInstance: an actor's model as the actor classes use it: the model's root node and its animation
// set (CAppActorAnimation: the sequences by animation id, the target sequence, play frequencies, the text-key
// event registration, reset and the hidden flag). The animation-set loader makes it from the actor resource data;
// until then callers (factories, tests, the demo) fill it with a root and an animation of their own.
//
// Owned by its actor, which deletes it; it owns its animation. Main thread, or a loader thread under the global
// lock.
#pragma once

#include <cstdint>
#include <vector>

#include "NiRefPtr.h"

class CAppSequenceEventTable;
class NiActorEventSink;
class NiNode;

class CAppActorAnimation
{
public:
    virtual ~CAppActorAnimation();

    virtual void Update(float fTime) = 0;
    // Makes the sequence the target; false when the manager refuses (or has no such sequence).
    virtual bool SetTargetSequence(int32_t iSequence) = 0;
    virtual bool HasSequence(int32_t iSequence) const = 0;
    // Seconds; 0 for a sequence it does not have.
    virtual float GetSequenceLength(int32_t iSequence) const = 0;
    virtual void SetSequenceFrequency(int32_t iSequence, float fFrequency) = 0;
    // Where the sequence's next start from the beginning begins, in seconds (0 its first key, its length its end).
    virtual void SetSequenceStartOffset(int32_t iSequence, float fOffset) = 0;
    // The sequence's cycle type (0 loop, 1 reverse, 2 clamp); -1 without the sequence.
    virtual int32_t GetCycleType(int32_t /*iSequence*/) const { return -1; }
    // Every sequence deactivated, the target dropped, times reset.
    virtual void ResetSequences() = 0;
    virtual void SetHidden(bool bHidden) = 0;
    // Releases the registered text-key events and registers those of the sequence.
    virtual void RegisterTextKeyEvents(int32_t iSequence) = 0;
    // The index-th sequence id, 0 past the end.
    virtual int32_t GetSequenceAt(uint32_t uiIndex) const = 0;
    // The receiver of the registered text keys (the actor playing the animation); null: none.
    virtual void SetTextKeySink(NiActorEventSink* /*pkSink*/) {}
    // The ids of the animation set's definition in their order, and a known sequence's name (null otherwise).
    virtual std::vector<int32_t> GetSequenceIds() const { return {}; }
    virtual const char* GetSequenceName(int32_t /*iSequence*/) const { return nullptr; }
    // Binds every sequence's morph controllers to the model again (after a part's morph data changed), stopping
    // at the first that fails; false then.
    virtual bool RebindMorphers() { return true; }
    // The text-key events of the model's sequences (not owned); null when it has none.
    virtual const CAppSequenceEventTable* GetSequenceEvents() const { return nullptr; }
};

class CAppActorModelInstance
{
public:
    // Takes the animation (may be null: a model without animations).
    CAppActorModelInstance(NiNode* pkRoot, CAppActorAnimation* pkAnimation);
    ~CAppActorModelInstance();

    CAppActorModelInstance(const CAppActorModelInstance&) = delete;
    CAppActorModelInstance& operator=(const CAppActorModelInstance&) = delete;

    NiNode* GetRoot() const { return m_spRoot; }
    CAppActorAnimation* GetAnimation() const { return m_pkAnimation; }

private:
    NiRefPtr<NiNode> m_spRoot;
    CAppActorAnimation* m_pkAnimation;
};
