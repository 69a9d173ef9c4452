// CAppActorAnimManager: the game's kind of the engine's animation-set actor manager. It plays an actor's
// sequences through NiActorManager and changes three things: it can update the actor's root node itself at the
// end of every update (self-update, while the game shows the actor rather than the scene), a blend or
// cross-fade the controller manager refuses still ends with the requested sequence current at full weight, and
// the sequences of a loaded animation set are renumbered by the ids the game parses from their names.
//
// It is also the actor classes' animation (CAppActorAnimation), so actors play through it directly.
//
// The actor resource data creates one manager per animation-set file and clones it per actor; a clone shares the
// definition and the registrations. The sequence-event table is not owned (the actor manager's table map keeps
// it until shut-down). Owned by whoever created it (the actor's model instance, the resource data's prototype) and
// deleted by it; never held by NiRefPtr. Main thread, or a loader thread under the global lock.
#pragma once

#include "CAppActorModelInstance.h"
#include "NiActorManager.h"

#include <cstdint>
#include <memory>

class CAppSequenceEventTable;
class NiKfmDefinition;
class NiObjectStream;

class CAppActorAnimManager : public NiActorManager, public CAppActorAnimation
{
public:
    CAppActorAnimManager(NiKfmDefinition* pkKfm, bool bCumulative);
    ~CAppActorAnimManager() override;

    // Loads the animation-set file, then Create; null on any load error.
    static CAppActorAnimManager* CreateFromFile(const char* pcKfmPath, bool bCumulative, bool bLoadFiles,
                                                NiObjectStream* pkStream = nullptr);
    // A manager for the definition: base folder from the path, model and sequences loaded when asked (null when
    // that fails), then every sequence moved to the id its name parses to.
    static CAppActorAnimManager* Create(NiKfmDefinition* pkKfm, const char* pcKfmPath, bool bCumulative,
                                        bool bLoadFiles, NiObjectStream* pkStream = nullptr);
    // Moves each sequence to the id its name parses to; a name that does not parse, or parses to its own key,
    // stays.
    void RenumberByNames();
    // A manager over a clone of the model (37-bucket cloning), the same definition, sequences found by name in
    // the cloned controller manager, registrations and event sink shared. Null without a model.
    CAppActorAnimManager* Clone();

    void SetSelfUpdate(bool bSelfUpdate) { m_bSelfUpdate = bSelfUpdate; }
    bool GetSelfUpdate() const { return m_bSelfUpdate; }

    // With self-update a different id resets the playback and becomes the target without a lookup; without it
    // the engine's rule holds (an unknown id other than -2 is refused). The same target again is true.
    bool SetTargetAnimation(int32_t iSequence);
    void Update(float fTime) override;

    // The table whose text keys RegisterTextKeyEvents registers (not owned; may be null).
    void SetSequenceEvents(const CAppSequenceEventTable* pkTable) { m_pkEvents = pkTable; }
    // The same with a table the manager keeps a share of (the resource's table, shared by every actor of it).
    void AdoptSequenceEvents(std::shared_ptr<CAppSequenceEventTable> spTable);
    const CAppSequenceEventTable* GetSequenceEvents() const override { return m_pkEvents; }

    // CAppActorAnimation
    bool SetTargetSequence(int32_t iSequence) override;
    bool HasSequence(int32_t iSequence) const override;
    float GetSequenceLength(int32_t iSequence) const override;
    int32_t GetCycleType(int32_t iSequence) const override;
    void SetSequenceFrequency(int32_t iSequence, float fFrequency) override;
    void SetSequenceStartOffset(int32_t iSequence, float fOffset) override;
    void ResetSequences() override;
    void SetHidden(bool bHidden) override;
    void RegisterTextKeyEvents(int32_t iSequence) override;
    int32_t GetSequenceAt(uint32_t uiIndex) const override;
    void SetTextKeySink(NiActorEventSink* pkSink) override { SetEventSink(pkSink); }
    std::vector<int32_t> GetSequenceIds() const override;
    const char* GetSequenceName(int32_t iSequence) const override;
    bool RebindMorphers() override;

protected:
    void SwitchAtOnce(NiControllerSequence* pkDest) override;

private:
    bool m_bSelfUpdate = false;
    bool m_bSwitched = false;
    const CAppSequenceEventTable* m_pkEvents = nullptr;
    std::shared_ptr<CAppSequenceEventTable> m_spOwnEvents;
};
