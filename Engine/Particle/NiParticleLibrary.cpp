/*
 * Connects the particle classes to the scene-file loader through one table that pairs each class
 * name with a function creating an object of that class. Register hands Init and Shutdown to the
 * library registry, which calls them later. Init walks the table to register the factories, and
 * Shutdown walks the same table to remove them, so the two cannot drift apart. A single flag,
 * shared by both, makes a repeated call in either direction return without effect.
 */
#include "NiParticleLibrary.h"

#include "NiLibraryRegistry.h"
#include "NiMeshPSysData.h"
#include "NiMeshParticleSystem.h"
#include "NiObjectStream.h"
#include "NiPSysBoundUpdateModifier.h"
#include "NiPSysColliders.h"
#include "NiPSysData.h"
#include "NiPSysEmitter.h"
#include "NiPSysEmitterCtlr.h"
#include "NiPSysFieldModifiers.h"
#include "NiPSysForceModifiers.h"
#include "NiPSysMeshEmitter.h"
#include "NiPSysMeshUpdateModifier.h"
#include "NiPSysModifierCtlr.h"
#include "NiPSysParticleModifiers.h"
#include "NiPSysSpawnModifier.h"
#include "NiPSysUpdateCtlr.h"
#include "NiPSysUpdateTask.h"
#include "NiParticleSystem.h"

namespace
{
// Gives each class its own function with the one signature that ClassName::pfnCreate can hold. T
// needs an accessible default constructor and must derive from NiObject; otherwise its table row
// does not compile.
template <class T> NiObject* Create()
{
    return new T;
}

// Every class name of the library in registration order.
constexpr NiParticleLibrary::ClassName CLASS_NAMES[] = {
    {"NiMeshParticleSystem", &Create<NiMeshParticleSystem>},
    {"NiMeshPSysData", &Create<NiMeshPSysData>},
    {"NiParticleSystem", &Create<NiParticleSystem>},
    {"NiPSysAirFieldAirFrictionCtlr", &Create<NiPSysAirFieldAirFrictionCtlr>},
    {"NiPSysAirFieldInheritVelocityCtlr", &Create<NiPSysAirFieldInheritVelocityCtlr>},
    {"NiPSysAirFieldModifier", &Create<NiPSysAirFieldModifier>},
    {"NiPSysAirFieldSpreadCtlr", &Create<NiPSysAirFieldSpreadCtlr>},
    {"NiPSysAgeDeathModifier", &Create<NiPSysAgeDeathModifier>},
    {"NiPSysBombModifier", &Create<NiPSysBombModifier>},
    {"NiPSysBoundUpdateModifier", &Create<NiPSysBoundUpdateModifier>},
    {"NiPSysBoxEmitter", &Create<NiPSysBoxEmitter>},
    {"NiPSysColliderManager", &Create<NiPSysColliderManager>},
    {"NiPSysColorModifier", &Create<NiPSysColorModifier>},
    {"NiPSysCylinderEmitter", &Create<NiPSysCylinderEmitter>},
    {"NiPSysData", &Create<NiPSysData>},
    {"NiPSysDragFieldModifier", &Create<NiPSysDragFieldModifier>},
    {"NiPSysDragModifier", &Create<NiPSysDragModifier>},
    {"NiPSysEmitterCtlr", &Create<NiPSysEmitterCtlr>},
    {"NiPSysEmitterCtlrData", &Create<NiPSysEmitterCtlrData>},
    {"NiPSysEmitterDeclinationCtlr", &Create<NiPSysEmitterDeclinationCtlr>},
    {"NiPSysEmitterDeclinationVarCtlr", &Create<NiPSysEmitterDeclinationVarCtlr>},
    {"NiPSysEmitterInitialRadiusCtlr", &Create<NiPSysEmitterInitialRadiusCtlr>},
    {"NiPSysEmitterLifeSpanCtlr", &Create<NiPSysEmitterLifeSpanCtlr>},
    {"NiPSysEmitterPlanarAngleCtlr", &Create<NiPSysEmitterPlanarAngleCtlr>},
    {"NiPSysEmitterPlanarAngleVarCtlr", &Create<NiPSysEmitterPlanarAngleVarCtlr>},
    {"NiPSysEmitterSpeedCtlr", &Create<NiPSysEmitterSpeedCtlr>},
    {"NiPSysFieldAttenuationCtlr", &Create<NiPSysFieldAttenuationCtlr>},
    {"NiPSysFieldMagnitudeCtlr", &Create<NiPSysFieldMagnitudeCtlr>},
    {"NiPSysFieldMaxDistanceCtlr", &Create<NiPSysFieldMaxDistanceCtlr>},
    {"NiPSysGravityModifier", &Create<NiPSysGravityModifier>},
    {"NiPSysGravityFieldModifier", &Create<NiPSysGravityFieldModifier>},
    {"NiPSysGravityStrengthCtlr", &Create<NiPSysGravityStrengthCtlr>},
    {"NiPSysGrowFadeModifier", &Create<NiPSysGrowFadeModifier>},
    {"NiPSysInitialRotAngleCtlr", &Create<NiPSysInitialRotAngleCtlr>},
    {"NiPSysInitialRotAngleVarCtlr", &Create<NiPSysInitialRotAngleVarCtlr>},
    {"NiPSysInitialRotSpeedCtlr", &Create<NiPSysInitialRotSpeedCtlr>},
    {"NiPSysInitialRotSpeedVarCtlr", &Create<NiPSysInitialRotSpeedVarCtlr>},
    {"NiPSysMeshEmitter", &Create<NiPSysMeshEmitter>},
    {"NiPSysMeshUpdateModifier", &Create<NiPSysMeshUpdateModifier>},
    {"NiPSysModifierActiveCtlr", &Create<NiPSysModifierActiveCtlr>},
    {"NiPSysPlanarCollider", &Create<NiPSysPlanarCollider>},
    {"NiPSysPositionModifier", &Create<NiPSysPositionModifier>},
    {"NiPSysRadialFieldModifier", &Create<NiPSysRadialFieldModifier>},
    {"NiPSysResetOnLoopCtlr", &Create<NiPSysResetOnLoopCtlr>},
    {"NiPSysRotationModifier", &Create<NiPSysRotationModifier>},
    {"NiPSysSpawnModifier", &Create<NiPSysSpawnModifier>},
    {"NiPSysSphereEmitter", &Create<NiPSysSphereEmitter>},
    {"NiPSysSphericalCollider", &Create<NiPSysSphericalCollider>},
    {"NiPSysTurbulenceFieldModifier", &Create<NiPSysTurbulenceFieldModifier>},
    {"NiPSysUpdateCtlr", &Create<NiPSysUpdateCtlr>},
    {"NiPSysVortexFieldModifier", &Create<NiPSysVortexFieldModifier>},
};
// Adding or removing a row breaks the build until this number is changed too, so a row lost by
// accident is noticed at compile time. A misspelt name is not caught here: the string is the key
// under which the factory is registered.
static_assert(sizeof(CLASS_NAMES) / sizeof(CLASS_NAMES[0]) == 51, "the library has 51 class names");
} // namespace

// Passed to RegisterOnce as the counter for this library; nothing else in this class reads or
// changes it.
std::uint32_t NiParticleLibrary::ms_uiRegisterCount = 0;
bool NiParticleLibrary::ms_bInitialized = false;

const NiParticleLibrary::ClassName* NiParticleLibrary::GetClassNames(std::uint32_t& uiCount)
{
    // The table has no end marker, so callers must stop at uiCount. The returned pointer refers to
    // static storage: it stays valid for the whole run and must not be freed.
    uiCount = sizeof(CLASS_NAMES) / sizeof(CLASS_NAMES[0]);
    return CLASS_NAMES;
}

void NiParticleLibrary::Register()
{
    // Only the two callbacks are handed over here. No class name is registered until Init runs.
    NiLibraryRegistry::RegisterOnce(ms_uiRegisterCount, &NiParticleLibrary::Init, &NiParticleLibrary::Shutdown);
}

void NiParticleLibrary::Init()
{
    // A second Init without a Shutdown in between stops here, so no factory is registered twice.
    // Shutdown clears the flag, which lets a later start fill the registry again.
    if (ms_bInitialized)
        return;
    ms_bInitialized = true;
    for (const ClassName& kName : CLASS_NAMES)
    {
        NiObjectStream::RegisterClassFactory(kName.pcName, kName.pfnCreate);
    }
}

void NiParticleLibrary::Shutdown()
{
    // Without a preceding Init there are no names to remove, and the task pool is left alone as
    // well.
    if (!ms_bInitialized)
        return;
    ms_bInitialized = false;
    for (const ClassName& kName : CLASS_NAMES)
    {
        NiObjectStream::UnregisterClassFactory(kName.pcName);
    }
    // The pool deletes its tasks, so the task manager must have finished with them by now. A later
    // Acquire builds a new pool, starting at the initial block size.
    NiPSysUpdateTask::FreePool();
}
