// NiControllerManager: the time controller on an animated model's root that owns the model's controller sequences.
//
// It files them by name (an index stays valid until that sequence is removed; removal leaves a slot the next
// addition fills), binds each to the model's controllers through an object palette, starts, stops, cross-fades and
// morphs them, and every update of an active manager advances every sequence in array order. The manager holds its
// sequences and palette by reference and clears a sequence's owner when it lets it go. Main thread.
#pragma once

#include "NiControllerSequence.h"
#include "NiDefaultAVObjectPalette.h"
#include "NiTArray.h"
#include "NiTimeController.h"

#include <cstdint>
#include <map>
#include <string>

class NiControllerManager : public NiTimeController
{
    NiDeclareTypeRecord(NiControllerManager, NiTimeController)

public:
    // No target and no palette (loading supplies both).
    NiControllerManager();
    NiControllerManager(NiAVObject* pkTarget, bool bCumulative);
    ~NiControllerManager() override;

    // Refused for a sequence of another manager or one whose binding fails (bBind).
    bool AddSequence(NiControllerSequence* pkSequence, const char* pcName = nullptr, bool bBind = true);
    // The removed sequence (its bindings released), or null when it is not held. The sequence is not stopped.
    NiRefPtr<NiControllerSequence> RemoveSequence(NiControllerSequence* pkSequence);
    bool FadeBetween(NiControllerSequence* pkSource, NiControllerSequence* pkDest, float fDuration,
                     std::int8_t cPriority, bool bRestart, float fDestWeight, NiControllerSequence* pkSyncPartner);
    bool MorphBetween(NiControllerSequence* pkSource, NiControllerSequence* pkDest, float fDuration,
                      std::int8_t cPriority, float fSourceWeight, float fDestWeight);
    bool BlendBetweenAtKey(NiControllerSequence* pkSource, NiControllerSequence* pkDest, float fDuration,
                           const char* pcDestKey, std::int8_t cPriority, float fSourceWeight, float fDestWeight,
                           NiControllerSequence* pkSyncPartner);
    void StopAll(float fEaseOut);
    bool RebindAllMorphers();

    std::uint32_t GetArrayCount() const { return m_kSequenceArray.GetSize(); }
    NiControllerSequence* GetSequenceAt(std::uint32_t uiIndex) const;
    NiControllerSequence* GetSequenceByName(const char* pcName) const;
    bool GetCumulativeRoot() const { return m_bCumulativeRoot; }
    NiDefaultAVObjectPalette* GetObjectPalette() const { return m_spNodePalette; }
    void SetObjectPalette(NiDefaultAVObjectPalette* pkPalette) { m_spNodePalette = pkPalette; }

    // Start and Stop do nothing; the update advances every sequence when the manager is active.
    void Start(float fTime) override;
    void Stop() override;
    void Update(float fTime) override;
    bool HasRequiredTarget() const override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void FinishClone(NiCloningProcess& kCloning) override;
    // The cumulative byte, the sequence links (bounded by the bytes left) and, from 10.1.0.104, the palette link.
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void AfterResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const override;
    void DropHeldLinks() override;

private:
    std::uint32_t StoreSequence(NiControllerSequence* pkSequence);
    void ReleaseAll();

    NiTArray<NiRefPtr<NiControllerSequence>> m_kSequenceArray;
    std::map<std::string, std::uint32_t> m_kSequenceIndexMap;
    bool m_bCumulativeRoot = false;
    NiRefPtr<NiDefaultAVObjectPalette> m_spNodePalette;
    std::uint32_t m_uiLinkedSequences = 0;
};
