/*
 * Forwards the developer and cheat commands to the systems behind them, mostly with a single call.
 * What a panel has selected is held by those systems between commands, so a select command has to
 * run before the one that acts on the selection. The text searches and the item and monster calls
 * receive the name of a UI control, which helpers look up to get its text or row. Each Execute
 * returns 0, so the caller cannot tell a skipped command from one that ran.
 */
#include "CmdDevTools.h"

#include <ctime>

#include "AppGameAccessors.h"
#include "CAppAvatarActor.h"
#include "CAppSkillVisualTable.h"

#include "CAppConditionCheatSystem.h"
#include "CAppDevActorPanel.h"
#include "CAppDevConsole.h"
#include "CAppGMCallSystem.h"
#include "CAppMoveCheatSystem.h"
#include "CAppSoundTestSystem.h"
#include "CAppUIManager.h"
#include "NiRefString.h"
#include "UIEditBox.h"
#include "UIListControl.h"

std::int32_t CmdDevConsol::Execute()
{
    CAppDevConsole* pkConsole = CAppDevConsole::GetInstancePointer();
    if (pkConsole && pkConsole->IsEnabled() && pkConsole->IsShown() && pkConsole->GetEditBox())
    {
        // Works on a copy, so the line stays intact if processing it changes the edit box.
        const std::string kLine = pkConsole->GetEditBox()->GetText();
        pkConsole->ProcessLine(kLine.c_str());
    }
    return 0;
}

std::int32_t CmdTestSoundPlay::Execute()
{
    std::int32_t iCount = 0;
    // A text that is no number asks for one sound. The default is set after the parse, so it holds
    // whatever a failed parse left in iCount; a parsed 0 or negative number goes on unchanged.
    if (!NiRefString(m_kText.c_str()).ToInt(iCount))
        iCount = 1;
    CAppSoundTestSystem::GetInstance()->PlayRandom(iCount);
    return 0;
}

std::int32_t CmdCGMOpen::Execute()
{
    // Calls Toggle where CmdMGMOpen calls Show, so running this twice is not the same as running
    // it once.
    CAppConditionCheatSystem::GetInstance()->Toggle();
    return 0;
}

std::int32_t CmdCGMClose::Execute()
{
    CAppConditionCheatSystem::GetInstance()->Hide();
    return 0;
}

std::int32_t CmdCGMTargetDie::Execute()
{
    CAppConditionCheatSystem::GetInstance()->SendTargetDie();
    return 0;
}

std::int32_t CmdCGMButtonMsg::Execute()
{
    // The text goes on unparsed, so reading an amount from it is left to the system.
    CAppConditionCheatSystem::GetInstance()->SendAmount(m_kText.c_str());
    return 0;
}

std::int32_t CmdCGMCheatSelect::Execute()
{
    CAppConditionCheatSystem::GetInstance()->SelectMacro(m_iSelectedIndex);
    return 0;
}

std::int32_t CmdCGMCheatExecute::Execute()
{
    // Takes no index of its own; it relies on the macro chosen earlier through CmdCGMCheatSelect.
    CAppConditionCheatSystem::GetInstance()->RunSelectedMacro();
    return 0;
}

std::int32_t CmdMGMOpen::Execute()
{
    CAppMoveCheatSystem::GetInstance()->Show();
    return 0;
}

std::int32_t CmdMGMClose::Execute()
{
    CAppMoveCheatSystem::GetInstance()->Hide();
    return 0;
}

std::int32_t CmdMGMCheatGoto::Execute()
{
    CAppMoveCheatSystem::GetInstance()->SendGoto();
    return 0;
}

std::int32_t CmdMGMCheatRecall::Execute()
{
    CAppMoveCheatSystem::GetInstance()->SendRecall();
    return 0;
}

std::int32_t CmdMGMGetPosition::Execute()
{
    CAppMoveCheatSystem::GetInstance()->ShowPosition();
    return 0;
}

std::int32_t CmdMGMSavePosition::Execute()
{
    CAppMoveCheatSystem::GetInstance()->SavePosition();
    return 0;
}

std::int32_t CmdMGMSelectIndex::Execute()
{
    CAppMoveCheatSystem::GetInstance()->SelectPosition(m_iSelectedIndex);
    return 0;
}

std::int32_t CmdMGMCheatMoveCall::Execute()
{
    // As with the macros, the row must have been chosen before, here through CmdMGMSelectIndex.
    CAppMoveCheatSystem::GetInstance()->RunSelectedPosition();
    return 0;
}

namespace
{
// The text of the edit box the argument names, or null when it names none.
const char* GMSearchText(const std::string& kName)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    // The cast gives null both for a name that finds nothing and for a control of another type, so
    // one test covers the two cases. The returned text is not owned here and should be used at
    // once.
    UIEditBox* pkBox = pkUI ? NiCastTo<UIEditBox>(pkUI->FindObject(kName.c_str())) : nullptr;
    return pkBox ? pkBox->GetText() : nullptr;
}

// The selected record of the list control the argument names, or -1.
std::int32_t GMSelectedRow(const std::string& kName)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    UIListControl* pkList = pkUI ? NiCastTo<UIListControl>(pkUI->FindObject(kName.c_str())) : nullptr;
    return pkList ? pkList->GetSelectedIndex() : -1;
}

// GMSelectedRow answers -1 when there is no list, which a list's own -1 would look like; this test
// keeps the two apart.
bool GMIsList(const std::string& kName)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    return pkUI && NiCastTo<UIListControl>(pkUI->FindObject(kName.c_str())) != nullptr;
}
} // namespace

std::int32_t CmdSelectLandSection::Execute()
{
    CAppGMCallSystem::GetInstance()->SelectLandSection(m_iSelectedIndex);
    return 0;
}

std::int32_t CmdClassItemSearch::Execute()
{
    // No section is passed, so the listing depends on the one set through CmdSelectLandSection.
    // The sea commands below form the same kind of pair.
    CAppGMCallSystem::GetInstance()->ListLandSection();
    return 0;
}

std::int32_t CmdSelectSeaSection::Execute()
{
    CAppGMCallSystem::GetInstance()->SelectSeaSection(m_iSelectedIndex);
    return 0;
}

std::int32_t CmdSeaClassItemSearch::Execute()
{
    CAppGMCallSystem::GetInstance()->ListSeaSection();
    return 0;
}

std::int32_t CmdSelectCharSection::Execute()
{
    CAppGMCallSystem::GetInstance()->SelectCharSection(m_iSelectedIndex);
    return 0;
}

std::int32_t CmdCharTypeSearch::Execute()
{
    CAppGMCallSystem::GetInstance()->ListMonstersByType();
    return 0;
}

std::int32_t CmdSearchCharByLevel::Execute()
{
    CAppGMCallSystem::GetInstance()->ListMonstersByLevel();
    return 0;
}

std::int32_t CmdSearchItemByLevel::Execute()
{
    CAppGMCallSystem::GetInstance()->SearchItemsByLevel();
    return 0;
}

std::int32_t CmdSearchItemByName::Execute()
{
    // The argument names the edit box and is not the search text. Only a missing box stops the
    // search: an empty text is passed on, unlike in the character searches.
    if (const char* pcText = GMSearchText(m_kText))
        CAppGMCallSystem::GetInstance()->SearchItemsByName(pcText);
    return 0;
}

std::int32_t CmdSearchItemByCode::Execute()
{
    if (const char* pcText = GMSearchText(m_kText))
        CAppGMCallSystem::GetInstance()->SearchItemsByCode(pcText);
    return 0;
}

// The character searches need a text: an empty box leaves the character list as it is.
std::int32_t CmdSearchCharByName::Execute()
{
    const char* pcText = GMSearchText(m_kText);
    // The null test has to come first, because reading the first character needs a valid pointer.
    if (pcText && *pcText)
        CAppGMCallSystem::GetInstance()->SearchMonstersByName(pcText);
    return 0;
}

std::int32_t CmdSearchCharByCode::Execute()
{
    const char* pcText = GMSearchText(m_kText);
    if (pcText && *pcText)
        CAppGMCallSystem::GetInstance()->SearchMonstersByCode(pcText);
    return 0;
}

// The calls need a list control: any other control (an edit box, a button) or none does nothing.
std::int32_t CmdCallItem::Execute()
{
    // Once the control is known to be a list, its row is passed on as it is, -1 included.
    if (GMIsList(m_kText))
        CAppGMCallSystem::GetInstance()->CallItem(GMSelectedRow(m_kText));
    return 0;
}

std::int32_t CmdCallChar::Execute()
{
    if (GMIsList(m_kText))
        CAppGMCallSystem::GetInstance()->CallMonster(GMSelectedRow(m_kText));
    return 0;
}

std::int32_t CmdSelectObjectTable::Execute()
{
    std::int32_t iType = -1;
    // Unlike the sound test there is no default: a text that is no number leaves the panel's
    // object type alone.
    if (NiRefString(m_kText.c_str()).ToInt(iType))
        CAppDevActorPanel::GetInstance()->SetObjectType(iType);
    return 0;
}

std::int32_t CmdSelectActorIndex::Execute()
{
    CAppDevActorPanel::GetInstance()->SelectRecord(m_iSelectedIndex);
    return 0;
}

std::int32_t CmdSaveSkillEffectData::Execute()
{
    // Nothing is saved without a table. The clock is read once here, so SaveAll gets one time for
    // the whole call.
    if (const CAppSkillVisualTable* pkTable = CAppSkillVisualTable::GetInstancePointer())
        pkTable->SaveAll(std::time(nullptr));
    return 0;
}

std::int32_t CmdAniMationChange::Execute()
{
    // Without an avatar actor nothing happens. The arguments are fixed zeros, so each run asks for
    // the same state.
    if (CAppAvatarActor* pkAvatar = GetAvatarActor())
        pkAvatar->ForceActionState(0, 0, 0);
    return 0;
}
