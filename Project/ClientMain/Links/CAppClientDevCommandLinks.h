// CAppClientDevCommandLinks: the client's answer to what the developer commands ask of the developer panels
// (DevCommandTarget). The item-link and parts lists are the equipment panel's (CAppDevItemPanel): equipping posts a
// background equip command for the avatar. The NPC batch file is asked for with the save-file dialog over the
// game window and written by the actor panel (CAppDevActorPanel). The chosen skill is the skill panel's
// (CAppDevSkillPanel); play and key times are the tool stage's effect tool state's. Installed while the UI managers
// exist. Main thread only.
#pragma once

#include "DevCommandTarget.h"

class CAppClientDevCommandLinks : public DevCommandTarget
{
public:
    void SetLinkItemKind(std::int32_t iKind) override;
    void SelectLinkItem(std::int32_t iIndex) override;
    void LinkSelectedItem() override;
    void SetPartsItemKind(std::int32_t iKind) override;
    void SelectPartsItem(std::int32_t iIndex) override;
    void EquipSelectedItem() override;
    void SelectSkillAct(std::int32_t iIndex) override;
    bool AskNPCBatchFile(std::string& kPath) override;
    bool SaveNPCBatch(const char* pcPath) override;
    bool IsToolPlaying() override;
    void ToggleToolPlay() override;
    float ShiftTextKeyTime(float fStep) override;
    void SetToolKeyTime(float fTime) override;
};
