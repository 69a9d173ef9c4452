// CQuestInfo: the record the client keeps for one quest, a compact checked copy of one CQuest: its code and
// position in the quest store, where it is offered (an NPC or a quest scroll item), the occurrence terms (level
// kind and level, level limit, recommended level, cool-down, classes, predecessor), the items given and rewarded
// with their item records, quest loot, run terms and missions (kind, value, target count, text, position). Texts
// are held in the system code page, as the windows draw them.
//
// CQuestInfoBase holds the record and builds it (Build: the first fault as a Korean error text naming the file);
// the checks against the data tables are virtual validators whose base answers fixed defaults. CQuestInfo, the
// class the store creates, answers them from the data-table manager. Records are plain values owned by the quest
// store (CQuestInfoMgr); main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CAppTableRecordHead;
class CQuest;

struct CQuestItemEntry
{
    std::int32_t m_iItemKind = 48; // 48 = none
    std::string m_kItemCode;
    std::uint16_t m_usAmount = 0;
    const CAppTableRecordHead* m_pkRecord = nullptr; // into the data tables
};

// An item the quest deals in: given (source 0), collected from monsters (1, mission kind 3) or collected (2,
// mission kind 0).
struct CQuestItemLink
{
    std::int32_t m_iItemKind = 48;
    const CAppTableRecordHead* m_pkRecord = nullptr;
    std::uint16_t m_usCount = 0;
    std::int32_t m_iSource = 0;
};

struct CQuestLootEntry
{
    std::string m_kMonsterCode;
    std::uint16_t m_usRate = 0;
    std::string m_kItemCode;
};

struct CQuestWork
{
    std::int32_t m_iKind = 19;
    std::uint16_t m_usCount = 1;
    std::string m_kText;
    std::string m_kValue;      // the code of kinds 0-5 and 7
    std::int32_t m_iValue = 0; // the number of kinds 9, 10, 14 and 18
    std::uint8_t m_ucPriority = 0;
    std::string m_kPosMap = "_NO_USE";
    float m_fPosX = 0.0f;
    float m_fPosY = 0.0f;
};

class CQuestInfoBase
{
public:
    static constexpr std::uint16_t NO_POSITION = 0xFFFF;
    static constexpr std::uint8_t NO_ESCORT = 255;
    static constexpr std::int32_t NO_ITEM_KIND = 48;
    // Level kinds: 0 land (combat) level, 1 sea (naval) level, 2 no level condition.
    static constexpr std::int32_t LEVEL_LAND = 0, LEVEL_SEA = 1, LEVEL_NONE = 2;
    // Source types: 0 an NPC offers the quest, 1 a quest scroll item starts it.
    static constexpr std::int32_t SOURCE_NPC = 0, SOURCE_ITEM = 1, SOURCE_OTHER = 2;
    static constexpr std::size_t MAX_QUEST_ITEMS = 100;

    CQuestInfoBase() = default;
    virtual ~CQuestInfoBase() = default;
    CQuestInfoBase(const CQuestInfoBase&) = default;
    CQuestInfoBase& operator=(const CQuestInfoBase&) = default;

    // Validators, asked by Build and NormaliseClasses.
    virtual std::int32_t GetItemKind(const char* pcCode) const { return NO_ITEM_KIND; }
    virtual const CAppTableRecordHead* FindItemByCode(const char* pcCode, std::int32_t& iKind) const { return nullptr; }
    virtual const CAppTableRecordHead* FindItem(std::int32_t iKind, const char* pcCode) const { return nullptr; }
    virtual bool IsStackable(std::int32_t iKind, const CAppTableRecordHead* pkRecord) const { return false; }
    virtual bool HasItem(const char* pcCode) const { return true; }
    virtual bool HasNpc(const char* pcCode) const { return true; }
    virtual bool HasQuestScroll(const char* pcCode) const { return true; }
    virtual bool HasMonster(const char* pcCode) const { return true; }
    virtual bool HasEscortNpc(const char* pcCode) const { return true; }

    // Builds the record from a quest file's contents; pcFile names the file in messages, pcCode is the code the
    // index gave. Without bTexts no text is copied. False with the first fault in kError; the record stays
    // partly filled.
    bool Build(std::uint16_t usPosition, const CQuest& kQuest, const char* pcFile, const char* pcCode, bool bTexts,
               std::string& kError);
    // Unknown sub-class letters become "#", an allowed class's "#" its own letter; without bTexts also the list of
    // the quest's items.
    void NormaliseClasses(bool bTexts);
    // The quest fits the avatar's level (the sea level for a sea quest): a tutorial quest up to its level, any
    // other up to its level + 4. The first call reads the pre-dialog from the string data file.
    bool CheckLevelLoadPreDialog(std::int32_t iLandLevel, std::int32_t iSeaLevel, const char* pcStringDataPath);
    bool LoadDialogs(const char* pcStringDataPath);
    void ClearDialogs();
    void ClearPreDialog();
    // The code of the escort mission's guard, or null when the quest has no escort mission.
    const char* GetEscortValue() const;

    std::uint16_t m_usPosition = NO_POSITION;
    std::string m_kCode;
    std::int32_t m_iSourceType = SOURCE_OTHER;
    std::string m_kSourceObject;
    std::string m_kSourceArea;

    std::int32_t m_iLevelKind = LEVEL_NONE;
    std::uint16_t m_usLevel = 0;
    std::int32_t m_iLevelLimitKind = LEVEL_NONE;
    std::uint16_t m_usLevelLimit = 0;
    std::int32_t m_iOptimalLevelKind = LEVEL_NONE;
    std::uint16_t m_usOptimalLevel = 0;
    std::int32_t m_iCoolTimeMinutes = 0;
    std::uint8_t m_aucClass[5] = {};
    char m_acSubClass[5] = {'#', '#', '#', '#', '#'};
    std::string m_kBeforeQuest;
    std::uint8_t m_ucMustParty = 0;

    std::uint8_t m_ucTutorial = 0;
    std::uint8_t m_ucHasCollection = 0;
    std::uint8_t m_ucMustPlay = 0;
    std::uint8_t m_ucEscortMission = NO_ESCORT;
    std::int32_t m_iRepeatCount = 0;

    std::vector<CQuestItemEntry> m_kGiveItems;

    std::string m_kSupplier;
    std::int32_t m_iRewardExpKind = LEVEL_NONE;
    std::int32_t m_iRewardExp = 0;
    std::int32_t m_iRewardMoney = 0;
    std::vector<CQuestItemEntry> m_kRewardItems;
    std::uint8_t m_ucSelectableCount = 0;

    std::vector<CQuestItemLink> m_kQuestItems;
    std::vector<CQuestLootEntry> m_kLoots;

    std::int32_t m_iTimeLimit = 0;
    std::uint8_t m_ucCopy = 0;
    std::uint8_t m_ucJoint = 0;

    std::int32_t m_iOrderType = 0;
    std::vector<CQuestWork> m_kWorks;

    std::uint8_t m_ucPreDialogLoaded = 0;
    std::string m_kTitle, m_kDescription, m_kPreDialog, m_kStartDialog, m_kRunDialog, m_kFinishDialog;
    std::string m_kSpareText1, m_kSpareText2;

    // The predecessor quest's record, set by the store; null when there is none.
    const CQuestInfoBase* m_pkPredecessor = nullptr;

private:
    bool BuildItems(const char* pcFile, const char* pcNode, const CQuest& kQuest, bool bReward,
                    std::vector<CQuestItemEntry>& kItems, std::string& kError) const;
};

class CQuestInfo : public CQuestInfoBase
{
public:
    std::int32_t GetItemKind(const char* pcCode) const override;
    const CAppTableRecordHead* FindItemByCode(const char* pcCode, std::int32_t& iKind) const override;
    const CAppTableRecordHead* FindItem(std::int32_t iKind, const char* pcCode) const override;
    bool IsStackable(std::int32_t iKind, const CAppTableRecordHead* pkRecord) const override;
    bool HasItem(const char* pcCode) const override;
    bool HasNpc(const char* pcCode) const override;
    bool HasQuestScroll(const char* pcCode) const override;
    bool HasMonster(const char* pcCode) const override;
    bool HasEscortNpc(const char* pcCode) const override;
};
