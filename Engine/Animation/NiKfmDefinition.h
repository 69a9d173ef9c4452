// NiKfmDefinition: the parsed animation-set file (".kfm") of one character: the model's scene file and root name,
// every sequence under its numeric id with the animation file and index holding it, the transitions between
// sequences (blend at key pairs, morph, cross-fade, chain through further sequences) and the layer groups.
//
// LoadFromFile reads the text form (versions below 1.2.0.0 and the older tool's header) and the binary form (1.2.0.0
// to 2.2.0.0, either byte order from 1.2.6.0). The definition owns its entries and transition records; transitions
// of file kinds 4 and 5 share the definition's two default records. Reference-counted: the actor manager built on
// it and every clone of that actor manager share it. Main thread. Every operation reports failure through its
// NiKfmResult; reading stops at the first error and the entries read so far stay.
#pragma once

#include "NiInternedString.h"
#include "NiRefCountedBase.h"
#include "NiTMap.h"

#include <cstdint>
#include <vector>

class NiByteStream;

enum NiKfmResult : std::uint32_t
{
    KFM_OK = 0,
    KFM_NO_SEQUENCE = 2,
    KFM_NO_TRANSITION = 3,
    KFM_WRONG_KIND = 4,
    KFM_EMPTY_KEY_PAIR = 6,
    KFM_CHAIN_TOO_LONG = 10,
    KFM_NO_LAYER_GROUP = 11,
    KFM_FILE_ERROR = 13,
    KFM_PARSE_ERROR = 14,
    KFM_BAD_VERSION = 15,
};

enum NiKfmTransitionKind : std::uint32_t
{
    KFM_TRANS_BLEND = 0,
    KFM_TRANS_MORPH = 1,
    KFM_TRANS_CROSSFADE = 2,
    KFM_TRANS_CHAIN = 3,
    KFM_TRANS_DEFAULT_SYNC = 4,
    KFM_TRANS_DEFAULT_PLAIN = 5,
};

// Storage class of a transition record: one of the two shared default records, or a record of its own.
enum NiKfmStorageClass : std::uint32_t
{
    KFM_STORE_DEFAULT_SYNC = 4,
    KFM_STORE_DEFAULT_PLAIN = 5,
    KFM_STORE_OWN = 6,
};

struct NiKfmKeyPair
{
    NiInternedString m_kSourceKey; // null: the blend may start at once
    NiInternedString m_kDestKey;   // null: the destination's "start" key
};

struct NiKfmChainStep
{
    std::uint32_t m_uiSequenceId;
    float m_fDuration; // seconds; -1.0 = until the step's "end" key
};

struct NiKfmTransitionSpec : public NiHeapObject
{
    std::uint32_t m_uiKind = KFM_TRANS_BLEND;
    float m_fDuration = 0.0f;
    std::vector<NiKfmKeyPair> m_kKeyPairs;     // blend only
    std::vector<NiKfmChainStep> m_kChainSteps; // chain only
    std::uint32_t m_uiStorageClass = KFM_STORE_OWN;
};

struct NiKfmSequenceEntry : public NiHeapObject
{
    NiKfmSequenceEntry() : m_kTransitions(37) {}
    ~NiKfmSequenceEntry();
    NiKfmSequenceEntry(const NiKfmSequenceEntry&) = delete;
    NiKfmSequenceEntry& operator=(const NiKfmSequenceEntry&) = delete;

    std::uint32_t m_uiSequenceId = 0;
    NiInternedString m_kAnimFile; // relative names are relative to the base folder
    std::uint32_t m_uiAnimIndex = 0;
    // Destination id -> record; records of storage class KFM_STORE_OWN are owned by the entry.
    NiTMap<std::uint32_t, NiKfmTransitionSpec*> m_kTransitions;
};

struct NiKfmLayerEntry
{
    std::uint32_t m_uiSequenceId = 0;
    std::uint32_t m_uiPriority = 0;
    float m_fWeight = 1.0f;
    float m_fEaseIn = 0.0f;
    float m_fEaseOut = 0.0f;
    std::uint32_t m_uiSyncId = 0xFFFFFFFEu; // -2: none
};

struct NiKfmLayerGroup : public NiHeapObject
{
    std::uint32_t m_uiGroupId = 0;
    NiInternedString m_kName;
    std::vector<NiKfmLayerEntry> m_kEntries;
};

class NiKfmDefinition : public NiRefCountedBase
{
public:
    static constexpr std::uint32_t MAX_CHAIN_ENTRIES = 1000;
    static constexpr std::uint32_t MAX_LINE = 255;
    static constexpr std::uint32_t MAX_STRING = 1023;

    NiKfmDefinition();
    ~NiKfmDefinition() override;
    NiKfmDefinition(const NiKfmDefinition&) = delete;
    NiKfmDefinition& operator=(const NiKfmDefinition&) = delete;

    // Reads a file of either form through the engine file layer.
    NiKfmResult LoadFromFile(const char* pcPath);

    // A new NiEngineAlloc array of every id in the map's iteration order (the caller frees it with NiEngineFree)
    // and its count; no sequences: count 0 and a null array.
    void GetSequenceIds(std::uint32_t*& puiIds, std::uint32_t& uiCount) const;

    // The model file made absolute against the base folder (cached); an absolute name unchanged; empty when the
    // definition names no model file.
    const char* ResolveModelPath();
    // The same for a sequence's animation file; empty for an id not in the definition.
    NiInternedString ResolveSequenceFile(std::uint32_t uiId) const;

    NiKfmTransitionSpec* FindTransition(std::uint32_t uiSource, std::uint32_t uiDest) const;
    NiKfmResult HasTransition(std::uint32_t uiSource, std::uint32_t uiDest, bool& bHas) const;
    NiKfmSequenceEntry* FindSequence(std::uint32_t uiId) const;
    NiKfmLayerGroup* FindLayerGroup(std::uint32_t uiGroupId) const;

    // --- Editing (both readers build the definition through these) ---
    NiKfmResult SetSequence(std::uint32_t uiId, const char* pcAnimFile, std::uint32_t uiAnimIndex);
    NiKfmResult SetTransition(std::uint32_t uiSource, std::uint32_t uiDest, std::uint32_t uiKind, float fDuration);
    NiKfmResult AddChainStep(std::uint32_t uiSource, std::uint32_t uiDest, std::uint32_t uiStepId, float fDuration);
    NiKfmResult AddKeyPair(std::uint32_t uiSource, std::uint32_t uiDest, const char* pcSourceKey,
                           const char* pcDestKey);
    NiKfmResult SetLayerGroup(std::uint32_t uiGroupId, const char* pcName);
    NiKfmResult AddLayerEntry(std::uint32_t uiGroupId, const NiKfmLayerEntry& kEntry);
    NiKfmResult RenumberSequence(std::uint32_t uiOldId, std::uint32_t uiNewId);
    // Steps of duration -1.0 whose onward transition is a blend of the single key pair with source key "end" stay
    // for 0 seconds instead (the blend itself waits for the end key).
    void FinishChains();

    // The number of sequences the chain from source to destination walks when its nested chains are expanded;
    // MAX_CHAIN_ENTRIES + 1 once it is longer (or loops).
    std::uint32_t ExpandedChainLength(std::uint32_t uiSource, std::uint32_t uiDest) const;

    // --- Members ---
    const NiInternedString& GetBaseFolder() const { return m_kBaseFolder; }
    void SetBaseFolder(const char* pcFolder);
    const NiInternedString& GetModelFile() const { return m_kModelFile; }
    void SetModelFile(const char* pcFile);
    const NiInternedString& GetModelRootName() const { return m_kModelRootName; }
    void SetModelRootName(const char* pcName);
    const NiTMap<std::uint32_t, NiKfmSequenceEntry*>& GetSequenceMap() const { return m_kSequenceMap; }
    const NiTMap<std::uint32_t, NiKfmLayerGroup*>& GetLayerGroupMap() const { return m_kLayerGroupMap; }
    NiKfmTransitionSpec* GetDefaultSync() const { return m_pkDefaultSync; }
    NiKfmTransitionSpec* GetDefaultPlain() const { return m_pkDefaultPlain; }

private:
    NiKfmResult ReadTextForm(NiByteStream& kFile, std::uint32_t uiVersion, bool bLegacy);
    NiKfmResult ReadBinaryForm(NiByteStream& kFile, std::uint32_t uiVersion);
    static void FreeTransition(NiKfmTransitionSpec* pkSpec);
    std::uint32_t ExpandedLength(std::uint32_t uiSource, std::uint32_t uiDest, std::uint32_t uiDepth) const;
    NiInternedString ResolveFile(const char* pcFile) const;

    NiInternedString m_kBaseFolder;
    NiInternedString m_kFullModelPath;
    NiInternedString m_kModelFile;
    NiInternedString m_kModelRootName;
    NiTMap<std::uint32_t, NiKfmSequenceEntry*> m_kSequenceMap;
    NiTMap<std::uint32_t, NiKfmLayerGroup*> m_kLayerGroupMap;
    NiKfmTransitionSpec* m_pkDefaultSync;
    NiKfmTransitionSpec* m_pkDefaultPlain;
};
