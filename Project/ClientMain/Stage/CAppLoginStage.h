// CAppLoginStage: the client's front end (stage type 0), the first stage after start-up. It owns the login
// stage's states; this build has its loading state (id 0), which finishes the start-up behind the loading
// screen. Terminate is empty: the base destructor ends and deletes the states. Main thread.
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
