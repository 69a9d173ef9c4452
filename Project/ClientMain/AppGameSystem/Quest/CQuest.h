// CQuest: the whole contents of one quest file ("<code>.xml" in the quest folder, root "Quest") and its texts
// from the quest string data file: how the quest is offered, its occurrence terms, the items given and rewarded,
// quest loot, run terms and missions. Texts inside the XML are multi-byte text in the system code page; the
// texts of the string data file are UTF-16. CQuestMgr reads and owns them until the quest store has built its
// records from them.
//
// Load reads through the engine's file layer (pack archives in pack mode) and reports the first fault through its
// error text ("CQuest::Load" ...); a file nested deeper than any quest file, a list past its limit, a number that
// does not fit its field or a "WorkPos" map name past MAX_MAP_NAME characters is refused. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CAppQuestStringData;
class TiXmlElement;

// A list that holds at most N entries: an insertion at a position up to its size is accepted while it holds
// fewer than N, and refused (false) otherwise. Entries that carry a code (an item its item code, a loot entry its
// monster code: QuestEntryCode) can also be replaced or removed by it; the first entry with the code is taken.
template <class T, std::size_t N> class CQuestList
{
public:
    static constexpr std::size_t LIMIT = N;

    bool Insert(std::size_t uiPosition, const T& kEntry)
    {
        if (m_kEntries.size() >= N || uiPosition > m_kEntries.size())
            return false;
        m_kEntries.insert(m_kEntries.begin() + std::ptrdiff_t(uiPosition), kEntry);
        return true;
    }
    bool Add(const T& kEntry) { return Insert(m_kEntries.size(), kEntry); }
    bool Replace(std::size_t uiPosition, const T& kEntry)
    {
        if (uiPosition >= m_kEntries.size())
            return false;
        m_kEntries[uiPosition] = kEntry;
        return true;
    }
    bool RemoveAt(std::size_t uiPosition)
    {
        if (uiPosition >= m_kEntries.size())
            return false;
        m_kEntries.erase(m_kEntries.begin() + std::ptrdiff_t(uiPosition));
        return true;
    }
    bool ReplaceByCode(const std::string& kCode, const T& kEntry)
    {
        const std::size_t uiPosition = FindByCode(kCode);
        return uiPosition < m_kEntries.size() && Replace(uiPosition, kEntry);
    }
    bool RemoveByCode(const std::string& kCode) { return RemoveAt(FindByCode(kCode)); }
    // The position of the first entry with the code, or Size() when none has it.
    std::size_t FindByCode(const std::string& kCode) const
    {
        for (std::size_t i = 0; i < m_kEntries.size(); ++i)
            if (QuestEntryCode(m_kEntries[i]) == kCode)
                return i;
        return m_kEntries.size();
    }
    std::size_t Size() const { return m_kEntries.size(); }
    const T& operator[](std::size_t i) const { return m_kEntries[i]; }
    T& operator[](std::size_t i) { return m_kEntries[i]; }
    typename std::vector<T>::const_iterator begin() const { return m_kEntries.begin(); }
    typename std::vector<T>::const_iterator end() const { return m_kEntries.end(); }
    void Clear() { m_kEntries.clear(); }
    bool operator==(const CQuestList&) const = default;

private:
    std::vector<T> m_kEntries;
};

struct CQuestItem
{
    std::int32_t m_iKind = 48; // "ItemTbl"
    std::string m_kCode;
    std::uint16_t m_usAmount = 0;
    std::int32_t m_iSealMin = 0;
    std::int32_t m_iSealMax = 0;
    bool operator==(const CQuestItem&) const = default;
};

struct CQuestLoot
{
    std::string m_kMonsterCode;
    std::uint16_t m_usRate = 0;
    std::string m_kItemCode;
    bool operator==(const CQuestLoot&) const = default;
};

// The code a list finds an entry by.
inline const std::string& QuestEntryCode(const CQuestItem& kItem)
{
    return kItem.m_kCode;
}
inline const std::string& QuestEntryCode(const CQuestLoot& kLoot)
{
    return kLoot.m_kMonsterCode;
}

struct CQuestWorkDef
{
    static constexpr std::int32_t NO_TYPE = 19; // a work read without "WorkType"

    std::int32_t m_iType = NO_TYPE;
    std::string m_kValue;      // kinds 0-5 and 7
    std::int32_t m_iValue = 0; // kinds 9, 10, 14 and 18
    std::uint16_t m_usCount = 1;
    std::uint8_t m_ucPriority = 0;
    std::u16string m_kText; // "Mission1" .. "Mission3"
    std::string m_kPosMap = "_NO_USE";
    float m_fPosX = 0.0f;
    float m_fPosY = 0.0f;
    bool operator==(const CQuestWorkDef&) const = default;

    // What "WorkValue" holds for a kind: 1 a code text, 2 an int, 0 nothing.
    static int ValueForm(std::int32_t iType);
};

// The occurrence terms, copied whole into the compact record.
struct CQuestOccurTerm
{
    std::int32_t m_iLvType = 2;
    std::uint16_t m_usLv = 0;
    std::int32_t m_iLvLimType = 2;
    std::uint16_t m_usLvLim = 0;
    std::int32_t m_iLvOptimizeType = 2;
    std::uint16_t m_usLvOptimize = 0;
    std::int32_t m_iCoolTimeMin = 0;
    std::uint8_t m_aucClass[5] = {};
    char m_acSubClass[5] = {'#', '#', '#', '#', '#'};
    std::string m_kBeforeQuest;
    std::uint8_t m_ucMustParty = 0;
    bool operator==(const CQuestOccurTerm&) const = default;
};

class CQuest
{
public:
    enum
    {
        MAX_ITEMS = 6,
        MAX_LOOTS = 6,
        MAX_WORKS = 3,
        MAX_MAP_NAME = 255
    };

    bool Load(const char* pcPath, std::string& kError);
    // The parser behind Load: the file's bytes.
    bool LoadFromMemory(const char* pcData, std::size_t uiSize, std::string& kError);
    // Writes the quest file (declaration "1.0", "euc-kr") and then its section of the string data file.
    bool Save(const char* pcPath, const char* pcStringDataPath, std::string& kError) const;
    bool WriteTexts(const char* pcStringDataPath) const;
    // The quest file alone.
    bool WriteQuestFile(const char* pcPath) const;

    // Texts of the quest's section: Title, the mission texts and desc; with bDialogs also the four dialogs.
    void LoadTexts(const CAppQuestStringData& kTexts, bool bDialogs);
    // The start, run and finish dialogs (and preDlg) of the section from the string data file's table.
    bool LoadDialogs(const char* pcSection, const char* pcStringDataPath);

    bool operator==(const CQuest&) const = default;

    std::string m_kCode;
    std::uint64_t m_ulETSerial = 0;
    std::int32_t m_iSourceType = 0;
    std::string m_kSourceObject;
    std::string m_kSourceArea;
    CQuestOccurTerm m_kOccur;
    std::uint8_t m_ucMustPlay = 0;
    std::int32_t m_iRepeatableCount = 0;
    std::uint8_t m_ucTutorial = 0;
    CQuestList<CQuestItem, MAX_ITEMS> m_kGiveItems;
    std::string m_kSupplier;
    std::int32_t m_iRewardLvType = 0;
    std::int32_t m_iExp = 0;
    std::int32_t m_iMoney = 0;
    std::uint8_t m_ucSelectableCount = 0;
    CQuestList<CQuestItem, MAX_ITEMS> m_kSelectItems;
    CQuestList<CQuestLoot, MAX_LOOTS> m_kLoots;
    std::int32_t m_iLimTimeSec = 0;
    std::uint8_t m_ucCopy = 0;
    std::uint8_t m_ucJoint = 0;
    std::int32_t m_iOrderType = 0;
    CQuestList<CQuestWorkDef, MAX_WORKS> m_kWorks;
    std::string m_kStartQuest;
    std::string m_kLinkQuest;
    std::u16string m_kTitle, m_kDesc, m_kPreDlg, m_kStartDlg, m_kRunDlg, m_kFinishDlg;

private:
    // The parser of a file's text (read up to its first zero byte, as the XML reader reads it).
    bool ParseText(const std::string& kText, std::string& kError);
    bool ReadItems(const TiXmlElement* pkParent, CQuestList<CQuestItem, MAX_ITEMS>& kList);
};
