// Text-key sequence events: for each text key of each animation sequence of an actor model, the events to run
// when the sequence passes it (a sound, an effect or an action, on the actor or its target, at a dummy node).
//
// CAppTextKeyEvent       one event (shared by reference between clones of a table).
// CAppTextKeyEventList   the events of one text key, with the key's name and time.
// CAppSequenceEvent      the text keys of one sequence; registers them with an actor manager.
// CAppSequenceEventTable the sequences of one actor model, read from and written to its "TextKeyEvent.xml" (XML
//                        declared "euc-kr"), completed from the animations and written into their text keys.
// CAppSequenceEventTableMap the tables by actor model key plus a default table.
//
// Every container owns what it holds (removing or replacing an entry deletes it). Main thread, or a loader thread
// under the global lock.
#pragma once

#include "NiInternedString.h"
#include "NiRefCountedBase.h"
#include "NiRefPtr.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class NiActorManager;
class TiXmlDocument;
class TiXmlElement;

// Appends a whole file read through the engine's file layer (pack archives included); false when missing.
bool ReadEngineFile(const char* pcPath, std::string& kData);

class CAppTextKeyEvent : public NiRefCountedBase
{
public:
    enum Type : int32_t
    {
        TYPE_SOUND = 0,
        TYPE_EFFECT = 1,
        TYPE_ACTION = 2
    };
    enum Target : int32_t
    {
        TARGET_SELF = 0,
        TARGET_OTHER = 1
    };
    // The dummies that both name a node "fire1": the right and the left weapon's.
    static constexpr int32_t DUMMY_RFIRE = 8;
    static constexpr int32_t DUMMY_LFIRE = 9;

    CAppTextKeyEvent(int32_t iType, int32_t iTarget, int32_t iDummy, const char* pcId);
    ~CAppTextKeyEvent() override;

    int32_t GetType() const { return m_iType; }
    int32_t GetTarget() const { return m_iTarget; }
    int32_t GetDummy() const { return m_iDummy; }
    const NiInternedString& GetId() const { return m_kId; }

    // Fills an `Event` element.
    void Write(TiXmlElement& kElement) const;
    // "%s : [%s][%s][%s]": type, target, dummy, id (the developer tools' line).
    std::string Describe() const;

    // The dummy's name as files write it: "RFire" (8), "LFire" (9), else the table's name (null outside it).
    static const char* DummyFileName(int32_t iDummy);
    // The inverse; -1 for a name neither form knows.
    static int32_t ParseDummy(const char* pcName);

    // Live events, for leak hunting.
    static int32_t GetLiveCount() { return ms_iLiveCount.load(std::memory_order_relaxed); }

private:
    int32_t m_iType;
    int32_t m_iTarget;
    int32_t m_iDummy;
    NiInternedString m_kId;
    static std::atomic<int32_t> ms_iLiveCount;
};

class CAppTextKeyEventList
{
public:
    CAppTextKeyEventList(const char* pcName, float fTime);

    const NiInternedString& GetName() const { return m_kName; }
    void SetName(const char* pcName) { m_kName = pcName; }
    float GetTime() const { return m_fTime; }
    void SetTime(float fTime) { m_fTime = fTime; }

    int32_t GetEventCount() const { return static_cast<int32_t>(m_kEvents.size()); }
    // Null out of range.
    CAppTextKeyEvent* GetEvent(int32_t iIndex) const;
    void AddEvent(int32_t iType, int32_t iTarget, int32_t iDummy, const char* pcId);
    void RemoveEvent(int32_t iIndex);
    // Events shared.
    std::unique_ptr<CAppTextKeyEventList> Clone() const;

private:
    std::vector<NiRefPtr<CAppTextKeyEvent>> m_kEvents;
    NiInternedString m_kName;
    float m_fTime;
};

class CAppSequenceEvent
{
public:
    // Text-key registrations end their early window here: keys at or before it (other than "start") are kept as
    // early keys instead.
    static constexpr float EARLY_KEY_TIME = 0.2f;

    CAppSequenceEvent(int32_t iSequenceId, const char* pcSequenceName);

    int32_t GetSequenceId() const { return m_iSequenceId; }
    const NiInternedString& GetName() const { return m_kName; }

    // Keeps an existing entry of the name and deletes the new list; false then.
    bool AddTextKey(const char* pcName, std::unique_ptr<CAppTextKeyEventList> spList);
    CAppTextKeyEventList* FindTextKey(const char* pcName) const;
    // Deletes the key of the name with its events; false when there is none.
    bool RemoveTextKey(const char* pcName);
    // Keyed by name; looked up by a plain string without making a copy of it (transparent order).
    using TextKeyMap = std::map<std::string, std::unique_ptr<CAppTextKeyEventList>, std::less<>>;
    const TextKeyMap& GetTextKeys() const { return m_kTextKeys; }

    int32_t GetEarlyKeyCount() const { return static_cast<int32_t>(m_kEarlyKeys.size()); }
    // Null out of range.
    const char* GetEarlyKey(int32_t iIndex) const;
    int32_t GetImpactCount() const { return m_iImpactCount; }
    int32_t GetDashCount() const { return m_iDashCount; }
    int32_t GetShotCount() const { return m_iShotCount; }

    // Counts impacts, dashes and shots, registers "start" and the keys after the early window for text-key
    // events and the sequence for the started, end-key and stopped events.
    void RegisterAllCallBackTextKey(NiActorManager* pkActor);

    // Whether a text key's name contains the word (as strstr tells, without its set-up cost on these short names;
    // inline, so that a literal word is compared as constants).
    static bool KeyHas(const char* pcKey, const char* pcWord)
    {
        if (!pcKey || !pcWord)
            return false;
        for (const char* pcStart = pcKey;; ++pcStart)
        {
            const char* pcA = pcStart;
            const char* pcB = pcWord;
            while (*pcB && *pcA == *pcB)
            {
                ++pcA;
                ++pcB;
            }
            if (!*pcB)
                return true;
            if (!*pcStart)
                return false;
        }
    }
    // Name prefixes (the name without its last two characters).
    static bool IsImpactKey(const std::string& kPrefix);
    static bool IsDashKey(const std::string& kPrefix);
    static bool IsShotKey(const std::string& kPrefix);

    std::unique_ptr<CAppSequenceEvent> Clone() const;

private:
    std::vector<NiInternedString> m_kEarlyKeys;
    int32_t m_iImpactCount = 0;
    int32_t m_iDashCount = 0;
    int32_t m_iShotCount = 0;
    int32_t m_iReserved = 0;
    int32_t m_iSequenceId;
    NiInternedString m_kName;
    TextKeyMap m_kTextKeys;
};

class CAppSequenceEventTable
{
public:
    CAppSequenceEventTable() = default;

    // Reads a "TextKeyEvent.xml" document against the actor's sequences; null when a top-level element is not a
    // known `sequence` or a child is not a `TextKey` (nothing of the table is kept). Bad events are skipped.
    static std::unique_ptr<CAppSequenceEventTable> LoadFromXml(const TiXmlDocument& kDocument, const char* pcPath,
                                                               NiActorManager* pkActor);
    // The file through the engine's file layer (pack archives included); null when missing, not well-formed or
    // refused by LoadFromXml.
    static std::unique_ptr<CAppSequenceEventTable> LoadFromFile(const char* pcPath, NiActorManager* pkActor);
    static std::unique_ptr<CAppSequenceEventTable> LoadFromMemory(const char* pcData, size_t uiSize, const char* pcPath,
                                                                  NiActorManager* pkActor);

    // One sequence per animation sequence with text keys, each key with an empty event list.
    void CreateFromActor(NiActorManager* pkActor);
    // Moves every sequence the target lacks from the source; false when the target holds an empty entry.
    static bool MergeMissing(CAppSequenceEventTable& kTarget, CAppSequenceEventTable& kSource);
    std::unique_ptr<CAppSequenceEventTable> Clone() const;
    // Adds the actor's sequences the table lacks, drops those the actor lacks, saves when anything was added.
    void Synchronize(NiActorManager* pkActor);
    // Writes the file (a given path becomes the table's); creates the missing folder once when the first write
    // fails.
    bool Save(const char* pcPath = nullptr);
    // The document text Save writes.
    std::string SaveToString() const;
    // Replaces the text keys of each animation sequence by the table's.
    void ApplyTextKeys(NiActorManager* pkActor) const;

    CAppSequenceEvent* FindSequence(int32_t iSequenceId) const;
    CAppTextKeyEventList* FindTextKey(int32_t iSequenceId, const char* pcName) const;
    // Keeps an existing entry of the id and deletes the new one; false then.
    bool AddSequence(int32_t iSequenceId, std::unique_ptr<CAppSequenceEvent> spSequence);
    const std::map<int32_t, std::unique_ptr<CAppSequenceEvent>>& GetSequences() const { return m_kSequences; }
    // The sequence names MergeMissing moved in, newest first.
    const std::vector<std::string>& GetMergedNames() const { return m_kMergedNames; }

    void SetFilePath(const char* pcPath) { m_kFilePath = pcPath; }
    const NiInternedString& GetFilePath() const { return m_kFilePath; }

private:
    std::vector<std::string> m_kMergedNames;
    std::map<int32_t, std::unique_ptr<CAppSequenceEvent>> m_kSequences;
    NiInternedString m_kFilePath;
};

class CAppSequenceEventTableMap
{
public:
    CAppSequenceEventTableMap() = default;
    ~CAppSequenceEventTableMap();
    CAppSequenceEventTableMap(const CAppSequenceEventTableMap&) = delete;
    CAppSequenceEventTableMap& operator=(const CAppSequenceEventTableMap&) = delete;

    // The key's table, else the default when asked, else null.
    CAppSequenceEventTable* Find(uint32_t uiKey, bool bUseDefault) const;
    // False when the key exists (the table is then not taken).
    bool Add(uint32_t uiKey, std::unique_ptr<CAppSequenceEventTable>& spTable);
    void SetDefault(std::unique_ptr<CAppSequenceEventTable> spTable);
    void Clear();

private:
    std::map<uint32_t, std::unique_ptr<CAppSequenceEventTable>> m_kTables;
    std::unique_ptr<CAppSequenceEventTable> m_spDefault;
};
