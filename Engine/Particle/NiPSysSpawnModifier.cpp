/*
 * Creates new particles out of an existing one when another object reports an event such as a
 * death. SpawnFrom decides whether and how many to spawn, and SpawnOne then builds them one at a
 * time in the system this modifier belongs to, which may differ from the source particle's system.
 * A new particle takes over the source's position and looks, a scattered velocity and the next
 * generation number, and is dated back to the event time. The draws from rand follow a fixed
 * order, and the refusals come before the draws they make needless.
 */
#include "NiPSysSpawnModifier.h"

#include "NiCloningProcess.h"
#include "NiColorA.h"
#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiPSysData.h"
#include "NiPSysRandom.h"
#include "NiParticleSystem.h"
#include "NiTArray.h"

#include <cmath>

NiPSysSpawnModifier::NiPSysSpawnModifier()
    : m_usSpawnGenerations(1), m_fSpawnChance(1.0f), m_usMinSpawn(1), m_usMaxSpawn(1), m_fSpeedChaos(0.0f),
      m_fDirChaos(0.0f), m_fSpawnLifetime(0.0f), m_fSpawnLifetimeSpread(0.0f)
{
}

NiPSysSpawnModifier::NiPSysSpawnModifier(const char* pcName, std::uint32_t uiOrder) : NiPSysSpawnModifier()
{
    m_kTagName = pcName;
    m_uiRunOrder = uiOrder;
}

// Nothing happens per step; the work is done when SpawnFrom is called.
void NiPSysSpawnModifier::Step(float, NiPSysData*) {}

void NiPSysSpawnModifier::SpawnFrom(float fTime, float fEventTime, std::uint16_t usIndex, NiParticleSystem* pkSource)
{
    NiPSysData* pkData = pkSource ? pkSource->GetPSysData() : nullptr;
    if (!pkData || !pkData->GetParticleInfo() || usIndex >= pkData->GetVertexCount())
        return;
    // With the default of 1, a generation 0 particle spawns generation 1, which spawns nothing
    // more. This limit ends chains of particles spawning at their own death.
    if (pkData->GetParticleInfo()[usIndex].m_usSpawnGen >= m_usSpawnGenerations)
        return;
    // With a chance of 0.25, a draw of 0.3 spawns nothing. One draw decides for the whole group,
    // not for each new particle.
    if (NiPSysUnitRand() > m_fSpawnChance)
        return;
    // The range is rounded to the nearest whole number, with an exact half going down. For 2 to 5,
    // a draw of 0.6 gives 1.8 and so 4 particles, and a draw of 0.5 gives 1.5 and so 3.
    const float fSpread = NiPSysUnitRand() * static_cast<float>(int(m_usMaxSpawn) - int(m_usMinSpawn));
    std::uint16_t usCount =
        static_cast<std::uint16_t>(int(m_usMinSpawn) + int(fSpread) + (std::fmod(fSpread, 1.0f) > 0.5f ? 1 : 0));
    // Once the chance has passed, at least one particle is spawned, even with both limits at 0.
    if (usCount == 0)
        usCount = 1;
    for (std::uint16_t i = 0; i < usCount; i++)
        SpawnOne(fTime, fEventTime, usIndex, pkSource);
}

// Builds the matrix that carries +Z onto the direction of kVelocity, so that a direction scattered
// about +Z becomes one scattered about the velocity.
NiMatrix3x3 NiPSysSpawnModifier::RotationTowards(const NiVector3& kVelocity)
{
    const float fSpeed = kVelocity.Length();
    const float fPlanar = kVelocity.x * kVelocity.x + kVelocity.y * kVelocity.y;
    // Along the Z axis (or no velocity) there is no axis to turn about.
    if (fSpeed == 0.0f || fPlanar <= 1e-12f * fSpeed * fSpeed)
        return kVelocity.z < 0.0f ? NiMatrix3x3::IDENTITY * -1.0f : NiMatrix3x3::IDENTITY;
    // L has the columns (0, 0, vx), (0, 0, vy), (-vx, -vy, 0); M = I - (L - W L^2) / |v| turns +Z onto v / |v|.
    NiMatrix3x3 kL;
    kL.SetColumns(NiVector3(0.0f, 0.0f, kVelocity.x), NiVector3(0.0f, 0.0f, kVelocity.y),
                  NiVector3(-kVelocity.x, -kVelocity.y, 0.0f));
    // fPlanar is the divisor here, which is why the near-axis case returned earlier. For (3, 0, 4)
    // the speed is 5, fPlanar 9 and fW 1/9, and +Z comes out as (0.6, 0, 0.8).
    const float fW = (fSpeed - kVelocity.z) / fPlanar;
    return NiMatrix3x3::IDENTITY - (kL - (kL * kL) * fW) * (1.0f / fSpeed);
}

void NiPSysSpawnModifier::SpawnOne(float fTime, float fEventTime, std::uint16_t usIndex, NiParticleSystem* pkSource)
{
    NiParticleSystem* pkSystem = m_pkSystem;
    NiPSysData* pkData = pkSystem ? pkSystem->GetPSysData() : nullptr;
    NiPSysData* pkSourceData = pkSource ? pkSource->GetPSysData() : nullptr;
    if (!pkData || !pkSourceData || !pkData->GetParticleInfo() || !pkSourceData->GetParticleInfo() ||
        !pkData->GetVertices() || !pkSourceData->GetVertices() || usIndex >= pkSourceData->GetVertexCount())
    {
        return;
    }
    // A copy, not a reference: source and target may be the same arrays, and filling the new slot
    // must not change what is read from the source.
    const NiPSysParticleRecord kSource = pkSourceData->GetParticleInfo()[usIndex];
    NiVector3 kPosition = pkSourceData->GetVertices()[usIndex];
    NiVector3 kVelocity = kSource.m_kVel;
    if (pkSource != pkSystem)
    {
        const NiSpatialTransform& kFrom = pkSource->GetWorldTransform();
        NiSpatialTransform kInverse;
        pkSystem->GetWorldTransform().Invert(kInverse);
        // Leads from the source's local space through the world into the target's. With the source
        // at x = 10 and the target at x = 4, both unrotated and unscaled, a particle at x = 1
        // arrives at 7.
        const NiSpatialTransform kCarry = kInverse * kFrom;
        kPosition = kCarry.m_kTranslate + kCarry.m_kRotate * (kPosition * kCarry.m_fScale);
        // Velocity is only rotated, so a difference in scale between the systems does not change
        // the speed.
        kVelocity = kCarry.m_kRotate * kVelocity;
    }

    // Claimed before any draw below, so a full system drops the particle without using up random
    // values here.
    const std::uint16_t usSlot = pkData->ClaimParticleSlot();
    if (usSlot == NiPSysData::NO_SLOT)
        return;

    const float fSpeed = kVelocity.Length();
    // Chaos only adds speed when positive: 0.5 turns a speed of 10 into 10 to 15.
    const float fNewSpeed = (NiPSysUnitRand() * m_fSpeedChaos + 1.0f) * fSpeed;
    // The largest deviation is m_fDirChaos times pi: 0 keeps the direction, 0.5 allows up to 90
    // degrees, 1 reaches the opposite direction.
    const float fPolar = NiPSysUnitRand() * m_fDirChaos * NI_PSYS_PI;
    const float fAzimuth = NiPSysUnitRand() * NI_PSYS_TWO_PI;
    const float fSinPolar = std::sin(fPolar);
    const NiVector3 kScatter(fSinPolar * std::cos(fAzimuth), fSinPolar * std::sin(fAzimuth), std::cos(fPolar));

    NiPSysParticleRecord& kRecord = pkData->GetParticleInfo()[usSlot];
    kRecord.m_kVel = (RotationTowards(kVelocity) * kScatter) * fNewSpeed;
    // The particle has already lived from the event to the end of the step.
    kRecord.m_fAgeNow = fTime - fEventTime;
    // The spread is the full width, not the reach to each side: 2 with a spread of 1 gives 1.5 to
    // 2.5.
    kRecord.m_fLifetime = m_fSpawnLifetime + NiPSysCentredRand() * m_fSpawnLifetimeSpread;
    // Cannot wrap through SpawnFrom, since a source at 65535 is at or above any 16-bit limit and
    // is refused there.
    kRecord.m_usSpawnGen = static_cast<std::uint16_t>(kSource.m_usSpawnGen + 1);
    pkData->GetVertices()[usSlot] = kPosition;
    // Optional arrays are copied only when both systems keep them.
    if (pkData->GetColors() && pkSourceData->GetColors())
        pkData->GetColors()[usSlot] = pkSourceData->GetColors()[usIndex];
    if (pkData->GetRadii() && pkSourceData->GetRadii())
        pkData->GetRadii()[usSlot] = pkSourceData->GetRadii()[usIndex];
    if (pkData->GetSizes() && pkSourceData->GetSizes())
        pkData->GetSizes()[usSlot] = pkSourceData->GetSizes()[usIndex];
    if (pkData->GetRotationAngles() && pkSourceData->GetRotationAngles())
    {
        pkData->GetRotationAngles()[usSlot] = pkSourceData->GetRotationAngles()[usIndex];
        if (pkData->GetRotationSpeeds() && pkSourceData->GetRotationSpeeds())
            pkData->GetRotationSpeeds()[usSlot] = pkSourceData->GetRotationSpeeds()[usIndex];
    }
    if (pkData->GetRotationAxes() && pkSourceData->GetRotationAxes())
        pkData->GetRotationAxes()[usSlot] = pkSourceData->GetRotationAxes()[usIndex];
    // Equals the event time, so the next position step carries the particle over the part of the
    // step it has already lived.
    kRecord.m_fStampTime = fTime - kRecord.m_fAgeNow;
    // Comes last, so the system receives a slot whose record, position and copied arrays are
    // already filled.
    pkSystem->PrepareNewParticle(usSlot);
}

NiObject* NiPSysSpawnModifier::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiPSysSpawnModifier;
    CopyMembers(pkClone, kCloning);
    pkClone->m_usSpawnGenerations = m_usSpawnGenerations;
    pkClone->m_fSpawnChance = m_fSpawnChance;
    pkClone->m_usMinSpawn = m_usMinSpawn;
    pkClone->m_usMaxSpawn = m_usMaxSpawn;
    pkClone->m_fSpeedChaos = m_fSpeedChaos;
    pkClone->m_fDirChaos = m_fDirChaos;
    pkClone->m_fSpawnLifetime = m_fSpawnLifetime;
    pkClone->m_fSpawnLifetimeSpread = m_fSpawnLifetimeSpread;
    return pkClone;
}

// The values carry no tags, so this order and the one in WriteToStream have to change together.
void NiPSysSpawnModifier::ReadFromStream(NiObjectStream& kStream)
{
    NiPSysModifier::ReadFromStream(kStream);
    kStream.ReadValue(m_usSpawnGenerations);
    kStream.ReadValue(m_fSpawnChance);
    kStream.ReadValue(m_usMinSpawn);
    kStream.ReadValue(m_usMaxSpawn);
    kStream.ReadValue(m_fSpeedChaos);
    kStream.ReadValue(m_fDirChaos);
    kStream.ReadValue(m_fSpawnLifetime);
    kStream.ReadValue(m_fSpawnLifetimeSpread);
}

void NiPSysSpawnModifier::WriteToStream(NiObjectStream& kStream)
{
    NiPSysModifier::WriteToStream(kStream);
    kStream.WriteValue(m_usSpawnGenerations);
    kStream.WriteValue(m_fSpawnChance);
    kStream.WriteValue(m_usMinSpawn);
    kStream.WriteValue(m_usMaxSpawn);
    kStream.WriteValue(m_fSpeedChaos);
    kStream.WriteValue(m_fDirChaos);
    kStream.WriteValue(m_fSpawnLifetime);
    kStream.WriteValue(m_fSpawnLifetimeSpread);
}

bool NiPSysSpawnModifier::EqualsObject(const NiObject* pkObject) const
{
    if (!NiPSysModifier::EqualsObject(pkObject))
        return false;
    // The cast is valid only because the base comparison comes first and must have rejected other
    // types.
    const auto* pkOther = static_cast<const NiPSysSpawnModifier*>(pkObject);
    return m_usSpawnGenerations == pkOther->m_usSpawnGenerations && m_fSpawnChance == pkOther->m_fSpawnChance &&
           m_usMinSpawn == pkOther->m_usMinSpawn && m_usMaxSpawn == pkOther->m_usMaxSpawn &&
           m_fSpeedChaos == pkOther->m_fSpeedChaos && m_fDirChaos == pkOther->m_fDirChaos &&
           m_fSpawnLifetime == pkOther->m_fSpawnLifetime && m_fSpawnLifetimeSpread == pkOther->m_fSpawnLifetimeSpread;
}

void NiPSysSpawnModifier::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPSysModifier::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysSpawnModifier"));
    pkStrings->Add(NiDebugUShortLine("Num Spawn Generations", m_usSpawnGenerations));
    pkStrings->Add(NiDebugFloatLine("Percentage Spawned", m_fSpawnChance));
    pkStrings->Add(NiDebugUShortLine("Min Num to Spawn", m_usMinSpawn));
    pkStrings->Add(NiDebugUShortLine("Max Num to Spawn", m_usMaxSpawn));
    pkStrings->Add(NiDebugFloatLine("Spawn Speed Chaos", m_fSpeedChaos));
    pkStrings->Add(NiDebugFloatLine("Spawn Dir Chaos", m_fDirChaos));
    pkStrings->Add(NiDebugFloatLine("Life Span", m_fSpawnLifetime));
    pkStrings->Add(NiDebugFloatLine("Life Span Variation", m_fSpawnLifetimeSpread));
}
