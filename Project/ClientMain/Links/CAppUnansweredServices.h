// CAppUnansweredServices: the one list of what the running client leaves unanswered. Each entry names a service
// (an operation of an interface a game library calls) whose system does not exist in this build, what the
// service would do, and the subject of the issue that builds it. The client's link for that interface answers
// the operation with ReportNotBuilt, which writes one line to the debug log the first time the service is asked
// in a run; the client's start-up writes the whole list to the debug log once (LogUnansweredServices). An entry
// goes when its system lands and its link answers it.
//
// Main thread.
#pragma once

#include <cstdint>

enum class CAppUnanswered : std::uint32_t
{
    // CAppGuildWarWorld::EnterBattleField's CAppSkillWindow::ClearQuickView: the skill window's quick view.
    eSkillQuickView,
    // CAppObjectLootServices::RemoveLootOwnershipEffect: the looting-ownership effect on an actor with drops.
    eLootOwnershipEffect,
    // CAppObjectInputServices::SendQueuedMoveRequest: the input controller's queued move request.
    eQueuedMoveRequest,
    // CAppShipGameServices::RefreshMainHud, OnCrewEmployed, OnCrewDismissed: the main HUD's refresh and the crew
    // window's views of an employed or dismissed crew.
    eHudAndCrewViews,
    // CAppOptionsTarget::GetWaterBaseLevel, SetWaterLevel: the ocean option's water level over the base level.
    eOptionWaterLevel,
    // CAppSkillAvatarServices::StartAvatarSkill, SetAvatarSkillPosition: the avatar's own skill start and the area
    // skill's stored position.
    eAvatarSkillStart,
    // CAppSkillPetServices::GetPetSlotRule: the pet record's slot levels and open flags of the skill view's pet part.
    ePetSlotRules,
    // CAppItemNetWorldServices: the levels, pet, equip and class values, ship names and ground values of world objects.
    eWorldObjectValues,
    // CAppItemNetWorldServices::RecordActorPart, SetLinkAppearance, RefreshEquipAppearance: a player's part list and
    // looks.
    eActorPartList,
    // CAppItemNetBuffServices::FindBuffRow: the buff table's stat-modifier rows.
    eBuffTableRows,
    // CAppItemNetBuffServices::UpdateBuffTime: the main HUD's remaining time of one buff.
    eHudBuffTime,
    // CAppItemNetPetServices::OpenPetSkillSlots: the pet item's skill slots opened by an item.
    ePetSkillSlotOpening,
    // CAppInventoryEquipmentServices::ForgetDockItem: the dock window's list of ship parts.
    eDockPartList,
    // CAppItemUseWorldServices::RaisePositionFlag: the position family's flag of a coming save-point return.
    eSavePointReturnFlag,
    // CAppItemUseLearnServices::CanResetClass: the class table's reset rule.
    eClassResetRule,
    // CAppSceneHooks::IsGrassOptionOn: a game option that switches the town's grass off.
    eGrassOption,
    eCount
};

struct CAppUnansweredService
{
    const char* pcService;  // interface and operation
    const char* pcWhat;     // what the answer would do
    const char* pcFilledBy; // the subject of the issue that builds it
};

// Every entry, in the order of CAppUnanswered.
const CAppUnansweredService* GetUnansweredServices(std::uint32_t& uiCount);
const CAppUnansweredService& GetUnansweredService(CAppUnanswered eService);

// The stand-in of an unanswered service: the first call for each entry in the run writes "service SERVICE is not
// built yet: WHAT (comes with: SUBJECT)" to the debug log; later calls write nothing.
void ReportNotBuilt(CAppUnanswered eService);
// Debug read-back: how often the service was asked in this run.
std::uint32_t GetNotBuiltCallCount(CAppUnanswered eService);

// Writes "unanswered services: N" and one line per entry to the debug log; the client's start-up calls it once.
void LogUnansweredServices();
