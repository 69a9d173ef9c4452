// CAppTownStage: the stage of stage type 1, where every land map is played. Its argument text is the destination
// map's resource name, handed to the loading state (which loads it) and the test state. States: 0 loading,
// 1 idle, 2 exit, 3 test. Main thread, under the global lock.
#pragma once

#include "CAppStageBase.h"
#include "NiRefString.h"

class CAppTownStage : public CAppStageBase
{
    NiDeclareTypeRecord(CAppTownStage, CAppStageBase)

public:
    static constexpr int32_t STAGE_ID = 1;
    enum
    {
        eTest = 3
    };

    explicit CAppTownStage(const char* pcArgument);
    ~CAppTownStage() override;

    // Adds the loading, idle, exit and test states in this order; false at the first one refused.
    bool CreateStates() override;
    void PreRender(NiRenderer* pkRenderer) override;

    const char* GetArgument() const { return m_kArgument.GetText(); }

private:
    NiRefString m_kArgument;
};
