#include "RegisterAllCommands.h"

#include "AppLog.h"
#include "CAppCommandManager.h"
#include "CAppGuildSystem.h"
#include "CmdAct.h"
#include "CmdAttendance.h"
#include "CmdBackGround.h"
#include "CmdBank.h"
#include "CmdBonusSkillQuiz.h"
#include "CmdCash.h"
#include "CmdChangeStage.h"
#include "CmdChat.h"
#include "CmdClientAction.h"
#include "CmdCommunity.h"
#include "CmdDevPanels.h"
#include "CmdDevTools.h"
#include "CmdDock.h"
#include "CmdDropIcon.h"
#include "CmdDuel.h"
#include "CmdEffect.h"
#include "CmdEquipment.h"
#include "CmdExitClient.h"
#include "CmdFreeMarket.h"
#include "CmdFusionServices.h"
#include "CmdGuildMember.h"
#include "CmdGuildWar.h"
#include "CmdGuildWindow.h"
#include "CmdInventory.h"
#include "CmdItemDate.h"
#include "CmdItemUpgrade.h"
#include "CmdItemUse.h"
#include "CmdJobChange.h"
#include "CmdKeyboardMoveActor.h"
#include "CmdLobby.h"
#include "CmdLogin.h"
#include "CmdLooting.h"
#include "CmdMail.h"
#include "CmdMovement.h"
#include "CmdNPCStoreServices.h"
#include "CmdObject.h"
#include "CmdOceanTutorialSendNextStage.h"
#include "CmdOption.h"
#include "CmdPCTrade.h"
#include "CmdParty.h"
#include "CmdPartyBattle.h"
#include "CmdPetCommandBar.h"
#include "CmdPetResurrect.h"
#include "CmdPortrait.h"
#include "CmdQuest.h"
#include "CmdQuickSlot.h"
#include "CmdRadar.h"
#include "CmdReleaseFocus.h"
#include "CmdResurrect.h"
#include "CmdShip.h"
#include "CmdShipControl.h"
#include "CmdShipService.h"
#include "CmdShipWindows.h"
#include "CmdShop.h"
#include "CmdSkillBuff.h"
#include "CmdSkillWindow.h"
#include "CmdSocial.h"
#include "CmdSocialAction.h"
#include "CmdStatusWindows.h"
#include "CmdSystemMenu.h"
#include "CmdSystemSwitches.h"
#include "CmdTextKeySave.h"
#include "CmdTutorial.h"
#include "CmdUIDialogToggleVisible.h"
#include "CmdUIForm.h"
#include "CmdUIMessageBox.h"
#include "CmdUISelChangeList.h"
#include "CmdUISound.h"
#include "CmdUITarget.h"
#include "CmdUserEquipInfo.h"
#include "CmdVisualInfo.h"
#include "CmdWorldMap.h"
#include "UIButtonMenuManager.h"

#include <set>
#include <string>
#include <type_traits>

// Every class of the table is declared; the ones whose headers are included above are complete here.
#define COMMAND_TABLE_CLASS(classname) class classname;
#include "CommandTable.inc"
#undef COMMAND_TABLE_CLASS

namespace
{
template <class T, class = void> struct IsBuilt : std::false_type
{
};
template <class T> struct IsBuilt<T, std::void_t<decltype(sizeof(T))>> : std::is_base_of<CAppCommandBase, T>
{
};

template <class T> CAppCommandBase* MakePrototype(const char* pcCommandName, const char* pcClassName)
{
    if constexpr (IsBuilt<T>::value)
        return new T;
    else
        return new CmdNotBuilt(pcCommandName, pcClassName);
}

CAppCommandBase* MakeButtonMenuExit()
{
    return new CmdUIButtonMenuExit;
}
} // namespace

std::int32_t CmdNotBuilt::Execute()
{
    // Once per command name for the whole run: a placeholder bound to a key or a button may run every frame.
    static std::set<std::string> s_kReported;
    const char* pcName = m_pcCommandName ? m_pcCommandName : "";
    if (s_kReported.insert(pcName).second)
    {
        const std::string kLine = std::string("command ") + pcName + " is not built";
        WriteLog(kLine.c_str());
    }
    return 0;
}

std::uint32_t GetCommandTableSize()
{
    return COMMAND_TABLE_SIZE;
}

void RegisterAllCommands()
{
#define COMMAND_TABLE_ENTRY(name, classname) RegisterCommand(name, MakePrototype<classname>(name, #classname));
#include "CommandTable.inc"
#undef COMMAND_TABLE_ENTRY
    // The act family's result commands, built by name by its handlers, after the table so its ids stay.
    RegisterActCommands();
    // The bonus-skill quiz's commands, built by name by the act family's handlers, likewise after the table.
    RegisterCommand("CID_BONUSGAMESTART", new CmdBonusGameStart);
    RegisterCommand("CID_BONUSGAMESTARTRESULT", new CmdBonusGameStartResult);
    RegisterCommand("CID_SUCCESSBONUSSKILL", new CmdSuccessBonusSkill);
    // The button menu registers its exit command itself when it is made.
    UIButtonMenuManager::SetExitCommandFactory(&MakeButtonMenuExit);
    // The guild window system registers its commands itself when it is created.
    CAppGuildSystem::SetCommandRegistration(&RegisterGuildWindowCommands);
    // The guild member list, the applicant list and the guild list register their names when they are made.
    InstallGuildMemberCommandRegistration();
}
