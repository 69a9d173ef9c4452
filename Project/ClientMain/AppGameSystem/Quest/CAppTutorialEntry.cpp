/*
 * Decides whether a game event triggers a tutorial entry. Create picks the entry type for a class,
 * SetCondition turns the condition text into a keyword position plus an optional second value, and
 * Matches compares these with an event. SetCondition therefore has to run before Matches means
 * anything. The level window and the area are separate tests that Matches does not make. The
 * keyword lists are the shared key to it all: a word's position is the number that the switches
 * and the events use, so reordering a list changes what entries react to.
 */
#include "CAppTutorialEntry.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

namespace
{
// ClassOfKeyword returns the position in this list as the class, so the order has to follow
// CAppTutorialClass.
const char* const s_apcTutorialClasses[] = {"LEVEL", "TARGETING", "AREA", "COMMUNITY", "BATTLE",   "QUEST",
                                            "SHIP",  "SKILL",     "UI",   "ITEM",      "PARAMETER"};
// AreaOfKeyword casts the position straight to CAppTutorialArea, so this order has to follow that
// enumeration.
const char* const s_apcTutorialAreas[] = {"NULL", "LAND", "TOWN", "FIELD", "SEA", "PORT", "DOCK", "DUNGEON"};
const char* const s_apcLevelWords[] = {"L", "S", "LEVELGAP"};
const char* const s_apcTargetWords[] = {"NPC", "MONSTER", "PC", "NPCNEWQUEST", "NPCSUBQUEST", "NPCPROCESSQUEST"};
const char* const s_apcAreaWords[] = {"LAND", "SEA", "FIELD", "PORT", "DOCK", "USEPORTAL"};
const char* const s_apcCommunityWords[] = {"JOINPARTY"};
const char* const s_apcBattleWords[] = {"CRITICAL",   "KILLMONSTER", "DIE",        "RESURRECTION", "BATTLEMODE",
                                        "FIRECANNON", "CWEAPONMODE", "CWEAPONUSE", "DESTORY",      "DAMAGE"};
const char* const s_apcQuestWords[] = {"COMPLETE", "ACCSLOT",  "ACCFIRSTHUNT", "ACCSEACHARM",
                                       "ACCSKILL", "RECSKILL", "TECHTREE",     "OPTIONFUSION"};
const char* const s_apcShipWords[] = {"INCOMING", "CREWCONDITIONDOWN", "SAILDAYCHANGE", "EQUIPPARTS", "TUNNING"};
const char* const s_apcSkillWords[] = {"POINTGET"};
const char* const s_apcUIWords[] = {"FOCUS", "OPEN"};
const char* const s_apcItemWords[] = {"USE", "IN"};
// Matches of the item entry maps item categories to positions in this list, and position 0 stands
// for no type, which matches no item.
const char* const s_apcItemTypes[] = {"NOITEMTYPE", "EQUIP",    "SHIP",  "CONSUME", "MATERIAL",
                                      "ACCESSOROY", "ORNAMENT", "QUEST", "SHOT",    "SKILLBOOK"};
const char* const s_apcParameterWords[] = {"HPDOWN", "MPDOWN", "SHIPHPDOWN", "ENDOWN"};

constexpr int32_t ITEM_KIND_SKILLBOOK = 26;

// The keyword's position in the list, or the count when it is none of them (exact, with case).
template <size_t N> int32_t TutorialKeywordIndex(const char* const (&apcWords)[N], const std::string& kText)
{
    for (size_t i = 0; i < N; ++i)
        if (kText == apcWords[i])
            return int32_t(i);
    return int32_t(N);
}

// Does the same search for lists held as a pointer and a count, where the array size is no longer
// part of the type.
int32_t TutorialKeywordIndexOf(const char* const* ppcWords, int32_t iCount, const std::string& kText)
{
    for (int32_t i = 0; i < iCount; ++i)
        if (kText == ppcWords[i])
            return i;
    return iCount;
}

// Splits "first,second" at the first comma (second empty without one).
void SplitTutorialCondition(const char* pcText, std::string& kFirst, std::string& kSecond)
{
    const std::string kText = pcText ? pcText : "";
    const size_t uiComma = kText.find(',');
    // Without a comma the length is npos and the whole text becomes the first part. Further commas
    // stay in the second part: "a,b,c" gives "a" and "b,c".
    kFirst = kText.substr(0, uiComma);
    kSecond = uiComma == std::string::npos ? std::string() : kText.substr(uiComma + 1);
}

// Folds the letters a to z and nothing else, so the result does not depend on the locale and other
// bytes must be equal.
bool EqualsNoCase(const std::string& kA, const std::string& kB)
{
    if (kA.size() != kB.size())
        return false;
    for (size_t i = 0; i < kA.size(); ++i)
    {
        char cA = kA[i], cB = kB[i];
        if (cA >= 'a' && cA <= 'z')
            cA = char(cA - 'a' + 'A');
        if (cB >= 'a' && cB <= 'z')
            cB = char(cB - 'a' + 'A');
        if (cA != cB)
            return false;
    }
    return true;
}

// "min~max" with two decimal numbers 0-255; false otherwise.
bool ParseTutorialWindow(const char* pcText, uint8_t& ucMin, uint8_t& ucMax)
{
    if (!pcText)
        return false;
    char* pcEnd = nullptr;
    const long lMin = std::strtol(pcText, &pcEnd, 10);
    // The '~' has to follow the first number directly: "10~20" is read, "10 ~20" is refused.
    if (pcEnd == pcText || *pcEnd != '~')
        return false;
    const char* pcSecond = pcEnd + 1;
    const long lMax = std::strtol(pcSecond, &pcEnd, 10);
    // Text after the second number is not examined. The range check comes before the narrowing to
    // eight bits, and the outputs stay untouched on every failure.
    if (pcEnd == pcSecond || lMin < 0 || lMax < 0 || lMin > 255 || lMax > 255)
        return false;
    ucMin = uint8_t(lMin);
    ucMax = uint8_t(lMax);
    return true;
}
} // namespace

// Null texts become empty strings. m_iCode is read from m_kCode, so m_kCode has to be declared
// before it in the class, as members are initialised in declaration order. A code such as "0012"
// gives 12, and one without leading digits gives 0.
CAppTutorialEntry::CAppTutorialEntry(CAppTutorialClass eClass, const char* pcCode, const char* pcTitle,
                                     const char* pcTab, const char* pcTree)
    : m_kCode(pcCode ? pcCode : ""), m_kTitle(pcTitle ? pcTitle : ""), m_kTab(pcTab ? pcTab : ""),
      m_kTree(pcTree ? pcTree : ""), m_iCode(int32_t(std::strtol(m_kCode.c_str(), nullptr, 10))), m_eClass(eClass)
{
}

// A window that cannot be read becomes 0 to 0, which IsLevelInWindow takes as no limit on that
// side.
void CAppTutorialEntry::SetLevelWindows(const char* pcLand, const char* pcSea)
{
    if (!ParseTutorialWindow(pcLand, m_ucLandMin, m_ucLandMax))
        m_ucLandMin = m_ucLandMax = 0;
    if (!ParseTutorialWindow(pcSea, m_ucSeaMin, m_ucSeaMax))
        m_ucSeaMin = m_ucSeaMax = 0;
}

// A minimum of 0 switches that side's limit off, whatever its maximum is. With land 10 to 20 and
// sea 0 to 0, land level 15 passes at any sea level and land level 25 fails. When both minimums
// are above 0, both levels have to lie in their windows, ends included.
bool CAppTutorialEntry::IsLevelInWindow(uint8_t ucLand, uint8_t ucSea) const
{
    const bool bLand = m_ucLandMin <= ucLand && ucLand <= m_ucLandMax;
    const bool bSea = m_ucSeaMin <= ucSea && ucSea <= m_ucSeaMax;
    if (m_ucLandMin == 0 && m_ucSeaMin == 0)
        return true;
    if (m_ucSeaMin == 0 && bLand)
        return true;
    if (m_ucLandMin == 0 && bSea)
        return true;
    return bLand && bSea;
}

// Some areas are told by the map kind and others by the world type, so the caller has to supply
// both. The areas may overlap: map kind 2 satisfies the field area as well as the dungeon area.
bool CAppTutorialEntry::IsAreaMatch(int32_t iMapKind, int32_t iWorldType) const
{
    switch (m_eArea)
    {
    case eTutorialAreaNull:
        return true;
    case eTutorialAreaLand:
        return iWorldType == 0;
    case eTutorialAreaTown:
        return iMapKind == 0;
    case eTutorialAreaField:
        return iMapKind == 1 || iMapKind == 2;
    case eTutorialAreaSea:
        return iWorldType == 2;
    case eTutorialAreaPort:
        return iWorldType == 1;
    case eTutorialAreaDock:
        return iWorldType == 3;
    case eTutorialAreaDungeon:
        return iMapKind == 2;
    default:
        return false;
    }
}

int32_t CAppTutorialEntry::ClassOfKeyword(const char* pcKeyword)
{
    const int32_t iIndex = TutorialKeywordIndex(s_apcTutorialClasses, pcKeyword ? pcKeyword : "");
    // A null or unknown keyword gives the list's length. That becomes -1 as long as
    // eTutorialClassCount is not greater than the length.
    return iIndex < eTutorialClassCount ? iIndex : -1;
}

CAppTutorialArea CAppTutorialEntry::AreaOfKeyword(const char* pcKeyword)
{
    // An unknown keyword becomes a value one past the list, for which IsAreaMatch has no case and
    // answers false.
    return CAppTutorialArea(TutorialKeywordIndex(s_apcTutorialAreas, pcKeyword ? pcKeyword : ""));
}

// The caller owns the returned entry, as nothing here keeps it. Classes without an entry type give
// nullptr, so the result has to be checked. The new entry has no condition, level windows or area
// from here; those are set afterwards.
CAppTutorialEntry* CAppTutorialEntry::Create(CAppTutorialClass eClass, const char* pcCode, const char* pcTitle,
                                             const char* pcTab, const char* pcTree)
{
    switch (eClass)
    {
    case eTutorialLevel:
        return new CAppTutorialLevelEntry(eClass, pcCode, pcTitle, pcTab, pcTree);
    case eTutorialTargeting:
        return new CAppTutorialTargetingEntry(eClass, pcCode, pcTitle, pcTab, pcTree);
    case eTutorialArea:
        return new CAppTutorialAreaEntry(eClass, pcCode, pcTitle, pcTab, pcTree);
    case eTutorialCommunity:
        return new CAppTutorialCommunityEntry(pcCode, pcTitle, pcTab, pcTree);
    case eTutorialBattle:
        return new CAppTutorialBattleEntry(pcCode, pcTitle, pcTab, pcTree);
    case eTutorialQuest:
        return new CAppTutorialQuestEntry(pcCode, pcTitle, pcTab, pcTree);
    case eTutorialShip:
        return new CAppTutorialShipEntry(pcCode, pcTitle, pcTab, pcTree);
    case eTutorialSkill:
        return new CAppTutorialSkillEntry(pcCode, pcTitle, pcTab, pcTree);
    case eTutorialUI:
        return new CAppTutorialUIEntry(eClass, pcCode, pcTitle, pcTab, pcTree);
    case eTutorialItem:
        return new CAppTutorialItemEntry(eClass, pcCode, pcTitle, pcTab, pcTree);
    case eTutorialParameter:
        return new CAppTutorialParameterEntry(eClass, pcCode, pcTitle, pcTab, pcTree);
    default:
        return nullptr;
    }
}

// Reads "word,number": "LEVELGAP,5" gives position 2 and number 5. Without a number the value is
// 0. It is kept in eight bits, so it belongs in 0 to 255.
void CAppTutorialLevelEntry::SetCondition(const char* pcSubEvent)
{
    std::string kFirst, kSecond;
    SplitTutorialCondition(pcSubEvent, kFirst, kSecond);
    m_kCondition = pcSubEvent ? pcSubEvent : "";
    m_iSubEvent = TutorialKeywordIndex(s_apcLevelWords, kFirst);
    m_ucNumber = uint8_t(std::strtol(kSecond.c_str(), nullptr, 10));
}

// Levels are compared for equality, not as a lower bound, so "L,10" does not match an event at
// land level 11. The gap ignores which side leads: with "LEVELGAP,5", land 30 and sea 35 match
// just as land 35 and sea 30 do.
bool CAppTutorialLevelEntry::Matches(const CAppTutorialEvent& kEvent) const
{
    switch (m_iSubEvent)
    {
    case 0:
        return kEvent.m_ucLandLevel == m_ucNumber;
    case 1:
        return kEvent.m_ucSeaLevel == m_ucNumber;
    case 2:
        return std::abs(int32_t(kEvent.m_ucSeaLevel) - int32_t(kEvent.m_ucLandLevel)) == int32_t(m_ucNumber);
    default:
        return false;
    }
}

// The text is either a keyword or an object's table code. Anything that is not a keyword gets the
// position past the list, which sends Matches to the table code comparison.
void CAppTutorialTargetingEntry::SetCondition(const char* pcSubEvent)
{
    m_kCondition = pcSubEvent ? pcSubEvent : "";
    m_iSubEvent = TutorialKeywordIndex(s_apcTargetWords, m_kCondition);
}

bool CAppTutorialTargetingEntry::Matches(const CAppTutorialEvent& kEvent) const
{
    const int32_t t = kEvent.m_iObjectType;
    // These are the numbers CAppRunningQuest uses for merchants, guards and citizens. The three
    // quest mark conditions accept any of them.
    const bool bTalker = t == 2 || t == 4 || t == 5;
    switch (m_iSubEvent)
    {
    case 0:
        return t == 2;
    case 1:
        return t == 1;
    case 2:
        return t == 0;
    case 3:
        return bTalker && kEvent.m_iNpcMark == 0;
    case 4:
        return bTalker && kEvent.m_iNpcMark == 1;
    case 5:
        return bTalker && kEvent.m_iNpcMark == 3;
    default:
        // The emptiness test is needed because an empty condition would otherwise equal the empty
        // code of an event without one. Case is ignored here, while the keywords are matched with
        // case.
        return !kEvent.m_kTableCode.empty() && EqualsNoCase(m_kCondition, kEvent.m_kTableCode);
    }
}

void CAppTutorialAreaEntry::SetCondition(const char* pcSubEvent)
{
    m_kCondition = pcSubEvent ? pcSubEvent : "";
    m_iSubEvent = TutorialKeywordIndex(s_apcAreaWords, m_kCondition);
    // An unknown word sits at 6, the list's length, and stays there if it contains "map_", so that
    // Matches compares it with the map code. Other words move to 7, which matches nothing. Adding
    // a keyword to the list would shift these numbers, and the cases in Matches would have to
    // follow.
    if (m_iSubEvent == int32_t(std::size(s_apcAreaWords)) && m_kCondition.find("map_") == std::string::npos)
        m_iSubEvent = 7;
}

// The first three words look at the map kind, while PORT and DOCK look at the world type. A map
// code has to be equal with case.
bool CAppTutorialAreaEntry::Matches(const CAppTutorialEvent& kEvent) const
{
    const int32_t k = kEvent.m_iMapKind;
    switch (m_iSubEvent)
    {
    case 0:
        return k == 0 || k == 1 || k == 2 || k == 6 || k == 7;
    case 1:
        return k == 3;
    case 2:
        return k == 1;
    case 3:
        return kEvent.m_iWorldType == 1;
    case 4:
        return kEvent.m_iWorldType == 3;
    case 6:
        return m_kCondition == kEvent.m_kMapCode;
    default: // USEPORTAL fires only through the portal event
        return false;
    }
}

// Serves the classes whose condition is a single word. The list is held by pointer, so it has to
// outlive the entry, as the static lists of this file do.
CAppTutorialKeywordEntry::CAppTutorialKeywordEntry(CAppTutorialClass eClass, const char* pcCode, const char* pcTitle,
                                                   const char* pcTab, const char* pcTree,
                                                   const char* const* ppcKeywords, int32_t iKeywords)
    : CAppTutorialEntry(eClass, pcCode, pcTitle, pcTab, pcTree), m_ppcKeywords(ppcKeywords), m_iKeywords(iKeywords)
{
}

void CAppTutorialKeywordEntry::SetCondition(const char* pcSubEvent)
{
    m_kCondition = pcSubEvent ? pcSubEvent : "";
    m_iSubEvent = TutorialKeywordIndexOf(m_ppcKeywords, m_iKeywords, m_kCondition);
}

bool CAppTutorialKeywordEntry::Matches(const CAppTutorialEvent& kEvent) const
{
    // The sender has to number its event by the list's order: "DIE" in the battle list is 2. The
    // class is not compared, so the same number from another class would match too, and the caller
    // has to pair events with entries of their own class.
    return kEvent.m_iSubEvent == m_iSubEvent;
}

// This constructor and the four after it just bind a class to its word list. The count comes from
// the array itself, so a word added at the end needs no other change here.
CAppTutorialCommunityEntry::CAppTutorialCommunityEntry(const char* pcCode, const char* pcTitle, const char* pcTab,
                                                       const char* pcTree)
    : CAppTutorialKeywordEntry(eTutorialCommunity, pcCode, pcTitle, pcTab, pcTree, s_apcCommunityWords,
                               int32_t(std::size(s_apcCommunityWords)))
{
}

CAppTutorialBattleEntry::CAppTutorialBattleEntry(const char* pcCode, const char* pcTitle, const char* pcTab,
                                                 const char* pcTree)
    : CAppTutorialKeywordEntry(eTutorialBattle, pcCode, pcTitle, pcTab, pcTree, s_apcBattleWords,
                               int32_t(std::size(s_apcBattleWords)))
{
}

CAppTutorialQuestEntry::CAppTutorialQuestEntry(const char* pcCode, const char* pcTitle, const char* pcTab,
                                               const char* pcTree)
    : CAppTutorialKeywordEntry(eTutorialQuest, pcCode, pcTitle, pcTab, pcTree, s_apcQuestWords,
                               int32_t(std::size(s_apcQuestWords)))
{
}

CAppTutorialShipEntry::CAppTutorialShipEntry(const char* pcCode, const char* pcTitle, const char* pcTab,
                                             const char* pcTree)
    : CAppTutorialKeywordEntry(eTutorialShip, pcCode, pcTitle, pcTab, pcTree, s_apcShipWords,
                               int32_t(std::size(s_apcShipWords)))
{
}

CAppTutorialSkillEntry::CAppTutorialSkillEntry(const char* pcCode, const char* pcTitle, const char* pcTab,
                                               const char* pcTree)
    : CAppTutorialKeywordEntry(eTutorialSkill, pcCode, pcTitle, pcTab, pcTree, s_apcSkillWords,
                               int32_t(std::size(s_apcSkillWords)))
{
}

// "OPEN,name" gives position 1 and stores the name in m_kUIDName. Without a comma the name is
// empty, and the entry then matches events that carry an empty name.
void CAppTutorialUIEntry::SetCondition(const char* pcSubEvent)
{
    std::string kFirst;
    SplitTutorialCondition(pcSubEvent, kFirst, m_kUIDName);
    m_kCondition = pcSubEvent ? pcSubEvent : "";
    m_iSubEvent = TutorialKeywordIndex(s_apcUIWords, kFirst);
}

bool CAppTutorialUIEntry::Matches(const CAppTutorialEvent& kEvent) const
{
    return kEvent.m_iSubEvent == m_iSubEvent && kEvent.m_kUIDName == m_kUIDName;
}

void CAppTutorialItemEntry::SetCondition(const char* pcSubEvent)
{
    std::string kFirst, kSecond;
    SplitTutorialCondition(pcSubEvent, kFirst, kSecond);
    m_kCondition = pcSubEvent ? pcSubEvent : "";
    m_iSubEvent = TutorialKeywordIndex(s_apcItemWords, kFirst);
    // Without a second word the item type keeps the value it had before the call. An unknown word
    // gives 10, which no category maps to, so such an entry matches no item.
    if (!kSecond.empty())
        m_iItemType = TutorialKeywordIndex(s_apcItemTypes, kSecond);
}

bool CAppTutorialItemEntry::Matches(const CAppTutorialEvent& kEvent) const
{
    if (kEvent.m_iSubEvent != m_iSubEvent)
        return false;
    // Item category -> item type keyword index; the skill-book category counts only for the skill-book kind.
    static const int32_t s_aiTypeOfCategory[] = {1, 2, 3, 9, 4, 5, 6, 7, 8};
    const int32_t iCategory = kEvent.m_iItemCategory;
    // The category comes from the event and indexes the table below, so it is bounded first.
    if (iCategory < 0 || iCategory >= int32_t(std::size(s_aiTypeOfCategory)))
        return false;
    if (iCategory == 3 && kEvent.m_iItemKind != ITEM_KIND_SKILLBOOK)
        return false;
    // For "USE,MATERIAL" the type is 4, and an event with category 4 matches because the table
    // holds 4 there. Category 3 maps to 9, the skill books, which is why the later categories
    // equal their own type number.
    return m_iItemType != 0 && s_aiTypeOfCategory[iCategory] == m_iItemType;
}

// "HPDOWN,30" gives position 0 and threshold 30. A missing or unreadable number gives 0.
void CAppTutorialParameterEntry::SetCondition(const char* pcSubEvent)
{
    std::string kFirst;
    SplitTutorialCondition(pcSubEvent, kFirst, m_kThresholdText);
    m_kCondition = pcSubEvent ? pcSubEvent : "";
    m_iSubEvent = TutorialKeywordIndex(s_apcParameterWords, kFirst);
    m_iThreshold = int32_t(std::strtol(m_kThresholdText.c_str(), nullptr, 10));
}

bool CAppTutorialParameterEntry::Matches(const CAppTutorialEvent& kEvent) const
{
    // The threshold is included: with 30, the values 30 and 25 match and 31 does not. The range
    // test drops unknown words, whose position is 4, even if an event carries that number.
    return kEvent.m_iSubEvent == m_iSubEvent && m_iSubEvent >= 0 && m_iSubEvent <= 3 && m_iThreshold >= kEvent.m_iValue;
}
