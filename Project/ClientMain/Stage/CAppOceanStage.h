// CAppOceanStage: the stage of stage type 3, where the player sails a sea map. Its argument text is the map's
// resource name, handed to the loading state. States: 0 loading, 1 idle, 2 exit. The stage chooses the sail wake
// ships draw (FxSailFoam, CAppSailSprayEffect or FxSailSpray2 by the wake kind shared by every ocean stage), builds
// that wake's shared data while it runs and installs itself as the ships' wake maker, and draws the inventory's preview
// before each frame. Main thread, under the global lock.
#pragma once

#include <cstdint>

#include "CAppStageBase.h"
#include "NiRefString.h"

class FxSailWake;
class NiNode;

class CAppOceanStage : public CAppStageBase
{
    NiDeclareTypeRecord(CAppOceanStage, CAppStageBase)

public:
    static constexpr int32_t STAGE_ID = 3;
    // Wake kinds and the particle counts of the two sprays.
    enum : int32_t
    {
        eWakeFoam = 0,
        eWakeSpray = 1,
        eWakeSpray2 = 2
    };
    static constexpr int32_t SPRAY_COUNT = 81;
    static constexpr int32_t SPRAY2_COUNT = 100;

    explicit CAppOceanStage(const char* pcMapName);
    ~CAppOceanStage() override;

    // CreateStates; on success the wake kind becomes the spray, its shared data is built and the ships get this
    // stage's wake maker. False (kind and data untouched) when a state was refused.
    bool Initialize() override;
    // The base Terminate, then the shared data of the stored wake kind is freed (the kind stays) and the ships'
    // wake maker removed.
    void Terminate() override;
    // Adds the loading, idle and exit states in this order; false at the first one refused.
    bool CreateStates() override;
    void PreRender(NiRenderer* pkRenderer) override;

    // The wake of the stored kind on the node (the ship owns it): null for the foam and unknown kinds, the spray
    // with the scale (null while its prototype is not loaded), the second spray without it.
    static FxSailWake* CreateSailWake(NiNode* pkAttachNode, float fScale);
    // The sail spray of a stage that shows ships (this stage, the tools' sea states): the wake kind becomes the
    // spray, its shared data is built and the ships get this stage's wake maker.
    static void LoadSailSprayResources();
    // The shared data of the stored wake kind freed (the kind stays) and this stage's wake maker removed.
    static void ReleaseSailWakeResources();
    // Whether the ships' wake maker is this stage's.
    static bool AreSailWakesLoaded();
    // The sail spray loaded unless the ships already have this stage's wake maker.
    static void EnsureSailSprayLoaded();
    // The wake resources released only while the ships have this stage's wake maker.
    static void ReleaseSailWakesIfLoaded();
    static int32_t GetSailWakeKind() { return ms_eSailWakeKind; }
    static void SetSailWakeKind(int32_t eKind) { ms_eSailWakeKind = eKind; }

    const char* GetMapName() const { return m_kMapName.GetText() ? m_kMapName.GetText() : ""; }

private:
    NiRefString m_kMapName;
    static inline int32_t ms_eSailWakeKind = eWakeFoam;
};
