// CAppItemNetCharacterServices: what the parameter, item, ground item, item use and item link families ask of the
// character status window, the avatar and the tutorials. Every operation is pure: the client answers them with its item
// link of this topic (Links/CAppClientItemNetCharacterLinks), installed with the other item links at start-up; its
// start-up check names the topic when it is missing (GetMissingItemNetServices). While nothing is installed (a
// library's own test, a tool) a neutral stand-in answers and says so once in the debug log; tests derive their doubles
// from CAppItemNetCharacterServicesStub of the network test support. Main thread: handlers run inside the network
// manager's update.
#pragma once

#include <cstdint>

class CAppItemNetCharacterServices
{
public:
    virtual ~CAppItemNetCharacterServices();
    // The installed implementation, or the stand-in; never null.
    static CAppItemNetCharacterServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppItemNetCharacterServices* pkServices);
    static bool IsInstalled();

    // The character status window.
    virtual void SetExperience(std::uint32_t uiKind, double dExperience) = 0;
    virtual void OnLevelUp(std::uint8_t ucKind, std::uint8_t ucLevel) = 0;
    virtual void SetCurrentHP(std::int32_t iHP) = 0;
    virtual void SetCurrentACT(std::int32_t iACT) = 0;
    virtual void SetStat(std::uint32_t uiIndex, std::uint32_t uiValue) = 0;
    virtual void RefreshStats() = 0;
    virtual void SetCharStats(const char* pcRecord, std::uint32_t uiSize) = 0;
    virtual void SetCharValue(std::uint32_t uiValue) = 0;
    virtual void SetStatusPoints(std::uint16_t usPoints) = 0;
    virtual void SetAvatarName(const char* pcName) = 0;
    virtual void SetAvatarFeature(std::uint32_t uiClassWord) = 0;
    virtual void ResetClosestEnemyCycle() = 0;
    virtual void RefreshQuestLevelLists() = 0;
    virtual void ShowRandomSocialAction(std::int32_t iAction) = 0;
    // Item use: the tutorial's item-use event.
    virtual void OnTutorialItemUse(std::uint8_t ucInvenIndex) = 0;
};
