// CAppOceanTutorialStage: the stage of stage type 8, the scripted sea tutorial (world type 5). Built like the ocean
// stage, with its own sail-wake kind (the ships' wake maker while it runs) and its own states: 0 loading, 1 idle,
// 2 exit. Its argument text is the tutorial map's name. Main thread, under the global lock.
#pragma once

#include <cstdint>

#include "CAppStageBase.h"
#include "NiRefString.h"

class FxSailWake;
class NiNode;

class CAppOceanTutorialStage : public CAppStageBase
{
    NiDeclareTypeRecord(CAppOceanTutorialStage, CAppStageBase)

public:
    static constexpr int32_t STAGE_ID = 8;

    explicit CAppOceanTutorialStage(const char* pcMapName);
    ~CAppOceanTutorialStage() override;

    // CreateStates; on success this stage's wake kind becomes the spray, its shared data is built and the ships
    // get this stage's wake maker.
    bool Initialize() override;
    // The base Terminate, then the shared data of this stage's kind is freed and the wake maker removed.
    void Terminate() override;
    bool CreateStates() override;
    void PreRender(NiRenderer* pkRenderer) override;

    // The wake of this stage's kind, as the ocean stage's of its own.
    static FxSailWake* CreateSailWake(NiNode* pkAttachNode, float fScale);
    static int32_t GetSailWakeKind() { return ms_eSailWakeKind; }
    static void SetSailWakeKind(int32_t eKind) { ms_eSailWakeKind = eKind; }

    const char* GetMapName() const { return m_kMapName.GetText() ? m_kMapName.GetText() : ""; }

private:
    NiRefString m_kMapName;
    static inline int32_t ms_eSailWakeKind = 0;
};
