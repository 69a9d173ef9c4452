// The particle fountain of the demo scene, the scene seeds, the particle benchmark and the particle tests (the
// caller registers the particle library and starts the engine). Kept apart from SceneDemo.h so that the users of
// the plain demo scene need not link the particle library.
//
// The fountain: a root node "fountain" holding a node "fountain gravity" (the gravity's frame) and a world-space
// particle system "fountain particles" whose data keeps colours, radii and sizes, with the modifiers
//   "Emitter"  box emitter (order 0): a 0.5 x 0.5 x 0.1 box, speed 4 +- 0.5 upwards (+Z), declination 0.25 +- 0.1,
//              planar angle over the full turn, lifetime 1.2 +- 0.4, radius 0.08;
//   "Age"      age death (3000);
//   "Gravity"  planar gravity along the gravity node's -Z, strength 3 (4000);
//   "GrowFade" grow over 0.1 s, fade over 0.3 s (5000);
//   "Color"    colour keys over the relative age: yellow, orange, dark red fading out (5000);
//   "Move"     position (6000);
//   "Bound"    bound update (7000);
// and its update controller. Self-timed (the default), the fountain starts, runs and stops on its own: an emitter
// controller bears SCENE_DEMO_FOUNTAIN_RATE particles a second (LINKEY keys) from time 0 up to the "off" key at
// SCENE_DEMO_FOUNTAIN_OFF (key range 0 to 2, clamped; its first update only records the time), and a collider
// manager "Colliders" (4500) bounces the particles off a 6 x 6 floor at z = -0.2 (the node "fountain floor", bounce
// 0.4). Without self-timing nothing launches particles by itself: LaunchSceneDemoFountain does.
#pragma once

#include "NiAlphaProperty.h"
#include "NiAnimationKeys.h"
#include "NiBoolInterpolator.h"
#include "NiColorA.h"
#include "NiColorData.h"
#include "NiFloatInterpolator.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"
#include "NiPSysBoundUpdateModifier.h"
#include "NiPSysColliders.h"
#include "NiPSysData.h"
#include "NiPSysEmitter.h"
#include "NiPSysEmitterCtlr.h"
#include "NiPSysForceModifiers.h"
#include "NiPSysParticleModifiers.h"
#include "NiPSysUpdateCtlr.h"
#include "NiParticleSystem.h"
#include "NiVertexColorProperty.h"
#include "NiZBufferProperty.h"

#include <cstdint>
#include <vector>

constexpr float SCENE_DEMO_FOUNTAIN_RATE = 40.0f;
constexpr float SCENE_DEMO_FOUNTAIN_OFF = 0.5f;

// fScale multiplies every length and speed (the boxes, launch speeds, radius, gravity and the floor); fOffTime is
// when a self-timed fountain stops emitting.
inline NiRefPtr<NiNode> BuildSceneDemoFountain(std::uint16_t usSlots, bool bSelfTimed = true, float fScale = 1.0f,
                                               float fOffTime = SCENE_DEMO_FOUNTAIN_OFF)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("fountain");
    NiNode* pkGravityFrame = new NiNode;
    pkGravityFrame->SetName("fountain gravity");
    spRoot->AddChildNode(pkGravityFrame);

    auto* pkSystem = new NiParticleSystem(
        new NiPSysData(usSlots, NiPSysData::KEEP_COLORS | NiPSysData::KEEP_RADII | NiPSysData::KEEP_SIZES));
    pkSystem->SetName("fountain particles");
    spRoot->AddChildNode(pkSystem);

    auto* pkEmitter = new NiPSysBoxEmitter("Emitter", 0);
    pkEmitter->m_fEmitterWidth = 0.5f * fScale;
    pkEmitter->m_fEmitterHeight = 0.5f * fScale;
    pkEmitter->m_fEmitterDepth = 0.1f * fScale;
    pkEmitter->m_fLaunchSpeed = 4.0f * fScale;
    pkEmitter->m_fLaunchSpeedSpread = 1.0f * fScale;
    pkEmitter->m_fTilt = 0.25f;
    pkEmitter->m_fTiltSpread = 0.1f;
    pkEmitter->m_fHeadingSpread = 3.1415927f;
    pkEmitter->m_fLifetimeBase = 1.2f;
    pkEmitter->m_fLifetimeSpread = 0.8f;
    pkEmitter->m_fStartRadius = 0.08f * fScale;
    pkSystem->InsertModifier(pkEmitter);
    pkSystem->InsertModifier(new NiPSysAgeDeathModifier("Age", 3000));
    auto* pkGravity = new NiPSysGravityModifier("Gravity", 4000);
    pkGravity->m_kGravityAxis = NiVector3(0.0f, 0.0f, -1.0f);
    pkGravity->m_fGravityStrength = 3.0f * fScale;
    pkGravity->SetGravityObject(pkGravityFrame);
    pkSystem->InsertModifier(pkGravity);
    auto* pkGrowFade = new NiPSysGrowFadeModifier("GrowFade", 5000);
    pkGrowFade->m_fGrowSeconds = 0.1f;
    pkGrowFade->m_fFadeSeconds = 0.3f;
    pkSystem->InsertModifier(pkGrowFade);
    NiColorData* pkKeys = new NiColorData;
    NiTimedKey* pkColors = NiKeyRow(PAYLOAD_COLOR, LINKEY)->AllocKeys(3);
    reinterpret_cast<NiTimedColor*>(pkColors)[0] = {0.0f, NiColorA(1.0f, 1.0f, 0.25f, 1.0f)};
    reinterpret_cast<NiTimedColor*>(pkColors)[1] = {0.5f, NiColorA(1.0f, 0.5f, 0.0f, 1.0f)};
    reinterpret_cast<NiTimedColor*>(pkColors)[2] = {1.0f, NiColorA(0.5f, 0.0f, 0.0f, 0.0f)};
    pkKeys->ReplaceKeyArray(pkColors, 3, LINKEY);
    auto* pkColor = new NiPSysColorModifier("Color", 5000);
    pkColor->SetColorData(pkKeys);
    pkSystem->InsertModifier(pkColor);
    pkSystem->InsertModifier(new NiPSysPositionModifier("Move", 6000));
    auto* pkBound = new NiPSysBoundUpdateModifier("Bound", 7000);
    pkBound->SetUpdateSkip(-1);
    pkSystem->InsertModifier(pkBound);
    NiRefPtr<NiPSysUpdateCtlr> spUpdate = new NiPSysUpdateCtlr;
    spUpdate->SetTarget(pkSystem);
    if (!bSelfTimed)
        return spRoot;

    NiNode* pkFloorFrame = new NiNode;
    pkFloorFrame->SetName("fountain floor");
    pkFloorFrame->SetTranslate(NiVector3(0.0f, 0.0f, -0.2f * fScale));
    spRoot->AddChildNode(pkFloorFrame);
    auto* pkFloor = new NiPSysPlanarCollider;
    pkFloor->m_fPlaneWidth = 6.0f * fScale;
    pkFloor->m_fPlaneHeight = 6.0f * fScale;
    pkFloor->m_fBounceFactor = 0.4f;
    pkFloor->SetColliderObject(pkFloorFrame);
    auto* pkColliders = new NiPSysColliderManager("Colliders", 4500);
    pkColliders->AddCollider(pkFloor);
    pkSystem->InsertModifier(pkColliders);

    // Added after the update controller, the emitter controller runs before it.
    NiTimedKey* pkRates = NiKeyRow(PAYLOAD_FLOAT, LINKEY)->AllocKeys(2);
    reinterpret_cast<NiTimedFloat*>(pkRates)[0] = {0.0f, SCENE_DEMO_FOUNTAIN_RATE};
    reinterpret_cast<NiTimedFloat*>(pkRates)[1] = {2.0f, SCENE_DEMO_FOUNTAIN_RATE};
    auto* pkRate = new NiFloatInterpolator;
    pkRate->SetKeys(pkRates, 2, LINKEY);
    NiTimedKey* pkSwitches = NiKeyRow(PAYLOAD_BOOL, HOLDKEY)->AllocKeys(2);
    reinterpret_cast<NiTimedBool*>(pkSwitches)[0] = {0.0f, 1};
    reinterpret_cast<NiTimedBool*>(pkSwitches)[1] = {fOffTime, 0};
    auto* pkActive = new NiBoolInterpolator;
    pkActive->SetKeys(pkSwitches, 2, HOLDKEY);
    NiRefPtr<NiPSysEmitterCtlr> spEmit = new NiPSysEmitterCtlr("Emitter");
    spEmit->SetBirthRateInterpolator(pkRate);
    spEmit->SetActiveInterpolator(pkActive);
    spEmit->RecomputeKeyTimeRange();
    spEmit->SetTarget(pkSystem);
    return spRoot;
}

// The demo town's fountain: the demo fountain at fScale, emitting from its root's place until TOWN_FOUNTAIN_OFF
// (for as long as a run lasts), its particles drawn in their own colours (emissive vertex colours) and blended
// without writing depth. The map places the root; the particles live in world space.
constexpr float TOWN_FOUNTAIN_OFF = 1.0e6f;

inline NiRefPtr<NiNode> BuildTownFountain(float fScale, std::uint16_t usSlots)
{
    NiRefPtr<NiNode> spRoot = BuildSceneDemoFountain(usSlots, true, fScale, TOWN_FOUNTAIN_OFF);
    NiParticleSystem* pkSystem = NiCastTo<NiParticleSystem>(spRoot->FindObjectNamed("fountain particles"));
    if (!pkSystem)
        return spRoot;
    for (unsigned int i = 0; i < pkSystem->GetModifierCount(); i++)
        if (auto* pkEmitter = NiCastTo<NiPSysVolumeEmitter>(pkSystem->GetModifierAt(i)))
            pkEmitter->SetVolumeObject(spRoot);
    auto* pkColors = new NiVertexColorProperty;
    pkColors->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    pkColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    pkSystem->AddRenderProperty(pkColors);
    pkSystem->AddRenderProperty(new NiMaterialProperty);
    auto* pkAlpha = new NiAlphaProperty;
    pkAlpha->SetAlphaBlending(true);
    pkAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    pkAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    pkSystem->AddRenderProperty(pkAlpha);
    auto* pkDepth = new NiZBufferProperty;
    pkDepth->SetZBufferTest(true);
    pkDepth->SetZBufferWrite(false);
    pkSystem->AddRenderProperty(pkDepth);
    return spRoot;
}

// The fountain's particle system, or null.
inline NiParticleSystem* FindSceneDemoFountainSystem(NiNode* pkFountain)
{
    return pkFountain ? NiCastTo<NiParticleSystem>(pkFountain->FindObjectNamed("fountain particles")) : nullptr;
}

// Launches usCount new particles (age 0) from the fountain's emitter at simulation time fTime.
inline void LaunchSceneDemoFountain(NiNode* pkFountain, float fTime, std::uint16_t usCount)
{
    NiParticleSystem* pkSystem = FindSceneDemoFountainSystem(pkFountain);
    auto* pkEmitter = pkSystem ? NiCastTo<NiPSysEmitter>(pkSystem->FindModifier("Emitter")) : nullptr;
    if (!pkEmitter)
        return;
    const std::vector<float> kAges(usCount, 0.0f);
    pkEmitter->LaunchParticles(fTime, usCount, kAges.data());
}

// Runs the fountain from time 0 to fEnd in steps of fStep, launching usPerStep particles before each step, through
// the scene's own update passes.
inline void RunSceneDemoFountain(NiNode* pkFountain, float fEnd, float fStep, std::uint16_t usPerStep)
{
    for (float fTime = 0.0f; fTime <= fEnd + 0.5f * fStep; fTime += fStep)
    {
        LaunchSceneDemoFountain(pkFountain, fTime, usPerStep);
        pkFountain->Update(fTime);
    }
}
