// CAppBattleMsgBoxSystem: the battle stake box "UID_BATTLEMSGBOX_VIEW", where a player chooses whether experience
// is at stake in a battle they ask for ("DID_PVPTYPE" 0 none) and how much ("DID_PVPEXPTYPE" 0, 1, 2: 0.1, 0.5
// or 1 percent), and the stake of the battle under way (state 2 none agreed, 1 with stake, 0 without). The box's
// controls are the client's (CAppBattleMsgBoxServices).
//
// An AppSingletonBase singleton created on first use; main thread only.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"

class CAppUIntData;

// What the stake box asks of the client: its form shown or hidden, the amount buttons of "UID_BATTLETYPE_2_RBT"
// enabled or disabled. Answered by the client's battle link; not owned.
class CAppBattleMsgBoxServices
{
public:
    virtual ~CAppBattleMsgBoxServices() = default;
    static CAppBattleMsgBoxServices* Get();
    static void Set(CAppBattleMsgBoxServices* pkServices);

    virtual void ShowStakeBox(bool bShown) = 0;
    virtual void EnableStakeAmounts(bool bEnabled) = 0;
};

class CAppBattleMsgBoxSystem : public AppSingletonBase<CAppBattleMsgBoxSystem>
{
public:
    static constexpr std::int32_t NO_BATTLE = 2;

    static CAppBattleMsgBoxSystem* GetInstance();

    CAppBattleMsgBoxSystem();
    ~CAppBattleMsgBoxSystem() override;

    // Shows the box without stake and with the first amount chosen.
    void OpenStakeBox();
    void HideStakeBox();
    // No stake chosen, no battle agreed, the box hidden (creation and log-out).
    void ResetStakeBox();
    // The amount buttons follow the stake choice.
    void UpdateStakeButtons();
    // The chosen fraction of experience (0 without stake or for an unknown amount), also kept as the stake rate.
    float GetChosenRate();
    std::uint32_t GetStakeType() const;
    std::uint32_t GetStakeAmount() const;
    // The box's two choices (the radio groups write them through their data items).
    void SetStakeChoice(std::uint32_t uiType, std::uint32_t uiAmount);
    void SetStakeState(std::int32_t iState) { m_iStakeState = iState; }
    std::int32_t GetStakeState() const { return m_iStakeState; }
    // The stake of an accepted application in percent: rate p / 100, 0 for p <= 0.
    void SetStakePercent(float fPercent);
    float GetStakeRate() const { return m_fStakeRate; }

private:
    CAppUIntData* m_pkType = nullptr;
    CAppUIntData* m_pkAmount = nullptr;
    std::uint32_t m_uiType = 0;
    std::uint32_t m_uiAmount = 0;
    std::int32_t m_iStakeState = NO_BATTLE;
    float m_fStakeRate = 0.0f;
};
