/*
 * These commands turn button presses in the option fusion, fusion extension and pet combine
 * windows into calls on TradeCommandTarget. The work takes two steps: a confirm command checks
 * that an item is in place, tests the fee where there is one and opens a question box, and the
 * command named in that box later starts the work. Nothing is handed from the first step to the
 * second except what the target itself keeps, such as the fuse mode. Each Execute returns 0
 * whether or not anything was done, so callers learn nothing from the result.
 */
#include "CmdFusionServices.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "CmdServiceBox.h"
#include "InventoryCommandTarget.h"
#include "TradeCommandTarget.h"

namespace
{
constexpr std::int32_t MODE_FUSE = 0;
constexpr std::int32_t MODE_DELETE = 2;
constexpr std::int32_t CONFIRM_SOCIAL_ACTION = 11;
constexpr float EXTENSION_SECONDS = 1.6f;

TradeCommandTarget* Fusion()
{
    // Fetched anew for each command and possibly null, so callers test it before use.
    return TradeCommandTarget::Get();
}

// The player's money as a whole number: truncated, 0 when negative or not a number, capped at the int64 range.
std::int64_t WholeMoney()
{
    InventoryCommandTarget* pkInventory = InventoryCommandTarget::Get();
    const double dMoney = pkInventory ? pkInventory->GetMoney() : 0.0;
    // Written as a negated comparison because every comparison with NaN is false: NaN lands here
    // together with zero and negative amounts.
    if (!(dMoney > 0.0))
        return 0;
    // The limit lies just under the int64 maximum of about 9.223e18, so the cast below can't
    // overflow.
    if (dMoney >= 9.2e18)
        return INT64_MAX;
    return static_cast<std::int64_t>(std::trunc(dMoney));
}

// The fuse option window's confirmation: the mode first (kept when the money then falls short), the fee, then
// the question whose OK starts the work in that mode.
void ConfirmFuseOption(std::int32_t iMode)
{
    TradeCommandTarget* pkFusion = Fusion();
    if (!pkFusion || !pkFusion->HasFuseOptionItem())
        return;
    // Any mode other than MODE_DELETE is charged the fuse fee.
    const std::int64_t llFee = iMode == MODE_DELETE ? pkFusion->GetFuseDeleteFee() : pkFusion->GetFuseFee();
    pkFusion->SetFuseOptionMode(iMode);
    // Money equal to the fee is enough. With a fee of 100, 100.9 truncates to 100 and passes,
    // while 99.9 truncates to 99 and is refused.
    if (WholeMoney() < llFee)
    {
        ShowServiceBox(" ", ServiceBoxText("GELTPLEASE"), 0, true);
        return;
    }
    // The social action is played only when the question box really opened.
    if (ShowServiceBox(" ", ServiceBoxText(iMode == MODE_DELETE ? "FUSION_CHECK2" : "FUSION_CHECK1"), 1, true,
                       "CID_EXCUTEFUSIONOPTION"))
        pkFusion->PerformSocialAction(CONFIRM_SOCIAL_ACTION);
}
} // namespace

// Stores both the raw text, which GetArgument gives back, and the parsed slot. A null argument
// changes nothing, so a slot set earlier stays in force.
bool CmdFusionSlotCommand::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    m_kText = pcArgument;
    // Read as a decimal number, 0 where none stands (the windows refuse slots they do not have).
    errno = 0;
    // strtol sets errno on overflow but never clears it, hence the reset above. Text after the
    // digits is ignored: "12x" gives 12.
    const long lValue = std::strtol(pcArgument, nullptr, 10);
    // A number outside the int range becomes slot -1, yet still counts as a slot that was given.
    // Where long has 32 bits the two range tests can't fail, and errno alone catches the overflow.
    m_iSlot = errno != 0 || lValue < INT_MIN || lValue > INT_MAX ? -1 : static_cast<std::int32_t>(lValue);
    m_bHasSlot = true;
    return true;
}

std::int32_t CmdOpenFuseOptionUI::Execute()
{
    if (TradeCommandTarget* pkFusion = Fusion())
        pkFusion->OpenFuseOption();
    return 0;
}

std::int32_t CmdCloseFuseOptionUI::Execute()
{
    if (TradeCommandTarget* pkFusion = Fusion())
        pkFusion->CloseFuseOption();
    return 0;
}

std::int32_t CmdRemoveItemFromFuseSlot::Execute()
{
    // HasSlot is false until SetArgument has accepted a text, so a command run without an argument
    // removes nothing instead of emptying slot 0.
    if (TradeCommandTarget* pkFusion = Fusion(); pkFusion && HasSlot())
        pkFusion->RemoveFuseOptionSlot(GetSlot());
    return 0;
}

std::int32_t CmdFusionOptionOKBT::Execute()
{
    ConfirmFuseOption(MODE_FUSE);
    return 0;
}

std::int32_t CmdFusionOptionDelBT::Execute()
{
    ConfirmFuseOption(MODE_DELETE);
    return 0;
}

std::int32_t CmdExuteFusionOption::Execute()
{
    // No mode is passed here: it was stored by SetFuseOptionMode when the question was asked.
    if (TradeCommandTarget* pkFusion = Fusion())
        pkFusion->StartFuseOption();
    return 0;
}

std::int32_t CmdCloseFusionExtension::Execute()
{
    if (TradeCommandTarget* pkFusion = Fusion())
        pkFusion->CloseFusionExtension();
    return 0;
}

std::int32_t CmdRemoveItemExtesionSlot::Execute()
{
    if (TradeCommandTarget* pkFusion = Fusion(); pkFusion && HasSlot())
        pkFusion->RemoveFusionExtensionSlot(GetSlot());
    return 0;
}

std::int32_t CmdFusionExtensionBT::Execute()
{
    // The option time reset charges nothing here: no money test.
    if (TradeCommandTarget* pkFusion = Fusion(); pkFusion && pkFusion->HasFusionExtensionItem())
        ShowServiceBox(" ", ServiceBoxText("OPTION_FUSION_TIME_RESET"), 1, true, "CID_EXCUTEFUSIONEXTENSION");
    return 0;
}

std::int32_t CmdExcuteFusionExtension::Execute()
{
    if (TradeCommandTarget* pkFusion = Fusion())
        pkFusion->StartFusionExtension(EXTENSION_SECONDS);
    return 0;
}

std::int32_t CmdOpenPetCombineUI::Execute()
{
    if (TradeCommandTarget* pkFusion = Fusion())
        pkFusion->OpenPetCombine();
    return 0;
}

std::int32_t CmdClosePetCombineUI::Execute()
{
    if (TradeCommandTarget* pkFusion = Fusion())
        pkFusion->ClosePetCombine();
    return 0;
}

std::int32_t CmdRemoveItemFromPetCombineSlot::Execute()
{
    if (TradeCommandTarget* pkFusion = Fusion(); pkFusion && HasSlot())
        pkFusion->RemovePetCombineSlot(GetSlot());
    return 0;
}

std::int32_t CmdButtonPetCombineItem::Execute()
{
    TradeCommandTarget* pkFusion = Fusion();
    if (!pkFusion || !pkFusion->HasPetCombineItem())
        return 0;
    InventoryCommandTarget* pkInventory = InventoryCommandTarget::Get();
    // Without an inventory target the money counts as 0, which still covers a fee of 0.
    const double dMoney = pkInventory ? pkInventory->GetMoney() : 0.0;
    // A fee that is no number is never covered.
    const double dFee = pkFusion->GetPetCombineFee();
    const char* pcTitle = ServiceBoxText("PET_COMBINE");
    // Compared as doubles without truncation, unlike the fuse fee. The negated form also refuses
    // when either side is NaN.
    if (!(dMoney >= dFee))
    {
        ShowServiceBox(pcTitle, ServiceBoxText("NOMONEY_MSG"), 0, false);
        return 0;
    }
    if (ShowServiceBox(pcTitle, ServiceBoxText("PET_COMBINE_CHECK1"), 1, true, "CID_EXCUTEPETCOMBINE"))
        pkFusion->PerformSocialAction(CONFIRM_SOCIAL_ACTION);
    return 0;
}

std::int32_t CmdExcutePetCombineItem::Execute()
{
    TradeCommandTarget* pkFusion = Fusion();
    if (!pkFusion)
        return 0;
    // The window may have been closed while the question box was still open, so it is tested again
    // before the work starts.
    if (pkFusion->IsPetCombineShown())
    {
        pkFusion->StartPetCombine();
        return 0;
    }
    pkFusion->Tell("PET_COMBINE_NOT_READY");
    pkFusion->ClosePetCombine();
    return 0;
}
