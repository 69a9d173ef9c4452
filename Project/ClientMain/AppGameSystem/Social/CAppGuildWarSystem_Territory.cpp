// The guild-war system's territory, tax, ranking and reservation messages and the operations of its windows'
// commands.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "AppLog.h"
#include "CAppGuildWarSystem.h"
#include "CAppGuildWarWorld.h"
#include "CAppGuildWire.h"
#include "CGWTerritoryData.h"

namespace
{
// The one record type for which GetGuardHeadInfo gives a guild name and emblem.
constexpr std::int32_t GW_GUARD_RECORD_TYPE = 34;

// Reads a fixed-size name that may lack its terminator. An 8-byte field holding "AB" and a zero
// gives two characters; eight non-zero bytes give all eight, because memchr then finds no end and
// the field size is used. A field outside the message gives an empty text.
std::string GWTerritoryFieldText(const CAppGuildWire& kWire, std::uint32_t uiOffset, std::uint32_t uiSize)
{
    if (!kWire.Holds(uiOffset, 1, uiSize))
        return {};
    const char* pcField = kWire.At(uiOffset);
    const auto* pcEnd = static_cast<const char*>(std::memchr(pcField, 0, uiSize));
    return std::string(pcField, pcEnd ? static_cast<std::size_t>(pcEnd - pcField) : uiSize);
}

// Copies the bit pattern instead of converting the number: 0x3F800000 becomes 1.0f, not a value
// near one billion. memcpy is used because reading the integer through a float pointer is
// undefined in C++.
float GWTerritoryFloatAt(const CAppGuildWire& kWire, std::uint32_t uiOffset)
{
    std::uint32_t uiBits = 0;
    kWire.U32(uiOffset, uiBits);
    float fValue = 0.0f;
    std::memcpy(&fValue, &uiBits, sizeof(fValue));
    return fValue;
}

// Inserts the arguments as ready text, whichever of the three letters stands in the format:
// "%d:%d" with "20" and "30" gives "20:30". A placeholder without an argument vanishes and surplus
// arguments are ignored. Other uses of the percent sign, such as "%02d" or one at the end, are
// copied unchanged.
std::string GWFormatText(const std::string& kFormat, const std::vector<std::string>& kArgs)
{
    // "%d" / "%s" / "%u" placeholders take the arguments in order.
    std::string kOut;
    std::size_t uiArg = 0;
    for (std::size_t i = 0; i < kFormat.size(); ++i)
    {
        if (kFormat[i] == '%' && i + 1 < kFormat.size() && std::strchr("dsu", kFormat[i + 1]))
        {
            if (uiArg < kArgs.size())
                kOut += kArgs[uiArg++];
            // Steps over the letter; the loop's own increment passes only the percent sign.
            ++i;
            continue;
        }
        kOut += kFormat[i];
    }
    return kOut;
}
} // namespace

// As in the other handlers here, false means a field could not be read, and true means the message
// was dealt with, even if it changed nothing. The five leading values are result, territory,
// minimum and maximum members and time limit; the guild name starts at 20 and the tax rate is at
// 60.
bool CAppGuildWarSystem::OnTerritoryInfo(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildWire kWire(pMsg, uiLength);
    std::uint32_t auiValues[5] = {};
    for (std::uint32_t i = 0; i < 5; ++i)
        if (!kWire.U32(4 * i, auiValues[i]))
            return false;
    std::string kGuild;
    std::uint32_t uiRate = 0;
    if (!kWire.Text(20, 20, kGuild) || !kWire.U32(60, uiRate))
        return false;
    CGWTerritoryData* pkData = CGWTerritoryData::GetInstance();
    // A non-zero result or an unknown territory leaves the records and the window as they were.
    if (auiValues[0] != 0 || !pkData || !pkData->GetTerritory(auiValues[1]))
        return true;
    CGWTerritoryRecord& kTerritory = *pkData->GetTerritory(auiValues[1]);
    kTerritory.m_uiMinMembers = auiValues[2];
    kTerritory.m_uiMaxMembers = auiValues[3];
    kTerritory.m_uiTimeLimit = auiValues[4];
    kTerritory.m_kConquerGuild = kGuild;
    pkData->GetOwner(auiValues[1])->m_uiTaxRate = uiRate;
    // The window gets the limit divided by 60 with the remainder dropped, so 1830 is shown as 30.
    // The record keeps the undivided value.
    if (m_pkForms)
        m_pkForms->ShowTerritoryInfo(auiValues[2], auiValues[3], auiValues[4] / 60, kTerritory.m_kMapImage, kGuild,
                                     uiRate);
    return true;
}

// Fills a local record first and copies it over the stored one as a whole, so a message that is
// too short cannot leave a half-updated owner.
bool CAppGuildWarSystem::OnTaxInfo(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildWire kWire(pMsg, uiLength);
    std::uint32_t uiTerritory = 0;
    CGWOwnerRecord kOwner;
    if (!kWire.U32(0, uiTerritory) || !kWire.Text(4, 20, kOwner.m_kGuildName) || !kWire.U32(44, kOwner.m_uiEmblem) ||
        !kWire.U32(48, kOwner.m_uiTaxRate) || !kWire.U32(52, kOwner.m_uiNewTaxRate) ||
        !kWire.U32(56, kOwner.m_uiMoney) || !kWire.U32(60, kOwner.m_uiMaxTaxRate))
        return false;
    WriteLog("guild war: RESULT_I_WANT_TAX_INFO");
    CGWTerritoryData* pkData = CGWTerritoryData::GetInstance();
    if (!pkData || !pkData->GetOwner(uiTerritory))
        return true;
    *pkData->GetOwner(uiTerritory) = kOwner;
    // GetGuardHeadInfo takes the guild name and emblem from the owner record, so the guards' heads
    // have to be refreshed after it is replaced.
    if (CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get())
        pkWorld->RefreshGuardHeads();
    return true;
}

// Stores the rate as the new tax rate and leaves m_uiTaxRate, the current one, untouched. The
// value at offset 4 is skipped.
bool CAppGuildWarSystem::OnTaxRateChanged(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildWire kWire(pMsg, uiLength);
    std::uint32_t uiTerritory = 0;
    std::uint32_t uiRate = 0;
    if (!kWire.U32(0, uiTerritory) || !kWire.U32(8, uiRate))
        return false;
    WriteLog("guild war: RESULT_I_WANT_TAX_RATE_CHANGE");
    CGWTerritoryData* pkData = CGWTerritoryData::GetInstance();
    if (!pkData || !pkData->GetOwner(uiTerritory))
        return true;
    pkData->GetOwner(uiTerritory)->m_uiNewTaxRate = uiRate;
    if (m_pkForms)
        m_pkForms->SetManageChangeRate(uiRate);
    return true;
}

bool CAppGuildWarSystem::OnTaxDrawnOut(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildWire kWire(pMsg, uiLength);
    std::uint32_t uiTerritory = 0;
    std::uint32_t uiMoney = 0;
    if (!kWire.U32(0, uiTerritory) || !kWire.U32(8, uiMoney))
        return false;
    WriteLog("guild war: RESULT_I_WANT_TAX_DRAWOUT");
    CGWTerritoryData* pkData = CGWTerritoryData::GetInstance();
    if (!pkData || !pkData->GetOwner(uiTerritory))
        return true;
    // The message's amount replaces the stored one; nothing is subtracted here. Once it is 0,
    // CollectTaxMoney sends no further request.
    pkData->GetOwner(uiTerritory)->m_uiMoney = uiMoney;
    if (m_pkForms)
        m_pkForms->SetManageMoney(uiMoney);
    if (CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get())
        pkWorld->ShowBox(" ", "SEND_DRAWOUT_TAX_MAIL", true);
    return true;
}

// Value i belongs to territory i. All four are read before the first is stored, so a short message
// changes none of them.
bool CAppGuildWarSystem::OnTaxRates(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildWire kWire(pMsg, uiLength);
    std::uint32_t auiRates[4] = {};
    for (std::uint32_t i = 0; i < 4; ++i)
        if (!kWire.U32(4 * i, auiRates[i]))
            return false;
    if (CGWTerritoryData* pkData = CGWTerritoryData::GetInstance())
        for (std::uint32_t i = 0; i < 4; ++i)
            pkData->GetOwner(i)->m_uiTaxRate = auiRates[i];
    return true;
}

// The table is laid out by column: ten names of 40 bytes from 4, then ten 4-byte values each from
// 444, 484 and 524. Entry 2 thus has its name at 84 and its points at 452. The count at 564
// follows the whole table, so a message long enough for the count also holds every entry.
bool CAppGuildWarSystem::OnRanking(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildWire kWire(pMsg, uiLength);
    std::uint32_t uiTerritory = 0;
    std::uint32_t uiCount = 0;
    if (!kWire.U32(0, uiTerritory) || !kWire.U32(564, uiCount))
        return false;
    CGWTerritoryData* pkData = CGWTerritoryData::GetInstance();
    if (!pkData || !pkData->GetRanking(uiTerritory))
        return true;
    // The record holds ten entries; a larger count is cut to them.
    uiCount = std::min<std::uint32_t>(uiCount, CGWTerritoryData::RANKING_MAX);
    std::vector<CGWRankEntry>& kList = *pkData->GetRanking(uiTerritory);
    // The new list replaces the old one. A count of 0 leaves it empty, and the window is still
    // shown with it.
    kList.clear();
    for (std::uint32_t i = 0; i < uiCount; ++i)
    {
        CGWRankEntry kEntry;
        kWire.Text(4 + 40 * i, 20, kEntry.m_kGuildName);
        kWire.U32(444 + 4 * i, kEntry.m_uiPoints);
        kWire.U32(484 + 4 * i, kEntry.m_uiValue);
        kWire.U32(524 + 4 * i, kEntry.m_uiEmblem);
        kList.push_back(kEntry);
    }
    if (m_pkForms)
        m_pkForms->ShowRanking(kList);
    return true;
}

// Result 0 stores the reservation and brings up its button, which appears even without a world
// object. Other results change no data and just open the failure box; result 1 differs from the
// rest in the box's last argument alone.
bool CAppGuildWarSystem::OnReservationResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildWire kWire(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint32_t uiTerritory = 0;
    std::uint16_t usHour = 0;
    std::uint16_t usMinute = 0;
    if (!kWire.U32(0, uiResult) || !kWire.U32(4, uiTerritory) || !kWire.U16(8, usHour) || !kWire.U16(10, usMinute))
        return false;
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    if (uiResult == 0)
    {
        if (CGWTerritoryData* pkData = CGWTerritoryData::GetInstance())
        {
            CGWReservation& kReservation = pkData->GetReservation();
            // State 0 makes ShowReservationInfo show the starting time; OnCallIn later sets 1,
            // which makes it show the join box.
            kReservation.m_uiState = 0;
            kReservation.m_uiTerritory = uiTerritory;
            kReservation.m_sHour = static_cast<std::int16_t>(usHour);
            kReservation.m_sMinute = static_cast<std::int16_t>(usMinute);
        }
        if (pkWorld)
        {
            pkWorld->PlaySoundFile("ac_wear00.mp3");
            pkWorld->ShowBox(" ", "SUCCESS_RESERVATION", false);
        }
        ShowReservationButton(true);
    }
    else if (pkWorld)
        pkWorld->ShowBox("FAILURE", "GW_NOTRESERVATION", uiResult != 1);
    return true;
}

// Takes over a reservation as the server reports it, without the sound and box of
// OnReservationResult.
bool CAppGuildWarSystem::OnReservationState(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildWire kWire(pMsg, uiLength);
    std::uint32_t uiTerritory = 0;
    std::uint16_t usHour = 0;
    std::uint16_t usMinute = 0;
    if (!kWire.U32(0, uiTerritory) || !kWire.U16(4, usHour) || !kWire.U16(6, usMinute))
        return false;
    if (CGWTerritoryData* pkData = CGWTerritoryData::GetInstance())
    {
        CGWReservation& kReservation = pkData->GetReservation();
        kReservation.m_uiTerritory = uiTerritory;
        kReservation.m_sHour = static_cast<std::int16_t>(usHour);
        kReservation.m_sMinute = static_cast<std::int16_t>(usMinute);
        // NO_TERRITORY is stored along with the time, but the state and the button stay as they
        // are.
        if (uiTerritory == CGWTerritoryData::NO_TERRITORY)
            return true;
        kReservation.m_uiState = 0;
    }
    // Tested again because the block above, with its early return, is skipped when there is no
    // territory data.
    if (uiTerritory != CGWTerritoryData::NO_TERRITORY)
        ShowReservationButton(true);
    return true;
}

// Reasons 0 to 3 drop the reservation and hide the button; a larger value is ignored entirely. On
// the war stage the player is sent home without a box. Elsewhere reasons 0 and 3 have their own
// texts, while 1 and 2 pass silently.
bool CAppGuildWarSystem::OnReservationCancel(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildWire kWire(pMsg, uiLength);
    std::uint32_t uiReason = 0;
    if (!kWire.U32(0, uiReason))
        return false;
    if (uiReason > 3)
        return true;
    if (CGWTerritoryData* pkData = CGWTerritoryData::GetInstance())
        pkData->ResetReservation();
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    if (pkWorld && pkWorld->IsPortWarStage())
        WarpHome();
    else if (pkWorld && uiReason == 0)
        pkWorld->ShowBox(" ", "CANCEL_RESERVATION", false);
    else if (pkWorld && uiReason == 3)
        pkWorld->ShowBox(" ", "NO_BATTLE_FEW_GUILDNUM", false);
    ShowReservationButton(false);
    return true;
}

// Turns a reservation into a call to battle. It stores the portal pairs that StepPortal uses for
// the way there and back, the three wall values and the three phase lengths. The length at 68 is
// the last field read, so a message that holds it also holds the names and wall values before it.
bool CAppGuildWarSystem::OnCallIn(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildWire kWire(pMsg, uiLength);
    std::uint32_t uiTerritory = 0;
    std::uint32_t uiSide = 0;
    std::uint32_t auiLengths[3] = {};
    if (!kWire.U32(0, uiTerritory) || !kWire.U32(4, uiSide) || !kWire.U32(60, auiLengths[0]) ||
        !kWire.U32(64, auiLengths[1]) || !kWire.U32(68, auiLengths[2]))
        return false;
    ShowReservationButton(true);
    if (CGWTerritoryData* pkData = CGWTerritoryData::GetInstance())
    {
        CGWReservation& kReservation = pkData->GetReservation();
        // Must be set before ShowReservationInfo runs below, which picks the join box by this
        // state.
        kReservation.m_uiState = 1;
        kReservation.m_uiTerritory = uiTerritory;
        kReservation.m_uiSide = uiSide;
        // The names fill their char[8] and char[12] fields, terminated or not.
        kReservation.m_kBattleGroup = GWTerritoryFieldText(kWire, 8, 8);
        kReservation.m_kBattlePortal = GWTerritoryFieldText(kWire, 16, 12);
        kReservation.m_kHomeGroup = GWTerritoryFieldText(kWire, 28, 8);
        kReservation.m_kHomePortal = GWTerritoryFieldText(kWire, 36, 12);
        for (std::uint32_t i = 0; i < 3; ++i)
            kReservation.m_afWall[i] = GWTerritoryFloatAt(kWire, 48 + 4 * i);
        kReservation.m_fStartWait = static_cast<float>(auiLengths[0]);
        kReservation.m_fBattleLength = static_cast<float>(auiLengths[1]);
        kReservation.m_fAfterLength = static_cast<float>(auiLengths[2]);
    }
    // The lengths are kept a second time as whole numbers in the system itself, and these are set
    // even when there is no territory data.
    m_iStartWait = static_cast<std::int32_t>(auiLengths[0]);
    m_iBattleLength = static_cast<std::int32_t>(auiLengths[1]);
    m_iAfterLength = static_cast<std::int32_t>(auiLengths[2]);
    ShowReservationInfo();
    if (CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get())
        pkWorld->PlayEventSound("gw_enter_call");
    return true;
}

// Replaces the way home during a war: 8 bytes of group, then 12 of portal name. In any other mode
// the message is accepted but has no effect, so it cannot alter the pair while a home switch is
// running.
bool CAppGuildWarSystem::OnHomePortal(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildWire kWire(pMsg, uiLength);
    if (!kWire.Holds(0, 1, 20))
        return false;
    if (m_iMode != eModeInWar)
        return true;
    const std::string kGroup = GWTerritoryFieldText(kWire, 0, 8);
    const std::string kPortal = GWTerritoryFieldText(kWire, 8, 12);
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    std::uint16_t usID = 0;
    // The lookup only tests that the pair exists; the ID is not used, as StepPortal looks it up
    // again when the player leaves. Storing an unknown pair would make that later switch fail.
    if (pkWorld && pkWorld->FindPortal(kGroup, kPortal, usID))
    {
        if (CGWTerritoryData* pkData = CGWTerritoryData::GetInstance())
        {
            pkData->GetReservation().m_kHomeGroup = kGroup;
            pkData->GetReservation().m_kHomePortal = kPortal;
        }
        return true;
    }
    // Reached when the pair is unknown or there is no world object. The new pair has not been
    // stored, so the switch uses the one already in the reservation.
    WarpHome();
    return true;
}

// Drops the reservation and its button, without a box and without changing the mode.
void CAppGuildWarSystem::OnBattleServerDead()
{
    ShowReservationButton(false);
    if (CGWTerritoryData* pkData = CGWTerritoryData::GetInstance())
        pkData->ResetReservation();
}

// Picks the window by the reservation's state: 0 gives the box with the starting time, 1 the
// invitation to join, and any other state shows nothing.
void CAppGuildWarSystem::ShowReservationInfo()
{
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    CGWTerritoryData* pkData = CGWTerritoryData::GetInstance();
    if (!pkWorld || !pkData || !m_pkForms)
        return;
    const CGWReservation& kReservation = pkData->GetReservation();
    if (kReservation.m_uiState == 0)
    {
        const CGWTerritoryRecord* pkTerritory = pkData->GetTerritory(kReservation.m_uiTerritory);
        const std::string kTitle = pkTerritory ? pkWorld->GetText(pkTerritory->m_kRequestKey.c_str()) : "";
        // The numbers are inserted without padding, so five past eight in the evening arrives as
        // "20" and "5".
        const std::string kText =
            GWFormatText(pkWorld->GetText("BATTLE_START_CLOCK"),
                         {std::to_string(kReservation.m_sHour), std::to_string(kReservation.m_sMinute)});
        m_pkForms->ShowReservationBox(kTitle, kText);
    }
    else if (kReservation.m_uiState == 1)
    {
        // The box of state 0 may still be open from before the call; it is closed so that the join
        // box replaces it.
        m_pkForms->ShowForm(CAppGuildWarForms::eReservateBox, false);
        const char* pcHarbour = CGWTerritoryData::GetHarbourKey(kReservation.m_uiTerritory);
        // An empty key skips the text lookup and leaves the harbour's name empty in the message.
        const std::string kHarbour = *pcHarbour ? pkWorld->GetText(pcHarbour) : std::string();
        m_pkForms->ShowJoinBox(pkWorld->GetText("GW_START"),
                               GWFormatText(pkWorld->GetText("GW_SYSTEM_MSG_MATCH"), {kHarbour}));
    }
}

// Sends the request and opens nothing itself; the window appears when OnTerritoryInfo handles the
// answer.
void CAppGuildWarSystem::OpenInfo()
{
    if (CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get())
        pkWorld->SendRequestTerritoryInfo(pkWorld->GetTownTerritory());
}

// Likewise, the list is shown by OnRanking once the answer is in.
void CAppGuildWarSystem::OpenRanking()
{
    if (CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get())
        pkWorld->SendRequestRanking(pkWorld->GetTownTerritory());
}

// Works on the owner record already stored, which OnTaxInfo fills, and sends no request. Each of
// the two refusals has its own box. True means access was granted, even if there are no forms to
// open.
bool CAppGuildWarSystem::OpenManage()
{
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    CGWTerritoryData* pkData = CGWTerritoryData::GetInstance();
    if (!pkWorld || !pkData)
        return false;
    const std::uint32_t uiTerritory = pkWorld->GetTownTerritory();
    switch (pkData->CheckManageAccess(uiTerritory, pkWorld->GetOwnGuildName(), pkWorld->GetOwnGuildGrade()))
    {
    case CGWTerritoryData::eManageNoAuthority:
        pkWorld->ShowBox("FAILURE", "GW_NO_AUTHORY_DRAWOUT_TAX", true);
        return false;
    case CGWTerritoryData::eManageNotTheLeader:
        pkWorld->ShowBox("FAILURE", "GW_NO_AUTHORY_OPEN_TAX_INFO", true);
        return false;
    default:
        break;
    }
    const CGWOwnerRecord& kOwner = *pkData->GetOwner(uiTerritory);
    if (m_pkForms)
        m_pkForms->OpenManage(kOwner.m_uiTaxRate, kOwner.m_uiNewTaxRate, kOwner.m_uiMoney, kOwner.m_uiMaxTaxRate);
    return true;
}

// Checks the rate against the stored record before sending, so a refused rate costs no message. An
// accepted one is not stored here: the record and window change when OnTaxRateChanged handles the
// answer.
bool CAppGuildWarSystem::ChangeTaxRate(std::uint32_t uiRate)
{
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    CGWTerritoryData* pkData = CGWTerritoryData::GetInstance();
    if (!pkWorld || !pkData)
        return false;
    const std::uint32_t uiTerritory = pkWorld->GetTownTerritory();
    const CGWOwnerRecord* pkOwner = pkData->GetOwner(uiTerritory);
    if (!pkOwner)
        return false;
    // Masked before the check, so that the value tested is the value sent: 65546 becomes 10.
    uiRate &= 0xFFFFu; // the amount entry holds 16 bits
    if (!pkData->AcceptTaxRate(uiTerritory, uiRate))
    {
        char acMax[16];
        // GWFormatText takes texts only, so the limit is printed first. A 32-bit number has at
        // most ten digits, which fits the 16 characters.
        std::snprintf(acMax, sizeof(acMax), "%u", pkOwner->m_uiMaxTaxRate);
        pkWorld->ShowBox("FAILURE", GWFormatText(pkWorld->GetText("GW_NO_OVER_MAX_TAX_RATE"), {acMax}).c_str(), true);
        return false;
    }
    return pkWorld->SendTaxRateChange(uiTerritory, uiRate);
}

// Asks for the whole stored amount, and for nothing when it is 0. The amount stays in the record
// until OnTaxDrawnOut brings the new one.
bool CAppGuildWarSystem::CollectTaxMoney()
{
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    CGWTerritoryData* pkData = CGWTerritoryData::GetInstance();
    if (!pkWorld || !pkData)
        return false;
    const std::uint32_t uiTerritory = pkWorld->GetTownTerritory();
    const CGWOwnerRecord* pkOwner = pkData->GetOwner(uiTerritory);
    if (!pkOwner || pkOwner->m_uiMoney == 0)
        return false;
    return pkWorld->SendTaxDrawOut(uiTerritory, pkOwner->m_uiMoney);
}

// The request window is closed first, so it is gone even when the request is then refused. The
// territory and members are noted before the server answers; the state and the time follow in
// OnReservationResult.
bool CAppGuildWarSystem::RequestEnter(std::uint32_t uiTerritory, const std::vector<std::uint32_t>& kMembers)
{
    ShowForm(CAppGuildWarForms::eRequest, false);
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    CGWTerritoryData* pkData = CGWTerritoryData::GetInstance();
    const CGWTerritoryRecord* pkTerritory = pkData ? pkData->GetTerritory(uiTerritory) : nullptr;
    if (!pkWorld || !pkTerritory)
        return false;
    if (kMembers.size() < pkTerritory->m_uiMinMembers)
    {
        pkWorld->ShowMessage("GW_SYSTEM_NOTMEMBER", {});
        return false;
    }
    CGWReservation& kReservation = pkData->GetReservation();
    kReservation.m_uiTerritory = uiTerritory;
    // At most the first 24 members are kept and sent: of 30 chosen, the last six are dropped. The
    // minimum above is compared with the full choice.
    kReservation.m_kMembers.assign(kMembers.begin(), kMembers.begin() + std::min<std::size_t>(kMembers.size(), 24));
    return pkWorld->SendReservation(uiTerritory, kReservation.m_kMembers);
}

// Only sends the wish to cancel. The reservation and its button remain until OnReservationCancel
// handles the server's message.
bool CAppGuildWarSystem::CancelReservation()
{
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    CGWTerritoryData* pkData = CGWTerritoryData::GetInstance();
    return pkWorld && pkData && pkWorld->SendCancelReservation(pkData->GetReservation().m_uiTerritory);
}

// Answers for the territory of the current town. The two outputs are written only when it returns
// true; an owner record without a guild name counts as no owner.
bool CAppGuildWarSystem::GetGuardHeadInfo(std::int32_t iRecordType, std::string& kGuild, std::uint32_t& uiEmblem) const
{
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    CGWTerritoryData* pkData = CGWTerritoryData::GetInstance();
    if (iRecordType != GW_GUARD_RECORD_TYPE || !pkWorld || !pkData)
        return false;
    const CGWOwnerRecord* pkOwner = pkData->GetOwner(pkWorld->GetTownTerritory());
    if (!pkOwner || pkOwner->m_kGuildName.empty())
        return false;
    kGuild = pkOwner->m_kGuildName;
    uiEmblem = pkOwner->m_uiEmblem;
    return true;
}
