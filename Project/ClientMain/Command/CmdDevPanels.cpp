/*
 * Passes the developer panels' input on to the developer target, and does nothing when that target
 * is absent. Arguments are parsed and stored by SetArgument before Execute uses them, while list
 * commands read the selected index. The animation commands also require the tool state. Map
 * selection takes its own path: it finds the row's map name in the data registry, then posts a
 * stage change or sends a chat cheat line, and hides the map form.
 */
#include "CmdDevPanels.h"

#include "CAppChattingSystem.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDataRegistry.h"
#include "CAppOceanStage.h"
#include "CAppScalarData.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "CAppStageStateBase.h"
#include "CAppStructData.h"
#include "CmdChangeStage.h"
#include "CmdUIDialogToggleVisible.h"
#include "DevCommandTarget.h"
#include "NiRefString.h"
#include "UICommandTarget.h"

#include <string>

namespace
{
constexpr std::int32_t TOOL_STATE_ID = 3;
// Both limits are exclusive: link kind 7 passes and 8 is ignored, parts kind 3 passes and 4 is
// ignored.
constexpr std::int32_t LINK_ITEM_KINDS = 8;
constexpr std::int32_t PARTS_ITEM_KINDS = 4;

// The developer target while the current stage's state is the tool state; null otherwise.
DevCommandTarget* ToolStateTarget()
{
    // A missing manager, stage or state ends in null just like a wrong state id, so callers need a
    // single test.
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    const CAppStageBase* pkStage = pkStages ? pkStages->GetCurrentStage() : nullptr;
    const CAppStageStateBase* pkState = pkStage ? pkStage->GetCurrentState() : nullptr;
    return pkState && pkState->GetStateID() == TOOL_STATE_ID ? DevCommandTarget::Get() : nullptr;
}

// The map name of the row of "DID_MAPLISTDATA" (its first member); empty when there is none.
std::string DevMapListName(std::int32_t iRow)
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    CAppDataItem* pkItem = pkRegistry ? pkRegistry->Find("DID_MAPLISTDATA") : nullptr;
    // The type is tested before the static_cast, which checks nothing at run time. Negative rows
    // are refused before the unsigned conversion, where -1 would become 4294967295.
    if (!pkItem || !pkItem->IsDataType(eSTRUCTLIST) || iRow < 0)
        return std::string();
    const CAppStructData* pkRow = static_cast<CAppStructListData*>(pkItem)->GetAt(static_cast<std::uint32_t>(iRow));
    const CAppDataItem* pkName = pkRow ? pkRow->GetMember(0) : nullptr;
    if (!pkName || !pkName->IsDataType(eSTRING))
        return std::string();
    const char* pcName = static_cast<const CAppStringData*>(pkName)->GetText();
    // A std::string must not be built from null, so a null text becomes an empty name.
    return pcName ? pcName : "";
}
} // namespace

// The member is written only after a successful parse. The range is left to Execute because the
// two panels have different limits: 5 is stored here, then accepted for links and ignored for
// parts.
bool CmdDevItemKindCommand::SetArgument(const char* pcArgument)
{
    std::int32_t iKind = 0;
    if (!pcArgument || !NiRefString(pcArgument).ToInt(iKind))
        return false;
    m_iKind = iKind;
    return true;
}

std::int32_t CmdDevSetCurLinkItemType::Execute()
{
    DevCommandTarget* pkDev = DevCommandTarget::Get();
    // The kind starts at -1, so a command that never got a valid argument fails this test and
    // changes nothing.
    if (pkDev && m_iKind >= 0 && m_iKind < LINK_ITEM_KINDS)
        pkDev->SetLinkItemKind(m_iKind);
    return 0;
}

std::int32_t CmdDevSetCurPartsItemType::Execute()
{
    DevCommandTarget* pkDev = DevCommandTarget::Get();
    if (pkDev && m_iKind >= 0 && m_iKind < PARTS_ITEM_KINDS)
        pkDev->SetPartsItemKind(m_iKind);
    return 0;
}

std::int32_t CmdDevSelCurLinkItem::Execute()
{
    if (DevCommandTarget* pkDev = DevCommandTarget::Get())
        pkDev->SelectLinkItem(GetSelectedIndex());
    return 0;
}

std::int32_t CmdDevSelCurPartsItem::Execute()
{
    if (DevCommandTarget* pkDev = DevCommandTarget::Get())
        pkDev->SelectPartsItem(GetSelectedIndex());
    return 0;
}

std::int32_t CmdDevRecvSkillActSuccess::Execute()
{
    if (DevCommandTarget* pkDev = DevCommandTarget::Get())
        pkDev->SelectSkillAct(GetSelectedIndex());
    return 0;
}

std::int32_t CmdDevLinkCurSelectitem::Execute()
{
    if (DevCommandTarget* pkDev = DevCommandTarget::Get())
        pkDev->LinkSelectedItem();
    return 0;
}

std::int32_t CmdDevEquipCurSelectitem::Execute()
{
    if (DevCommandTarget* pkDev = DevCommandTarget::Get())
        pkDev->EquipSelectedItem();
    return 0;
}

std::int32_t CmdDevShowSerial::Execute()
{
    return 0;
}

std::int32_t CmdDevHideSerial::Execute()
{
    return 0;
}

std::int32_t CmdDevNPCBatchSave::Execute()
{
    DevCommandTarget* pkDev = DevCommandTarget::Get();
    std::string kPath;
    // The order matters: the file is asked for only with a target present, and an accepted but
    // empty path saves nothing.
    if (pkDev && pkDev->AskNPCBatchFile(kPath) && !kPath.empty())
        pkDev->SaveNPCBatch(kPath.c_str());
    return 0;
}

std::int32_t CmdAniPlayAndStop::Execute()
{
    if (DevCommandTarget* pkDev = ToolStateTarget())
        pkDev->ToggleToolPlay();
    return 0;
}

bool CmdTextKeyTimeChange::SetArgument(const char* pcArgument)
{
    float fStep = 0.0f;
    if (!pcArgument || !NiRefString(pcArgument).ToFloat(fStep))
        return false;
    m_fStep = fStep;
    return true;
}

std::int32_t CmdTextKeyTimeChange::Execute()
{
    DevCommandTarget* pkDev = ToolStateTarget();
    if (!pkDev || pkDev->IsToolPlaying())
        return 0;
    const float fTime = pkDev->ShiftTextKeyTime(m_fStep);
    // The shift returns the time to set. Exactly -1 means there is none, and the tool's key time
    // then stays as it was.
    if (fTime != -1.0f)
        pkDev->SetToolKeyTime(fTime);
    return 0;
}

std::int32_t CmdSelectCurMap::Execute()
{
    constexpr std::int32_t TOWN_STAGE = 1;
    constexpr std::int32_t TOWN_ENTRY_STATE = 3;
    // Empty for a row without a usable name; no move is made then, but the form is still hidden
    // below.
    const std::string kMap = DevMapListName(GetSelectedIndex());
    if (!kMap.empty())
    {
        const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
        const CAppStageBase* pkStage = pkStages ? pkStages->GetCurrentStage() : nullptr;
        // An exact match: a stage of a class derived from CAppOceanStage would take the chat path
        // instead.
        if (pkStage && NiIsExactKindOf(CAppOceanStage::ms_kTypeRecord, pkStage))
        {
            CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
            CAppCommandBase* pkCommand = pkCommands ? pkCommands->CreateCommand("CID_CHANGESTAGE") : nullptr;
            // If the cast fails, the created command still belongs to this function and is deleted
            // below, where null does no harm. On success it is filled in before posting and then
            // left to the queue.
            if (auto* pkChange = NiCastTo<CmdChangeStage>(pkCommand))
            {
                pkChange->SetTarget(TOWN_STAGE, TOWN_ENTRY_STATE, NiRefString(kMap.c_str()));
                CAppCommandQueue::GetInstance()->Post(0, pkChange);
            }
            else
                delete pkCommand;
        }
        else if (CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer())
        {
            std::string kLine = "move " + kMap + " PD_START_00 1";
            // The search resumes where it erased, because the rest of the line has moved left. For
            // "map_port_map_01" the hits are at 5 and 10, and the line becomes "move port_01
            // PD_START_00 1".
            for (std::size_t stAt = kLine.find("map_"); stAt != std::string::npos; stAt = kLine.find("map_", stAt))
                kLine.erase(stAt, 4);
            pkChat->SendCheatText(kLine.c_str());
        }
    }
    UICommandTarget* pkUI = UICommandTarget::Get();
    if (UIObjectBase* pkForm = pkUI ? pkUI->FindForm("UID_DEV_FORM_MAPLIST") : nullptr)
        SetUIVisible(pkForm, false);
    return 0;
}
