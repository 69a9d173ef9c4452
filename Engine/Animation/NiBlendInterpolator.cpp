/*
 * Keeps a table of source slots and turns their raw weights, eases and priorities into normalised
 * weights for a blend. Inserting, extracting or changing a slot only marks the weights dirty, and
 * NormalizeEntryWeights does the work later, so it must run before the normalised weights are
 * read. A lone source is also tracked by index, raw pointer and its own sample time, and these
 * have to change together with the source count. Loading takes two passes: ReadFromStream reads
 * values and link ids, then ResolveLinks fetches the linked objects in the same order and checks
 * them against the counts. Cloning is split in a similar way, with FinishClone setting the copy's
 * solo pointer once its slots are filled.
 */
#include "NiBlendInterpolator.h"

#include "NiCloningProcess.h"
#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

namespace
{
constexpr std::uint32_t V_SOLO_LINK = 0x0A01006C;   // 10.1.0.108
// Files below this version store counts as 16 bits and priorities as 32 bits, and carry a grow-by
// value after the table size.
constexpr std::uint32_t V_BYTE_COUNTS = 0x0A01006E; // 10.1.0.110
// From this version on the settings sit in one flag byte ahead of the slots, and a
// manager-controlled blender has no slot data in the file.
constexpr std::uint32_t V_FLAGS = 0x0A010070;       // 10.1.0.112

// A priority of files before 10.1.0.110: an s32 whose minimum stands for "none".
std::int8_t ReadWidePriority(NiObjectStream& kStream)
{
    std::int32_t iValue = 0;
    kStream.ReadValue(iValue);
    // The minimum needs its own case because its low byte is 0, which would turn "none" into the
    // ordinary priority 0. Other values keep their low byte, so -1 stays -1.
    return iValue == INT32_MIN ? NiBlendInterpolator::NO_PRIORITY : static_cast<std::int8_t>(iValue & 0xFF);
}

std::uint8_t ReadCount(NiObjectStream& kStream, bool bWide)
{
    if (bWide)
    {
        std::uint16_t usValue = 0;
        kStream.ReadValue(usValue);
        // Keeping the low byte turns a 16-bit 0xFFFF into 255, which is INVALID_INDEX when the
        // value read is the single index.
        return static_cast<std::uint8_t>(usValue & 0xFF);
    }
    std::uint8_t ucValue = 0;
    kStream.ReadValue(ucValue);
    return ucValue;
}
} // namespace

// Shared by all blenders. Zero turns growth off, so InsertEntry then fails as soon as a table is
// full.
std::uint8_t NiBlendInterpolator::ms_ucArrayGrowBy = 2;

// Gives the slot the same values as a newly built one and releases its reference to the source.
// The count, the priority levels and the solo fields are left alone; ExtractEntry brings those up
// to date.
void NiBlendInterpolator::NiBlendEntry::Clear()
{
    m_spSource = nullptr;
    m_fSourceWeight = 0.0f;
    m_fNormWeight = 0.0f;
    m_cPriorityLevel = 0;
    m_fEase = 0.0f;
    m_fSampleTime = -FLT_MAX;
}

NiBlendInterpolator::NiBlendInterpolator() = default;

NiBlendInterpolator::NiBlendInterpolator(bool bManagerControlled, float fWeightThreshold, std::uint8_t ucArraySize)
    : m_ucBlendFlags(bManagerControlled ? MANAGER_CONTROLLED : 0), m_fWeightThreshold(fWeightThreshold)
{
    AllocateEntries(ucArraySize);
}

// Deleting the table releases the slots' references. The solo pointer holds none, so it needs no
// release.
NiBlendInterpolator::~NiBlendInterpolator()
{
    delete[] m_pkEntries;
}

// Drops the old slots with their sources but leaves the count, single index and solo pointer as
// they were, so a caller has to set those to match. uiSize must not exceed 255, since the stored
// size is a byte. A size of 0 leaves a null table, which the loops over m_ucArraySize never touch.
void NiBlendInterpolator::AllocateEntries(std::uint32_t uiSize)
{
    delete[] m_pkEntries;
    m_pkEntries = uiSize ? new NiBlendEntry[uiSize] : nullptr;
    m_ucArraySize = static_cast<std::uint8_t>(uiSize);
}

// Besides the flag, this resets the cached level sums to -FLT_MAX, the mark by which
// NormalizeEntryWeights knows that it must add them up again.
void NiBlendInterpolator::MarkWeightsDirty()
{
    m_ucBlendFlags |= WEIGHTS_DIRTY;
    m_fTopLevelSum = -FLT_MAX;
    m_fSecondLevelSum = -FLT_MAX;
    m_fTopLevelEase = -FLT_MAX;
}

// Keeps the two highest distinct priorities. Adding 1, 3 and 2 in turn gives top 1, then top 3
// with second 1, then top 3 with second 2. Levels can only rise here, so removing a source needs
// ComputePriorities.
void NiBlendInterpolator::AddPriority(std::int8_t cPriority)
{
    if (m_cSecondLevel >= cPriority)
        return;
    if (m_cTopLevel < cPriority)
    {
        m_cSecondLevel = m_cTopLevel;
        m_cTopLevel = cPriority;
    }
    else if (cPriority != m_cTopLevel)
    {
        m_cSecondLevel = cPriority;
    }
}

void NiBlendInterpolator::ComputePriorities()
{
    m_cTopLevel = NO_PRIORITY;
    m_cSecondLevel = NO_PRIORITY;
    for (std::uint32_t i = 0; i < m_ucArraySize; i++)
    {
        if (m_pkEntries[i].m_spSource)
            AddPriority(m_pkEntries[i].m_cPriorityLevel);
    }
}

// Uses the first free slot and grows the table only when there is none. The slot takes a reference
// to the source. On failure nothing in the blender has changed.
std::uint8_t NiBlendInterpolator::InsertEntry(NiInterpolator* pkInterp, float fWeight, std::int8_t cPriority,
                                              float fEase)
{
    if (!pkInterp)
        return INVALID_INDEX;
    std::uint32_t uiSlot = 0;
    while (uiSlot < m_ucArraySize && m_pkEntries[uiSlot].m_spSource)
        uiSlot++;
    if (uiSlot == m_ucArraySize && !GrowEntries())
        return INVALID_INDEX;
    // Taken only after the possible growth, because GrowEntries replaces the table. After growing,
    // uiSlot equals the old size and so names the first new slot.
    NiBlendEntry& kEntry = m_pkEntries[uiSlot];
    kEntry.m_spSource = pkInterp;
    kEntry.m_fSourceWeight = fWeight;
    kEntry.m_cPriorityLevel = cPriority;
    kEntry.m_fEase = fEase;
    AddPriority(cPriority);
    // The count is tested before it is incremented: 0 means that this source is now alone and
    // becomes the solo source. Otherwise single mode ends and its three fields are cleared.
    if (m_ucInterpCount++ == 0)
    {
        m_ucSingleIdx = static_cast<std::uint8_t>(uiSlot);
        m_pkSoloSource = pkInterp;
    }
    else
    {
        m_ucSingleIdx = INVALID_INDEX;
        m_pkSoloSource = nullptr;
        m_fSoloSampleTime = -FLT_MAX;
    }
    MarkWeightsDirty();
    return static_cast<std::uint8_t>(uiSlot);
}

// Empties one slot without moving the others, so the indices their owners hold stay valid. When
// one source remains, it becomes the solo source.
NiRefPtr<NiInterpolator> NiBlendInterpolator::ExtractEntry(std::uint8_t ucIndex)
{
    if (ucIndex >= m_ucArraySize || !m_pkEntries[ucIndex].m_spSource)
        return nullptr;
    NiBlendEntry& kEntry = m_pkEntries[ucIndex];
    // This reference keeps the source alive through Clear, which drops the slot's own. The
    // priority is copied for the same reason, as Clear sets it to 0.
    NiRefPtr<NiInterpolator> spSource = kEntry.m_spSource;
    const std::int8_t cPriority = kEntry.m_cPriorityLevel;
    kEntry.Clear();
    // A source below both levels had no part in them, so the scan over the slots is needed only
    // when one of the two levels may have lost its last source.
    if (cPriority == m_cTopLevel || cPriority == m_cSecondLevel)
        ComputePriorities();
    m_ucInterpCount--;
    if (m_ucInterpCount == 1)
    {
        std::uint32_t uiSingle = INVALID_INDEX;
        if (m_ucArraySize == 2)
        {
            // With two slots and one source left, the source must be in the other slot, so no
            // search is needed.
            uiSingle = ucIndex == 0 ? 1 : 0;
        }
        else
        {
            for (std::uint32_t i = 0; i < m_ucArraySize; i++)
            {
                if (m_pkEntries[i].m_spSource)
                    uiSingle = i;
            }
        }
        m_ucSingleIdx = static_cast<std::uint8_t>(uiSingle);
        m_pkSoloSource = m_pkEntries[uiSingle].m_spSource;
        // Single mode reads its time from the solo field, so the slot's time is carried over;
        // otherwise a manager-controlled blender would lose the time its owner last set.
        m_fSoloSampleTime = m_pkEntries[uiSingle].m_fSampleTime;
    }
    else if (m_ucInterpCount == 0)
    {
        m_ucSingleIdx = INVALID_INDEX;
        m_pkSoloSource = nullptr;
        m_fSoloSampleTime = -FLT_MAX;
    }
    MarkWeightsDirty();
    return spSource;
}

// Moves the slots to a larger table under the same indices, but pointers obtained from GetEntry
// before the call no longer point into it. With a step of 2, 253 slots grow to 255 while 254 are
// refused, so the highest slot index is 254 and never equals INVALID_INDEX.
bool NiBlendInterpolator::GrowEntries()
{
    // The sizes are bytes: a table that cannot grow without passing 255 slots stays as it is.
    if (ms_ucArrayGrowBy == 0 || std::uint32_t(m_ucArraySize) + ms_ucArrayGrowBy > 255)
        return false;
    const std::uint32_t uiNewSize = std::uint32_t(m_ucArraySize) + ms_ucArrayGrowBy;
    auto* pkNew = new NiBlendEntry[uiNewSize];
    for (std::uint32_t i = 0; i < m_ucArraySize; i++)
        pkNew[i] = std::move(m_pkEntries[i]);
    delete[] m_pkEntries;
    m_pkEntries = pkNew;
    m_ucArraySize = static_cast<std::uint8_t>(uiNewSize);
    return true;
}

// A lone source has a normalised weight of 1 whatever its raw weight, so the call is ignored for
// it and the slot keeps the weight it had. An unchanged value returns early to avoid a needless
// normalisation. SetEase follows the same rules.
void NiBlendInterpolator::SetWeight(std::uint8_t ucIndex, float fWeight)
{
    if (ucIndex >= m_ucArraySize || (m_ucInterpCount == 1 && ucIndex == m_ucSingleIdx))
        return;
    if (m_pkEntries[ucIndex].m_fSourceWeight == fWeight)
        return;
    m_pkEntries[ucIndex].m_fSourceWeight = fWeight;
    MarkWeightsDirty();
}

void NiBlendInterpolator::SetEase(std::uint8_t ucIndex, float fEase)
{
    if (ucIndex >= m_ucArraySize || (m_ucInterpCount == 1 && ucIndex == m_ucSingleIdx))
        return;
    if (m_pkEntries[ucIndex].m_fEase == fEase)
        return;
    m_pkEntries[ucIndex].m_fEase = fEase;
    MarkWeightsDirty();
}

// The time of a lone source goes to the solo field and not to its slot, which is where
// SoloSampleTime looks for it. GetEntrySampleTime makes the same choice, so the two must be
// changed together.
void NiBlendInterpolator::SetSampleTime(std::uint8_t ucIndex, float fTime)
{
    if (m_ucInterpCount == 1 && ucIndex == m_ucSingleIdx)
        m_fSoloSampleTime = fTime;
    else if (ucIndex < m_ucArraySize)
        m_pkEntries[ucIndex].m_fSampleTime = fTime;
}

float NiBlendInterpolator::GetEntrySampleTime(std::uint8_t ucIndex) const
{
    if (m_ucInterpCount == 1 && ucIndex == m_ucSingleIdx)
        return m_fSoloSampleTime;
    return ucIndex < m_ucArraySize ? m_pkEntries[ucIndex].m_fSampleTime : -FLT_MAX;
}

// The weights are marked dirty because the highest-weight rule overwrites the normalised weights
// with 0 and 1; the blended values can only be had back by computing them anew.
void NiBlendInterpolator::SetOnlyUseHighestWeight(bool bOn)
{
    SetFlag(ONLY_HIGHEST, bOn);
    MarkWeightsDirty();
}

void NiBlendInterpolator::SetWeightThreshold(float fThreshold)
{
    m_fWeightThreshold = fThreshold;
    MarkWeightsDirty();
}

// Compares normalised weights without refreshing them, so NormalizeEntryWeights has to run first.
// On a tie the lower index wins, and INVALID_INDEX comes back when no source has a weight above 0.
std::uint8_t NiBlendInterpolator::FindHeaviestEntry() const
{
    if (m_ucInterpCount == 1)
        return m_ucSingleIdx;
    std::uint8_t ucBest = INVALID_INDEX;
    float fBest = 0.0f;
    for (std::uint32_t i = 0; i < m_ucArraySize; i++)
    {
        if (m_pkEntries[i].m_spSource && m_pkEntries[i].m_fNormWeight > fBest)
        {
            fBest = m_pkEntries[i].m_fNormWeight;
            ucBest = static_cast<std::uint8_t>(i);
        }
    }
    return ucBest;
}

// Handles exactly two sources, wherever they sit in the table. The higher priority gets a share
// set by its ease and the lower one gets the rest; equal priorities share in proportion to weight
// times ease.
void NiBlendInterpolator::NormalizeTwoEntries()
{
    NiBlendEntry* pkA = nullptr;
    NiBlendEntry* pkB = nullptr;
    for (std::uint32_t i = 0; i < m_ucArraySize && !pkB; i++)
    {
        if (m_pkEntries[i].m_spSource)
            (pkA ? pkB : pkA) = &m_pkEntries[i];
    }
    if (!pkB)
        return;
    const float fA = pkA->m_fSourceWeight * pkA->m_fEase;
    const float fB = pkB->m_fSourceWeight * pkB->m_fEase;
    // Without this exit, two zero products at equal priority would divide by zero below.
    if (fA == 0.0f && fB == 0.0f)
    {
        pkA->m_fNormWeight = 0.0f;
        pkB->m_fNormWeight = 0.0f;
        return;
    }
    if (pkA->m_cPriorityLevel > pkB->m_cPriorityLevel)
    {
        // A fully eased-in higher priority hides the lower one completely. The result is already 1
        // and 0, so the highest-weight and threshold rules can be skipped.
        if (pkA->m_fEase == 1.0f)
        {
            pkA->m_fNormWeight = 1.0f;
            pkB->m_fNormWeight = 0.0f;
            return;
        }
        // The ease of the higher source counts twice, once in its product and once as the share of
        // its level. With both weights 1, A's ease 0.5 and B's ease 1, fA is 0.5, fB is 1 and fK
        // is 1 / (0.25 + 0.5), giving A 1/3 and B 2/3.
        const float fK = 1.0f / (fA * pkA->m_fEase + fB * (1.0f - pkA->m_fEase));
        pkA->m_fNormWeight = fK * pkA->m_fEase * fA;
        pkB->m_fNormWeight = fK * (1.0f - pkA->m_fEase) * fB;
    }
    else if (pkB->m_cPriorityLevel > pkA->m_cPriorityLevel)
    {
        if (pkB->m_fEase == 1.0f)
        {
            pkA->m_fNormWeight = 0.0f;
            pkB->m_fNormWeight = 1.0f;
            return;
        }
        const float fK = 1.0f / (fA * (1.0f - pkB->m_fEase) + fB * pkB->m_fEase);
        pkA->m_fNormWeight = fK * (1.0f - pkB->m_fEase) * fA;
        pkB->m_fNormWeight = fK * fB * pkB->m_fEase;
    }
    else
    {
        const float fK = 1.0f / (fA + fB);
        pkA->m_fNormWeight = fK * fA;
        pkB->m_fNormWeight = fK * fB;
    }
    if (GetOnlyUseHighestWeight())
    {
        const bool bA = pkA->m_fNormWeight >= pkB->m_fNormWeight;
        pkA->m_fNormWeight = bA ? 1.0f : 0.0f;
        pkB->m_fNormWeight = bA ? 0.0f : 1.0f;
    }
    else if (m_fWeightThreshold > 0.0f)
    {
        // The second test sees the result of the first. With weights of 0.5 each and a threshold
        // of 0.6, A drops to 0 and B rises to 1, so B then passes its own test and the pair still
        // sums to 1.
        if (pkA->m_fNormWeight < m_fWeightThreshold)
        {
            pkA->m_fNormWeight = 0.0f;
            pkB->m_fNormWeight = 1.0f;
        }
        if (pkB->m_fNormWeight < m_fWeightThreshold)
        {
            pkB->m_fNormWeight = 0.0f;
            pkA->m_fNormWeight = 1.0f;
        }
    }
}

// Does nothing while the weights are clean, so it can be called before each blend at little cost.
// One and two sources have their own short paths; the rest of the method works on the two highest
// priority levels.
void NiBlendInterpolator::NormalizeEntryWeights()
{
    if (!GetWeightsDirty())
        return;
    m_ucBlendFlags &= ~WEIGHTS_DIRTY;
    if (m_ucInterpCount == 1)
    {
        if (m_ucSingleIdx < m_ucArraySize)
            m_pkEntries[m_ucSingleIdx].m_fNormWeight = 1.0f;
        return;
    }
    if (m_ucInterpCount == 2)
    {
        NormalizeTwoEntries();
        return;
    }
    // The sums are added up only when MarkWeightsDirty has reset them. The top level's ease is the
    // largest ease among its sources, and it decides how much is left for the second level.
    if (m_fTopLevelSum == -FLT_MAX)
    {
        m_fTopLevelSum = 0.0f;
        m_fSecondLevelSum = 0.0f;
        m_fTopLevelEase = 0.0f;
        for (std::uint32_t i = 0; i < m_ucArraySize; i++)
        {
            const NiBlendEntry& kEntry = m_pkEntries[i];
            if (!kEntry.m_spSource)
                continue;
            const float fProduct = kEntry.m_fSourceWeight * kEntry.m_fEase;
            if (kEntry.m_cPriorityLevel == m_cTopLevel)
            {
                m_fTopLevelSum += fProduct;
                if (kEntry.m_fEase > m_fTopLevelEase)
                    m_fTopLevelEase = kEntry.m_fEase;
            }
            else if (kEntry.m_cPriorityLevel == m_cSecondLevel)
            {
                m_fSecondLevelSum += fProduct;
            }
        }
    }
    const float fEase = m_fTopLevelEase;
    // Take one top source with weight 1 and ease 0.5, and two second-level sources with weight 1
    // and ease 1. The sums are 0.5 and 2, the denominator is 0.25 + 1 = 1.25 and fK is 0.8, so the
    // weights become 0.2, 0.4 and 0.4. A zero denominator gives a factor of 0 and so zero weights.
    const float fDenominator = m_fTopLevelSum * fEase + m_fSecondLevelSum * (1.0f - fEase);
    const float fK = fDenominator > 0.0f ? 1.0f / fDenominator : 0.0f;
    for (std::uint32_t i = 0; i < m_ucArraySize; i++)
    {
        NiBlendEntry& kEntry = m_pkEntries[i];
        if (!kEntry.m_spSource)
            continue;
        if (kEntry.m_cPriorityLevel == m_cTopLevel)
            kEntry.m_fNormWeight = kEntry.m_fEase * kEntry.m_fSourceWeight * fEase * fK;
        else if (kEntry.m_cPriorityLevel == m_cSecondLevel)
            kEntry.m_fNormWeight = kEntry.m_fEase * kEntry.m_fSourceWeight * fK * (1.0f - fEase);
        else
            kEntry.m_fNormWeight = 0.0f;
    }
    // Cutting small weights leaves a sum below 1, so the rest are scaled up. With a threshold of
    // 0.2, weights 0.6, 0.3 and 0.1 become 0.6, 0.3 and 0, and then 2/3, 1/3 and 0.
    if (m_fWeightThreshold > 0.0f)
    {
        float fSum = 0.0f;
        for (std::uint32_t i = 0; i < m_ucArraySize; i++)
        {
            NiBlendEntry& kEntry = m_pkEntries[i];
            if (kEntry.m_spSource && kEntry.m_fNormWeight != 0.0f && kEntry.m_fNormWeight < m_fWeightThreshold)
                kEntry.m_fNormWeight = 0.0f;
            fSum += kEntry.m_fNormWeight;
        }
        if (fSum != 1.0f)
        {
            const float fScale = fSum > 0.0f ? 1.0f / fSum : 0.0f;
            for (std::uint32_t i = 0; i < m_ucArraySize; i++)
            {
                if (m_pkEntries[i].m_fNormWeight != 0.0f)
                    m_pkEntries[i].m_fNormWeight *= fScale;
            }
        }
    }
    // Runs last so that it picks from the weights left by the threshold. Each weight is read
    // before it is zeroed, which lets one pass do both, and on a tie the lower index wins.
    if (GetOnlyUseHighestWeight() && m_ucArraySize > 0)
    {
        std::uint32_t uiBest = 0;
        float fBest = -1.0f;
        for (std::uint32_t i = 0; i < m_ucArraySize; i++)
        {
            if (m_pkEntries[i].m_fNormWeight > fBest)
            {
                fBest = m_pkEntries[i].m_fNormWeight;
                uiBest = i;
            }
            m_pkEntries[i].m_fNormWeight = 0.0f;
        }
        m_pkEntries[uiBest].m_fNormWeight = 1.0f;
    }
}

// A lone source is reached through the solo pointer; otherwise the occupied slots are visited.
// CoverTimeSpan works the same way.
void NiBlendInterpolator::FoldConstantKeys()
{
    if (m_ucInterpCount == 1 && m_pkSoloSource)
    {
        m_pkSoloSource->FoldConstantKeys();
        return;
    }
    for (std::uint32_t i = 0; i < m_ucArraySize; i++)
    {
        if (m_pkEntries[i].m_spSource)
            m_pkEntries[i].m_spSource->FoldConstantKeys();
    }
}

void NiBlendInterpolator::CoverTimeSpan(float fStart, float fEnd)
{
    if (m_ucInterpCount == 1 && m_pkSoloSource)
    {
        m_pkSoloSource->CoverTimeSpan(fStart, fEnd);
        return;
    }
    for (std::uint32_t i = 0; i < m_ucArraySize; i++)
    {
        if (m_pkEntries[i].m_spSource)
            m_pkEntries[i].m_spSource->CoverTimeSpan(fStart, fEnd);
    }
}

// Reads one of several layouts, chosen by file version. The order of reads is the format itself,
// and the link ids must be read in the order in which ResolveLinks fetches the objects: slots
// first, then the solo source.
void NiBlendInterpolator::ReadFromStream(NiObjectStream& kStream)
{
    NiInterpolator::ReadFromStream(kStream);
    const std::uint32_t uiVersion = kStream.GetFileVersion();
    const bool bCurrent = uiVersion >= V_FLAGS;
    const bool bWide = uiVersion < V_BYTE_COUNTS;
    if (bCurrent)
    {
        kStream.ReadValue(m_ucBlendFlags);
        // Clearing the bit makes the normalised weights from the file count as current until
        // something changes.
        m_ucBlendFlags &= ~WEIGHTS_DIRTY;
    }
    const std::uint8_t ucSize = ReadCount(kStream, bWide);
    if (bWide)
    {
        std::uint16_t usGrowBy = 0;
        // The value is not used, but it has to be read to keep the following fields aligned.
        kStream.ReadValue(usGrowBy);
    }
    m_bSoloLinkRead = false;
    if (bCurrent)
    {
        kStream.ReadValue(m_fWeightThreshold);
        if (GetManagerControlled())
        {
            // No slot data follows in this layout, so the table gets its size with empty slots and
            // the count stays as it was for the owner to fill by InsertEntry.
            AllocateEntries(ucSize);
            return;
        }
        kStream.ReadValue(m_ucInterpCount);
        kStream.ReadValue(m_ucSingleIdx);
        std::uint8_t ucTop = 0, ucSecond = 0;
        kStream.ReadValue(ucTop);
        kStream.ReadValue(ucSecond);
        m_cTopLevel = static_cast<std::int8_t>(ucTop);
        m_cSecondLevel = static_cast<std::int8_t>(ucSecond);
        kStream.ReadValue(m_fSoloSampleTime);
        kStream.ReadValue(m_fTopLevelSum);
        kStream.ReadValue(m_fSecondLevelSum);
        kStream.ReadValue(m_fTopLevelEase);
    }
    // Checked before allocating, so a short input is not read as slots. A slot takes 17 bytes: a
    // link id of 4, three floats of 4 and a priority byte. The wide layout has a 4-byte priority
    // instead, which makes 20.
    if (!kStream.CheckInputHolds(std::uint64_t(ucSize) * (bWide ? 20 : 17)))
        return;
    AllocateEntries(ucSize);
    for (std::uint32_t i = 0; i < ucSize; i++)
    {
        NiBlendEntry& kEntry = m_pkEntries[i];
        kStream.ReadLinkId();
        kStream.ReadValue(kEntry.m_fSourceWeight);
        kStream.ReadValue(kEntry.m_fNormWeight);
        if (bWide)
        {
            kEntry.m_cPriorityLevel = ReadWidePriority(kStream);
        }
        else
        {
            std::uint8_t ucPriority = 0;
            kStream.ReadValue(ucPriority);
            kEntry.m_cPriorityLevel = static_cast<std::int8_t>(ucPriority);
        }
        kStream.ReadValue(kEntry.m_fEase);
    }
    if (bCurrent)
    {
        kStream.ReadLinkId();
        m_bSoloLinkRead = true;
        return;
    }
    std::uint8_t ucManager = 0, ucOnlyHighest = 0;
    kStream.ReadValue(ucManager);
    kStream.ReadValue(m_fWeightThreshold);
    kStream.ReadValue(ucOnlyHighest);
    // Older layouts keep the settings as separate bytes after the slots, so the flag byte is built
    // here from nothing.
    m_ucBlendFlags = 0;
    SetFlag(MANAGER_CONTROLLED, ucManager != 0);
    SetFlag(ONLY_HIGHEST, ucOnlyHighest != 0);
    m_ucInterpCount = ReadCount(kStream, bWide);
    m_ucSingleIdx = ReadCount(kStream, bWide);
    if (uiVersion >= V_SOLO_LINK)
    {
        kStream.ReadLinkId();
        m_bSoloLinkRead = true;
        kStream.ReadValue(m_fSoloSampleTime);
    }
    if (bWide)
    {
        m_cTopLevel = ReadWidePriority(kStream);
        m_cSecondLevel = ReadWidePriority(kStream);
    }
    else
    {
        std::uint8_t ucTop = 0, ucSecond = 0;
        kStream.ReadValue(ucTop);
        kStream.ReadValue(ucSecond);
        m_cTopLevel = static_cast<std::int8_t>(ucTop);
        m_cSecondLevel = static_cast<std::int8_t>(ucSecond);
    }
    // These layouts carry no level sums, so the weights are worked out again at the next
    // normalisation.
    MarkWeightsDirty();
}

// Fetches one object for each link id that ReadFromStream read, including null ones, since
// skipping one would shift all that follow.
void NiBlendInterpolator::ResolveLinks(NiObjectStream& kStream)
{
    NiInterpolator::ResolveLinks(kStream);
    // Only the current layout leaves out the slots of a manager-controlled blender; older files
    // hold them for both kinds.
    const bool bSlotsRead = !(kStream.GetFileVersion() >= V_FLAGS && GetManagerControlled());
    if (!bSlotsRead)
        return;
    std::uint32_t uiOccupied = 0;
    for (std::uint32_t i = 0; i < m_ucArraySize; i++)
    {
        m_pkEntries[i].m_spSource = kStream.GetNextLinkedObjectAs<NiInterpolator>();
        if (m_pkEntries[i].m_spSource)
            uiOccupied++;
    }
    NiInterpolator* pkSolo = m_bSoloLinkRead ? kStream.GetNextLinkedObjectAs<NiInterpolator>() : nullptr;
    // The counts and the single index come from the file: they must agree with the slots, since the sampling
    // indexes the table with them.
    bool bConsistent = uiOccupied == m_ucInterpCount;
    if (m_ucInterpCount == 1)
    {
        bConsistent = bConsistent && m_ucSingleIdx < m_ucArraySize && m_pkEntries[m_ucSingleIdx].m_spSource;
        if (bConsistent && m_bSoloLinkRead)
            bConsistent = pkSolo == m_pkEntries[m_ucSingleIdx].m_spSource;
        m_pkSoloSource = bConsistent ? m_pkEntries[m_ucSingleIdx].m_spSource.Get() : nullptr;
    }
    else
    {
        // With no source or with several there may be no solo link, and the single index must be
        // 255.
        bConsistent = bConsistent && !pkSolo && m_ucSingleIdx == INVALID_INDEX;
        m_pkSoloSource = nullptr;
    }
    if (!bConsistent)
    {
        m_ucSingleIdx = INVALID_INDEX;
        m_pkSoloSource = nullptr;
        kStream.SetMalformed();
    }
}

// Sources are registered under the same condition under which WriteToStream writes links to them;
// the two conditions have to stay equal.
bool NiBlendInterpolator::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiInterpolator::RegisterWithStream(kStream))
        return false;
    if (!GetManagerControlled())
    {
        for (std::uint32_t i = 0; i < m_ucArraySize; i++)
        {
            if (m_pkEntries[i].m_spSource)
                m_pkEntries[i].m_spSource->RegisterWithStream(kStream);
        }
    }
    return true;
}

// Writes only the current layout and must mirror the matching branch of ReadFromStream field by
// field. The slots' own sample times are not saved, only the solo one.
void NiBlendInterpolator::WriteToStream(NiObjectStream& kStream)
{
    NiInterpolator::WriteToStream(kStream);
    kStream.WriteValue(m_ucBlendFlags);
    kStream.WriteValue(m_ucArraySize);
    kStream.WriteValue(m_fWeightThreshold);
    if (GetManagerControlled())
        return;
    kStream.WriteValue(m_ucInterpCount);
    kStream.WriteValue(m_ucSingleIdx);
    kStream.WriteValue(static_cast<std::uint8_t>(m_cTopLevel));
    kStream.WriteValue(static_cast<std::uint8_t>(m_cSecondLevel));
    kStream.WriteValue(m_fSoloSampleTime);
    kStream.WriteValue(m_fTopLevelSum);
    kStream.WriteValue(m_fSecondLevelSum);
    kStream.WriteValue(m_fTopLevelEase);
    for (std::uint32_t i = 0; i < m_ucArraySize; i++)
    {
        const NiBlendEntry& kEntry = m_pkEntries[i];
        kStream.WriteLinkId(kEntry.m_spSource);
        kStream.WriteValue(kEntry.m_fSourceWeight);
        kStream.WriteValue(kEntry.m_fNormWeight);
        kStream.WriteValue(static_cast<std::uint8_t>(kEntry.m_cPriorityLevel));
        kStream.WriteValue(kEntry.m_fEase);
    }
    kStream.WriteLinkId(m_pkSoloSource);
}

// Slots are compared by position, so the same sources in a different order are unequal. The slots'
// sample times and the cached level sums are not compared.
bool NiBlendInterpolator::EqualsObject(const NiObject* pkObject) const
{
    if (!NiInterpolator::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiBlendInterpolator*>(pkObject);
    if (m_ucArraySize != pkOther->m_ucArraySize)
        return false;
    for (std::uint32_t i = 0; i < m_ucArraySize; i++)
    {
        const NiBlendEntry& kA = m_pkEntries[i];
        const NiBlendEntry& kB = pkOther->m_pkEntries[i];
        // The negations compare whether each side has a source, so EqualsObject is called only
        // when both do.
        if (!kA.m_spSource != !kB.m_spSource || (kA.m_spSource && !kA.m_spSource->EqualsObject(kB.m_spSource)))
            return false;
        if (kA.m_fSourceWeight != kB.m_fSourceWeight || kA.m_fNormWeight != kB.m_fNormWeight ||
            kA.m_cPriorityLevel != kB.m_cPriorityLevel || kA.m_fEase != kB.m_fEase)
            return false;
    }
    if (m_ucBlendFlags != pkOther->m_ucBlendFlags || m_fWeightThreshold != pkOther->m_fWeightThreshold ||
        m_ucInterpCount != pkOther->m_ucInterpCount || m_ucSingleIdx != pkOther->m_ucSingleIdx)
        return false;
    if (!m_pkSoloSource != !pkOther->m_pkSoloSource ||
        (m_pkSoloSource && !m_pkSoloSource->EqualsObject(pkOther->m_pkSoloSource)))
        return false;
    return m_fSoloSampleTime == pkOther->m_fSoloSampleTime && m_cTopLevel == pkOther->m_cTopLevel &&
           m_cSecondLevel == pkOther->m_cSecondLevel;
}

void NiBlendInterpolator::AddBlendDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiInterpolator::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiBlendInterpolator"));
    pkStrings->Add(NiDebugByteLine("m_ucArraySize", m_ucArraySize));
    pkStrings->Add(NiDebugByteLine("ms_ucArrayGrowBy", ms_ucArrayGrowBy));
    pkStrings->Add(NiDebugBoolLine("ManagerControlled", GetManagerControlled()));
    pkStrings->Add(NiDebugFloatLine("m_fWeightThreshold", m_fWeightThreshold));
    pkStrings->Add(NiDebugBoolLine("m_bOnlyUseHighestWeight", GetOnlyUseHighestWeight()));
    pkStrings->Add(NiDebugByteLine("m_ucInterpCount", m_ucInterpCount));
    pkStrings->Add(NiDebugByteLine("m_ucSingleIdx", m_ucSingleIdx));
}

void NiBlendInterpolator::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    AddBlendDebugStrings(pkStrings);
}

// Fills pkClone but leaves its solo pointer unset, which FinishClone does later. The level sums
// are not copied either.
void NiBlendInterpolator::CopyMembersTo(NiBlendInterpolator* pkClone, NiCloningProcess& kCloning)
{
    CopyMembers(pkClone, kCloning);
    pkClone->m_ucBlendFlags = m_ucBlendFlags;
    pkClone->AllocateEntries(m_ucArraySize);
    pkClone->m_fWeightThreshold = m_fWeightThreshold;
    // The copy of a manager-controlled blender gets a table of the same size without sources, and
    // its owner has to insert them.
    if (GetManagerControlled())
        return;
    for (std::uint32_t i = 0; i < m_ucArraySize; i++)
    {
        const NiBlendEntry& kEntry = m_pkEntries[i];
        NiBlendEntry& kCopy = pkClone->m_pkEntries[i];
        if (kEntry.m_spSource)
            kCopy.m_spSource = static_cast<NiInterpolator*>(kEntry.m_spSource->CloneOnce(kCloning));
        kCopy.m_fSourceWeight = kEntry.m_fSourceWeight;
        kCopy.m_fNormWeight = kEntry.m_fNormWeight;
        kCopy.m_cPriorityLevel = kEntry.m_cPriorityLevel;
        kCopy.m_fEase = kEntry.m_fEase;
        kCopy.m_fSampleTime = kEntry.m_fSampleTime;
    }
    pkClone->m_ucInterpCount = m_ucInterpCount;
    pkClone->m_ucSingleIdx = m_ucSingleIdx;
    pkClone->m_fSoloSampleTime = m_fSoloSampleTime;
    pkClone->m_cTopLevel = m_cTopLevel;
    pkClone->m_cSecondLevel = m_cSecondLevel;
}

// Passes the call on to the sources, then looks up this object's copy in the clone map. Without a
// separate copy there is no solo pointer to set.
void NiBlendInterpolator::FinishClone(NiCloningProcess& kCloning)
{
    NiInterpolator::FinishClone(kCloning);
    for (std::uint32_t i = 0; i < m_ucArraySize; i++)
    {
        if (m_pkEntries[i].m_spSource)
            m_pkEntries[i].m_spSource->FinishClone(kCloning);
    }
    NiObject* pkClone = nullptr;
    if (!kCloning.GetCloneMap().GetAt(this, pkClone) || !pkClone || pkClone == this)
        return;
    auto* pkCopy = static_cast<NiBlendInterpolator*>(pkClone);
    NiObject* pkSolo = m_pkSoloSource;
    // A solo source with no entry in the map stands for itself, so the original pointer is put
    // back before the comparison with the copy's slot.
    if (pkSolo && !kCloning.GetCloneMap().GetAt(pkSolo, pkSolo))
        pkSolo = m_pkSoloSource;
    // Only a source the copy's own slots hold may be its single source (the slot keeps the reference).
    const bool bHeld = pkCopy->m_ucInterpCount == 1 && pkCopy->m_ucSingleIdx < pkCopy->m_ucArraySize &&
                       pkCopy->m_pkEntries[pkCopy->m_ucSingleIdx].m_spSource == pkSolo;
    pkCopy->m_pkSoloSource = bHeld ? static_cast<NiInterpolator*>(pkSolo) : nullptr;
}

// Only the slots hold references. The solo pointer names a source that a slot already holds, so
// visiting it too would report that link twice.
void NiBlendInterpolator::VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const
{
    NiInterpolator::VisitHeldLinks(kVisitor);
    for (std::uint32_t i = 0; i < m_ucArraySize; i++)
    {
        if (m_pkEntries[i].m_spSource)
            kVisitor.Visit(m_pkEntries[i].m_spSource);
    }
}

// The solo pointer must go with the slots, whose references kept its target alive. The table keeps
// its size, and its emptied slots can be filled again by InsertEntry.
void NiBlendInterpolator::DropHeldLinks()
{
    NiInterpolator::DropHeldLinks();
    for (std::uint32_t i = 0; i < m_ucArraySize; i++)
        m_pkEntries[i].m_spSource = nullptr;
    m_pkSoloSource = nullptr;
    m_ucInterpCount = 0;
    m_ucSingleIdx = INVALID_INDEX;
}
