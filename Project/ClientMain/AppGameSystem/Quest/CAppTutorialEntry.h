// CAppTutorialEntry: one record of the tutorial tables: its code, title, help tab and tree node, level windows,
// area, trigger class and condition, picture and text. The base holds what every record has; one subclass per
// trigger class parses the class's SUBEVENT text (SetCondition) and answers whether an event matches it.
//
// Owned by CAppTutorialSystem (its code map, or its class list for a repeated code). Main thread only.
#pragma once

#include <cstdint>
#include <string>

// Trigger classes, by MAINEVENT keyword.
enum CAppTutorialClass : int32_t
{
    eTutorialLevel = 0,
    eTutorialTargeting,
    eTutorialArea,
    eTutorialCommunity,
    eTutorialBattle,
    eTutorialQuest,
    eTutorialShip,
    eTutorialSkill,
    eTutorialUI,
    eTutorialItem,
    eTutorialParameter,
    eTutorialClassCount
};

// Where an entry may fire, by AREA keyword; eTutorialAreaOther never matches.
enum CAppTutorialArea : int32_t
{
    eTutorialAreaNull = 0,
    eTutorialAreaLand,
    eTutorialAreaTown,
    eTutorialAreaField,
    eTutorialAreaSea,
    eTutorialAreaPort,
    eTutorialAreaDock,
    eTutorialAreaDungeon,
    eTutorialAreaOther
};

// What an event reports; each class reads the fields it needs.
struct CAppTutorialEvent
{
    int32_t m_iSubEvent = 0;
    uint8_t m_ucLandLevel = 0;    // LEVEL
    uint8_t m_ucSeaLevel = 0;     // LEVEL
    int32_t m_iObjectType = -1;   // TARGETING: the target's object-table type
    std::string m_kTableCode;     // TARGETING: the target's table code
    int32_t m_iNpcMark = -1;      // TARGETING: the quest mark of that code (-1 none)
    int32_t m_iMapKind = -1;      // AREA
    int32_t m_iWorldType = -1;    // AREA
    std::string m_kMapCode;       // AREA
    std::string m_kUIDName;       // UI
    int32_t m_iItemKind = -1;     // ITEM
    int32_t m_iItemCategory = -1; // ITEM
    int32_t m_iValue = 0;         // PARAMETER
};

class CAppTutorialEntry
{
public:
    CAppTutorialEntry(CAppTutorialClass eClass, const char* pcCode, const char* pcTitle, const char* pcTab,
                      const char* pcTree);
    virtual ~CAppTutorialEntry() = default;

    // The class's keyword index of the SUBEVENT text and its extra values.
    virtual void SetCondition(const char* pcSubEvent) = 0;
    // True when the event matches this entry's condition.
    virtual bool Matches(const CAppTutorialEvent& kEvent) const = 0;

    // The two windows from texts "min~max" (both bounds 0 when the text holds no two numbers).
    void SetLevelWindows(const char* pcLand, const char* pcSea);
    void SetArea(CAppTutorialArea eArea) { m_eArea = eArea; }
    // The picture's stored (already localised and checked) name; empty for none.
    void SetImageName(const std::string& kName) { m_kImage = kName; }
    void SetText(const std::string& kText) { m_kText = kText; }

    bool IsLevelInWindow(uint8_t ucLand, uint8_t ucSea) const;
    // iMapKind: the map record's first field (0 town, 1 field, 2 dungeon); iWorldType 0 land, 1 port, 2 sea, 3 dock.
    bool IsAreaMatch(int32_t iMapKind, int32_t iWorldType) const;

    int32_t GetCode() const { return m_iCode; }
    const std::string& GetCodeText() const { return m_kCode; }
    const std::string& GetTitle() const { return m_kTitle; }
    const std::string& GetTab() const { return m_kTab; }
    const std::string& GetTree() const { return m_kTree; }
    const std::string& GetImage() const { return m_kImage; }
    const std::string& GetText() const { return m_kText; }
    const std::string& GetCondition() const { return m_kCondition; }
    CAppTutorialClass GetClass() const { return m_eClass; }
    CAppTutorialArea GetArea() const { return m_eArea; }
    int32_t GetSubEvent() const { return m_iSubEvent; }
    uint8_t GetLandMin() const { return m_ucLandMin; }
    uint8_t GetLandMax() const { return m_ucLandMax; }
    uint8_t GetSeaMin() const { return m_ucSeaMin; }
    uint8_t GetSeaMax() const { return m_ucSeaMax; }

    // The keyword -> value readers of the tables (exact, with case).
    static int32_t ClassOfKeyword(const char* pcKeyword); // -1 for none
    static CAppTutorialArea AreaOfKeyword(const char* pcKeyword);
    // A new entry of the class (null for a value outside 0-10).
    static CAppTutorialEntry* Create(CAppTutorialClass eClass, const char* pcCode, const char* pcTitle,
                                     const char* pcTab, const char* pcTree);

protected:
    std::string m_kCondition;
    int32_t m_iSubEvent = 0;

private:
    std::string m_kCode, m_kTitle, m_kTab, m_kTree, m_kImage, m_kText;
    int32_t m_iCode = 0;
    CAppTutorialClass m_eClass;
    CAppTutorialArea m_eArea = eTutorialAreaNull;
    uint8_t m_ucLandMin = 0, m_ucLandMax = 0, m_ucSeaMin = 0, m_ucSeaMax = 0;
};

// One class per trigger class; each parses its SUBEVENT keywords (the index after the last keyword for others).
class CAppTutorialLevelEntry : public CAppTutorialEntry
{
public:
    using CAppTutorialEntry::CAppTutorialEntry;
    void SetCondition(const char* pcSubEvent) override;
    bool Matches(const CAppTutorialEvent& kEvent) const override;
    uint8_t GetNumber() const { return m_ucNumber; }

private:
    uint8_t m_ucNumber = 0;
};

class CAppTutorialTargetingEntry : public CAppTutorialEntry
{
public:
    using CAppTutorialEntry::CAppTutorialEntry;
    void SetCondition(const char* pcSubEvent) override;
    bool Matches(const CAppTutorialEvent& kEvent) const override;
};

class CAppTutorialAreaEntry : public CAppTutorialEntry
{
public:
    using CAppTutorialEntry::CAppTutorialEntry;
    void SetCondition(const char* pcSubEvent) override;
    bool Matches(const CAppTutorialEvent& kEvent) const override;
    enum
    {
        eUsePortal = 5
    };
};

// COMMUNITY, BATTLE, QUEST, SHIP and SKILL: one keyword, matched by the reported sub-event alone.
class CAppTutorialKeywordEntry : public CAppTutorialEntry
{
public:
    CAppTutorialKeywordEntry(CAppTutorialClass eClass, const char* pcCode, const char* pcTitle, const char* pcTab,
                             const char* pcTree, const char* const* ppcKeywords, int32_t iKeywords);
    void SetCondition(const char* pcSubEvent) override;
    bool Matches(const CAppTutorialEvent& kEvent) const override;

private:
    const char* const* m_ppcKeywords;
    int32_t m_iKeywords;
};

class CAppTutorialCommunityEntry : public CAppTutorialKeywordEntry
{
public:
    CAppTutorialCommunityEntry(const char* pcCode, const char* pcTitle, const char* pcTab, const char* pcTree);
};

class CAppTutorialBattleEntry : public CAppTutorialKeywordEntry
{
public:
    CAppTutorialBattleEntry(const char* pcCode, const char* pcTitle, const char* pcTab, const char* pcTree);
};

class CAppTutorialQuestEntry : public CAppTutorialKeywordEntry
{
public:
    CAppTutorialQuestEntry(const char* pcCode, const char* pcTitle, const char* pcTab, const char* pcTree);
};

class CAppTutorialShipEntry : public CAppTutorialKeywordEntry
{
public:
    CAppTutorialShipEntry(const char* pcCode, const char* pcTitle, const char* pcTab, const char* pcTree);
};

class CAppTutorialSkillEntry : public CAppTutorialKeywordEntry
{
public:
    CAppTutorialSkillEntry(const char* pcCode, const char* pcTitle, const char* pcTab, const char* pcTree);
};

class CAppTutorialUIEntry : public CAppTutorialEntry
{
public:
    using CAppTutorialEntry::CAppTutorialEntry;
    void SetCondition(const char* pcSubEvent) override;
    bool Matches(const CAppTutorialEvent& kEvent) const override;
    const std::string& GetUIDName() const { return m_kUIDName; }

private:
    std::string m_kUIDName;
};

class CAppTutorialItemEntry : public CAppTutorialEntry
{
public:
    using CAppTutorialEntry::CAppTutorialEntry;
    void SetCondition(const char* pcSubEvent) override;
    bool Matches(const CAppTutorialEvent& kEvent) const override;
    int32_t GetItemType() const { return m_iItemType; }

private:
    int32_t m_iItemType = 0; // NOITEMTYPE
};

class CAppTutorialParameterEntry : public CAppTutorialEntry
{
public:
    using CAppTutorialEntry::CAppTutorialEntry;
    void SetCondition(const char* pcSubEvent) override;
    bool Matches(const CAppTutorialEvent& kEvent) const override;

private:
    std::string m_kThresholdText;
    int32_t m_iThreshold = 0;
};
