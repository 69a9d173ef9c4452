// CAppPortWarStage: the stage of stage type 7, a guild-war battle field on land. Its argument text is the field's
// map name. States: 0 loading, 1 idle, 2 exit; the loading and exit states wait for the guild-war system to finish
// moving the connection between the world and the war server. Unlike the town it draws no inventory preview.
// Main thread, under the global lock.
#pragma once

#include <cstdint>
#include <string>

#include "CAppStageBase.h"

class CAppPortWarStage : public CAppStageBase
{
    NiDeclareTypeRecord(CAppPortWarStage, CAppStageBase)

public:
    static constexpr int32_t STAGE_ID = 7;
    // The lobby-reservation control, disabled while the stage runs.
    static constexpr const char* RESERVE_LOBBY_UI = "UID_RESERVELOBBY";

    explicit CAppPortWarStage(const char* pcMapName);
    ~CAppPortWarStage() override;

    // Adds the loading, idle and exit states in this order; false at the first one refused.
    bool CreateStates() override;

    const char* GetMapName() const { return m_strMapName.c_str(); }
    void SetMapName(const char* pcMapName) { m_strMapName = pcMapName ? pcMapName : ""; }

    // "UID_RESERVELOBBY" disabled or enabled; nothing when the UI or the control is missing.
    static void SetReserveLobbyDisabled(bool bDisabled);
    // True while the current stage is a port-war stage whose current state is its loading or exit state: the
    // main loop then runs an extra frame after each window message.
    static bool NeedsFramePerMessage();

private:
    std::string m_strMapName;
};
