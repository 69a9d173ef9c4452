// CAppDevOceanEffectTestState: the developer stage's sea effect test (state 4): the world becomes the sea and the
// ship effect dialog (107) stands beside the main window, made on the first entry and shown again on each. Main
// thread.
#pragma once

#include <memory>

#include "CAppStageStateBase.h"
#include "NiRefString.h"

class CAppShipEffectDialog;

class CAppDevOceanEffectTestState : public CAppStageStateBase
{
    NiDeclareTypeRecord(CAppDevOceanEffectTestState, CAppStageStateBase)

public:
    static constexpr int32_t STATE_ID = 4;

    explicit CAppDevOceanEffectTestState(const char* pcMapName);
    ~CAppDevOceanEffectTestState() override;

    void EnterState() override;

    CAppShipEffectDialog* GetDialog() const { return m_spDialog.get(); }
    const char* GetMapName() const { return m_kMapName.GetText() ? m_kMapName.GetText() : ""; }

private:
    NiRefString m_kMapName;
    std::unique_ptr<CAppShipEffectDialog> m_spDialog;
    int32_t m_iTestShipCount = 0;
};
