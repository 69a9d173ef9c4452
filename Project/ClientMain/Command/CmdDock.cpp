/*
 * Puts a message box between a dock button and the step it leads to. No Execute here performs that
 * step: each one gathers a cost or ship name from the dock panel where its text needs one and
 * passes it to AskDock, which opens the box and links follow-up command IDs to its buttons. The
 * step itself then depends on which button the player presses. AskBuild is shared by the two build
 * questions, which differ in their follow-up command and in the part check made before it.
 */
#include "CmdDock.h"

#include <string>

#include "CAppCommandManager.h"
#include "CAppDockShipInfo.h"
#include "CAppDockSystem.h"
#include "CAppShipData.h"
#include "CAppStringTable.h"
#include "CmdShipService.h"
#include "UICommandTarget.h"

namespace
{
constexpr std::int32_t DOCK_NOTICE_BOX = 0;
constexpr std::int32_t DOCK_QUESTION_BOX = 1;
constexpr std::int32_t DOCK_CENTRED = 1;

// A ship is in the dock and one of its part slots 1-12 holds a part (placed from the dock inventory or its own).
bool DockShipHasParts()
{
    const CAppDockSystem* pkDock = CAppDockSystem::GetInstancePointer();
    return pkDock && pkDock->HasParts();
}

// Gives -1 for a null name or when there is no command manager; AskDock takes a negative ID as
// "leave this button unlinked", so null can be passed for a button without a follow-up.
std::int32_t DockCommandID(const char* pcName)
{
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    return pkCommands && pcName ? pkCommands->GetCommandID(pcName) : -1;
}

// A modal centred box of the key's text (formatted with the argument when there is one); its left button gets the
// first command and its right button the second (none for null).
void AskDock(const char* pcKey, const std::string* pkArgument, const char* pcLeft, const char* pcRight,
             std::int32_t iKind = DOCK_QUESTION_BOX)
{
    UICommandTarget* pkUI = UICommandTarget::Get();
    if (!pkUI)
        return;
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    // Without a string table, or when the lookup gives null, the key itself is shown, so the box
    // still opens with something readable.
    const char* pcText = !pkStrings   ? nullptr
                         : pkArgument ? pkStrings->FormatString(pcKey, *pkArgument)
                                      : pkStrings->GetString(pcKey);
    const std::int32_t iBox = pkUI->ShowMessageBox(" ", pcText ? pcText : pcKey, iKind, DOCK_CENTRED, true);
    if (iBox < 0)
        return;
    if (const std::int32_t iLeft = DockCommandID(pcLeft); iLeft >= 0)
        pkUI->LinkMessageBoxButton(iBox, true, iLeft, "");
    if (const std::int32_t iRight = DockCommandID(pcRight); iRight >= 0)
        pkUI->LinkMessageBoxButton(iBox, false, iRight, "");
}

// The build question with its cost, or the money shortage.
void AskBuild(const char* pcFollowUp)
{
    const CAppDockShipInfo* pkPanel = CAppDockShipInfo::GetInstancePointer();
    const double dCost = pkPanel ? pkPanel->GetBuildMoney() : 0.0;
    // The range is tested before the cast because converting a double that doesn't fit 64 bits is
    // undefined; NaN fails both comparisons and also ends as 0. The fraction is cut off, so
    // 1500.75 is compared and shown as 1500, and a player with exactly 1500 gets the question.
    const std::int64_t llCost = dCost > 0.0 && dCost < 9.2e18 ? static_cast<std::int64_t>(dCost) : 0;
    if (GetCommandMoney() >= llCost)
    {
        const std::string kCost = std::to_string(llCost);
        AskDock("BUILD_SHIP_MSG", &kCost, pcFollowUp, nullptr);
    }
    else
        AskDock("NOMONEY_MSG", nullptr, nullptr, nullptr, DOCK_NOTICE_BOX);
}

std::string DockShipName()
{
    const CAppDockShipInfo* pkPanel = CAppDockShipInfo::GetInstancePointer();
    return pkPanel ? pkPanel->GetText("DID_DOCK_SHIP_NAME") : std::string();
}
} // namespace

std::int32_t CmdMBoxSendBuildShip::Execute()
{
    if (DockShipHasParts())
        AskBuild("CID_SENDDOCKBUILDSHIP");
    return 0;
}

std::int32_t CmdBuildShipBeforeLeaveDock::Execute()
{
    AskBuild("CID_SENDDOCKBUILDSHIPANDLEAVEDOCK");
    return 0;
}

std::int32_t CmdMBoxBuildShipBeforeLeaveDock::Execute()
{
    // The left button leads on to CmdBuildShipBeforeLeaveDock, so the player meets a second box
    // with the cost before anything is built.
    AskDock("BUILDSHIP_BEFORE_LEAVEDOCK_MSG", nullptr, "CID_BUILDSHIPBEFORELEAVEDOCK", "CID_SENDDOCKTOTOWN");
    return 0;
}

std::int32_t CmdMBoxInitDockShip::Execute()
{
    if (DockShipHasParts())
    {
        const std::string kName = DockShipName();
        AskDock("INIT_SHIP_MSG", &kName, "CID_INITDOCKSHIP", nullptr);
    }
    return 0;
}

std::int32_t CmdMBoxDisjointShip::Execute()
{
    const std::string kName = DockShipName();
    AskDock("DISJOINTSHIP_MSG", &kName, "CID_SENDDISJOINTSHIP", nullptr);
    return 0;
}

std::int32_t CmdMBoxDestroyShip::Execute()
{
    const std::string kName = DockShipName();
    AskDock("DESTROYSHIP_MSG", &kName, "CID_DESTROYSHIP", nullptr);
    return 0;
}
