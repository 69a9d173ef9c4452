// The dock's ship statistics panel: its data items, the ship figures summed over the parts, the combo block and the
// money of a rebuild.
#include "CAppDockShipInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "AppCharacterTables.h"
#include "AppItemTables.h"
#include "AppTextUtil.h"
#include "CAppDataTableManager.h"
#include "CAppScalarData.h"
#include "CAppShipStatusWindow.h"
#include "CAppStringTable.h"

namespace
{
// The part slots summed for the figures: one part per kind from the hull to the anchor (the second main mast of
// slot 4 and the flag of slot 12 do not count).
constexpr int32_t s_aiSummedSlots[] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11};
// Combo mode 0 reads the part in slot 7 and mode 1 the part in slot 8; both slots also count in
// the summed figures.
constexpr int32_t SLOT_NWEAPON = 7;
constexpr int32_t SLOT_CWEAPON = 8;

// CreateItems and ResetFigures both walk this list, so a name added here is created and zeroed
// without further code.
const char* const s_apcIntItems[] = {
    "DID_DOCK_CHAR_LAND_LV", "DID_DOCK_CHAR_SEA_LV",   "DID_DOCK_SHIP_DURA",          "DID_DOCK_SHIP_MAX_DURA",
    "DID_DOCK_SHIP_EN",      "DID_DOCK_SHIP_MAX_EN",   "DID_DOCKSHIP_WIDTHSAILVALUE", "DID_DOCKSHIP_HEIGHTSAILVALUE",
    "DID_DOCK_SHIP_REGBOMB", "DID_DOCK_SHIP_REGCRASH", "DID_DOCK_SHIP_REGPIERCING",   "DID_DOCK_SHIP_REGDESTORY"};

// Text items and their zero texts.
struct DockTextItem
{
    // The name is the key for creating and resetting the item; the zero text is both its first
    // content and what ResetFigures puts back.
    const char* m_pcName;
    const char* m_pcZero;
};
const DockTextItem s_akTextItems[] = {{"DID_DOCK_CHAR_NAME", ""},           {"DID_DOCK_SHIP_LOST_DURA_RATE", "0"},
                                      {"DID_DOCK_SHIP_NAME", ""},           {"DID_DOCK_SHIP_CLASS", ""},
                                      {"DID_DOCK_SHIP_TYPE", ""},           {"DID_DOCK_SHIP_STATE", ""},
                                      {"DID_DOCK_SHIP_TURN_SPEED", "0.0"},  {"DID_DOCK_SHIP_BALANCE", "0"},
                                      {"DID_DOCKSHIP_ACCELARATE", "0.0"},   {"DID_DOCKSHIP_DECELERATION", "0.0"},
                                      {"DID_DOCKSHIP_CANNONNUMBER", "0/0"}, {"DID_DOCK_SHIP_BUILD_MONEY", "0"},
                                      {"DID_DOCK_LEFT_MONEY", "0"},         {"DID_DOCK_COMBOTITLE", ""}};

// Title and labels are string table keys, not display text; ShowComboStats passes them through
// DockString. The four labels pair by position with the four values computed there.
struct DockComboPage
{
    const char* m_pcTitle;
    const char* m_apcLabels[4];
};
// Indexed by the combo mode, so the order of the pages must match the mode tests in
// ShowComboStats: two weapon pages, the crew's shooting, then defence.
const DockComboPage s_akDockCombo[CAppDockShipInfo::COMBO_COUNT] = {
    {"BOMBARDMENT", {"PHATTACK", "BULLETLINKSPEED", "RANGE", "CRITICAL"}},
    {"SPECIAL", {"PHATTACK", "BULLETLINKSPEED", "RANGE", "CRITICAL"}},
    {"SHOOTING", {"PHATTACK", "BULLETLINKSPEED", "RANGE", "CRITICAL"}},
    {"DEF", {"PHDEFENCE", "PROTECTION", "HPREC", "ENRECOVERY"}}};

// Without a string table the key itself is returned, so the panel shows the key instead of the
// text.
const char* DockString(const char* pcKey)
{
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    return pkStrings ? pkStrings->GetString(pcKey) : pcKey;
}

std::string DockDecimal(int32_t iValue)
{
    return std::to_string(iValue);
}

// The slot's ship when it holds one with a hull.
const CAppShipData* DockShipOf(int32_t iSlot)
{
    // The slot is passed on unchecked and can be -1, as when NextCombo runs with no ship shown.
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
    const CAppShipData* pkShip = pkFleet && !pkFleet->IsSlotWithoutShip(iSlot) ? pkFleet->GetShip(iSlot) : nullptr;
    // Requiring the hull record here is what lets ShowShipStats use part 0 without a null check of
    // its own.
    return pkShip && pkShip->GetPartRecord(0) ? pkShip : nullptr;
}

std::string ComboItemName(const char* pcKind, int32_t iLine)
{
    return std::string("DID_DOCK_COMBO") + pcKind + std::to_string(iLine + 1);
}
} // namespace

// Runs once from the constructor, before any figure is written. The three groups here are the ones
// ResetFigures walks, so an item added in a new way needs its reset there too.
void CAppDockShipInfo::CreateItems()
{
    m_kItems.Add("DID_DOCKSHIPSLOTICONLISTDATA", eICONLIST);
    for (const char* pcName : s_apcIntItems)
        m_kItems.Add(pcName, eINT);
    for (const DockTextItem& kText : s_akTextItems)
        m_kItems.Add(kText.m_pcName, eSTRING, kText.m_pcZero);
    for (int32_t i = 0; i < 4; ++i)
    {
        m_kItems.Add(ComboItemName("TEXT", i).c_str(), eSTRING, "");
        m_kItems.Add(ComboItemName("DATA", i).c_str(), eSTRING, "");
    }
}

std::string CAppDockShipInfo::GetText(const char* pcName) const
{
    // An unknown name, an item of another type and a null text all come back as an empty string;
    // the type test must precede the cast.
    const CAppDataItem* pkItem = m_kItems.Find(pcName);
    const char* pcText =
        pkItem && pkItem->IsDataType(eSTRING) ? static_cast<const CAppStringData*>(pkItem)->GetText() : nullptr;
    return pcText ? pcText : "";
}

std::string CAppDockShipInfo::FormatReload(int32_t iMilliseconds, const char* pcSecond)
{
    char acText[64];
    // Dividing by 1000.0 keeps the fraction: 2500 with the suffix "s" gives "2.5s". A null suffix
    // adds nothing, and text beyond 63 characters is cut.
    std::snprintf(acText, sizeof acText, "%.1f%s", iMilliseconds / 1000.0, pcSecond ? pcSecond : "");
    return acText;
}

std::string CAppDockShipInfo::FormatRange(int32_t iTenths, bool bDecimal)
{
    char acText[32];
    // 1234 tenths give "123.4m" with the decimal and "123m" without it.
    std::snprintf(acText, sizeof acText, bDecimal ? "%.1fm" : "%.0fm", iTenths / 10.0);
    return acText;
}

std::string CAppDockShipInfo::FormatSigned(int32_t iValue)
{
    // 5 gives "+5", 0 gives "0" and -3 gives "-3", since to_string already writes the minus.
    return iValue > 0 ? "+" + std::to_string(iValue) : std::to_string(iValue);
}

// Also zeroes the money left, so a caller that wants to keep it must save it first, as
// RemoveSlotItem does. The combo mode is not touched and carries over to the next ship.
void CAppDockShipInfo::ResetFigures()
{
    for (const char* pcName : s_apcIntItems)
        m_kItems.SetUInt(pcName, 0);
    for (const DockTextItem& kText : s_akTextItems)
        m_kItems.SetText(kText.m_pcName, kText.m_pcZero);
    for (int32_t i = 0; i < 4; ++i)
    {
        m_kItems.SetText(ComboItemName("TEXT", i).c_str(), "");
        m_kItems.SetText(ComboItemName("DATA", i).c_str(), "");
    }
    m_dBuildMoney = 0.0;
    m_dLeftMoney = 0.0;
    // Comes last because the text loop has just put the plain zero texts into the two money items.
    ShowMoney();
}

void CAppDockShipInfo::ShowShipStats(int32_t iSlot)
{
    const CAppShipData* pkShip = DockShipOf(iSlot);
    // Without a ship nothing is written, so the panel keeps its earlier figures unless the caller
    // resets them.
    if (!pkShip)
        return;
    const int32_t iMaxDura = pkShip->GetMaxDurability();
    m_kItems.SetUInt("DID_DOCK_SHIP_MAX_DURA", static_cast<uint32_t>(iMaxDura));
    // The maximum is held at 0 or more before the cast, because a negative value would turn into a
    // huge unsigned range: -1 would become 4294967295. The energy range below follows the same
    // rule.
    m_kItems.SetRange("DID_DOCK_SHIP_DURA", static_cast<uint32_t>(std::max(0, iMaxDura)));
    m_kItems.SetUInt("DID_DOCK_SHIP_DURA", static_cast<uint32_t>(pkShip->GetCurDurability()));
    // The cast cuts off a fraction instead of rounding, so 12.9 percent would show as 12.
    m_kItems.SetText("DID_DOCK_SHIP_LOST_DURA_RATE",
                     DockDecimal(static_cast<int32_t>(pkShip->GetDamagePercent())).c_str());
    const int32_t iMaxEnergy = pkShip->GetMaxEnergy();
    m_kItems.SetUInt("DID_DOCK_SHIP_MAX_EN", static_cast<uint32_t>(iMaxEnergy));
    m_kItems.SetRange("DID_DOCK_SHIP_EN", static_cast<uint32_t>(std::max(0, iMaxEnergy)));
    m_kItems.SetUInt("DID_DOCK_SHIP_EN", static_cast<uint32_t>(pkShip->GetCurEnergy()));

    const CAppShipItemRecord* pkBody = pkShip->GetPartRecord(0);
    m_kItems.SetText("DID_DOCK_SHIP_NAME", pkBody->m_acName);
    m_kItems.SetText("DID_DOCK_SHIP_CLASS", pkBody->m_acClass);
    m_kItems.SetText("DID_DOCK_SHIP_TYPE", pkBody->m_acType);
    m_kItems.SetText("DID_DOCKSHIP_CANNONNUMBER",
                     (DockDecimal(pkBody->m_iBowGuns) + "/" + DockDecimal(pkBody->m_iBroadsideGuns)).c_str());

    int32_t iWidthSail = 0, iHeightSail = 0, iBalance = 0;
    float fAcceleration = 0.0f, fDeceleration = 0.0f, fTurn = 0.0f;
    int32_t aiResist[4] = {};
    // Empty slots have no record and are skipped, so a partly fitted ship shows the sum of the
    // parts it has.
    for (int32_t iPart : s_aiSummedSlots)
    {
        const CAppShipItemRecord* pkPart = pkShip->GetPartRecord(iPart);
        if (!pkPart)
            continue;
        iWidthSail += pkPart->m_iSquareSail;
        iHeightSail += pkPart->m_iForeAftSail;
        fAcceleration += pkPart->m_fAcceleration;
        fDeceleration += pkPart->m_fStopping;
        fTurn += pkPart->m_fTurning;
        iBalance += pkPart->m_iBalance;
        aiResist[0] += pkPart->m_iExplosionResistance;
        aiResist[1] += pkPart->m_iRammingResistance;
        aiResist[2] += pkPart->m_iPiercingResistance;
        aiResist[3] += pkPart->m_iDestructionResistance;
    }
    char acText[64];
    m_kItems.SetUInt("DID_DOCKSHIP_WIDTHSAILVALUE", static_cast<uint32_t>(iWidthSail));
    m_kItems.SetUInt("DID_DOCKSHIP_HEIGHTSAILVALUE", static_cast<uint32_t>(iHeightSail));
    // Acceleration and deceleration are shown as a tenth of their sums, so a sum of 35 reads
    // "3.5"; the turning sum is shown undivided.
    std::snprintf(acText, sizeof acText, "%.1f", fAcceleration / 10.0f);
    m_kItems.SetText("DID_DOCKSHIP_ACCELARATE", acText);
    std::snprintf(acText, sizeof acText, "%.1f", fDeceleration / 10.0f);
    m_kItems.SetText("DID_DOCKSHIP_DECELERATION", acText);
    std::snprintf(acText, sizeof acText, "%.1f", fTurn);
    m_kItems.SetText("DID_DOCK_SHIP_TURN_SPEED", acText);
    m_kItems.SetText("DID_DOCK_SHIP_BALANCE", FormatSigned(iBalance).c_str());
    // The order must match the indices of aiResist filled in the loop above: explosion, ramming,
    // piercing, destruction.
    const char* apcResist[4] = {"DID_DOCK_SHIP_REGBOMB", "DID_DOCK_SHIP_REGCRASH", "DID_DOCK_SHIP_REGPIERCING",
                                "DID_DOCK_SHIP_REGDESTORY"};
    for (int32_t i = 0; i < 4; ++i)
        m_kItems.SetUInt(apcResist[i], static_cast<uint32_t>(aiResist[i]));
    ShowComboStats(iSlot);
}

void CAppDockShipInfo::ShowComboStats(int32_t iSlot)
{
    // The mode indexes the page table next, so a value outside 0 to 3 is brought back to 0 first.
    if (m_iComboMode < 0 || m_iComboMode >= COMBO_COUNT)
        m_iComboMode = 0;
    const DockComboPage& kPage = s_akDockCombo[m_iComboMode];
    m_kItems.SetText("DID_DOCK_COMBOTITLE", DockString(kPage.m_pcTitle));
    for (int32_t i = 0; i < 4; ++i)
        m_kItems.SetText(ComboItemName("TEXT", i).c_str(), DockString(kPage.m_apcLabels[i]));

    const CAppShipData* pkShip = DockShipOf(iSlot);
    const std::string kSecond = DockString("SECOND");
    // These defaults stay when the weapon or crew record is missing, so such a page shows plain
    // zeros without units.
    std::string akValues[4] = {"0", "0", "0", "0"};
    if (m_iComboMode < 2)
    {
        const CAppShipItemRecord* pkWeapon =
            pkShip ? pkShip->GetPartRecord(m_iComboMode == 0 ? SLOT_NWEAPON : SLOT_CWEAPON) : nullptr;
        if (pkWeapon)
        {
            akValues[0] = DockDecimal(pkWeapon->m_iAttack);
            akValues[1] = FormatReload(pkWeapon->m_iAttackDelayMs, kSecond.c_str());
            // Weapon ranges are shown in whole metres, the crew's range further down with one
            // decimal.
            akValues[2] = FormatRange(pkWeapon->m_iMaxRange, false);
            akValues[3] = DockDecimal(pkWeapon->m_iCritical) + "%";
        }
    }
    else
    {
        CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
        // Stays null without a ship, without the data tables or with no crew aboard. Modes 2 and 3
        // share it: the first needs it for its four values, the second only for the durability
        // recovery.
        const CAppCrewRecord* pkCrew = pkShip && pkTables && pkShip->GetCrewID() != CAppShipData::NO_CREW
                                           ? pkTables->GetCrewRecord(pkShip->GetCrewID())
                                           : nullptr;
        if (m_iComboMode == 2)
        {
            if (pkCrew)
            {
                akValues[0] = DockDecimal(pkCrew->m_iGunAttack);
                akValues[1] = FormatReload(pkCrew->m_iGunReloadMs, kSecond.c_str());
                akValues[2] = FormatRange(pkCrew->m_iGunMaxRange, true);
                akValues[3] = DockDecimal(pkCrew->m_iGunCritical) + "%";
            }
        }
        else
        {
            int32_t iDefence = 0, iProtection = 0, iEnergy = 0;
            // Defence adds up the same slots as the ship figures. Without a ship the sums stay 0,
            // so the page reads "0", "0" and two empty lines.
            for (int32_t iPart : s_aiSummedSlots)
                if (const CAppShipItemRecord* pkPart = pkShip ? pkShip->GetPartRecord(iPart) : nullptr)
                {
                    iDefence += pkPart->m_iPhysicalDefence;
                    iProtection += pkPart->m_iArmour;
                    iEnergy += pkPart->m_iENRegen;
                }
            akValues[0] = DockDecimal(iDefence);
            akValues[1] = DockDecimal(iProtection);
            // Without a ship the recoveries stay empty.
            akValues[2] = pkShip ? (pkCrew ? DockDecimal(pkCrew->m_iShipHPRecovery) : "0") : "";
            akValues[3] = pkShip ? DockDecimal(iEnergy) : "";
        }
    }
    for (int32_t i = 0; i < 4; ++i)
        m_kItems.SetText(ComboItemName("DATA", i).c_str(), akValues[i].c_str());
}

void CAppDockShipInfo::NextCombo()
{
    // Steps 0, 1, 2, 3 and back to 0. The title and labels change even when no ship is shown.
    m_iComboMode = (m_iComboMode + 1) % COMBO_COUNT;
    ShowComboStats(m_iShownSlot);
}

void CAppDockShipInfo::SetShipState(const char* pcText)
{
    m_kItems.SetText("DID_DOCK_SHIP_STATE", pcText ? pcText : "");
}

void CAppDockShipInfo::AddPartCost(double dPrice, uint8_t ucInventoryIndex)
{
    // A NaN or infinite price is refused, because once added it would spoil both running totals
    // for every later change.
    if (!std::isfinite(dPrice))
        return;
    // With 2000 left and nothing built, a price of 500 from inventory index 4 gives 500 built and
    // 1500 left; index 255 gives -500 and 2500 instead. The two totals move by opposite amounts,
    // so their sum stays the same.
    const double dSign = ucInventoryIndex != NO_SLOT ? 1.0 : -1.0;
    m_dBuildMoney += dSign * dPrice;
    m_dLeftMoney -= dSign * dPrice;
    ShowMoney();
}

void CAppDockShipInfo::RemovePartCost(double dPrice, uint8_t ucInventoryIndex)
{
    if (std::isfinite(dPrice))
        AddPartCost(-dPrice, ucInventoryIndex);
}

void CAppDockShipInfo::ClearBuildMoney()
{
    // Only the build money is cleared; the money left stays as it is. At zero already, the texts
    // are not rewritten.
    if (m_dBuildMoney == 0.0)
        return;
    m_dBuildMoney = 0.0;
    ShowMoney();
}

void CAppDockShipInfo::SetLeftMoney(double dMoney)
{
    // A value that isn't finite leaves the earlier amount and its text in place.
    if (!std::isfinite(dMoney))
        return;
    m_dLeftMoney = dMoney;
    ShowMoney();
}

// The texts don't follow the two fields by themselves, so code that changes either one has to call
// this afterwards.
void CAppDockShipInfo::ShowMoney()
{
    m_kItems.SetText("DID_DOCK_SHIP_BUILD_MONEY", MakeMoneyString(m_dBuildMoney).GetText());
    m_kItems.SetText("DID_DOCK_LEFT_MONEY", MakeMoneyString(m_dLeftMoney).GetText());
}
