// CAppShipStatusWindow: the selected ship's values as the ship information window shows them.
#include "CAppShipStatusWindow.h"

#include <algorithm>
#include <cstdio>

#include "CAppScalarData.h"
#include "CAppShipControlHud.h"
#include "CAppStringTable.h"

namespace
{
const CAppShipStatusWindow::Colour s_kRed = {1.0f, 0.0f, 0.0f, 1.0f};
const CAppShipStatusWindow::Colour s_kWhite = {1.0f, 1.0f, 1.0f, 1.0f};

// One row of the table CreateDataItems registers: the item's name, its value type and, for
// strings, its first text.
struct ShipItemName
{
    const char* m_pcName;
    nsDataType m_eType;
    const char* m_pcText; // the initial text of a string item
};

// The names are the only link to the setters below, which address the items by the same literals;
// a name changed here has to change there too.
const ShipItemName s_akShipItems[] = {
    {"DID_CURSELECTSHIP", eUINT, nullptr},
    {"DID_SHIPAUTOTHROTTLE", eBOOL, nullptr},
    {"DID_SHIPSLOTCOUNT", eUINT, nullptr},
    {"DID_SHIP_SAILDAYS", eUINT, nullptr},
    {"DID_SHIPNAME", eSTRING, "-"},
    {"DID_SHIPCLASS", eSTRING, "-"},
    {"DID_CRAWNAME", eSTRING, "-"},
    {"DID_CRAWCONDITION", eSTRING, "-"},
    {"DID_CURENERGY", eUINT, nullptr},
    {"DID_MAXENERGY", eUINT, nullptr},
    {"DID_SHIP_INFOENERGEGAGESTRING", eSTRING, "0 / 0"},
    {"DID_SHIP_DURA", eUINT, nullptr},
    {"DID_SHIP_MAXDURA", eUINT, nullptr},
    {"DID_SHIP_RPDURA", eUINT, nullptr},
    {"DID_SHIP_INFODURAGAGESTRING", eSTRING, "0 / 0"},
    {"DID_SHIP_RPRATE", eSTRING, "0%"},
    {"DID_SHIPSPEED", eSTRING, "0"},
    {"DID_SHIPBALANCE", eSTRING, "0"},
    {"DID_SHIPTURN", eSTRING, "0"},
    {"DID_SHIP_ACCLERATOR", eSTRING, "0"},
    {"DID_SHIP_RETARDATION", eSTRING, "0"},
    {"DID_SHIPGUNNUMBER", eSTRING, "0"},
    {"DID_SHIPCLEWNUMBER", eSTRING, "0"},
    {"DID_SHIPBOMB", eSTRING, "0"},
    {"DID_SHIPCRASH", eSTRING, "0"},
    {"DID_SHIPPIERCING", eSTRING, "0"},
    {"DID_SHIPDESTROY", eSTRING, "0"},
    {"DID_SHIP_WIDTHVALUE", eSTRING, "0"},
    {"DID_SHIP_HEIGHTVALUE", eSTRING, "0"},
    {"DID_SHIP_COMBO_LEFTTITLE", eSTRING, ""},
    {"DID_SHIP_COMBO_REFTTITLE", eSTRING, ""},
    {"DID_SHIP_COMBO_LTEXT1", eSTRING, "0"},
    {"DID_SHIP_COMBO_LTEXT2", eSTRING, "0"},
    {"DID_SHIP_COMBO_LTEXT3", eSTRING, "0"},
    {"DID_SHIP_COMBO_LTEXT4", eSTRING, "0"},
    {"DID_SHIP_COMBO_LDATA1", eSTRING, "0"},
    {"DID_SHIP_COMBO_LDATA2", eSTRING, "0"},
    {"DID_SHIP_COMBO_LDATA3", eSTRING, "0"},
    {"DID_SHIP_COMBO_LDATA4", eSTRING, "0"},
    {"DID_SHIP_COMBO_RTEXT1", eSTRING, "0"},
    {"DID_SHIP_COMBO_RTEXT2", eSTRING, "0"},
    {"DID_SHIP_COMBO_RTEXT3", eSTRING, "0"},
    {"DID_SHIP_COMBO_RTEXT4", eSTRING, "0"},
    {"DID_SHIP_COMBO_RDATA1", eSTRING, "0"},
    {"DID_SHIP_COMBO_RDATA2", eSTRING, "0"},
    {"DID_SHIP_COMBO_RDATA3", eSTRING, "0"},
    {"DID_SHIP_COMBO_RDATA4", eSTRING, "0"},
    {"DID_SHIPCURRSPEED", eFLOAT, nullptr},
    {"DID_SHIPMAXSPEED", eFLOAT, nullptr},
};

// The combo pages: title key and label keys.
struct ComboPage
{
    // Both members hold string table keys, which StringOf turns into text when a page is shown.
    const char* m_pcTitle;
    const char* m_apcLabels[4];
};
// The row order matters: m_aiPage indexes this table, and RefreshCombo takes rows 0 to 2 as attack
// pages and row 3 as the defence page. A new page needs PAGE_COUNT and that branch changed with
// it.
const ComboPage s_akComboPages[CAppShipStatusWindow::PAGE_COUNT] = {
    {"BOMBARDMENT", {"PHATTACK", "BULLETLINKSPEED", "RANGE", "CRITICAL"}},
    {"SPECIAL", {"PHATTACK", "BULLETLINKSPEED", "RANGE", "CRITICAL"}},
    {"SHOOTING", {"PHATTACK", "BULLETLINKSPEED", "RANGE", "CRITICAL"}},
    {"DEF", {"PHDEFENCE", "PROTECTION", "HPREC", "ENRECOVERY"}},
};

// Falls back to the key when there is no table or no entry, so for a non-null key the result can
// go straight into a std::string or a "%s".
const char* StringOf(const char* pcKey)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    const char* pcText = pkTable ? pkTable->GetString(pcKey) : nullptr;
    return pcText ? pcText : pcKey;
}

// A tenths value as "%.1f", empty for 0.
std::string Tenths(int32_t iValue)
{
    if (iValue == 0)
        return std::string();
    char acText[32];
    // The entry counts tenths, so 125 becomes "12.5".
    std::snprintf(acText, sizeof acText, "%.1f", static_cast<float>(static_cast<uint32_t>(iValue)) / 10.0f);
    return acText;
}

// A gauge text "value / maximum"; a negative figure shows as 0 rather than wrapping to a huge unsigned number.
std::string GaugeText(int32_t iValue, int32_t iMaximum)
{
    // Two ten-digit numbers and the separator take 23 characters, well inside the buffer. A value
    // of -5 with a maximum of 100 gives "0 / 100".
    char acText[48];
    std::snprintf(acText, sizeof acText, "%u / %u", static_cast<uint32_t>(iValue < 0 ? 0 : iValue),
                  static_cast<uint32_t>(iMaximum < 0 ? 0 : iMaximum));
    return acText;
}

std::string Decimal(int32_t iValue)
{
    return std::to_string(iValue);
}
} // namespace

CAppShipStatusWindow::Colour CAppShipStatusWindow::Warning(int32_t iMaximum, int32_t iValue, int32_t iPercent)
{
    // The limit is cut to a whole number and counts as red itself: 10 percent of 2000 is 200, so
    // 200 is red and 201 white; 10 percent of 55 is 5, so 6 is white. A zero maximum is left out,
    // or an empty gauge without a ship's figures would turn red.
    if (iMaximum != 0 && static_cast<int32_t>(static_cast<float>(iPercent) / 100.0f * iMaximum) >= iValue)
        return s_kRed;
    return s_kWhite;
}

void CAppShipStatusWindow::CreateDataItems()
{
    // The items are registered first because the calls after the loop already write to them by
    // name.
    for (const ShipItemName& kName : s_akShipItems)
        m_kItems.Add(kName.m_pcName, kName.m_eType, kName.m_pcText);
    SetUInt("DID_CURSELECTSHIP", NO_SLOT);
    // The left page starts at -1 and the right at 0, so one step each puts the left block on page
    // 0 (bombardment) and the right on page 1 (special), with labels and values written by the
    // same path as a later page change.
    CyclePage(0);
    CyclePage(1);
}

bool CAppShipStatusWindow::GetAutoThrottle() const
{
    const CAppDataItem* pkItem = m_kItems.Find("DID_SHIPAUTOTHROTTLE");
    // The type is checked before the cast, as Find returns the base type. A missing item reads as
    // off.
    return pkItem && pkItem->IsDataType(eBOOL) && static_cast<const CAppBoolData*>(pkItem)->GetValue();
}

void CAppShipStatusWindow::SetAutoThrottle(bool bOn) const
{
    if (CAppDataItem* pkItem = m_kItems.Find("DID_SHIPAUTOTHROTTLE"); pkItem && pkItem->IsDataType(eBOOL))
        pkItem->SetBoolValue(bOn);
}

void CAppShipStatusWindow::SetColoredText(const char* pcName, const std::string& kText, const Colour& kColour) const
{
    m_kItems.SetColoredText(pcName, kText.c_str(), kColour.m_fR, kColour.m_fG, kColour.m_fB, kColour.m_fA);
}

void CAppShipStatusWindow::SetColoredUInt(const char* pcName, uint32_t uiValue, const Colour& kColour) const
{
    m_kItems.SetColoredValue(pcName, uiValue, kColour.m_fR, kColour.m_fG, kColour.m_fB, kColour.m_fA);
}

// --- Counts ---

int32_t CAppShipStatusWindow::GetUsableShipCount() const
{
    int32_t iCount = 0;
    // The opened count is the loop's bound and never exceeds the table, as ResetSlots and
    // OpenNextSlot both clamp it. A record in a slot that is not open yet is not counted.
    for (int32_t i = 0; i < m_iOpenSlots; ++i)
        iCount += m_aspShips[i] ? 1 : 0;
    return iCount;
}

uint8_t CAppShipStatusWindow::GetFirstShipSlot() const
{
    for (int32_t i = 0; i < m_iOpenSlots; ++i)
    {
        if (m_aspShips[i])
            return static_cast<uint8_t>(i);
    }
    return NO_SLOT;
}

bool CAppShipStatusWindow::IsSlotWithoutShip(int32_t iSlot) const
{
    // The array is read last, after the range tests have ruled out a bad index. NO_SLOT (255)
    // fails the range test, so the setters below can pass the selection without checking it first.
    return iSlot < 0 || iSlot >= SLOT_COUNT || iSlot >= m_iOpenSlots || !m_aspShips[iSlot];
}

// --- Crew ---

void CAppShipStatusWindow::SetCrew(uint16_t usCrew)
{
    CAppShipData* pkShip = GetCurrentShip();
    if (!pkShip)
        return;
    pkShip->SetCrew(usCrew);
    // A new crew replaces the earlier condition, so a condition that arrives with a crew has to be
    // set after it. NO_CREW leads to CREW_STATE_NONE, another crew to 0.
    pkShip->SetCrewState(usCrew == CAppShipData::NO_CREW ? CAppShipData::CREW_STATE_NONE : 0);
}

void CAppShipStatusWindow::SetCrewCondition(int32_t iCondition)
{
    CAppShipData* pkShip = GetCurrentShip();
    if (!pkShip)
        return;
    pkShip->SetCrewState(iCondition);
    // The HUD may not exist at this moment; the ship's record keeps the condition either way.
    if (CAppShipControlHud* pkHud = CAppShipControlHud::GetInstancePointer())
        pkHud->SetCrewState(iCondition);
}

void CAppShipStatusWindow::SetMaxSpeed(float fSpeed)
{
    // The avatar ship sets it every frame: the item changes only when the world's top speed does.
    if (fSpeed == m_fMaxSpeed)
        return;
    m_fMaxSpeed = fSpeed;
    // The item is registered as eFLOAT but is written through the uint32_t setter, so the value
    // goes through FloatBits instead of a plain cast, which would convert the number.
    SetUInt("DID_SHIPMAXSPEED", CAppNumericData::FloatBits(fSpeed));
}

void CAppShipStatusWindow::SetCurrentSpeed(float fSpeed)
{
    m_fCurrentSpeed = fSpeed;
    SetUInt("DID_SHIPCURRSPEED", CAppNumericData::FloatBits(fSpeed));
    // A speed of 500 under a top speed of 2000 gives 0.25; the test keeps a zero top speed out of
    // the division. The fraction is worked out only here, so a new top speed reaches the bar with
    // the next current speed.
    if (CAppShipControlHud* pkHud = CAppShipControlHud::GetInstancePointer())
        pkHud->SetSpeedTarget(m_fMaxSpeed > 0.0f ? fSpeed / m_fMaxSpeed : 0.0f);
}

int32_t CAppShipStatusWindow::GetCrewCondition() const
{
    const CAppShipData* pkShip = GetCurrentShip();
    return pkShip ? pkShip->GetCrewState() : CAppShipData::CREW_STATE_NONE;
}

// --- Gauges ---

void CAppShipStatusWindow::ShowDurabilityGauge(const CAppShipData& kShip)
{
    // Reads both figures from the record, so callers store the new value before they call this.
    SetText("DID_SHIP_INFODURAGAGESTRING", GaugeText(kShip.GetCurDurability(), kShip.GetMaxDurability()).c_str());
}

void CAppShipStatusWindow::ShowDamageText(const CAppShipData& kShip)
{
    const int32_t iMax = kShip.GetMaxDurability();
    // Without a maximum the damage is 0 (the share would divide by zero); the difference is taken in 64 bits and a
    // repair point above the maximum shows no damage, so server values at the ends of the range stay in bounds.
    const double dPercent =
        iMax == 0 ? 0.0
                  : static_cast<double>(static_cast<int64_t>(iMax) - kShip.GetRPDurability()) / iMax * 100.0;
    // With a maximum of 1000, 750 repair points give 25% in white and 400 give 60, shown as 50% in
    // red. Decided on the unrounded share, so 49.9 shows as 49% and stays white. The cap and the
    // floor at 0 also keep the conversion to int32_t within range.
    const bool bCapped = dPercent >= 50.0;
    char acText[96];
    std::snprintf(acText, sizeof acText, "%s %d%%", StringOf("DESTROYPERCENT"),
                  bCapped ? 50 : static_cast<int32_t>(std::max(dPercent, 0.0)));
    SetColoredText("DID_SHIP_RPRATE", acText, bCapped ? s_kRed : s_kWhite);
}

void CAppShipStatusWindow::ShowEnergyGauge(const CAppShipData& kShip)
{
    SetText("DID_SHIP_INFOENERGEGAGESTRING", GaugeText(kShip.GetCurEnergy(), kShip.GetMaxEnergy()).c_str());
}

void CAppShipStatusWindow::SetDurability(int32_t iSlot, int32_t iValue)
{
    // Without a selected ship nothing is stored, not even for another slot that has one;
    // SetCurrentDurability writes the record itself before it calls this.
    if (IsSlotWithoutShip(m_ucSelected) || IsSlotWithoutShip(iSlot))
        return;
    CAppShipData& kShip = *m_aspShips[iSlot];
    // The record and m_iLastDurability take the value as it came; the clamping below is for the
    // shown item.
    kShip.SetCurDurability(iValue);
    if (iSlot != m_ucSelected)
        return;
    m_iLastDurability = iValue;
    const int32_t iMax = kShip.GetMaxDurability();
    // The upper bound is applied first and the lower one last, so the result is never negative,
    // even under a negative maximum, and the unsigned cast can't wrap. With a maximum of 1000,
    // 1200 shows as 1000 and -20 as a red 0.
    int32_t iShown = iValue > iMax ? iMax : iValue;
    iShown = iShown < 0 ? 0 : iShown;
    SetColoredUInt("DID_SHIP_DURA", static_cast<uint32_t>(iShown), Warning(iMax, iShown, 10));
    ShowDurabilityGauge(kShip);
}

void CAppShipStatusWindow::SetShownMaxDurability(int32_t iValue)
{
    CAppShipData* pkShip = GetCurrentShip();
    if (!pkShip)
        return;
    // Stored first, because the gauge and damage texts at the end read the maximum back from the
    // record.
    pkShip->SetMaxDurability(iValue);
    SetUInt("DID_SHIP_MAXDURA", static_cast<uint32_t>(iValue));
    // Durability and repair points share one maximum, so both items get the new range.
    for (const char* pcName : {"DID_SHIP_RPDURA", "DID_SHIP_DURA"})
        m_kItems.SetRange(pcName, static_cast<uint32_t>(iValue));
    // The same durability can change colour under a new maximum: 80 is white under 500, where the
    // limit is 50, and red under 1000, where it is 100.
    SetColoredUInt("DID_SHIP_DURA", static_cast<uint32_t>(pkShip->GetCurDurability()),
                   Warning(iValue, pkShip->GetCurDurability(), 10));
    ShowDurabilityGauge(*pkShip);
    // The damage share is measured against the maximum, so its text changes too although the
    // repair points did not.
    ShowDamageText(*pkShip);
}

void CAppShipStatusWindow::SetRepairPoints(int32_t iSlot, int32_t iValue)
{
    if (IsSlotWithoutShip(m_ucSelected) || IsSlotWithoutShip(iSlot))
        return;
    CAppShipData& kShip = *m_aspShips[iSlot];
    kShip.SetRPDurability(iValue);
    if (iSlot != m_ucSelected)
        return;
    // Repair points have no colour of their own; the warning is carried by the damage text.
    SetUInt("DID_SHIP_RPDURA", static_cast<uint32_t>(iValue));
    ShowDamageText(kShip);
}

void CAppShipStatusWindow::SetEnergy(int32_t iSlot, int32_t iValue)
{
    if (IsSlotWithoutShip(m_ucSelected) || IsSlotWithoutShip(iSlot))
        return;
    CAppShipData& kShip = *m_aspShips[iSlot];
    kShip.SetCurEnergy(iValue);
    if (iSlot != m_ucSelected)
        return;
    // Judged against the maximum the record holds now, so a new maximum should be set before the
    // energy that goes with it.
    SetColoredUInt("DID_CURENERGY", static_cast<uint32_t>(iValue), Warning(kShip.GetMaxEnergy(), iValue, 10));
    ShowEnergyGauge(kShip);
}

void CAppShipStatusWindow::SetMaxEnergy(int32_t iValue)
{
    CAppShipData* pkShip = GetCurrentShip();
    if (!pkShip)
        return;
    pkShip->SetMaxEnergy(iValue);
    SetUInt("DID_MAXENERGY", static_cast<uint32_t>(iValue));
    m_kItems.SetRange("DID_CURENERGY", static_cast<uint32_t>(iValue));
    ShowEnergyGauge(*pkShip);
}

// --- Statistics and combo pages ---

void CAppShipStatusWindow::SetShipStat(int32_t iIndex, int32_t iValue)
{
    // The server names the entry: anything outside the table is ignored.
    if (iIndex < 0 || iIndex >= STAT_COUNT)
        return;
    // Stored without touching the display: the entry shows after RefreshShipStats or, for the
    // combo block, RefreshCombo.
    m_aiShipStat[iIndex] = iValue;
}

int32_t CAppShipStatusWindow::GetShipStat(int32_t iIndex) const
{
    return iIndex >= 0 && iIndex < STAT_COUNT ? m_aiShipStat[iIndex] : 0;
}

void CAppShipStatusWindow::RefreshShipStats()
{
    // Entries 1 and 3 are the maximum durability and energy. They also go into the selected ship's
    // record; without a selected ship both calls do nothing and the texts below are still written.
    SetShownMaxDurability(m_aiShipStat[1]);
    SetMaxEnergy(m_aiShipStat[3]);
    SetText("DID_SHIPSPEED", Tenths(m_aiShipStat[14]).c_str());
    // This entry is a whole number, not tenths: 12 shows as "12.0", while a speed entry of 12
    // shows as "1.2".
    SetText("DID_SHIPTURN", (Decimal(m_aiShipStat[13]) + ".0").c_str());
    // Acceleration shows the speed entry, as the ship information window always did.
    SetText("DID_SHIP_ACCLERATOR", Tenths(m_aiShipStat[14]).c_str());
    SetText("DID_SHIP_RETARDATION", Tenths(m_aiShipStat[15]).c_str());
    SetText("DID_SHIP_WIDTHVALUE", Decimal(m_aiShipStat[11]).c_str());
    SetText("DID_SHIP_HEIGHTVALUE", Decimal(m_aiShipStat[12]).c_str());
    SetText("DID_SHIPBALANCE", Decimal(m_aiShipStat[0]).c_str());
    SetText("DID_SHIPBOMB", Decimal(m_aiShipStat[7]).c_str());
    SetText("DID_SHIPCRASH", Decimal(m_aiShipStat[8]).c_str());
    SetText("DID_SHIPPIERCING", Decimal(m_aiShipStat[9]).c_str());
    SetText("DID_SHIPDESTROY", Decimal(m_aiShipStat[10]).c_str());
    RefreshCombo();
}

void CAppShipStatusWindow::ShowPageLabels(int32_t iSide)
{
    // The page is used as an index unchecked, so it has to be within 0 to 3; CyclePage has just
    // wrapped it when it calls this.
    const ComboPage& kPage = s_akComboPages[m_aiPage[iSide]];
    SetText(iSide == 0 ? "DID_SHIP_COMBO_LEFTTITLE" : "DID_SHIP_COMBO_REFTTITLE", StringOf(kPage.m_pcTitle));
    for (int32_t i = 0; i < 4; ++i)
    {
        const std::string kName =
            std::string(iSide == 0 ? "DID_SHIP_COMBO_LTEXT" : "DID_SHIP_COMBO_RTEXT") + std::to_string(i + 1);
        SetText(kName.c_str(), StringOf(kPage.m_apcLabels[i]));
    }
}

void CAppShipStatusWindow::CyclePage(int32_t iSide)
{
    if (iSide != 0 && iSide != 1)
        return;
    // Page 3 goes on to 0, and the initial -1 of the left side becomes 0 as well.
    m_aiPage[iSide] = m_aiPage[iSide] + 1 >= PAGE_COUNT ? 0 : m_aiPage[iSide] + 1;
    ShowPageLabels(iSide);
    RefreshCombo();
}

int32_t CAppShipStatusWindow::GetPage(int32_t iSide) const
{
    return iSide == 0 || iSide == 1 ? m_aiPage[iSide] : -1;
}

void CAppShipStatusWindow::RefreshCombo()
{
    // Gives reload and range an unsigned whole-number division that drops the remainder: a reload
    // of 2500 shows as 2 seconds, a range of 4500 as 450m.
    const auto U = [this](int32_t i) { return static_cast<uint32_t>(m_aiShipStat[i]); };
    const std::string kSecond = StringOf("SECOND");
    for (int32_t iSide = 0; iSide < 2; ++iSide)
    {
        const int32_t iPage = m_aiPage[iSide];
        // The left page is -1 until its first step, and such a value must not reach the tables
        // below.
        if (iPage < 0 || iPage >= PAGE_COUNT)
            continue;
        std::string akValues[4];
        // Bombardment, special and shooting pages: attack, reload seconds, range metres, critical percent.
        static const int32_t s_aaiAttackStats[3][4] = {{21, 22, 23, 25}, {28, 29, 30, 31}, {33, 36, 35, 34}};
        if (iPage < 3)
        {
            // The page number picks the row, and the row lists statistic entries in label order:
            // attack, reload, range, critical. The shooting row is not ascending, as its range is
            // entry 35 and its critical entry 34.
            const int32_t* piStats = s_aaiAttackStats[iPage];
            akValues[0] = Decimal(m_aiShipStat[piStats[0]]);
            akValues[1] = std::to_string(U(piStats[1]) / 1000) + kSecond;
            akValues[2] = std::to_string(U(piStats[2]) / 10) + "m";
            akValues[3] = Decimal(m_aiShipStat[piStats[3]]) + "%";
        }
        else
        {
            // In label order: physical defence, protection, HP recovery and energy recovery are
            // entries 5, 6, 2 and 4.
            const int32_t aiStats[4] = {5, 6, 2, 4};
            for (int32_t i = 0; i < 4; ++i)
                akValues[i] = Decimal(m_aiShipStat[aiStats[i]]);
        }
        // Written again although a page change already did so, because ResetWindow blanks the
        // titles; it leaves the line labels standing, so those need no repeat.
        SetText(iSide == 0 ? "DID_SHIP_COMBO_LEFTTITLE" : "DID_SHIP_COMBO_REFTTITLE",
                StringOf(s_akComboPages[iPage].m_pcTitle));
        for (int32_t i = 0; i < 4; ++i)
        {
            const std::string kName =
                std::string(iSide == 0 ? "DID_SHIP_COMBO_LDATA" : "DID_SHIP_COMBO_RDATA") + std::to_string(i + 1);
            SetText(kName.c_str(), akValues[i].c_str());
        }
    }
}

// --- Reset ---

void CAppShipStatusWindow::ResetWindow()
{
    // Written to the items directly rather than through SetDurability and SetEnergy, which would
    // change the ship's record and do nothing without a selected ship.
    SetColoredUInt("DID_SHIP_DURA", 0, s_kWhite);
    SetColoredUInt("DID_CURENERGY", 0, s_kWhite);
    SetColoredText("DID_SHIP_RPRATE", "0%", s_kWhite);
    for (const char* pcName : {"DID_SHIP_RPDURA", "DID_SHIP_MAXDURA", "DID_MAXENERGY"})
        SetUInt(pcName, 0);
    SetText("DID_SHIP_INFODURAGAGESTRING", "0 / 0");
    SetText("DID_SHIP_INFOENERGEGAGESTRING", "0 / 0");
    SetText("DID_SHIPGUNNUMBER", "0/0");
    SetText("DID_SHIPCLEWNUMBER", "0");
    SetText("DID_SHIPNAME", "");
    for (const char* pcName : {"DID_SHIPSPEED", "DID_SHIPTURN", "DID_SHIPBALANCE", "DID_SHIPBOMB", "DID_SHIPCRASH",
                               "DID_SHIPPIERCING", "DID_SHIPDESTROY", "DID_SHIP_WIDTHVALUE", "DID_SHIP_HEIGHTVALUE",
                               "DID_SHIP_ACCLERATOR", "DID_SHIP_RETARDATION"})
        SetText(pcName, "0");
    SetText("DID_SHIP_COMBO_LEFTTITLE", "");
    SetText("DID_SHIP_COMBO_REFTTITLE", "");
    for (int32_t i = 1; i <= 4; ++i)
    {
        SetText(("DID_SHIP_COMBO_LDATA" + std::to_string(i)).c_str(), "0");
        SetText(("DID_SHIP_COMBO_RDATA" + std::to_string(i)).c_str(), "0");
    }
    SetText("DID_CRAWNAME", " ");
    SetText("DID_CRAWCONDITION", " ");
    for (int32_t i = 0; i < 36; ++i)
        m_aiShipStat[i] = 0;
}

void CAppShipStatusWindow::ResetIfNoShip()
{
    // Counts opened slots only. The selection and its item go back to NO_SLOT together so that
    // they agree.
    if (GetUsableShipCount() == 0)
    {
        ResetWindow();
        m_ucSelected = NO_SLOT;
        SetUInt("DID_CURSELECTSHIP", NO_SLOT);
    }
    // These three are blanked whether or not a ship is left, and the crew texts end up empty
    // instead of the single space ResetWindow writes.
    SetText("DID_SHIPCLASS", "");
    SetText("DID_CRAWNAME", "");
    SetText("DID_CRAWCONDITION", "");
    for (int32_t i = 0; i < 36; ++i)
        m_aiShipStat[i] = 0;
}
