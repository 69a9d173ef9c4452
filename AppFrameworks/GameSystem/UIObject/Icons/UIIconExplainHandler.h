// UIIconExplainHandler: base of the item-information handlers, one per kind of icon information (0 to 8). The
// item-information manager gives a handler the mode of the window it writes (0 main, 1 to 3 the comparison
// windows, 4 the mouse window) and calls BuildText; the game's handlers write their lines with the shared line
// builders below, each turning one fact about an item into localized lines of a fixed colour.
//
// Texts come from the string table by key (a missing key shows as the key). Builders take the target window and
// the caller's cursor rectangle, which moves down with every line. Handlers are owned by the manager they are
// registered with. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "NiColorA.h"

class UIExplainWindow;
struct CAppEquipItemRecord;
struct CAppItemEffect;
struct CAppShipItemRecord;
struct CAppTableRecordHead;
class UIRect;

class UIIconExplainHandler
{
public:
    static constexpr std::int32_t STAT_COUNT = 174;
    static constexpr std::int32_t OPTION_GROUPS = 5;

    static const NiColorA WHITE;
    static const NiColorA ALLOWED;
    static const NiColorA REFUSED;
    static const NiColorA OPTION;
    static const NiColorA QUEST_ITEM;
    static const NiColorA UPGRADE;

    UIIconExplainHandler() = default;
    virtual ~UIIconExplainHandler() = default;
    UIIconExplainHandler(const UIIconExplainHandler&) = delete;
    UIIconExplainHandler& operator=(const UIIconExplainHandler&) = delete;

    // Writes the information of the source into the window. The source is the hovered UIIcon when the main window
    // is written (mode 0), and the object the caller handed to the comparison or mouse window otherwise.
    virtual void BuildText(void* pvSource, UIExplainWindow* pkWindow, std::int32_t iExtra) = 0;

    void SetMode(std::int32_t iMode) { m_iMode = iMode; }
    std::int32_t GetMode() const { return m_iMode; }

    // The colour of an item grade; grades other than 0 to 5 take grade 0's.
    static NiColorA GetGradeColor(std::int32_t iGrade);
    // The localized name of the weapon type's first letter; empty for another letter.
    static std::string GetWeaponTypeText(const char* pcWeaponType);
    // "0.0 <second>" for 0; whole seconds below a minute; minutes, and the seconds left when there are any.
    static void FormatDuration(std::int32_t iMs, std::string& kOut);
    // The localized text of the stat key at the index; empty outside 0 to 173.
    static std::string GetStatName(std::int32_t iIndex);
    // The stat key at the index, or null outside 0 to 173.
    static const char* GetStatKey(std::int32_t iIndex);

    // The weapon type of "무기타입"; quest-item colour for quest items.
    void AddWeaponTypeLine(UIExplainWindow* pkWindow, UIRect& kCursor, const CAppEquipItemRecord& kRecord);
    // Equipment and accessories only: the names of the classes of "사용직업", in the allowed colour when the
    // player's class may use the item.
    void AddClassLine(UIExplainWindow* pkWindow, UIRect& kCursor, const CAppTableRecordHead* pkRecord,
                      std::int32_t iPlayerClass);
    // Nothing for -1; else the gender's text, allowed when it is the player's.
    void AddGenderLine(UIExplainWindow* pkWindow, UIRect& kCursor, std::int32_t iRequired, std::int32_t iPlayer);
    // One line per requirement that is not 0, refused when the player's level is below it.
    void AddLevelLines(UIExplainWindow* pkWindow, UIRect& kCursor, std::uint8_t ucLandRequired,
                       std::uint8_t ucSeaRequired, std::uint8_t ucLandLevel, std::uint8_t ucSeaLevel);
    // The slot name of an armour kind; an empty line for other kinds.
    void AddEquipSlotLine(UIExplainWindow* pkWindow, UIRect& kCursor, std::int32_t iKind);
    // The five effect groups of an equipment record, up to the first unused one, after a gap of 7.
    void AddOptionLines(UIExplainWindow* pkWindow, UIRect& kCursor, const CAppItemEffect* pkGroups);
    // The five effect groups of a ship part.
    void AddShipOptionLines(UIExplainWindow* pkWindow, UIRect& kCursor, const CAppShipItemRecord& kRecord);
    // The name in the grade's colour; a worn item in a comparison window (modes 1 and 2) says so.
    void AddItemNameLine(UIExplainWindow* pkWindow, UIRect& kCursor, const char* pcName, std::int32_t iGrade);
    // The item's upgrade level when it is at least 1.
    void AddUpgradeLevelLine(UIExplainWindow* pkWindow, UIRect& kCursor, std::int8_t cUpgradeLevel);

    // The text of one equipment option line (empty for an unused group); for tests and the fuzzer.
    static std::string FormatOption(std::int32_t iCode, const char* pcOperator, float fValue);

private:
    std::int32_t m_iMode = 0;
};
