/*
 * Keeps an animation definition in memory: sequences filed by id, each with its transitions filed
 * by destination id, and layer groups with their entries. A sequence must be set before its
 * transitions, a transition before its chain steps or key pairs, and a group before its entries,
 * as the adding methods look up the parent and return an error code without it. Two default
 * transition records are shared by all sequences, and the storage class of a record decides
 * whether it may be freed. File names are kept as given and resolved against the base folder on
 * request.
 */
#include "NiKfmDefinition.h"

#include "NiEngineAlloc.h"
#include "NiPathUtil.h"

#include <cstring>

namespace
{
// An empty text is no name.
const char* KfmNameOrNull(const char* pcText)
{
    return pcText && pcText[0] ? pcText : nullptr;
}
} // namespace

namespace
{
// Deletes every value of a map of owned pointers and empties it.
template <class TKey, class TVal> void KfmDeleteValues(NiTMap<TKey, TVal*>& kMap)
{
    // GetNext moves kPos on before the value is deleted, so the walk never reads a deleted value.
    // The map holds stale pointers until RemoveAll, so nothing may look in it meanwhile.
    auto kPos = kMap.GetFirstPos();
    while (kPos)
    {
        TKey kKey{};
        TVal* pkValue = nullptr;
        kMap.GetNext(kPos, kKey, pkValue);
        delete pkValue;
    }
    kMap.RemoveAll();
}
} // namespace

NiKfmSequenceEntry::~NiKfmSequenceEntry()
{
    // The shared default records belong to the definition.
    auto kPos = m_kTransitions.GetFirstPos();
    // Shared records are replaced by null, which delete ignores, so the pass after this loop frees
    // only the entry's own records. Overwriting the value of a key already present must leave kPos
    // usable.
    while (kPos)
    {
        std::uint32_t uiDest = 0;
        NiKfmTransitionSpec* pkSpec = nullptr;
        m_kTransitions.GetNext(kPos, uiDest, pkSpec);
        if (pkSpec && pkSpec->m_uiStorageClass != KFM_STORE_OWN)
            m_kTransitions.SetAt(uiDest, nullptr);
    }
    KfmDeleteValues(m_kTransitions);
}

// The two shared records carry a real kind, morph or crossfade, rather than a default kind.
// AddChainStep and AddKeyPair therefore refuse them with KFM_WRONG_KIND, which keeps one sequence
// from changing the transitions of others.
NiKfmDefinition::NiKfmDefinition() : m_kSequenceMap(37), m_kLayerGroupMap(37)
{
    m_pkDefaultSync = new NiKfmTransitionSpec;
    m_pkDefaultSync->m_uiKind = KFM_TRANS_MORPH;
    m_pkDefaultSync->m_fDuration = 0.25f;
    m_pkDefaultSync->m_uiStorageClass = KFM_STORE_DEFAULT_SYNC;
    m_pkDefaultPlain = new NiKfmTransitionSpec;
    m_pkDefaultPlain->m_uiKind = KFM_TRANS_CROSSFADE;
    m_pkDefaultPlain->m_fDuration = 0.25f;
    m_pkDefaultPlain->m_uiStorageClass = KFM_STORE_DEFAULT_PLAIN;
}

NiKfmDefinition::~NiKfmDefinition()
{
    // The sequences must go before the default records: the destructor of each entry reads the
    // storage class through its transition pointers, and some of these point to the defaults.
    KfmDeleteValues(m_kSequenceMap);
    KfmDeleteValues(m_kLayerGroupMap);
    delete m_pkDefaultSync;
    delete m_pkDefaultPlain;
}

// Frees a record only if a single transition owns it; null and the shared defaults are left alone,
// so callers can pass whatever they found in a map.
void NiKfmDefinition::FreeTransition(NiKfmTransitionSpec* pkSpec)
{
    if (pkSpec && pkSpec->m_uiStorageClass == KFM_STORE_OWN)
        delete pkSpec;
}

void NiKfmDefinition::SetBaseFolder(const char* pcFolder)
{
    m_kBaseFolder = KfmNameOrNull(pcFolder);
    // Drops the cached model path, which was built from the old folder; the next ResolveModelPath
    // builds it again. Sequence files need no such step, as they are resolved on each call.
    m_kFullModelPath = nullptr;
}

void NiKfmDefinition::SetModelFile(const char* pcFile)
{
    m_kModelFile = KfmNameOrNull(pcFile);
    m_kFullModelPath = nullptr;
}

void NiKfmDefinition::SetModelRootName(const char* pcName)
{
    m_kModelRootName = KfmNameOrNull(pcName);
}

// Hands the caller a newly allocated array that this object doesn't keep, so the caller must
// release it. The ids come in map order, not sorted; with no sequences the pointer is null and the
// count 0.
void NiKfmDefinition::GetSequenceIds(std::uint32_t*& puiIds, std::uint32_t& uiCount) const
{
    puiIds = nullptr;
    uiCount = m_kSequenceMap.GetCount();
    if (uiCount == 0)
        return;
    puiIds = static_cast<std::uint32_t*>(NiEngineAlloc(uiCount * sizeof(std::uint32_t)));
    std::uint32_t uiAt = 0;
    auto kPos = m_kSequenceMap.GetFirstPos();
    while (kPos && uiAt < uiCount)
    {
        NiKfmSequenceEntry* pkEntry = nullptr;
        m_kSequenceMap.GetNext(kPos, puiIds[uiAt], pkEntry);
        ++uiAt;
    }
}

// An empty name gives an empty string and an absolute path comes back unchanged. A relative path
// is joined to the base folder, and a conversion result of 0 gives an empty string too.
NiInternedString NiKfmDefinition::ResolveFile(const char* pcFile) const
{
    if (!pcFile || !pcFile[0])
        return NiInternedString();
    if (!NiPathUtil::IsRelative(pcFile))
        return NiInternedString(pcFile);
    char acPath[1024];
    if (NiPathUtil::ConvertToAbsolute(acPath, sizeof(acPath), pcFile, m_kBaseFolder.GetString()) == 0)
        return NiInternedString();
    return NiInternedString(acPath);
}

// The path is resolved on first use and then kept. A failed attempt leaves the cache empty and is
// tried again on the next call. The result is never null, and the pointer should not be kept past
// a change of folder or model file.
const char* NiKfmDefinition::ResolveModelPath()
{
    if (!m_kFullModelPath.Exists())
        m_kFullModelPath = ResolveFile(m_kModelFile);
    return m_kFullModelPath.Exists() ? m_kFullModelPath.GetString() : "";
}

NiInternedString NiKfmDefinition::ResolveSequenceFile(std::uint32_t uiId) const
{
    NiKfmSequenceEntry* pkEntry = FindSequence(uiId);
    return pkEntry ? ResolveFile(pkEntry->m_kAnimFile) : NiInternedString();
}

NiKfmSequenceEntry* NiKfmDefinition::FindSequence(std::uint32_t uiId) const
{
    NiKfmSequenceEntry* pkEntry = nullptr;
    return m_kSequenceMap.GetAt(uiId, pkEntry) ? pkEntry : nullptr;
}

NiKfmLayerGroup* NiKfmDefinition::FindLayerGroup(std::uint32_t uiGroupId) const
{
    NiKfmLayerGroup* pkGroup = nullptr;
    return m_kLayerGroupMap.GetAt(uiGroupId, pkGroup) ? pkGroup : nullptr;
}

// Null means either no source sequence or no transition to uiDest; callers that must tell these
// apart call FindSequence first. The record found may be a shared default, so check its kind or
// storage class before changing it.
NiKfmTransitionSpec* NiKfmDefinition::FindTransition(std::uint32_t uiSource, std::uint32_t uiDest) const
{
    NiKfmSequenceEntry* pkEntry = FindSequence(uiSource);
    NiKfmTransitionSpec* pkSpec = nullptr;
    if (!pkEntry || !pkEntry->m_kTransitions.GetAt(uiDest, pkSpec))
        return nullptr;
    return pkSpec;
}

NiKfmResult NiKfmDefinition::HasTransition(std::uint32_t uiSource, std::uint32_t uiDest, bool& bHas) const
{
    // Cleared before the lookup, so the caller reads false even when the result is
    // KFM_NO_SEQUENCE.
    bHas = false;
    NiKfmSequenceEntry* pkEntry = FindSequence(uiSource);
    if (!pkEntry)
        return KFM_NO_SEQUENCE;
    NiKfmTransitionSpec* pkSpec = nullptr;
    bHas = pkEntry->m_kTransitions.GetAt(uiDest, pkSpec);
    return KFM_OK;
}

NiKfmResult NiKfmDefinition::SetSequence(std::uint32_t uiId, const char* pcAnimFile, std::uint32_t uiAnimIndex)
{
    auto* pkEntry = new NiKfmSequenceEntry;
    pkEntry->m_uiSequenceId = uiId;
    pkEntry->m_kAnimFile = KfmNameOrNull(pcAnimFile);
    pkEntry->m_uiAnimIndex = uiAnimIndex;
    // Deleting the old entry also drops its transitions, so setting an id again starts with none.
    // Transitions from other sequences to this id stay, as they refer to it by number.
    delete FindSequence(uiId);
    m_kSequenceMap.SetAt(uiId, pkEntry);
    return KFM_OK;
}

// For the two default kinds fDuration is ignored: a call with KFM_TRANS_DEFAULT_SYNC and 3.0 still
// gives the shared 0.25. The destination needn't exist as a sequence.
NiKfmResult NiKfmDefinition::SetTransition(std::uint32_t uiSource, std::uint32_t uiDest, std::uint32_t uiKind,
                                           float fDuration)
{
    NiKfmSequenceEntry* pkEntry = FindSequence(uiSource);
    if (!pkEntry)
        return KFM_NO_SEQUENCE;
    NiKfmTransitionSpec* pkSpec = nullptr;
    if (uiKind == KFM_TRANS_DEFAULT_SYNC)
        pkSpec = m_pkDefaultSync;
    else if (uiKind == KFM_TRANS_DEFAULT_PLAIN)
        pkSpec = m_pkDefaultPlain;
    else
    {
        pkSpec = new NiKfmTransitionSpec;
        pkSpec->m_uiKind = uiKind;
        pkSpec->m_fDuration = fDuration;
    }
    NiKfmTransitionSpec* pkOld = nullptr;
    // Replacing a transition discards its chain steps and key pairs with the old record; a shared
    // default is only unlinked.
    if (pkEntry->m_kTransitions.GetAt(uiDest, pkOld))
        FreeTransition(pkOld);
    pkEntry->m_kTransitions.SetAt(uiDest, pkSpec);
    return KFM_OK;
}

// Counts the hops left once nested chains are unfolded; a pair with no chain counts as 1. If 1 to
// 2 goes through 5 and 6, the hops 1-5, 5-6 and 6-2 give 3; if 5 to 6 is itself a chain through 7,
// the total is 4. MAX_CHAIN_ENTRIES + 1 stands for too long or endless.
std::uint32_t NiKfmDefinition::ExpandedLength(std::uint32_t uiSource, std::uint32_t uiDest, std::uint32_t uiDepth) const
{
    const NiKfmTransitionSpec* pkSpec = FindTransition(uiSource, uiDest);
    if (!pkSpec || pkSpec->m_uiKind != KFM_TRANS_CHAIN || pkSpec->m_kChainSteps.empty())
        return 1;
    // Stops loops that run through several pairs, which the same-pair test below can't see: 1 to 2
    // through 3 and 1 to 3 through 2 would unfold each other forever.
    if (uiDepth > MAX_CHAIN_ENTRIES)
        return MAX_CHAIN_ENTRIES + 1;
    std::uint32_t uiTotal = 0;
    std::uint32_t uiFrom = uiSource;
    const std::size_t uiSteps = pkSpec->m_kChainSteps.size();
    // Runs one turn past the last step, because n steps make n + 1 hops; the extra turn is the hop
    // to uiDest.
    for (std::size_t i = 0; i <= uiSteps; i++)
    {
        const std::uint32_t uiTo = i < uiSteps ? pkSpec->m_kChainSteps[i].m_uiSequenceId : uiDest;
        // A hop back onto the same pair would repeat this chain forever.
        if (uiFrom == uiSource && uiTo == uiDest)
            return MAX_CHAIN_ENTRIES + 1;
        uiTotal += ExpandedLength(uiFrom, uiTo, uiDepth + 1);
        if (uiTotal > MAX_CHAIN_ENTRIES)
            return MAX_CHAIN_ENTRIES + 1;
        uiFrom = uiTo;
    }
    return uiTotal;
}

std::uint32_t NiKfmDefinition::ExpandedChainLength(std::uint32_t uiSource, std::uint32_t uiDest) const
{
    return ExpandedLength(uiSource, uiDest, 0);
}

NiKfmResult NiKfmDefinition::AddChainStep(std::uint32_t uiSource, std::uint32_t uiDest, std::uint32_t uiStepId,
                                          float fDuration)
{
    if (!FindSequence(uiSource))
        return KFM_NO_SEQUENCE;
    NiKfmTransitionSpec* pkSpec = FindTransition(uiSource, uiDest);
    if (!pkSpec)
        return KFM_NO_TRANSITION;
    if (pkSpec->m_uiKind != KFM_TRANS_CHAIN)
        return KFM_WRONG_KIND;
    // The step is added first, since the length can only be measured with it in place, and taken
    // off again if the chain gets too long or loops. With 1 to 2 as the chain, a first step of 2
    // is refused, as its first hop is 1 to 2 again.
    pkSpec->m_kChainSteps.push_back({uiStepId, fDuration});
    if (ExpandedChainLength(uiSource, uiDest) > MAX_CHAIN_ENTRIES)
    {
        pkSpec->m_kChainSteps.pop_back();
        return KFM_CHAIN_TOO_LONG;
    }
    return KFM_OK;
}

NiKfmResult NiKfmDefinition::AddKeyPair(std::uint32_t uiSource, std::uint32_t uiDest, const char* pcSourceKey,
                                        const char* pcDestKey)
{
    if (!FindSequence(uiSource))
        return KFM_NO_SEQUENCE;
    NiKfmTransitionSpec* pkSpec = FindTransition(uiSource, uiDest);
    if (!pkSpec)
        return KFM_NO_TRANSITION;
    if (pkSpec->m_uiKind != KFM_TRANS_BLEND)
        return KFM_WRONG_KIND;
    pcSourceKey = KfmNameOrNull(pcSourceKey);
    pcDestKey = KfmNameOrNull(pcDestKey);
    // One side may be empty and is then stored as no name; only a pair with both sides empty is
    // refused. Equal pairs are not merged.
    if (!pcSourceKey && !pcDestKey)
        return KFM_EMPTY_KEY_PAIR;
    pkSpec->m_kKeyPairs.push_back({NiInternedString(pcSourceKey), NiInternedString(pcDestKey)});
    return KFM_OK;
}

// Setting an existing group again replaces it with one that has no entries, so its entries must be
// added anew.
NiKfmResult NiKfmDefinition::SetLayerGroup(std::uint32_t uiGroupId, const char* pcName)
{
    auto* pkGroup = new NiKfmLayerGroup;
    pkGroup->m_uiGroupId = uiGroupId;
    pkGroup->m_kName = KfmNameOrNull(pcName);
    delete FindLayerGroup(uiGroupId);
    m_kLayerGroupMap.SetAt(uiGroupId, pkGroup);
    return KFM_OK;
}

NiKfmResult NiKfmDefinition::AddLayerEntry(std::uint32_t uiGroupId, const NiKfmLayerEntry& kEntry)
{
    NiKfmLayerGroup* pkGroup = FindLayerGroup(uiGroupId);
    if (!pkGroup)
        return KFM_NO_LAYER_GROUP;
    pkGroup->m_kEntries.push_back(kEntry);
    return KFM_OK;
}

// Moves a sequence to another id and rewrites the references to it: transition destinations, chain
// steps, and the sequence and sync ids of layer entries. A new kind of record that stores sequence
// ids must be handled here too.
NiKfmResult NiKfmDefinition::RenumberSequence(std::uint32_t uiOldId, std::uint32_t uiNewId)
{
    NiKfmSequenceEntry* pkEntry = FindSequence(uiOldId);
    if (!pkEntry)
        return KFM_NO_SEQUENCE;
    // Equal ids must leave here: the delete below would otherwise destroy the very entry being
    // moved.
    if (uiOldId == uiNewId)
        return KFM_OK;
    // An entry already filed under the new id gives way.
    delete FindSequence(uiNewId);
    m_kSequenceMap.RemoveAt(uiOldId);
    pkEntry->m_uiSequenceId = uiNewId;
    m_kSequenceMap.SetAt(uiNewId, pkEntry);

    auto kPos = m_kSequenceMap.GetFirstPos();
    while (kPos)
    {
        std::uint32_t uiId = 0;
        NiKfmSequenceEntry* pkEach = nullptr;
        m_kSequenceMap.GetNext(kPos, uiId, pkEach);
        NiKfmTransitionSpec* pkMoved = nullptr;
        // The record moves to the new key without being copied, and wins over one already there.
        // When 3 becomes 7 and a sequence has transitions to both, the one to 3 is kept under 7
        // and the other is freed. This is done before the walk below takes its position in the
        // same map.
        if (pkEach->m_kTransitions.GetAt(uiOldId, pkMoved))
        {
            pkEach->m_kTransitions.RemoveAt(uiOldId);
            NiKfmTransitionSpec* pkReplaced = nullptr;
            if (pkEach->m_kTransitions.GetAt(uiNewId, pkReplaced))
                FreeTransition(pkReplaced);
            pkEach->m_kTransitions.SetAt(uiNewId, pkMoved);
        }
        auto kTransPos = pkEach->m_kTransitions.GetFirstPos();
        while (kTransPos)
        {
            std::uint32_t uiDest = 0;
            NiKfmTransitionSpec* pkSpec = nullptr;
            pkEach->m_kTransitions.GetNext(kTransPos, uiDest, pkSpec);
            // Shared defaults hold no chain steps, since AddChainStep refuses their kind.
            if (pkSpec->m_uiStorageClass != KFM_STORE_OWN)
                continue;
            for (NiKfmChainStep& kStep : pkSpec->m_kChainSteps)
            {
                if (kStep.m_uiSequenceId == uiOldId)
                    kStep.m_uiSequenceId = uiNewId;
            }
        }
    }
    auto kGroupPos = m_kLayerGroupMap.GetFirstPos();
    while (kGroupPos)
    {
        std::uint32_t uiGroupId = 0;
        NiKfmLayerGroup* pkGroup = nullptr;
        m_kLayerGroupMap.GetNext(kGroupPos, uiGroupId, pkGroup);
        for (NiKfmLayerEntry& kEntry : pkGroup->m_kEntries)
        {
            if (kEntry.m_uiSequenceId == uiOldId)
                kEntry.m_uiSequenceId = uiNewId;
            if (kEntry.m_uiSyncId == uiOldId)
                kEntry.m_uiSyncId = uiNewId;
        }
    }
    return KFM_OK;
}

// Fills in step durations left at -1. It judges by the transitions as they stand, so call it once
// all transitions and key pairs are in. Calling it again is harmless: steps with another duration
// are skipped.
void NiKfmDefinition::FinishChains()
{
    auto kPos = m_kSequenceMap.GetFirstPos();
    while (kPos)
    {
        std::uint32_t uiSource = 0;
        NiKfmSequenceEntry* pkEntry = nullptr;
        m_kSequenceMap.GetNext(kPos, uiSource, pkEntry);
        auto kTransPos = pkEntry->m_kTransitions.GetFirstPos();
        while (kTransPos)
        {
            std::uint32_t uiDest = 0;
            NiKfmTransitionSpec* pkSpec = nullptr;
            pkEntry->m_kTransitions.GetNext(kTransPos, uiDest, pkSpec);
            if (pkSpec->m_uiKind != KFM_TRANS_CHAIN)
                continue;
            std::vector<NiKfmChainStep>& kSteps = pkSpec->m_kChainSteps;
            for (std::size_t i = 0; i < kSteps.size(); i++)
            {
                if (kSteps[i].m_fDuration != -1.0f)
                    continue;
                // Each step is judged by the hop that leaves it. For 1 to 2 through 5 and 6, step
                // 5 looks at the transition 5 to 6, and step 6, being last, at 6 to 2.
                const std::uint32_t uiNext = i + 1 < kSteps.size() ? kSteps[i + 1].m_uiSequenceId : uiDest;
                const NiKfmTransitionSpec* pkOnward = FindTransition(kSteps[i].m_uiSequenceId, uiNext);
                // Only a blend whose single key pair starts from "end" sets the duration to 0. In
                // other cases, a missing transition included, the step keeps -1, so readers must
                // still expect that value.
                if (pkOnward && pkOnward->m_uiKind == KFM_TRANS_BLEND && pkOnward->m_kKeyPairs.size() == 1 &&
                    pkOnward->m_kKeyPairs[0].m_kSourceKey == "end")
                    kSteps[i].m_fDuration = 0.0f;
            }
        }
    }
}
