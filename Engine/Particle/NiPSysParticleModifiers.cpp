/*
 * Updates live particles in place, over the parallel arrays of an NiPSysData in which one index
 * means the same particle. Ageing writes the ages that sizing and colouring turn into a size and a
 * colour, and a particle past its lifetime can be handed to a spawner before its slot is given up.
 * Ageing and spinning measure their interval from a particle's stamp time, which moving then sets
 * to the current time, so both have to come earlier in a pass. Streaming and comparison let the
 * base class go first, then take the modifier's own fields in a fixed order.
 */
#include "NiPSysParticleModifiers.h"

#include "NiAnimationKeys.h"
#include "NiCloningProcess.h"
#include "NiColorA.h"
#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiPSysData.h"
#include "NiPSysRandom.h"
#include "NiPSysSpawnModifier.h"
#include "NiParticleSystem.h"
#include "NiTArray.h"

#include <cmath>

// --- Age death ---------------------------------------------------------------------------------------------------

NiPSysAgeDeathModifier::NiPSysAgeDeathModifier() : m_bSpawnAtDeath(false) {}

NiPSysAgeDeathModifier::NiPSysAgeDeathModifier(const char* pcName, std::uint32_t uiOrder)
    : NiPSysModifier(pcName, uiOrder), m_bSpawnAtDeath(false)
{
}

NiPSysAgeDeathModifier::~NiPSysAgeDeathModifier() = default;

// Passing null leaves Step killing without spawning, whatever m_bSpawnAtDeath says.
void NiPSysAgeDeathModifier::SetSpawnModifier(NiPSysSpawnModifier* pkSpawner)
{
    m_spDeathSpawner = pkSpawner;
}

// Adds the time since the stamp to each age and kills what has outlived its lifetime. The stamp is
// left alone here, so a second call before the position step would add the same interval again.
void NiPSysAgeDeathModifier::Step(float fTime, NiPSysData* pkData)
{
    NiPSysParticleRecord* pkRecords = pkData->GetParticleInfo();
    if (!pkRecords)
        return;
    // From the last particle down: the particle a kill moves in has been handled already.
    for (int i = int(pkData->GetActiveVertexCount()) - 1; i >= 0; i--)
    {
        const std::uint16_t usIndex = static_cast<std::uint16_t>(i);
        // Refers to the slot, not to the particle: once KillParticle has run, the slot may hold
        // another particle, so the reference must not be used after the kill.
        NiPSysParticleRecord& kRecord = pkRecords[usIndex];
        kRecord.m_fAgeNow += fTime - kRecord.m_fStampTime;
        if (kRecord.m_fAgeNow <= kRecord.m_fLifetime)
            continue;
        // The spawn has to come before the kill, because SpawnFrom reads the dying particle's
        // record and arrays through its index.
        if (m_bSpawnAtDeath && m_spDeathSpawner)
        {
            // The event time is the moment the lifetime ran out, not the end of the step. At time
            // 10, a lifetime of 2 and an age of 2.25 give 9.75, so the spawned particle starts
            // with an age of 0.25.
            m_spDeathSpawner->SpawnFrom(fTime, fTime + kRecord.m_fLifetime - kRecord.m_fAgeNow, usIndex, m_pkSystem);
        }
        pkData->KillParticle(usIndex);
    }
}

NiObject* NiPSysAgeDeathModifier::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiPSysAgeDeathModifier;
    CopyMembers(pkClone, kCloning);
    pkClone->m_bSpawnAtDeath = m_bSpawnAtDeath;
    // The clone shares the original's spawner for now; FinishClone exchanges it if the spawner was
    // cloned too.
    pkClone->m_spDeathSpawner = m_spDeathSpawner;
    return pkClone;
}

// Runs on the original and finds its clone through the clone map. The exchange waits until this
// pass because the spawner may be cloned after this modifier; a spawner with no entry in the map
// stays shared.
void NiPSysAgeDeathModifier::FinishClone(NiCloningProcess& kCloning)
{
    NiPSysModifier::FinishClone(kCloning);
    NiObject* pkClone = nullptr;
    NiObject* pkSpawnerClone = nullptr;
    if (m_spDeathSpawner && kCloning.GetCloneMap().GetAt(this, pkClone) && pkClone && pkClone != this &&
        kCloning.GetCloneMap().GetAt(m_spDeathSpawner.Get(), pkSpawnerClone))
    {
        static_cast<NiPSysAgeDeathModifier*>(pkClone)->m_spDeathSpawner = NiCastTo<NiPSysSpawnModifier>(pkSpawnerClone);
    }
}

void NiPSysAgeDeathModifier::ReadFromStream(NiObjectStream& kStream)
{
    NiPSysModifier::ReadFromStream(kStream);
    kStream.ReadBool(m_bSpawnAtDeath);
    // Only the id is read here; ResolveLinks turns it into a pointer.
    kStream.ReadLinkId();
}

// Linked objects are handed out one after another, so this must ask for them in the order the ids
// were read: the base class's first, then the spawner.
void NiPSysAgeDeathModifier::ResolveLinks(NiObjectStream& kStream)
{
    NiPSysModifier::ResolveLinks(kStream);
    m_spDeathSpawner = kStream.GetNextLinkedObjectAs<NiPSysSpawnModifier>();
}

bool NiPSysAgeDeathModifier::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiPSysModifier::RegisterWithStream(kStream))
        return false;
    // The spawner may stand outside the modifier chain, so it is registered from here for the link
    // id in WriteToStream to refer to it.
    if (m_spDeathSpawner)
        m_spDeathSpawner->RegisterWithStream(kStream);
    return true;
}

// The order must match ReadFromStream: base data, flag, spawner link.
void NiPSysAgeDeathModifier::WriteToStream(NiObjectStream& kStream)
{
    NiPSysModifier::WriteToStream(kStream);
    kStream.WriteBool(m_bSpawnAtDeath);
    kStream.WriteLinkId(m_spDeathSpawner);
}

bool NiPSysAgeDeathModifier::EqualsObject(const NiObject* pkObject) const
{
    if (!NiPSysModifier::EqualsObject(pkObject))
        return false;
    // The cast depends on the base comparison having turned away null and objects of another type.
    const auto* pkOther = static_cast<const NiPSysAgeDeathModifier*>(pkObject);
    // The negations reduce both pointers to set or not set, so one modifier with a spawner and one
    // without differ before either is dereferenced.
    if (m_bSpawnAtDeath != pkOther->m_bSpawnAtDeath || !m_spDeathSpawner != !pkOther->m_spDeathSpawner)
        return false;
    // Spawners are compared by content, so two separate but equal ones count as the same.
    return !m_spDeathSpawner || m_spDeathSpawner->EqualsObject(pkOther->m_spDeathSpawner);
}

void NiPSysAgeDeathModifier::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPSysModifier::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysAgeDeathModifier"));
    pkStrings->Add(NiDebugBoolLine("Spawn on Death", m_bSpawnAtDeath));
    pkStrings->Add(
        NiDebugTextLine("Spawn Modifier", m_spDeathSpawner ? m_spDeathSpawner->GetName().GetString() : "None"));
}

// --- Position ----------------------------------------------------------------------------------------------------

NiPSysPositionModifier::NiPSysPositionModifier() = default;

NiPSysPositionModifier::NiPSysPositionModifier(const char* pcName, std::uint32_t uiOrder)
    : NiPSysModifier(pcName, uiOrder)
{
}

void NiPSysPositionModifier::Step(float fTime, NiPSysData* pkData)
{
    // Has to come before the arrays and the count are fetched, so that particles spawned earlier
    // in this pass are moved in it as well.
    pkData->CommitPendingParticles();
    NiPSysParticleRecord* pkRecords = pkData->GetParticleInfo();
    NiVector3* pkPositions = pkData->GetVertices();
    if (!pkRecords || !pkPositions)
        return;
    const std::uint16_t usActive = pkData->GetActiveVertexCount();
    // __restrict promises the compiler that records and positions do not overlap, so the loop can
    // keep values in registers or be vectorised.
    NiPSysParticleRecord* __restrict pkRecord = pkRecords;
    NiVector3* __restrict pkPosition = pkPositions;
    for (std::uint16_t i = 0; i < usActive; i++)
    {
        // The interval belongs to the particle, not to the frame: one spawned at 9.75 and moved at
        // 10 travels for 0.25 only, while its older neighbours cover their whole step.
        const float fDt = fTime - pkRecord[i].m_fStampTime;
        pkPosition[i].x += fDt * pkRecord[i].m_kVel.x;
        pkPosition[i].y += fDt * pkRecord[i].m_kVel.y;
        pkPosition[i].z += fDt * pkRecord[i].m_kVel.z;
        // Closes the interval. Without it the next step would move the particle over the same time
        // again.
        pkRecord[i].m_fStampTime = fTime;
    }
}

NiObject* NiPSysPositionModifier::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiPSysPositionModifier;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

// --- Grow/fade ---------------------------------------------------------------------------------------------------

NiPSysGrowFadeModifier::NiPSysGrowFadeModifier()
    : m_fGrowSeconds(0.0f), m_usGrowGen(0), m_fFadeSeconds(0.0f), m_usFadeGen(0)
{
}

NiPSysGrowFadeModifier::NiPSysGrowFadeModifier(const char* pcName, std::uint32_t uiOrder)
    : NiPSysModifier(pcName, uiOrder), m_fGrowSeconds(0.0f), m_usGrowGen(0), m_fFadeSeconds(0.0f), m_usFadeGen(0)
{
}

// Sets each size afresh from age and lifetime, with nothing carried over from the step before, so
// a size copied in at spawning is replaced here.
void NiPSysGrowFadeModifier::Step(float, NiPSysData* pkData)
{
    NiPSysParticleRecord* pkRecords = pkData->GetParticleInfo();
    float* pfSizes = pkData->GetSizes();
    if (!pkRecords || !pfSizes)
        return;
    const std::uint16_t usActive = pkData->GetActiveVertexCount();
    // Parameters in locals: the size writes could otherwise alias them.
    const float fGrowSeconds = m_fGrowSeconds;
    const float fFadeSeconds = m_fFadeSeconds;
    const std::uint16_t usGrowGen = m_usGrowGen;
    const std::uint16_t usFadeGen = m_usFadeGen;
    for (std::uint16_t i = 0; i < usActive; i++)
    {
        const NiPSysParticleRecord& kRecord = pkRecords[i];
        float fGrow = 1.0f;
        // Growth is age over grow time: 0.5 of 2 seconds gives 0.25. Other generations, and a grow
        // time of 0, keep the factor 1; the zero test also keeps a negative age from reaching the
        // division.
        if (kRecord.m_usSpawnGen == usGrowGen && kRecord.m_fAgeNow < fGrowSeconds && fGrowSeconds != 0.0f)
            fGrow = kRecord.m_fAgeNow / fGrowSeconds;
        float fFade = 1.0f;
        const float fLeft = kRecord.m_fLifetime - kRecord.m_fAgeNow;
        // Fading is the time left over the fade time: a lifetime of 4 at age 3 with a fade of 2
        // gives 0.5. Past the lifetime the result is negative and ends up at the floor below.
        if (kRecord.m_usSpawnGen == usFadeGen && fLeft < fFadeSeconds && fFadeSeconds != 0.0f)
            fFade = fLeft / fFadeSeconds;
        // The smaller factor wins; they are not multiplied. When a short life makes growing and
        // fading overlap, the size climbs until the two lines cross and then falls.
        const float fSize = fGrow < fFade ? fGrow : fFade;
        pfSizes[i] = fSize < 0.0001f ? 0.0001f : fSize;
    }
}

NiObject* NiPSysGrowFadeModifier::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiPSysGrowFadeModifier;
    CopyMembers(pkClone, kCloning);
    pkClone->m_fGrowSeconds = m_fGrowSeconds;
    pkClone->m_usGrowGen = m_usGrowGen;
    pkClone->m_fFadeSeconds = m_fFadeSeconds;
    pkClone->m_usFadeGen = m_usFadeGen;
    return pkClone;
}

// Each time is followed by its generation, the order WriteToStream uses; reading them in another
// order would shift every later value.
void NiPSysGrowFadeModifier::ReadFromStream(NiObjectStream& kStream)
{
    NiPSysModifier::ReadFromStream(kStream);
    kStream.ReadValue(m_fGrowSeconds);
    kStream.ReadValue(m_usGrowGen);
    kStream.ReadValue(m_fFadeSeconds);
    kStream.ReadValue(m_usFadeGen);
}

void NiPSysGrowFadeModifier::WriteToStream(NiObjectStream& kStream)
{
    NiPSysModifier::WriteToStream(kStream);
    kStream.WriteValue(m_fGrowSeconds);
    kStream.WriteValue(m_usGrowGen);
    kStream.WriteValue(m_fFadeSeconds);
    kStream.WriteValue(m_usFadeGen);
}

bool NiPSysGrowFadeModifier::EqualsObject(const NiObject* pkObject) const
{
    if (!NiPSysModifier::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiPSysGrowFadeModifier*>(pkObject);
    // Times are compared exactly, without a tolerance.
    return m_fGrowSeconds == pkOther->m_fGrowSeconds && m_usGrowGen == pkOther->m_usGrowGen &&
           m_fFadeSeconds == pkOther->m_fFadeSeconds && m_usFadeGen == pkOther->m_usFadeGen;
}

void NiPSysGrowFadeModifier::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPSysModifier::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysGrowFadeModifier"));
    pkStrings->Add(NiDebugFloatLine("Grow Time", m_fGrowSeconds));
    pkStrings->Add(NiDebugUShortLine("Grow Generation", m_usGrowGen));
    pkStrings->Add(NiDebugFloatLine("Fade Time", m_fFadeSeconds));
    pkStrings->Add(NiDebugUShortLine("Fade Generation", m_usFadeGen));
}

// --- Colour ------------------------------------------------------------------------------------------------------

NiPSysColorModifier::NiPSysColorModifier() : m_fFirstKeyTime(0.0f), m_fLastKeyTime(0.0f) {}

NiPSysColorModifier::NiPSysColorModifier(const char* pcName, std::uint32_t uiOrder)
    : NiPSysModifier(pcName, uiOrder), m_fFirstKeyTime(0.0f), m_fLastKeyTime(0.0f)
{
}

// Caches the key range that Step clamps to. The cache is taken once, so keys edited in place
// afterwards need another call.
void NiPSysColorModifier::SetColorData(NiColorData* pkData)
{
    m_spColorKeys = pkData;
    // Cleared first, so that the early returns for missing or empty keys do not leave the previous
    // range behind.
    m_fFirstKeyTime = 0.0f;
    m_fLastKeyTime = 0.0f;
    if (!pkData)
        return;
    std::uint32_t uiCount = 0;
    std::uint32_t uiKind = 0;
    std::uint8_t ucSize = 0;
    NiTimedKey* pkKeys = pkData->GetKeys(uiCount, uiKind, ucSize);
    if (!pkKeys || uiCount == 0)
        return;
    // The size of a key depends on its kind, so keys are reached through NiKeyAt and ucSize, not
    // by indexing NiTimedKey. Taking the first and last key as the range relies on keys sorted by
    // time.
    m_fFirstKeyTime = NiKeyAt(pkKeys, 0, ucSize)->m_fKeyTime;
    m_fLastKeyTime = NiKeyAt(pkKeys, uiCount - 1, ucSize)->m_fKeyTime;
}

// Turns each age into a share of the lifetime, finds the keys around it starting from the slot's
// hint, and blends their colours.
void NiPSysColorModifier::Step(float, NiPSysData* pkData)
{
    NiPSysParticleRecord* pkRecords = pkData->GetParticleInfo();
    NiColorA* pkColors = pkData->GetColors();
    const std::uint16_t usActive = pkData->GetActiveVertexCount();
    if (!m_spColorKeys || !pkRecords || !pkColors || usActive == 0)
        return;
    std::uint32_t uiCount = 0;
    std::uint32_t uiKind = 0;
    std::uint8_t ucSize = 0;
    NiTimedKey* pkKeys = m_spColorKeys->GetKeys(uiCount, uiKind, ucSize);
    if (!pkKeys || uiCount == 0)
        return;
    // Sized by capacity, not by the active count, and never shrunk, so every active index has a
    // hint. New entries start at key 0.
    if (m_kKeyHints.size() < pkData->GetVertexCount())
        m_kKeyHints.resize(pkData->GetVertexCount(), 0);
    // Linear keys (the usual kind) are evaluated here with the key evaluation's own scan and blend, saving its
    // table look-up and call per particle; other kinds go through the key evaluation.
    const bool bInline = uiKind == LINKEY && uiCount > 1 && ucSize == sizeof(NiTimedColor);
    // Indexed only when bInline holds, as the size test there is what makes NiTimedColor the true
    // stride.
    const auto* pkColorKeys = reinterpret_cast<const NiTimedColor*>(pkKeys);
    const float fFirst = m_fFirstKeyTime;
    const float fLast = m_fLastKeyTime;
    std::uint32_t* __restrict puiHints = m_kKeyHints.data();
    NiColorA* __restrict pkOut = pkColors;
    const NiPSysParticleRecord* __restrict pkIn = pkRecords;
    for (std::uint16_t i = 0; i < usActive; i++)
    {
        float fTime = pkIn[i].m_fAgeNow / pkIn[i].m_fLifetime;
        // Outside the key range the end colours hold: with the first key at 0.2, a relative age of
        // 0.1 is looked up as 0.2.
        if (fTime < fFirst)
            fTime = fFirst;
        if (fTime > fLast)
            fTime = fLast;
        if (!bInline)
        {
            // A single key lands here too, since the inline blend needs a pair.
            NiEvalColorKeys(pkOut[i], fTime, pkKeys, uiKind, uiCount, puiHints[i], ucSize);
            continue;
        }
        // SetColorData does not reset the hints, so one left from a longer set of keys can lie
        // past the end of this one.
        std::uint32_t h = puiHints[i] < uiCount ? puiHints[i] : 0;
        // A kill can move a younger particle into this slot, whose time then lies before the
        // hinted key; the search has to restart.
        if (fTime < pkColorKeys[h].m_fKeyTime)
            h = 0;
        float fT0 = pkColorKeys[h].m_fKeyTime;
        std::uint32_t uiNext = h + 1;
        // Stops at the first later key whose time is not below fTime. With keys at 0, 0.4 and 1, a
        // time of 0.7 leaves h at 1 and uiNext at 2.
        for (; uiNext < uiCount; uiNext++)
        {
            const float fTi = pkColorKeys[uiNext].m_fKeyTime;
            if (fTime <= fTi)
                break;
            h = uiNext;
            fT0 = fTi;
        }
        puiHints[i] = h;
        // No key follows h, as when the hint is already the last key, so there is nothing to blend
        // with and the last colour holds.
        if (uiNext >= uiCount)
        {
            pkOut[i] = pkColorKeys[uiCount - 1].m_kColor;
            continue;
        }
        const float fSpan = pkColorKeys[uiNext].m_fKeyTime - fT0;
        // In that example (0.7 - 0.4) / 0.6 gives 0.5, an even mix. Two keys at the same time have
        // no span; the weight 1 then picks the later one and avoids dividing by zero.
        const float fU = fSpan != 0.0f ? (fTime - fT0) / fSpan : 1.0f;
        const float fV = 1.0f - fU;
        const NiColorA& kA = pkColorKeys[h].m_kColor;
        const NiColorA& kB = pkColorKeys[uiNext].m_kColor;
        pkOut[i] = NiColorA(fV * kA.r + fU * kB.r, fV * kA.g + fU * kB.g, fV * kA.b + fU * kB.b, fV * kA.a + fU * kB.a);
    }
}

NiObject* NiPSysColorModifier::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiPSysColorModifier;
    CopyMembers(pkClone, kCloning);
    NiColorData* pkData = m_spColorKeys ? static_cast<NiColorData*>(m_spColorKeys->CloneOnce(kCloning)) : nullptr;
    // Going through SetColorData gives the clone its key range as well. The hints are not copied;
    // the clone's first Step sizes its own.
    pkClone->SetColorData(pkData);
    return pkClone;
}

void NiPSysColorModifier::ReadFromStream(NiObjectStream& kStream)
{
    NiPSysModifier::ReadFromStream(kStream);
    kStream.ReadLinkId();
}

void NiPSysColorModifier::ResolveLinks(NiObjectStream& kStream)
{
    NiPSysModifier::ResolveLinks(kStream);
    // Reads key times at once, so the colour data must have its keys loaded by the time links are
    // resolved.
    SetColorData(kStream.GetNextLinkedObjectAs<NiColorData>());
}

bool NiPSysColorModifier::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiPSysModifier::RegisterWithStream(kStream))
        return false;
    if (m_spColorKeys)
        m_spColorKeys->RegisterWithStream(kStream);
    return true;
}

void NiPSysColorModifier::WriteToStream(NiObjectStream& kStream)
{
    NiPSysModifier::WriteToStream(kStream);
    kStream.WriteLinkId(m_spColorKeys);
}

bool NiPSysColorModifier::EqualsObject(const NiObject* pkObject) const
{
    if (!NiPSysModifier::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiPSysColorModifier*>(pkObject);
    // Having keys on one side only is a difference; otherwise the keys are compared by content.
    // Key range and hints are left out, being derived from the keys or from stepping.
    if (!m_spColorKeys != !pkOther->m_spColorKeys)
        return false;
    return !m_spColorKeys || m_spColorKeys->EqualsObject(pkOther->m_spColorKeys);
}

void NiPSysColorModifier::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPSysModifier::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysColorModifier"));
    if (m_spColorKeys)
        m_spColorKeys->AddDebugStrings(pkStrings);
}

// --- Rotation ----------------------------------------------------------------------------------------------------

NiPSysRotationModifier::NiPSysRotationModifier()
    : m_fSpinSpeed(0.0f), m_fSpinSpeedSpread(0.0f), m_fSpinAngle(0.0f), m_fSpinAngleSpread(0.0f),
      m_kSpinAxis(1.0f, 0.0f, 0.0f), m_bRandomSpinAxis(true), m_bRandomSpinSign(false)
{
}

// A constructor that delegates cannot also initialise its base, so name and order are assigned in
// the body.
NiPSysRotationModifier::NiPSysRotationModifier(const char* pcName, std::uint32_t uiOrder) : NiPSysRotationModifier()
{
    m_kTagName = pcName;
    m_uiRunOrder = uiOrder;
}

// Fills the rotation arrays that the data keeps for one new particle. The draws from rand come in
// the order axis, angle, speed, sign; reordering them would change every random value that
// follows.
void NiPSysRotationModifier::SeedParticle(NiPSysData* pkData, std::uint16_t usIndex)
{
    if (NiVector3* pkAxes = pkData->GetRotationAxes())
    {
        if (m_bRandomSpinAxis)
        {
            // The factor is pi / 32767, so one draw gives a polar angle from 0 to pi.
            const float fPolar = static_cast<float>(rand()) * 9.5876727e-05f;
            const float fAzimuth = NiPSysUnitRand() * NI_PSYS_TWO_PI;
            const float fCosPolar = std::cos(fPolar);
            // The sine is never negative between 0 and pi, so the positive root is the right one
            // and the axis has unit length.
            const float fSinPolar = std::sqrt(1.0f - fCosPolar * fCosPolar);
            pkAxes[usIndex] = NiVector3(std::cos(fAzimuth) * fSinPolar, std::sin(fAzimuth) * fSinPolar, fCosPolar);
        }
        else
        {
            pkAxes[usIndex] = m_kSpinAxis;
        }
    }
    if (float* pfAngles = pkData->GetRotationAngles())
    {
        // The spread reaches to both sides: an angle of 1 with a spread of 0.5 gives 0.5 to 1.5.
        // The draw is made even when the spread is 0.
        pfAngles[usIndex] = m_fSpinAngle + NiPSysSymmetricRand() * m_fSpinAngleSpread;
        float fSpeed = m_fSpinSpeed + NiPSysSymmetricRand() * m_fSpinSpeedSpread;
        // The sign costs a draw only when the option is on; about half of the particles then spin
        // backwards.
        if (m_bRandomSpinSign && NiPSysUnitRand() <= 0.5f)
            fSpeed = -fSpeed;
        // Tested only after the speed is drawn, so the number of rand calls does not depend on
        // whether speeds are kept.
        if (float* pfSpeeds = pkData->GetRotationSpeeds())
            pfSpeeds[usIndex] = fSpeed;
    }
}

void NiPSysRotationModifier::Step(float fTime, NiPSysData* pkData)
{
    float* pfAngles = pkData->GetRotationAngles();
    const float* pfSpeeds = pkData->GetRotationSpeeds();
    const NiPSysParticleRecord* pkRecords = pkData->GetParticleInfo();
    // Data that keeps angles without speeds has nothing to spin by.
    if (!pfAngles || !pfSpeeds || !pkRecords)
        return;
    const std::uint16_t usActive = pkData->GetActiveVertexCount();
    for (std::uint16_t i = 0; i < usActive; i++)
    {
        // Uses the stamp time before the position step moves it; afterwards the interval would be
        // 0 and nothing would turn.
        float fAngle = pfAngles[i] + (fTime - pkRecords[i].m_fStampTime) * pfSpeeds[i];
        // The limit is ten pi, five full turns. Anything above it restarts at 0, which bounds the
        // loop below to a few subtractions however long the step was.
        if (fAngle > 31.415928f)
        {
            fAngle = 0.0f;
        }
        else
        {
            // An angle of 7 becomes about 0.717. Exactly two pi stays, and negative angles from
            // backward spin are stored unwrapped.
            while (fAngle > NI_PSYS_TWO_PI)
                fAngle -= NI_PSYS_TWO_PI;
        }
        pfAngles[i] = fAngle;
    }
}

NiObject* NiPSysRotationModifier::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiPSysRotationModifier;
    CopyMembers(pkClone, kCloning);
    pkClone->m_fSpinSpeed = m_fSpinSpeed;
    pkClone->m_fSpinSpeedSpread = m_fSpinSpeedSpread;
    pkClone->m_fSpinAngle = m_fSpinAngle;
    pkClone->m_fSpinAngleSpread = m_fSpinAngleSpread;
    pkClone->m_kSpinAxis = m_kSpinAxis;
    pkClone->m_bRandomSpinAxis = m_bRandomSpinAxis;
    pkClone->m_bRandomSpinSign = m_bRandomSpinSign;
    return pkClone;
}

void NiPSysRotationModifier::ReadFromStream(NiObjectStream& kStream)
{
    NiPSysModifier::ReadFromStream(kStream);
    kStream.ReadValue(m_fSpinSpeed);
    // Older files hold neither spreads, start angle nor random sign, so these members keep the
    // values they had before reading.
    if (kStream.GetFileVersion() >= SPEED_VARIATION_VERSION)
    {
        kStream.ReadValue(m_fSpinSpeedSpread);
        kStream.ReadValue(m_fSpinAngle);
        kStream.ReadValue(m_fSpinAngleSpread);
        kStream.ReadBool(m_bRandomSpinSign);
    }
    kStream.ReadBool(m_bRandomSpinAxis);
    // Reads x, y and z in one go, relying on their lying next to each other in NiVector3.
    kStream.ReadArray(&m_kSpinAxis.x, 3);
}

// Waits for this pass because it reaches the particle data through m_pkSystem, which has to be
// linked by then.
void NiPSysRotationModifier::AfterResolveLinks(NiObjectStream& kStream)
{
    NiPSysModifier::AfterResolveLinks(kStream);
    if (kStream.GetFileVersion() >= SPEED_VARIATION_VERSION || !m_pkSystem)
        return;
    // Older files keep one speed for every particle.
    NiPSysData* pkData = m_pkSystem->GetPSysData();
    // A null result, for missing data or for data without speeds, ends the loop at its first test,
    // before pkData is used.
    float* pfSpeeds = pkData ? pkData->GetRotationSpeeds() : nullptr;
    for (std::uint16_t i = 0; pfSpeeds && i < pkData->GetActiveVertexCount(); i++)
        pfSpeeds[i] = m_fSpinSpeed;
}

// Writes the newer layout, in which the random sign comes before the random axis flag;
// ReadFromStream expects the same order.
void NiPSysRotationModifier::WriteToStream(NiObjectStream& kStream)
{
    NiPSysModifier::WriteToStream(kStream);
    kStream.WriteValue(m_fSpinSpeed);
    kStream.WriteValue(m_fSpinSpeedSpread);
    kStream.WriteValue(m_fSpinAngle);
    kStream.WriteValue(m_fSpinAngleSpread);
    kStream.WriteBool(m_bRandomSpinSign);
    kStream.WriteBool(m_bRandomSpinAxis);
    kStream.WriteArray(&m_kSpinAxis.x, 3);
}

bool NiPSysRotationModifier::EqualsObject(const NiObject* pkObject) const
{
    if (!NiPSysModifier::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiPSysRotationModifier*>(pkObject);
    return m_fSpinSpeed == pkOther->m_fSpinSpeed && m_fSpinSpeedSpread == pkOther->m_fSpinSpeedSpread &&
           m_fSpinAngle == pkOther->m_fSpinAngle && m_fSpinAngleSpread == pkOther->m_fSpinAngleSpread &&
           m_kSpinAxis == pkOther->m_kSpinAxis && m_bRandomSpinAxis == pkOther->m_bRandomSpinAxis &&
           m_bRandomSpinSign == pkOther->m_bRandomSpinSign;
}

void NiPSysRotationModifier::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPSysModifier::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysRotationModifier"));
    pkStrings->Add(NiDebugFloatLine("Initial Rotation Speed", m_fSpinSpeed));
    pkStrings->Add(NiDebugFloatLine("Initial Rotation Speed Variation", m_fSpinSpeedSpread));
    pkStrings->Add(NiDebugFloatLine("Initial Rotation Angle", m_fSpinAngle));
    pkStrings->Add(NiDebugFloatLine("Initial Rotation Angle Variation", m_fSpinAngleSpread));
    pkStrings->Add(m_kSpinAxis.GetViewerString("Initial Axis"));
    pkStrings->Add(NiDebugBoolLine("Random Initial Axis", m_bRandomSpinAxis));
    pkStrings->Add(NiDebugBoolLine("Random Rot Speed Sign", m_bRandomSpinSign));
}
