/*
 * Fills the ship information panel by writing named data items that the UI shows. ShowListRow
 * takes a row of the avatar's ship list, finds its hull and calls ShowShip, which writes the fixed
 * fields, both value pages and the icons before the panel is asked to open. The hull index and
 * slot are remembered, so CyclePage can refill a page later without a new selection. General
 * fields, resistances and icons come from the fleet window's ship, while the part sums on the
 * pages come from the inventory's preview ship for the same slot.
 */
#include "CAppSelectShipPopup.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "AppClassRules.h"
#include "AppItemKind.h"
#include "AppItemTables.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppPathManager.h"
#include "CAppShipData.h"
#include "CAppShipStatusWindow.h"
#include "CAppStringTable.h"
#include "CAppStructData.h"
#include "CAppUIManager.h"
#include "CAppUserShip.h"
#include "UIIconSet.h"
#include "UIStaticImage.h"

namespace
{
// Indexed by the left page number, as are the label rows below; the two must stay in step.
const char* const s_apcLeftTitles[2] = {"SHIPFRAMEABILITY1", "SHIPFRAMEABILITY2"};
// The null marks a line without a label: Key turns it into an empty text, and the first page
// leaves its fourth value empty to match.
const char* const s_aapcLeftLabels[2][4] = {{"TURNPOWER", "ACCELERATION", "DECELERATION", nullptr},
                                            {"ACROSSSAIL", "VERTICALSAIL", "BALANCE", "SHIPGUN"}};
// Right pages 0 to 2 share the attack labels; page 3 alone uses the defence labels.
const char* const s_apcRightTitles[4] = {"BOMBARDMENT", "SPECIAL", "SHOOTING", "DEF"};
const char* const s_apcAttackLabels[4] = {"PHATTACK", "BULLETLINKSPEED", "RANGE", "CRITICAL"};
const char* const s_apcDefenceLabels[4] = {"PHDEFENCE", "PROTECTION", "HPREC", "ENRECOVERY"};
// Part slot -> silhouette cell.
constexpr int32_t s_aiIconPositions[CAppSelectShipPopup::PART_CNT] = {12, 0, 6, 2, 8, 1, 7, 5, 11, 4, 3, 10, 9};

// Looks a key up in the string table. Without a table the key itself is shown, and a null key
// gives an empty text.
std::string Key(const char* pcKey)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    return pcKey ? (pkTable ? std::string(pkTable->GetString(pcKey)) : std::string(pcKey)) : std::string();
}

// The suffix is passed even when the format has no place for it, which printf-style functions
// ignore. The format must take a double first, and text beyond 63 characters is cut.
std::string Printf(const char* pcFormat, double dValue, const char* pcSuffix = "")
{
    char acText[64];
    std::snprintf(acText, sizeof acText, pcFormat, dValue, pcSuffix);
    return acText;
}

std::string Number(int32_t iValue)
{
    return std::to_string(iValue);
}

// Views the item record as a ship part record, so the kind must be one of the ship part kinds. An
// empty slot or a missing table manager gives null, which callers treat as no part.
const CAppShipItemRecord* ShipRecord(int32_t iKind, uint16_t usIndex)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    return pkTables && usIndex != CAppShipData::EMPTY_ITEM
               ? reinterpret_cast<const CAppShipItemRecord*>(pkTables->GetItemRecord(iKind, usIndex))
               : nullptr;
}

// The part item indexes of the slot's preview ship; false without one.
bool ReadPreviewParts(int32_t iSlot, uint16_t (&ausParts)[CAppSelectShipPopup::PART_CNT])
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    const CAppUserShip* pkShip = pkInventory ? pkInventory->GetPreviewShip(iSlot) : nullptr;
    if (!pkShip)
        return false;
    // Copied in part-slot order, so a part is later found by its slot and not by its item kind.
    for (int32_t i = 0; i < CAppSelectShipPopup::PART_CNT; ++i)
        ausParts[i] = pkShip->GetPartCode(i);
    return true;
}

// The fitted record of a part kind (10-21) among the part indexes.
const CAppShipItemRecord* FittedRecord(const uint16_t (&ausParts)[CAppSelectShipPopup::PART_CNT], int32_t iKind)
{
    // The kind is turned into a slot first, and the range test keeps a kind without a slot from
    // reading outside the array.
    const int32_t iSlot = GetShipPartSlot(iKind);
    return iSlot >= 0 && iSlot < CAppSelectShipPopup::PART_CNT ? ShipRecord(iKind, ausParts[iSlot]) : nullptr;
}

// The linked shell's record, or null.
const CAppAmmoItemRecord* ShellRecord()
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkInventory || !pkTables || pkInventory->GetShellLink() == CAppInventorySystem::NO_SHELL)
        return nullptr;
    return reinterpret_cast<const CAppAmmoItemRecord*>(
        pkTables->GetItemRecord(item_tbl_shell, pkInventory->GetShellLink()));
}

// The crew is looked up through the fleet window's ship, not the preview ship. No ship, no table
// manager or no crew aboard all give null.
const CAppCrewRecord* CrewRecordOf(int32_t iSlot)
{
    const CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
    const CAppShipData* pkShip = pkFleet ? pkFleet->GetShip(iSlot) : nullptr;
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkShip || !pkTables || pkShip->GetCrewID() == CAppShipData::NO_CREW)
        return nullptr;
    return pkTables->GetCrewRecord(pkShip->GetCrewID());
}
} // namespace

// The constructor stores the new object in ms_pkInstance itself, so the result of new needs no
// assignment here.
CAppSelectShipPopup* CAppSelectShipPopup::GetInstance()
{
    if (!ms_pkInstance)
        new CAppSelectShipPopup;
    return ms_pkInstance;
}

// Registers each data item under the name the other methods later use to write it. A name changed
// here has to change there too, since the link is by text alone.
CAppSelectShipPopup::CAppSelectShipPopup()
{
    ms_pkInstance = this;
    for (const char* pcName :
         {"DID_SHIPINFO_NAME", "DID_SHIPINFO_CLASSNAME", "DID_SHIPINFO_CRAWNAME", "DID_SHIPINFO_CRAWCONDITION"})
        m_kItems.Add(pcName, eSTRING, "-");
    for (const char* pcName :
         {"DID_SHIPINFO_MAXDURA", "DID_SHIPINFO_DURA", "DID_SHIPINFO_RPDURA", "DID_SHIPINFO_CURENERGY",
          "DID_SHIPINFO_MAXENERGY", "DID_SHIPINFO_NEEDLVLAND", "DID_SHIPINFO_NEEDLVSEA", "DID_SHIPINFO_SHIPCLEWNUMBER",
          "DID_SHIPINFO_BOMB", "DID_SHIPINFO_CRASH", "DID_SHIPINFO_PIERCING", "DID_SHIPINFO_DESTROY"})
        m_kItems.Add(pcName, eUINT);
    m_kItems.Add("DID_SHIPINFO_RPRATE", eSTRING, "0%");
    // The list gets one cell per part slot up front, because ShowShip places icons by cell number
    // and not by appending.
    if (auto* pkParts = static_cast<CAppIconListData*>(m_kItems.Add("DID_SHIPINFO_EQUIPPARTSICON", eICONLIST)))
        pkParts->SetSize(PART_CNT);
    if (auto* pkCrew = static_cast<CAppIconListData*>(m_kItems.Add("DID_SHIPINFO_CREWICON", eICONLIST)))
        pkCrew->SetSize(1);
    // Builds the label and value names for four lines on both sides; i = 2 gives
    // DID_SHIPPOPUP_COMBO_LTEXT2 and its three companions.
    for (int32_t i = 1; i <= 4; ++i)
        for (const char* pcFormat : {"DID_SHIPPOPUP_COMBO_LTEXT%d", "DID_SHIPPOPUP_COMBO_LDATA%d",
                                     "DID_SHIPPOPUP_COMBO_RTEXT%d", "DID_SHIPPOPUP_COMBO_RDATA%d"})
        {
            char acName[48];
            std::snprintf(acName, sizeof acName, pcFormat, i);
            m_kItems.Add(acName, eSTRING, "0");
        }
    m_kItems.Add("DID_SHIPPOPUP_COMBO_LEFTTITLE", eSTRING);
    m_kItems.Add("DID_SHIPPOPUP_COMBO_RIGHTTITLE", eSTRING);
    // These come last because they write into the items added above. CyclePage advances before it
    // writes, so the first page shown is the one after the member's starting value.
    CyclePage(0);
    CyclePage(1);
}

CAppSelectShipPopup::~CAppSelectShipPopup()
{
    m_kItems.RemoveAll();
}

// Translates a part slot into its cell in the silhouette: slot 0 gives cell 12 and slot 1 gives
// cell 0. A slot outside the table gives -1.
int32_t CAppSelectShipPopup::IconPositionOfPart(int32_t iPartSlot)
{
    return iPartSlot >= 0 && iPartSlot < PART_CNT ? s_aiIconPositions[iPartSlot] : -1;
}

// Looks up the two icon sets and cuts the silhouette picture into the part cells. ShowShip works
// without this, but then leaves the enabled state of the cells alone.
void CAppSelectShipPopup::BindControls()
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    UIObjectBase* pkCrew = pkUI ? pkUI->FindObject("UID_SELECTSHIP_CREW_ICONSET") : nullptr;
    UIObjectBase* pkParts = pkUI ? pkUI->FindObject("UID_SELECTSHIP_PARTITEM_ICONSET") : nullptr;
    // The kind is checked before the cast, so a control of another type under this name counts as
    // absent.
    m_spCrewIcons = pkCrew && NiIsKindOf(UIIconSet::ms_kTypeRecord, pkCrew) ? static_cast<UIIconSet*>(pkCrew) : nullptr;
    m_spPartIcons =
        pkParts && NiIsKindOf(UIIconSet::ms_kTypeRecord, pkParts) ? static_cast<UIIconSet*>(pkParts) : nullptr;
    if (!m_spPartIcons || !g_pkAppPathManager)
        return;
    NiRefString kPath;
    g_pkAppPathManager->GetLocalizedImagePath("shipinfo_silhouette.png", kPath);
    // Cells 0-6 in the first row of the picture, 7-12 in the second.
    for (int32_t i = 0; i < PART_CNT; ++i)
    {
        // Cell 9, for example, is the third of the second row: left is 2 * CELL_SIZE and top is
        // CELL_SIZE.
        const int16_t sLeft = static_cast<int16_t>(CELL_SIZE * (i < 7 ? i : i - 7));
        const int16_t sTop = static_cast<int16_t>(i < 7 ? 0 : CELL_SIZE);
        NiRefPtr<UIStaticImage> spCell = new UIStaticImage;
        // A cell whose picture part cannot be loaded keeps its former slot image; the others are
        // still set.
        if (spCell->SetImageFile(kPath.GetText(), sLeft, sTop, CELL_SIZE, CELL_SIZE))
            m_spPartIcons->SetSlotImage(static_cast<uint32_t>(i), spCell);
    }
}

void CAppSelectShipPopup::ShowShip(uint16_t usHull, int32_t iSlot)
{
    // Stored before the checks below, because CyclePage uses both values to refill a page.
    m_usHullIndex = usHull;
    m_iSlot = iSlot;
    const CAppShipItemRecord* pkHull = ShipRecord(item_tbl_ship_body, usHull);
    const CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
    const CAppShipData* pkShip = pkFleet ? pkFleet->GetShip(iSlot) : nullptr;
    // An unknown hull or an empty slot stops here, and the items keep their earlier contents.
    if (!pkHull || !pkShip)
        return;
    m_kItems.SetText("DID_SHIPINFO_NAME", pkShip->GetName());
    // The class field is a fixed array that may be full without a closing zero, so the length is
    // bounded by its size.
    const std::string kClass(pkHull->m_acClass, strnlen(pkHull->m_acClass, sizeof pkHull->m_acClass));
    m_kItems.SetText("DID_SHIPINFO_CLASSNAME", GetShipClassName(kClass.c_str()));
    m_kItems.SetText("DID_SHIPINFO_CRAWNAME", pkShip->GetCrewName());
    m_kItems.SetText("DID_SHIPINFO_CRAWCONDITION", pkShip->GetCrewStateText());
    m_kItems.SetUInt("DID_SHIPINFO_NEEDLVSEA", static_cast<uint32_t>(pkHull->m_iSeaLevel));
    const int32_t iMax = pkShip->GetMaxDurability();
    const int32_t iDurability = pkShip->GetCurDurability();
    m_kItems.SetUInt("DID_SHIPINFO_MAXDURA", static_cast<uint32_t>(iMax));
    // The maximum is written twice: as a number of its own and as the range of the current
    // durability. Energy is handled the same way.
    m_kItems.SetRange("DID_SHIPINFO_DURA", static_cast<uint32_t>(iMax));
    m_kItems.SetUInt("DID_SHIPINFO_DURA", static_cast<uint32_t>(iDurability));
    m_kItems.SetUInt("DID_SHIPINFO_RPDURA", static_cast<uint32_t>(pkShip->GetRPDurability()));
    m_kItems.SetUInt("DID_SHIPINFO_MAXENERGY", static_cast<uint32_t>(pkShip->GetMaxEnergy()));
    m_kItems.SetRange("DID_SHIPINFO_CURENERGY", static_cast<uint32_t>(pkShip->GetMaxEnergy()));
    m_kItems.SetUInt("DID_SHIPINFO_CURENERGY", static_cast<uint32_t>(pkShip->GetCurEnergy()));
    // The damaged share in percent: a maximum of 2000 with 1500 left gives 500 * 100 / 2000 = 25.
    // A zero maximum, or a current value at or above the maximum, gives 0 and avoids the division.
    const double dRate =
        iMax > 0 && iMax - iDurability > 0 ? static_cast<double>(iMax - iDurability) * 100.0 / iMax : 0.0;
    m_kItems.SetText("DID_SHIPINFO_RPRATE", Printf("%.0f", dRate).c_str());
    m_kItems.SetUInt("DID_SHIPINFO_SHIPCLEWNUMBER", static_cast<uint32_t>(pkHull->m_iCrewNeeded));

    // Sums in the order explosion, ramming, piercing, destruction, which the four writes after the
    // loop rely on.
    int32_t aiResist[4] = {};
    for (int32_t iKind = item_tbl_ship_body; iKind <= item_tbl_ship_flag; ++iKind)
    {
        const int32_t iPart = GetShipPartSlot(iKind);
        // The slot test comes before the part is read, and an empty slot yields no record and adds
        // nothing.
        if (const CAppShipItemRecord* pkPart =
                iPart < PART_CNT ? ShipRecord(iKind, pkShip->GetPartItem(iPart)) : nullptr)
        {
            aiResist[0] += pkPart->m_iExplosionResistance;
            aiResist[1] += pkPart->m_iRammingResistance;
            aiResist[2] += pkPart->m_iPiercingResistance;
            aiResist[3] += pkPart->m_iDestructionResistance;
        }
    }
    m_kItems.SetUInt("DID_SHIPINFO_BOMB", static_cast<uint32_t>(aiResist[0]));
    m_kItems.SetUInt("DID_SHIPINFO_CRASH", static_cast<uint32_t>(aiResist[1]));
    m_kItems.SetUInt("DID_SHIPINFO_PIERCING", static_cast<uint32_t>(aiResist[2]));
    m_kItems.SetUInt("DID_SHIPINFO_DESTROY", static_cast<uint32_t>(aiResist[3]));
    // The pages keep their current number here; only their values are renewed for the new ship.
    RefreshLeftPage(usHull, iSlot);
    RefreshRightPage(usHull, iSlot);

    auto* pkPartIcons = static_cast<CAppIconListData*>(m_kItems.Find("DID_SHIPINFO_EQUIPPARTSICON"));
    // Cleared first, because the loop below skips empty parts and would otherwise leave the last
    // ship's icons in their cells.
    if (pkPartIcons)
        pkPartIcons->RemoveAll();
    for (int32_t iKind = item_tbl_ship_body; pkPartIcons && iKind <= item_tbl_ship_flag; ++iKind)
    {
        const int32_t iPart = GetShipPartSlot(iKind);
        const uint16_t usItem =
            iPart < PART_CNT ? pkShip->GetPartItem(iPart) : static_cast<uint16_t>(CAppShipData::EMPTY_ITEM);
        if (usItem == CAppShipData::EMPTY_ITEM)
            continue;
        CAppIconData* pkIcon = CAppInventorySystem::MakeTypeIcon(iKind, static_cast<int16_t>(usItem), 1, 0);
        if (!pkIcon)
            continue;
        // The icon carries the part's fusion count as its info byte, next to the options set
        // below.
        pkIcon->SetInfoByte(static_cast<uint8_t>(pkShip->GetPartFusionCount(iPart)));
        for (int32_t iOption = 0; iOption < CAppShipData::FUSION_OPTION_CNT; ++iOption)
        {
            int32_t aiFirst[2] = {0, 0};
            int32_t iSecond = 0, iThird = 0, iFourth = 0;
            // An option is copied only if the ship reports one for this part, but its extra value
            // is set to 0 either way.
            if (pkShip->GetPartFusionOption(iOption, iPart, aiFirst, iSecond, iThird, iFourth))
                pkIcon->SetOption(static_cast<uint32_t>(iOption), aiFirst[0], aiFirst[1], iSecond, iThird,
                                  static_cast<uint32_t>(iFourth));
            pkIcon->SetOptionExtra(static_cast<uint32_t>(iOption), 0);
        }
        pkIcon->SetBlocked(true);
        const int32_t iPosition = IconPositionOfPart(iPart);
        // The list owns the icon once SetAt succeeds; on failure it still belongs to this method
        // and must be deleted.
        if (!pkPartIcons->SetAt(static_cast<uint32_t>(iPosition), pkIcon))
            delete pkIcon;
        // The enabled state is renewed only for cells whose part reached this point with an icon.
        if (m_spPartIcons)
            m_spPartIcons->SetSlotEnabled(static_cast<uint32_t>(iPosition), pkShip->HasSlot(iPart));
    }

    auto* pkCrewIcons = static_cast<CAppIconListData*>(m_kItems.Find("DID_SHIPINFO_CREWICON"));
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkCrewIcons)
        return;
    pkCrewIcons->RemoveAll();
    // Read only with a crew aboard. Without a record the method ends below, and the crew list,
    // already cleared, stays empty.
    const CAppItemResRecord* pkCrewRes = pkTables && pkShip->GetCrewID() != CAppShipData::NO_CREW
                                             ? pkTables->GetCrewResRecord(pkShip->GetCrewID())
                                             : nullptr;
    if (!pkCrewRes)
        return;
    CAppIconData* pkIcon = new CAppIconData(-1);
    // At most 8 characters are taken, so a name that fills them needs no closing zero.
    const std::string kIcon(pkCrewRes->m_acIcon, strnlen(pkCrewRes->m_acIcon, 8));
    pkIcon->SetIcon(kIcon.c_str(), 1, -1, 0);
    CAppIconItemInfo kInfo;
    // Reset comes before the assignments, so that fields not named here hold its values instead of
    // leftovers.
    kInfo.Reset();
    kInfo.m_iKind = 5;
    kInfo.m_ausWords[0] = pkShip->GetCrewID();
    kInfo.m_iValue = 57;
    pkIcon->SetItemInfo(kInfo);
    // The same ownership rule as for the part icons: a refused icon is deleted here.
    if (!pkCrewIcons->SetAt(0, pkIcon))
        delete pkIcon;
}

// Moves one side on by a page, then rewrites its title, labels and values. The left side
// alternates between 0 and 1; the right runs 0, 1, 2, 3 and back to 0. Any side other than 0 or 1
// changes nothing.
void CAppSelectShipPopup::CyclePage(int32_t iSide)
{
    char acName[48];
    if (iSide == 0)
    {
        m_iLeftPage = m_iLeftPage >= 1 ? 0 : m_iLeftPage + 1;
        m_kItems.SetText("DID_SHIPPOPUP_COMBO_LEFTTITLE", Key(s_apcLeftTitles[m_iLeftPage]).c_str());
        for (int32_t i = 0; i < 4; ++i)
        {
            std::snprintf(acName, sizeof acName, "DID_SHIPPOPUP_COMBO_LTEXT%d", i + 1);
            m_kItems.SetText(acName, Key(s_aapcLeftLabels[m_iLeftPage][i]).c_str());
        }
        // Until ShowShip has stored a hull there is no ship to read, so only title and labels
        // change.
        if (m_usHullIndex != NO_HULL)
            RefreshLeftPage(m_usHullIndex, m_iSlot);
    }
    else if (iSide == 1)
    {
        m_iRightPage = m_iRightPage >= 3 ? 0 : m_iRightPage + 1;
        m_kItems.SetText("DID_SHIPPOPUP_COMBO_RIGHTTITLE", Key(s_apcRightTitles[m_iRightPage]).c_str());
        // The label set has to match the branch RefreshRightPage takes for the same page, or
        // values would stand beside the wrong names.
        const char* const* apcLabels = m_iRightPage == 3 ? s_apcDefenceLabels : s_apcAttackLabels;
        for (int32_t i = 0; i < 4; ++i)
        {
            std::snprintf(acName, sizeof acName, "DID_SHIPPOPUP_COMBO_RTEXT%d", i + 1);
            m_kItems.SetText(acName, Key(apcLabels[i]).c_str());
        }
        if (m_usHullIndex != NO_HULL)
            RefreshRightPage(m_usHullIndex, m_iSlot);
    }
}

// Adds up the sailing values of the preview ship's parts and writes those the current page shows.
// The hull index serves only the gun counts of the second page.
void CAppSelectShipPopup::RefreshLeftPage(uint16_t usHull, int32_t iSlot)
{
    uint16_t ausParts[PART_CNT];
    // Without a preview ship the earlier values stay in place.
    if (!ReadPreviewParts(iSlot, ausParts))
        return;
    float fTurn = 0.0f, fAcceleration = 0.0f, fDeceleration = 0.0f;
    int32_t iAcross = 0, iVertical = 0, iBalance = 0;
    // This sum ends at the anchor kind, unlike the resistance and defence sums, which run to the
    // flag kind.
    for (int32_t iKind = item_tbl_ship_body; iKind <= item_tbl_ship_anchor; ++iKind)
    {
        if (const CAppShipItemRecord* pkPart = FittedRecord(ausParts, iKind))
        {
            fTurn += pkPart->m_fTurning;
            fAcceleration += pkPart->m_fAcceleration;
            fDeceleration += pkPart->m_fStopping;
            iAcross += pkPart->m_iSquareSail;
            iVertical += pkPart->m_iForeAftSail;
            iBalance += pkPart->m_iBalance;
        }
    }
    // The linked shell also weighs on the balance, so the figure can change without any part being
    // replaced.
    if (const CAppAmmoItemRecord* pkShell = ShellRecord())
        iBalance += pkShell->m_iExtraBalance;
    std::string akValues[4];
    if (m_iLeftPage == 0)
    {
        akValues[0] = Printf("%.1f", fTurn);
        // The sums are in tenths: 45 is shown as 4.5. Turning is shown undivided.
        akValues[1] = Printf("%.1f", fAcceleration / 10.0f);
        akValues[2] = Printf("%.1f", fDeceleration / 10.0f);
    }
    else
    {
        const CAppShipItemRecord* pkHull = ShipRecord(item_tbl_ship_body, usHull);
        akValues[0] = Number(iAcross);
        akValues[1] = Number(iVertical);
        akValues[2] = Number(iBalance);
        // Bow guns come before broadside guns, so 2 and 12 read as 2/12; a hull without a record
        // shows 0/0.
        akValues[3] = pkHull ? Number(pkHull->m_iBowGuns) + "/" + Number(pkHull->m_iBroadsideGuns) : "0/0";
    }
    char acName[48];
    for (int32_t i = 0; i < 4; ++i)
    {
        std::snprintf(acName, sizeof acName, "DID_SHIPPOPUP_COMBO_LDATA%d", i + 1);
        m_kItems.SetText(acName, akValues[i].c_str());
    }
}

// Fills the attack or defence page from the slot alone; the hull index is not used. Pages 0 and 1
// read a fitted weapon, page 2 the crew, and page 3 sums all parts.
void CAppSelectShipPopup::RefreshRightPage(uint16_t, int32_t iSlot)
{
    uint16_t ausParts[PART_CNT];
    if (!ReadPreviewParts(iSlot, ausParts) || m_iRightPage < 0 || m_iRightPage > 3)
        return;
    // These zeros remain when the page's weapon or crew is missing, so values of an earlier ship
    // do not linger.
    std::string akValues[4] = {"0", "0", "0", "0"};
    // Attack, interval (ms), range (tenths), critical in the page's formats.
    auto Attack = [&akValues](int32_t iAttack, int32_t iInterval, int32_t iRange, int32_t iCritical)
    {
        akValues[0] = Number(iAttack);
        // An interval of 3000 ms gives 3 followed by the table's text for seconds, and a range of
        // 1250 gives 125m.
        akValues[1] = Printf("%.0f%s", iInterval / 1000.0, Key("SECOND").c_str());
        akValues[2] = Printf("%.0fm", iRange / 10.0);
        akValues[3] = Number(iCritical) + "%";
    };
    if (m_iRightPage == 0 || m_iRightPage == 1)
    {
        const int32_t iKind = m_iRightPage == 0 ? item_tbl_ship_nweapon : item_tbl_ship_cweapon;
        if (const CAppShipItemRecord* pkPart = FittedRecord(ausParts, iKind))
        {
            // Only page 0 adds the linked shell's attack: a weapon with 100 and a shell with 20
            // show 120. On page 1 the weapon's own attack stands alone.
            const CAppAmmoItemRecord* pkShell = m_iRightPage == 0 ? ShellRecord() : nullptr;
            Attack(pkPart->m_iAttack + (pkShell ? pkShell->m_iPhysicalAttack : 0), pkPart->m_iAttackDelayMs,
                   pkPart->m_iMaxRange, pkPart->m_iCritical);
        }
    }
    else if (m_iRightPage == 2)
    {
        // The shooting values belong to the crew, so no fitted part takes part in them.
        if (const CAppCrewRecord* pkCrew = CrewRecordOf(iSlot))
            Attack(pkCrew->m_iGunAttack, pkCrew->m_iGunReloadMs, pkCrew->m_iGunMaxRange, pkCrew->m_iGunCritical);
    }
    else
    {
        int32_t iDefence = 0, iProtection = 0, iRecovery = 0;
        for (int32_t iKind = item_tbl_ship_body; iKind <= item_tbl_ship_flag; ++iKind)
        {
            if (const CAppShipItemRecord* pkPart = FittedRecord(ausParts, iKind))
            {
                iDefence += pkPart->m_iPhysicalDefence;
                iProtection += pkPart->m_iArmour;
                iRecovery += pkPart->m_iENRegen;
            }
        }
        const CAppCrewRecord* pkCrew = CrewRecordOf(iSlot);
        akValues[0] = Number(iDefence);
        akValues[1] = Number(iProtection);
        // Durability recovery comes from the crew record, while the energy recovery below is the
        // sum over the parts.
        akValues[2] = pkCrew ? Number(pkCrew->m_iShipHPRecovery) : "0";
        akValues[3] = Number(iRecovery);
    }
    char acName[48];
    for (int32_t i = 0; i < 4; ++i)
    {
        std::snprintf(acName, sizeof acName, "DID_SHIPPOPUP_COMBO_RDATA%d", i + 1);
        m_kItems.SetText(acName, akValues[i].c_str());
    }
}

// The row number serves twice: as the index in the ship list and as the fleet slot, so both must
// be in the same order.
void CAppSelectShipPopup::ShowListRow(int32_t iRow)
{
    const CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    auto* pkList = pkRegistry ? static_cast<CAppStructListData*>(pkRegistry->Find("DID_AVATAR_HAVESHIPLIST")) : nullptr;
    // The sign is tested before the cast, since -1 would turn into a huge unsigned index.
    const CAppStructData* pkRow = pkList && iRow >= 0 ? pkList->GetAt(static_cast<uint32_t>(iRow)) : nullptr;
    if (!pkFleet || !pkRow || pkFleet->IsSlotWithoutShip(iRow))
        return;
    const CAppDataItem* pkIcon = pkRow->GetMember(1);
    // The member's type is checked first, because the cast to an icon below is unchecked.
    if (!pkIcon || !pkIcon->IsDataType(eICON))
        return;
    // The first word of the icon's item info is used as the hull's item index.
    const uint16_t usHull = static_cast<const CAppIconData*>(pkIcon)->GetItemInfo().m_ausWords[0];
    // The items are filled before the show command is posted, so the panel has its values when the
    // command runs.
    GetInstance()->ShowShip(usHull, iRow);
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    if (CAppCommandBase* pkCommand = pkCommands ? pkCommands->CreateCommand("CID_UISHOW") : nullptr)
    {
        pkCommand->SetArgument("UID_SHIPINFO_VIEW");
        CAppCommandQueue::GetInstance()->Post(0, pkCommand);
    }
}
