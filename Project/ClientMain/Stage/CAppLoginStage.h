// CAppLoginStage: the client's front end (stage type 0), the first stage after start-up and the stage a player
// returns to from the world. It owns eight states: loading (0), exit to the world (2), login (3), group list (4),
// server list (5), character selection (6), character creation (7) and the log-out loading (8). Its argument is
// the map whose loading picture the return from the world shows ("map_barrack"). Terminate is empty: the base
// destructor ends and deletes the states. Main thread.
#pragma once

#include "CAppStageBase.h"
#include "NiRefString.h"

class CAppLoginStage : public CAppStageBase
{
    NiDeclareTypeRecord(CAppLoginStage, CAppStageBase)

public:
    explicit CAppLoginStage(const char* pcArgument);
    ~CAppLoginStage() override;

    bool Initialize() override;
    void Terminate() override;
    // Adds the login stage's states in their order; false at the first one refused.
    bool CreateStates() override;

    const char* GetArgument() const { return m_kArgument.GetText(); }

private:
    NiRefString m_kArgument;
};
