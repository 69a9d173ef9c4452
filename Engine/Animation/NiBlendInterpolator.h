// NiBlendInterpolator: mixes the values of up to 255 source interpolators by weight and priority.
//
// Each slot (NiBlendEntry) holds one source with the weight, priority and ease factor its owner gives it; the
// normalised weights are recomputed before a blend whenever something changed (one source: the single path
// without normalisation; two: the two-entry rule; more: the level rule over the two highest priorities). A
// manager-controlled blender samples each source at the time its owner wrote into the slot, and is saved without
// its slots. Slot index 255 means none. The kinds (float, point3, colour, bool, quaternion, transform) add the
// blend of their value type. Main thread only; sampling allocates nothing.
#pragma once

#include "NiInterpolator.h"

#include <cstdint>

class NiBlendInterpolator : public NiInterpolator
{
    NiDeclareTypeRecord(NiBlendInterpolator, NiInterpolator)

public:
    static constexpr std::uint8_t INVALID_INDEX = 255;
    static constexpr std::int8_t NO_PRIORITY = -128;

    struct NiBlendEntry
    {
        void Clear();

        NiRefPtr<NiInterpolator> m_spSource;
        float m_fSourceWeight = 0.0f;
        float m_fNormWeight = 0.0f;
        std::int8_t m_cPriorityLevel = 0;
        float m_fEase = 0.0f;
        float m_fSampleTime = -FLT_MAX;
    };

    ~NiBlendInterpolator() override;

    // The slot the source went to; 255 when the table is full and cannot grow.
    virtual std::uint8_t InsertEntry(NiInterpolator* pkInterp, float fWeight, std::int8_t cPriority, float fEase);
    // Empties the slot and hands back its source (null for a free slot or an index out of range).
    virtual NiRefPtr<NiInterpolator> ExtractEntry(std::uint8_t ucIndex);
    virtual bool AcceptsInterpolator(NiInterpolator* pkInterp) const = 0;
    // Adds ms_ucArrayGrowBy free slots; false when that would pass 255 slots.
    virtual bool GrowEntries();

    void SetWeight(std::uint8_t ucIndex, float fWeight);
    void SetEase(std::uint8_t ucIndex, float fEase);
    void SetSampleTime(std::uint8_t ucIndex, float fTime);
    float GetEntrySampleTime(std::uint8_t ucIndex) const;
    std::uint8_t FindHeaviestEntry() const;
    void NormalizeEntryWeights();

    const NiBlendEntry* GetEntry(std::uint8_t ucIndex) const
    {
        return ucIndex < m_ucArraySize ? &m_pkEntries[ucIndex] : nullptr;
    }
    NiInterpolator* GetSoloSource() const { return m_pkSoloSource; }
    bool GetManagerControlled() const { return (m_ucBlendFlags & MANAGER_CONTROLLED) != 0; }
    void SetManagerControlled(bool bOn) { SetFlag(MANAGER_CONTROLLED, bOn); }
    bool GetOnlyUseHighestWeight() const { return (m_ucBlendFlags & ONLY_HIGHEST) != 0; }
    void SetOnlyUseHighestWeight(bool bOn);
    bool GetWeightsDirty() const { return (m_ucBlendFlags & WEIGHTS_DIRTY) != 0; }
    float GetWeightThreshold() const { return m_fWeightThreshold; }
    void SetWeightThreshold(float fThreshold);
    std::uint8_t GetArraySize() const { return m_ucArraySize; }
    std::uint8_t GetInterpCount() const { return m_ucInterpCount; }
    std::uint8_t GetSingleIdx() const { return m_ucSingleIdx; }
    std::int8_t GetHighPriority() const { return m_cTopLevel; }
    std::int8_t GetNextHighPriority() const { return m_cSecondLevel; }
    float GetTopLevelSum() const { return m_fTopLevelSum; }

    void FoldConstantKeys() override;
    void CoverTimeSpan(float fStart, float fEnd) override;

    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
    void FinishClone(NiCloningProcess& kCloning) override;
    void VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const override;
    void DropHeldLinks() override;

    static std::uint8_t ms_ucArrayGrowBy;

protected:
    enum : std::uint8_t
    {
        MANAGER_CONTROLLED = 1,
        ONLY_HIGHEST = 2,
        WEIGHTS_DIRTY = 4,
    };

    NiBlendInterpolator();
    NiBlendInterpolator(bool bManagerControlled, float fWeightThreshold, std::uint8_t ucArraySize);

    void SetFlag(std::uint8_t ucFlag, bool bOn)
    {
        m_ucBlendFlags = bOn ? std::uint8_t(m_ucBlendFlags | ucFlag) : std::uint8_t(m_ucBlendFlags & ~ucFlag);
    }
    void MarkWeightsDirty();
    // The time a source is sampled at: fTime, or the slot's (or solo) time when manager-controlled.
    float SoloSampleTime(float fTime) const { return GetManagerControlled() ? m_fSoloSampleTime : fTime; }
    float SlotSampleTime(const NiBlendEntry& kEntry, float fTime) const
    {
        return GetManagerControlled() ? kEntry.m_fSampleTime : fTime;
    }
    // Replaces the table by uiSize cleared slots.
    void AllocateEntries(std::uint32_t uiSize);
    void CopyMembersTo(NiBlendInterpolator* pkClone, NiCloningProcess& kCloning);
    void AddBlendDebugStrings(NiTArray<char*>* pkStrings) const;

    std::uint8_t m_ucBlendFlags = 0;
    std::uint8_t m_ucArraySize = 0;
    std::uint8_t m_ucInterpCount = 0;
    std::uint8_t m_ucSingleIdx = INVALID_INDEX;
    std::int8_t m_cTopLevel = NO_PRIORITY;
    std::int8_t m_cSecondLevel = NO_PRIORITY;
    NiBlendEntry* m_pkEntries = nullptr;
    NiInterpolator* m_pkSoloSource = nullptr;
    float m_fWeightThreshold = 0.0f;
    float m_fSoloSampleTime = -FLT_MAX;
    float m_fTopLevelSum = -FLT_MAX;
    float m_fSecondLevelSum = -FLT_MAX;
    float m_fTopLevelEase = -FLT_MAX;

private:
    void AddPriority(std::int8_t cPriority);
    void ComputePriorities();
    void NormalizeTwoEntries();
    // Link ids read from the file: the slots' sources, then the solo source (older files without one: none).
    bool m_bSoloLinkRead = false;
};
