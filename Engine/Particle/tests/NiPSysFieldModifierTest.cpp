#include "NiNode.h"
#include "NiPSysFieldModifiers.h"
#include "NiPSysModifierCtlr.h"
#include "ParticleTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <win32crt.h>

namespace
{
// A local-space system with live particles and a field object at the origin.
struct FieldFixture
{
    FieldFixture(std::uint16_t usCount, const NiVector3& kVel = NiVector3::ZERO)
        : spSystem(MakeSystem(8, false)), spObject(new NiNode)
    {
        spObject->SetName("field");
        AddLiveParticles(spSystem->GetPSysData(), usCount, kVel);
    }
    NiPSysData* Data() const { return spSystem->GetPSysData(); }
    NiPSysParticleRecord& Record(int i) const { return Data()->GetParticleInfo()[i]; }
    NiVector3& Position(int i) const { return Data()->GetVertices()[i]; }
    template <class T> T* Add(T* pkField)
    {
        pkField->SetFieldObject(spObject);
        spSystem->InsertModifier(pkField);
        return pkField;
    }
    void MoveObject(const NiVector3& kTo)
    {
        spObject->SetTranslate(kTo);
        spObject->Update(0.0f);
    }

    NiRefPtr<NiParticleSystem> spSystem;
    NiRefPtr<NiNode> spObject;
};

void ExpectNear(const NiVector3& kActual, double dX, double dY, double dZ, double dTolerance = 1e-5)
{
    EXPECT_NEAR(kActual.x, dX, dTolerance);
    EXPECT_NEAR(kActual.y, dY, dTolerance);
    EXPECT_NEAR(kActual.z, dZ, dTolerance);
}
} // namespace

TEST(NiPSysFieldModifierTest, TurbulenceKicksOncePerPeriodAndAtOnceAfterTimeGoesBack)
{
    FieldFixture kFix(2);
    auto* pkTurbulence = kFix.Add(new NiPSysTurbulenceFieldModifier("Turbulence", 1));
    pkTurbulence->m_fFieldMagnitude = 2.0f;
    pkTurbulence->SetFrequency(2.0f);
    EXPECT_FLOAT_EQ(pkTurbulence->GetPeriod(), 0.5f);

    // Each kick draws x, y, z per particle, scaled by the magnitude; dt plays no part.
    RandSequence kRand(7);
    NiVector3 akExpected[2] = {};
    const auto Kick = [&]
    {
        for (NiVector3& kVel : akExpected)
        {
            const float fX = kRand.Symmetric();
            const float fY = kRand.Symmetric();
            const float fZ = kRand.Symmetric();
            kVel += NiVector3(fX, fY, fZ) * 2.0f;
        }
    };
    srand(7);
    // (time, kicks)
    const std::pair<float, bool> akSteps[] = {{0.0f, true},  {0.25f, false}, {0.49f, false}, {0.5f, true},
                                              {0.7f, false}, {0.1f, true},   {0.55f, false}, {0.6f, true}};
    for (const auto& [fTime, bKicks] : akSteps)
    {
        pkTurbulence->Step(fTime, kFix.Data());
        if (bKicks)
            Kick();
        for (int i = 0; i < 2; i++)
            EXPECT_EQ(kFix.Record(i).m_kVel, akExpected[i]) << "time " << fTime << " particle " << i;
    }

    pkTurbulence->SetFrequency(0.00009f);
    EXPECT_EQ(pkTurbulence->GetPeriod(), 10000.0f);
}

TEST(NiPSysFieldModifierTest, VortexSwirlsAroundItsAxisAndLeavesTheAxisAlone)
{
    FieldFixture kFix(3);
    auto* pkVortex = kFix.Add(new NiPSysVortexFieldModifier("Vortex", 1));
    pkVortex->m_fFieldMagnitude = 3.0f;
    pkVortex->m_kSwirlAxis = NiVector3(0, 0, 2);
    kFix.Position(0) = NiVector3(0, 0, 5); // on the axis
    kFix.Position(1) = NiVector3(2, 0, 1);
    kFix.Position(2) = NiVector3(0, -1, 0);
    pkVortex->Step(0.5f, kFix.Data()); // stamp 0: dt 0.5
    ExpectNear(kFix.Record(0).m_kVel, 0, 0, 0);
    ExpectNear(kFix.Record(1).m_kVel, 0, 1.5, 0); // z x (+x) = +y
    ExpectNear(kFix.Record(2).m_kVel, 1.5, 0, 0); // z x (-y) = +x

    // With attenuation the push falls with |P - O|^attenuation (computed in double).
    FieldFixture kAtt(1);
    auto* pkAttVortex = kAtt.Add(new NiPSysVortexFieldModifier("Vortex", 1));
    pkAttVortex->m_fFieldMagnitude = 3.0f;
    pkAttVortex->m_fFieldAttenuation = 1.5f;
    pkAttVortex->m_kSwirlAxis = NiVector3(0, 0, 1);
    kAtt.Position(0) = NiVector3(2, 0, 1);
    pkAttVortex->Step(0.5f, kAtt.Data());
    ExpectNear(kAtt.Record(0).m_kVel, 0, 3.0 * 0.5 / std::pow(std::sqrt(5.0), 1.5), 0);
}

TEST(NiPSysFieldModifierTest, DragStopsFastAndSlowsGentlyAndIgnoresAZeroDirection)
{
    struct Case
    {
        float fMagnitude;
        float fDt;
        bool bAlong;
        NiVector3 kDirection;
        float fAttenuation;
        NiVector3 kExpected;
    };
    const Case akCases[] = {
        {10.0f, 0.2f, false, NiVector3::ZERO, 0.0f, NiVector3(0, 0, 0)},      // x = 2: stopped
        {1.0f, 0.2f, false, NiVector3::ZERO, 0.0f, NiVector3(1.6f, 0, 0)},    // x = 0.2: v (1 - x)
        {1.0f, 0.5f, true, NiVector3(1, 0, 0), 0.0f, NiVector3(1.0f, 0, 0)},  // along the motion, factor 1
        {1.0f, 0.5f, true, NiVector3(-1, 0, 0), 0.0f, NiVector3(3.0f, 0, 0)}, // against it: speeds up
        {1.0f, 0.5f, true, NiVector3::ZERO, 0.0f, NiVector3(2.0f, 0, 0)},     // no direction: unchanged
        {1.0f, 0.5f, false, NiVector3::ZERO, 1.0f, NiVector3(1.5f, 0, 0)},    // |P - O| 1, x = 0.25
    };
    for (const Case& kCase : akCases)
    {
        FieldFixture kFix(1, NiVector3(2, 0, 0));
        kFix.Position(0) = NiVector3(0, 1, 0);
        auto* pkDrag = kFix.Add(new NiPSysDragFieldModifier("Drag", 1));
        pkDrag->m_fFieldMagnitude = kCase.fMagnitude;
        pkDrag->m_bDragAlongDirection = kCase.bAlong;
        pkDrag->m_kDragDirection = kCase.kDirection;
        pkDrag->m_fFieldAttenuation = kCase.fAttenuation;
        pkDrag->Step(kCase.fDt, kFix.Data());
        const NiVector3& kVel = kFix.Record(0).m_kVel;
        EXPECT_FALSE(std::isnan(kVel.x));
        ExpectNear(kVel, kCase.kExpected.x, kCase.kExpected.y, kCase.kExpected.z);
    }
}

TEST(NiPSysFieldModifierTest, AirFieldInheritsTheObjectsVelocityAndSpreadsInItsCone)
{
    // The object moves (1, 0, 0) in 0.5 s: with inherit velocity 1 and magnitude 0 the wind is (2, 0, 0).
    FieldFixture kFix(1);
    auto* pkAir = kFix.Add(new NiPSysAirFieldModifier("Air", 1));
    pkAir->m_fFieldMagnitude = 0.0f;
    pkAir->m_fInheritFieldVelocity = 1.0f;
    pkAir->m_fAirFriction = 1.0f;
    kFix.Record(0).m_fStampTime = -1.0f;
    pkAir->Step(0.0f, kFix.Data()); // records the origin; no wind yet
    ExpectNear(kFix.Record(0).m_kVel, 0, 0, 0);
    kFix.MoveObject(NiVector3(1, 0, 0));
    kFix.Record(0).m_fStampTime = 0.0f;
    pkAir->Step(0.5f, kFix.Data());
    ExpectNear(kFix.Record(0).m_kVel, 1.0, 0, 0); // dt 0.5 x friction 1 x (2, 0, 0)
    // A particle already faster than the wind along it is left alone.
    kFix.Record(0).m_kVel = NiVector3(3, 0, 0);
    kFix.MoveObject(NiVector3(2, 0, 0));
    pkAir->Step(1.0f, kFix.Data());
    ExpectNear(kFix.Record(0).m_kVel, 3.0, 0, 0);

    // Spread: particles within the cone around the wind are blown outward from the origin at the wind's speed.
    FieldFixture kCone(2);
    auto* pkSpread = kCone.Add(new NiPSysAirFieldModifier("Air", 1));
    pkSpread->SetDirection(NiVector3(0, 0, 4));
    pkSpread->m_fFieldMagnitude = 2.0f;
    pkSpread->m_fAirFriction = 0.5f;
    pkSpread->m_bSpreadEnabled = true;
    pkSpread->m_fSpreadAmount = 0.5f;       // half-angle 45 degrees
    kCone.Position(0) = NiVector3(1, 0, 2); // 26.6 degrees off the wind: inside
    kCone.Position(1) = NiVector3(2, 0, 1); // 63.4 degrees: outside
    pkSpread->Step(1.0f, kCone.Data());
    const double dLength = std::sqrt(5.0);
    ExpectNear(kCone.Record(0).m_kVel, 0.5 * 2.0 / dLength, 0, 0.5 * 2.0 * 2.0 / dLength);
    ExpectNear(kCone.Record(1).m_kVel, 0, 0, 0);
    // A negative spread (a hostile file) opens the same cone as its magnitude.
    pkSpread->m_fSpreadAmount = -0.5f;
    kCone.Record(0).m_kVel = NiVector3::ZERO;
    kCone.Record(0).m_fStampTime = 1.0f;
    pkSpread->Step(2.0f, kCone.Data());
    ExpectNear(kCone.Record(0).m_kVel, 0.5 * 2.0 / dLength, 0, 0.5 * 2.0 * 2.0 / dLength);
    // A zero direction blows along +X.
    pkSpread->SetDirection(NiVector3::ZERO);
    EXPECT_EQ(pkSpread->GetUnitDirection(), NiVector3(1, 0, 0));
}

TEST(NiPSysFieldModifierTest, FieldsFollowTheirFormulasAndReachExactlyTheMaximumDistance)
{
    // Gravity field: g = unit(direction) x magnitude, k = dt / max(1, |P - O|^attenuation).
    FieldFixture kGravity(3);
    auto* pkGravity = kGravity.Add(new NiPSysGravityFieldModifier("Gravity", 1));
    pkGravity->SetDirection(NiVector3(0, 0, -3));
    pkGravity->m_fFieldMagnitude = 2.0f;
    pkGravity->m_fFieldAttenuation = 2.0f;
    pkGravity->m_bLimitDistance = true;
    pkGravity->SetMaxDistance(3.0f);
    kGravity.Position(0) = NiVector3(0, 3, 0);      // exactly at the maximum distance: affected
    kGravity.Position(1) = NiVector3(0, 3.001f, 0); // beyond
    kGravity.Position(2) = NiVector3(0.5f, 0, 0);   // inside 1: k = dt
    pkGravity->Step(0.5f, kGravity.Data());
    ExpectNear(kGravity.Record(0).m_kVel, 0, 0, -2.0 * 0.5 / 9.0);
    ExpectNear(kGravity.Record(1).m_kVel, 0, 0, 0);
    ExpectNear(kGravity.Record(2).m_kVel, 0, 0, -1.0);

    // Radial: v += d x dt x magnitude / max(1, falloff x |d|^attenuation).
    FieldFixture kRadial(2);
    auto* pkRadial = kRadial.Add(new NiPSysRadialFieldModifier("Radial", 1));
    pkRadial->m_fFieldMagnitude = 4.0f;
    pkRadial->m_fFieldAttenuation = 0.5f;
    pkRadial->m_fRadialFalloff = 3.0f;
    kRadial.Position(0) = NiVector3(4, 0, 0);
    kRadial.Position(1) = NiVector3(0, 0.01f, 0); // the divisor stays 1 near the origin
    pkRadial->Step(0.25f, kRadial.Data());
    ExpectNear(kRadial.Record(0).m_kVel, 4.0 * 0.25 * 4.0 / (3.0 * std::sqrt(4.0)), 0, 0);
    ExpectNear(kRadial.Record(1).m_kVel, 0, 0.01 * 0.25 * 4.0, 0);

    // Particles with dt 0 are skipped; every field does nothing without its object.
    FieldFixture kStill(1, NiVector3(1, 0, 0));
    auto* pkStill = kStill.Add(new NiPSysGravityFieldModifier("Gravity", 1));
    pkStill->m_fFieldMagnitude = 5.0f;
    pkStill->Step(0.0f, kStill.Data());
    pkStill->SetFieldObject(nullptr);
    pkStill->Step(1.0f, kStill.Data());
    EXPECT_EQ(kStill.Record(0).m_kVel, NiVector3(1, 0, 0));
}

TEST(NiPSysFieldModifierTest, FieldControllersWriteTheirParameters)
{
    FieldFixture kFix(0);
    auto* pkAir = kFix.Add(new NiPSysAirFieldModifier("Air", 1));
    NiRefPtr<NiPSysFieldMaxDistanceCtlr> spDistance = new NiPSysFieldMaxDistanceCtlr("Air");
    spDistance->SetTarget(kFix.spSystem);
    spDistance->WriteModifierValue(3.0f);
    EXPECT_EQ(pkAir->GetMaxDistance(), 3.0f);
    EXPECT_EQ(pkAir->GetMaxDistanceSq(), 9.0f);

    NiRefPtr<NiPSysAirFieldSpreadCtlr> spSpread = new NiPSysAirFieldSpreadCtlr("Air");
    spSpread->SetTarget(kFix.spSystem);
    for (const auto& [fWritten, fStored] : {std::pair{1.5f, 1.0f}, {-2.0f, 0.0f}, {0.25f, 0.25f}})
    {
        spSpread->WriteModifierValue(fWritten);
        EXPECT_EQ(pkAir->m_fSpreadAmount, fStored) << fWritten;
    }
    // Unbound: the controller names no modifier that fits.
    NiRefPtr<NiPSysEmitterSpeedCtlr> spSpeed = new NiPSysEmitterSpeedCtlr("Air");
    spSpeed->SetTarget(kFix.spSystem);
    EXPECT_EQ(spSpeed->GetModifier(), nullptr);
    EXPECT_FALSE(spSpeed->TargetFits(kFix.spSystem));
    spSpeed->WriteModifierValue(2.0f);
}
