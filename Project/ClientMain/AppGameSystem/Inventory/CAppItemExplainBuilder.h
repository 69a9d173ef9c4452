// CAppItemExplainBuilder: the item tooltip (icon kinds 0 items and 1 ship equipment). From the icon's
// item-information record, the item's table record and the live game state (CAppExplainServices) it writes the
// name, type, class, trade restrictions, the body by explain category (stats with upgrade bonuses, seal and
// fusion options, ship part lines, pets, recipes, skill books), the use description, prices, remaining times and
// the list price, then chooses the comparison windows. The mode the manager writes before each call says which
// window is filled: 0 main, 1 and 2 the comparison windows (equipped items), 3 the recipe result, 4 the window
// at the mouse.
//
// Fields of the item-information record read here: m_iKind explain kind, m_iID item kind, m_ausWords[0] item
// index, m_iValue explain category, m_aucInfo[0] upgrade level (signed), m_akSockets seal slots (code, sign in
// the low byte of m_usValue, the float value's bits in m_uiValue) with m_iSocketCount, m_ucAttribute the fusion
// option count, per fusion slot m_aiOption[i] the 64-bit key (low, high; present when not negative),
// m_aiOptionValue2 the option id, m_aiOptionValue3 the mode (0 plain, 1 rate), m_auiOptionValue4 the float
// value's bits, m_aiOptionExtra[0] the fusion reset time, m_ucInfoFlag the trade lock, m_iTail1 the amount,
// m_iTail3 the expiry time, and a pet item's pet record in the detail block (CAppPetRecord). Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "CAppIconData.h"
#include "NiRefPtr.h"
#include "UIIconExplainHandler.h"

struct CAppTableRecordHead;
class UIIcon;
class UIRect;

class CAppItemExplainBuilder : public UIIconExplainHandler
{
public:
    CAppItemExplainBuilder();
    ~CAppItemExplainBuilder() override;

    void BuildText(void* pvSource, UIExplainWindow* pkWindow, std::int32_t iExtra) override;

    // 0 no comparison window, 1 one, 2 two (rings), 3 the recipe result window; the windows are filled here.
    std::int32_t ChooseComparison(const CAppIconItemInfo& kInfo, const CAppTableRecordHead* pkRecord);

    // The equipped items compared with this one (0-2 of them, for rings both ring slots), 3 with the recipe's
    // result in akOut[0], or -1 for a kind that is never compared.
    static std::int32_t FindComparedItems(const CAppIconItemInfo& kInfo, const CAppTableRecordHead* pkRecord,
                                          CAppIconItemInfo akOut[2]);

    void AddItemTypeLine(UIExplainWindow* pkWindow, UIRect& kRect, const CAppIconItemInfo& kInfo,
                         const CAppTableRecordHead* pkRecord);
    void AddItemClassLine(UIExplainWindow* pkWindow, UIRect& kRect, std::int32_t iKind,
                          const CAppTableRecordHead* pkRecord);
    void AddTradeRestrictionLines(UIExplainWindow* pkWindow, UIRect& kRect, const CAppIconItemInfo& kInfo,
                                  const CAppTableRecordHead* pkRecord);
    void AddItemBody(UIExplainWindow* pkWindow, UIRect& kRect, const CAppIconItemInfo& kInfo,
                     const CAppTableRecordHead* pkRecord);
    void AddUseDescription(UIExplainWindow* pkWindow, UIRect& kRect, const CAppIconItemInfo& kInfo,
                           const CAppTableRecordHead* pkRecord);
    void AddPriceLines(UIExplainWindow* pkWindow, UIRect& kRect, const CAppIconItemInfo& kInfo,
                       const CAppTableRecordHead* pkRecord, bool bBuyOpen, bool bSellOpen);
    void AddDurationLines(UIExplainWindow* pkWindow, UIRect& kRect, const CAppIconItemInfo& kInfo);
    void AddPetTermLines(UIExplainWindow* pkWindow, UIRect& kRect, std::uint32_t uiEnd);
    void AddListPriceLine(UIExplainWindow* pkWindow, UIRect& kRect, std::int32_t iKind, std::int32_t iContext);
    void AddLevelRequirementLines(UIExplainWindow* pkWindow, UIRect& kRect, std::int32_t iCombat, std::int32_t iNaval);
    void AddEquipmentStats(UIExplainWindow* pkWindow, UIRect& kRect, const CAppIconItemInfo& kInfo,
                           const CAppTableRecordHead* pkRecord);
    void AddSealLines(UIExplainWindow* pkWindow, UIRect& kRect, const CAppIconItemInfo& kInfo);
    void AddFusionOptionLines(UIExplainWindow* pkWindow, UIRect& kRect, const CAppIconItemInfo& kInfo);
    void AddShipBalanceLine(UIExplainWindow* pkWindow, UIRect& kRect, const CAppTableRecordHead* pkRecord);
    void AddShipPowerLines(UIExplainWindow* pkWindow, UIRect& kRect, const CAppTableRecordHead* pkRecord);
    void AddShipResistanceLines(UIExplainWindow* pkWindow, UIRect& kRect, const CAppTableRecordHead* pkRecord);

    static std::string GetCrewGradeLetter(const char* pcCode);
    static std::string GetWeaponTypeList(const char* pcCode);
    static std::string GetListEntryPrice(std::int32_t iContext);
    // "%s %.1f %s" days or hours, "%s %d %s" minutes, ITEMDATE_END below 0, else MARKET_LEFTDAY6.
    static std::string FormatRemainingTime(const char* pcTitleKey, std::int64_t iSeconds);
    // A seal or fusion rate line: "%s%c%.1f%% %s\n" with ITEMSEAL_PLUS or ITEMSEAL_SUB.
    static std::string FormatRateLine(const std::string& kName, char cSign, float fValue);

private:
    void AddUpgradeBonusLines(UIExplainWindow* pkWindow, UIRect& kRect, std::int32_t iCategory, const void* pvUpgrade);
    void AddShipBody(UIExplainWindow* pkWindow, UIRect& kRect, std::int32_t iCategory,
                     const CAppTableRecordHead* pkRecord);
    void AddPetBody(UIExplainWindow* pkWindow, UIRect& kRect, const CAppIconItemInfo& kInfo,
                    const CAppTableRecordHead* pkRecord);
    void AddSkillTeachLines(UIExplainWindow* pkWindow, UIRect& kRect, const char* pcSkillCode, bool bPetStone);

    // The record of the build running, for the ship lines that end with its fusion options.
    CAppIconItemInfo m_kCurrent{};
    // The temporary icons handed to the comparison windows and the recipe result window.
    NiRefPtr<UIIcon> m_aspCompare[2];
};

UIIconExplainHandler* CreateItemExplainBuilder();
