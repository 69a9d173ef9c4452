#include "NiParticleLibrary.h"

#include "NiLibraryRegistry.h"
#include "NiMeshPSysData.h"
#include "NiMeshParticleSystem.h"
#include "NiObjectStream.h"
#include "NiPSysBoundUpdateModifier.h"
#include "NiPSysData.h"
#include "NiPSysEmitter.h"
#include "NiPSysForceModifiers.h"
#include "NiPSysMeshEmitter.h"
#include "NiPSysMeshUpdateModifier.h"
#include "NiPSysParticleModifiers.h"
#include "NiPSysSpawnModifier.h"
#include "NiPSysUpdateCtlr.h"
#include "NiPSysUpdateTask.h"
#include "NiParticleSystem.h"

namespace
{
template <class T> NiObject* Create()
{
    return new T;
}

// Every class name of the library in registration order; a name without a create function belongs to a class
// this build does not have yet and is not registered.
constexpr NiParticleLibrary::ClassName CLASS_NAMES[] = {
    {"NiMeshParticleSystem", &Create<NiMeshParticleSystem>},
    {"NiMeshPSysData", &Create<NiMeshPSysData>},
    {"NiParticleSystem", &Create<NiParticleSystem>},
    {"NiPSysAirFieldAirFrictionCtlr", nullptr},
    {"NiPSysAirFieldInheritVelocityCtlr", nullptr},
    {"NiPSysAirFieldModifier", nullptr},
    {"NiPSysAirFieldSpreadCtlr", nullptr},
    {"NiPSysAgeDeathModifier", &Create<NiPSysAgeDeathModifier>},
    {"NiPSysBombModifier", &Create<NiPSysBombModifier>},
    {"NiPSysBoundUpdateModifier", &Create<NiPSysBoundUpdateModifier>},
    {"NiPSysBoxEmitter", &Create<NiPSysBoxEmitter>},
    {"NiPSysColliderManager", nullptr},
    {"NiPSysColorModifier", &Create<NiPSysColorModifier>},
    {"NiPSysCylinderEmitter", &Create<NiPSysCylinderEmitter>},
    {"NiPSysData", &Create<NiPSysData>},
    {"NiPSysDragFieldModifier", nullptr},
    {"NiPSysDragModifier", &Create<NiPSysDragModifier>},
    {"NiPSysEmitterCtlr", nullptr},
    {"NiPSysEmitterCtlrData", nullptr},
    {"NiPSysEmitterDeclinationCtlr", nullptr},
    {"NiPSysEmitterDeclinationVarCtlr", nullptr},
    {"NiPSysEmitterInitialRadiusCtlr", nullptr},
    {"NiPSysEmitterLifeSpanCtlr", nullptr},
    {"NiPSysEmitterPlanarAngleCtlr", nullptr},
    {"NiPSysEmitterPlanarAngleVarCtlr", nullptr},
    {"NiPSysEmitterSpeedCtlr", nullptr},
    {"NiPSysFieldAttenuationCtlr", nullptr},
    {"NiPSysFieldMagnitudeCtlr", nullptr},
    {"NiPSysFieldMaxDistanceCtlr", nullptr},
    {"NiPSysGravityModifier", &Create<NiPSysGravityModifier>},
    {"NiPSysGravityFieldModifier", nullptr},
    {"NiPSysGravityStrengthCtlr", nullptr},
    {"NiPSysGrowFadeModifier", &Create<NiPSysGrowFadeModifier>},
    {"NiPSysInitialRotAngleCtlr", nullptr},
    {"NiPSysInitialRotAngleVarCtlr", nullptr},
    {"NiPSysInitialRotSpeedCtlr", nullptr},
    {"NiPSysInitialRotSpeedVarCtlr", nullptr},
    {"NiPSysMeshEmitter", &Create<NiPSysMeshEmitter>},
    {"NiPSysMeshUpdateModifier", &Create<NiPSysMeshUpdateModifier>},
    {"NiPSysModifierActiveCtlr", nullptr},
    {"NiPSysPlanarCollider", nullptr},
    {"NiPSysPositionModifier", &Create<NiPSysPositionModifier>},
    {"NiPSysRadialFieldModifier", nullptr},
    {"NiPSysResetOnLoopCtlr", nullptr},
    {"NiPSysRotationModifier", &Create<NiPSysRotationModifier>},
    {"NiPSysSpawnModifier", &Create<NiPSysSpawnModifier>},
    {"NiPSysSphereEmitter", &Create<NiPSysSphereEmitter>},
    {"NiPSysSphericalCollider", nullptr},
    {"NiPSysTurbulenceFieldModifier", nullptr},
    {"NiPSysUpdateCtlr", &Create<NiPSysUpdateCtlr>},
    {"NiPSysVortexFieldModifier", nullptr},
};
static_assert(sizeof(CLASS_NAMES) / sizeof(CLASS_NAMES[0]) == 51, "the library has 51 class names");
} // namespace

std::uint32_t NiParticleLibrary::ms_uiRegisterCount = 0;
bool NiParticleLibrary::ms_bInitialized = false;

const NiParticleLibrary::ClassName* NiParticleLibrary::GetClassNames(std::uint32_t& uiCount)
{
    uiCount = sizeof(CLASS_NAMES) / sizeof(CLASS_NAMES[0]);
    return CLASS_NAMES;
}

void NiParticleLibrary::Register()
{
    NiLibraryRegistry::RegisterOnce(ms_uiRegisterCount, &NiParticleLibrary::Init, &NiParticleLibrary::Shutdown);
}

void NiParticleLibrary::Init()
{
    if (ms_bInitialized)
        return;
    ms_bInitialized = true;
    for (const ClassName& kName : CLASS_NAMES)
    {
        if (kName.pfnCreate)
            NiObjectStream::RegisterClassFactory(kName.pcName, kName.pfnCreate);
    }
}

void NiParticleLibrary::Shutdown()
{
    if (!ms_bInitialized)
        return;
    ms_bInitialized = false;
    for (const ClassName& kName : CLASS_NAMES)
    {
        if (kName.pfnCreate)
            NiObjectStream::UnregisterClassFactory(kName.pcName);
    }
    NiPSysUpdateTask::FreePool();
}
