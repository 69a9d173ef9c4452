// CAppClientItemNetCharacterLinks: the client's answers to CAppItemNetCharacterServices: the avatar's status goes to
// the character status window, the tutorials follow its levels and item use, the closest-enemy cycle restarts and the
// class change's social action plays on the own character. Installed with the other item links
// (CAppClientItemNetLinks::Install) while the game's singletons exist. Main thread only.
#pragma once

#include "CAppItemNetServices.h"

class CAppClientItemNetCharacterLinks final : public CAppItemNetCharacterServices
{
public:
    // The character status window.
    void SetExperience(std::uint32_t uiKind, double dExperience) override;
    // The tutorials follow the new levels: rebuilt eligible lists and the level event.
    void OnLevelUp(std::uint8_t ucKind, std::uint8_t ucLevel) override;
    // The tutorial's item-use event with the used item's code.
    void OnTutorialItemUse(std::uint8_t ucInvenIndex) override;
    void SetCurrentHP(std::int32_t iHP) override;
    void SetCurrentACT(std::int32_t iACT) override;
    void SetStat(std::uint32_t uiIndex, std::uint32_t uiValue) override;
    void RefreshStats() override;
    void SetCharStats(const char* pcRecord, std::uint32_t uiSize) override;
    void SetCharValue(std::uint32_t uiValue) override;
    void SetStatusPoints(std::uint16_t usPoints) override;
    void SetAvatarName(const char* pcName) override;
    void SetAvatarFeature(std::uint32_t uiClassWord) override;
    // The class change's social action on the own character.
    void ShowRandomSocialAction(std::int32_t iAction) override;
    void ResetClosestEnemyCycle() override;
    void RefreshQuestLevelLists() override;
};
