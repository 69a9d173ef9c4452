#include "NiPSysEmitter.h"

#include "NiAVObject.h"
#include "NiCloningProcess.h"
#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiPSysData.h"
#include "NiPSysRandom.h"
#include "NiParticleSystem.h"
#include "NiTArray.h"

#include <cmath>

namespace
{
// Four floats of a colour.
void ReadColor(NiObjectStream& kStream, NiColorA& kColor)
{
    kStream.ReadValue(kColor.r);
    kStream.ReadValue(kColor.g);
    kStream.ReadValue(kColor.b);
    kStream.ReadValue(kColor.a);
}
} // namespace

// --- NiPSysEmitter -----------------------------------------------------------------------------------------------

NiPSysEmitter::NiPSysEmitter()
    : m_fLaunchSpeed(0.0f), m_fLaunchSpeedSpread(0.0f), m_fTilt(0.0f), m_fTiltSpread(0.0f), m_fHeading(0.0f),
      m_fHeadingSpread(0.0f), m_kStartColor(1.0f, 1.0f, 1.0f, 1.0f), m_fStartRadius(1.0f), m_fStartRadiusSpread(0.0f),
      m_fLifetimeBase(0.0f), m_fLifetimeSpread(0.0f)
{
}

NiPSysEmitter::NiPSysEmitter(const char* pcName, std::uint32_t uiOrder) : NiPSysEmitter()
{
    m_kTagName = pcName;
    m_uiRunOrder = uiOrder;
}

void NiPSysEmitter::Step(float, NiPSysData*) {}

void NiPSysEmitter::LaunchParticles(float fTime, std::uint16_t usCount, const float* pfAges)
{
    NiParticleSystem* pkSystem = m_pkSystem;
    NiPSysData* pkData = pkSystem ? pkSystem->GetPSysData() : nullptr;
    if (!pkData || !pfAges)
        return;
    NiPSysParticleRecord* pkRecords = pkData->GetParticleInfo();
    NiVector3* pkPositions = pkData->GetVertices();
    if (!pkRecords || !pkPositions)
        return;
    for (std::uint16_t i = 0; i < usCount; i++)
    {
        const float fLifetime = m_fLifetimeBase + NiPSysCentredRand() * m_fLifetimeSpread;
        if (pfAges[i] > fLifetime)
            continue;
        const std::uint16_t usSlot = pkData->ClaimParticleSlot();
        if (usSlot == NiPSysData::NO_SLOT)
            return;
        NiPSysParticleRecord& kRecord = pkRecords[usSlot];
        kRecord.m_usSpawnGen = 0;
        const float fSpeed = m_fLaunchSpeed + NiPSysCentredRand() * m_fLaunchSpeedSpread;
        const float fTilt = m_fTilt + NiPSysSymmetricRand() * m_fTiltSpread;
        const float fHeading = m_fHeading + NiPSysSymmetricRand() * m_fHeadingSpread;
        const float fSinTilt = std::sin(fTilt);
        kRecord.m_kVel =
            NiVector3(fSinTilt * std::cos(fHeading), fSinTilt * std::sin(fHeading), std::cos(fTilt)) * fSpeed;
        kRecord.m_fAgeNow = pfAges[i];
        kRecord.m_fLifetime = fLifetime;
        PlaceParticle(pkPositions[usSlot], kRecord.m_kVel);
        if (NiColorA* pkColors = pkData->GetColors())
            pkColors[usSlot] = m_kStartColor;
        if (float* pfRadii = pkData->GetRadii())
            pfRadii[usSlot] = m_fStartRadius + NiPSysSymmetricRand() * m_fStartRadiusSpread;
        if (float* pfSizes = pkData->GetSizes())
            pfSizes[usSlot] = 1.0f;
        kRecord.m_fStampTime = fTime - kRecord.m_fAgeNow;
        pkSystem->PrepareNewParticle(usSlot);
    }
}

void NiPSysEmitter::CopyMembers(NiPSysEmitter* pkClone, NiCloningProcess& kCloning)
{
    NiPSysModifier::CopyMembers(pkClone, kCloning);
    pkClone->m_fLaunchSpeed = m_fLaunchSpeed;
    pkClone->m_fLaunchSpeedSpread = m_fLaunchSpeedSpread;
    pkClone->m_fTilt = m_fTilt;
    pkClone->m_fTiltSpread = m_fTiltSpread;
    pkClone->m_fHeading = m_fHeading;
    pkClone->m_fHeadingSpread = m_fHeadingSpread;
    pkClone->m_kStartColor = m_kStartColor;
    pkClone->m_fStartRadius = m_fStartRadius;
    pkClone->m_fStartRadiusSpread = m_fStartRadiusSpread;
    pkClone->m_fLifetimeBase = m_fLifetimeBase;
    pkClone->m_fLifetimeSpread = m_fLifetimeSpread;
}

void NiPSysEmitter::ReadFromStream(NiObjectStream& kStream)
{
    NiPSysModifier::ReadFromStream(kStream);
    kStream.ReadValue(m_fLaunchSpeed);
    kStream.ReadValue(m_fLaunchSpeedSpread);
    kStream.ReadValue(m_fTilt);
    kStream.ReadValue(m_fTiltSpread);
    kStream.ReadValue(m_fHeading);
    kStream.ReadValue(m_fHeadingSpread);
    ReadColor(kStream, m_kStartColor);
    kStream.ReadValue(m_fStartRadius);
    if (kStream.GetFileVersion() >= RADIUS_VARIATION_VERSION)
        kStream.ReadValue(m_fStartRadiusSpread);
    kStream.ReadValue(m_fLifetimeBase);
    kStream.ReadValue(m_fLifetimeSpread);
}

void NiPSysEmitter::WriteToStream(NiObjectStream& kStream)
{
    NiPSysModifier::WriteToStream(kStream);
    kStream.WriteValue(m_fLaunchSpeed);
    kStream.WriteValue(m_fLaunchSpeedSpread);
    kStream.WriteValue(m_fTilt);
    kStream.WriteValue(m_fTiltSpread);
    kStream.WriteValue(m_fHeading);
    kStream.WriteValue(m_fHeadingSpread);
    kStream.WriteValue(m_kStartColor.r);
    kStream.WriteValue(m_kStartColor.g);
    kStream.WriteValue(m_kStartColor.b);
    kStream.WriteValue(m_kStartColor.a);
    kStream.WriteValue(m_fStartRadius);
    kStream.WriteValue(m_fStartRadiusSpread);
    kStream.WriteValue(m_fLifetimeBase);
    kStream.WriteValue(m_fLifetimeSpread);
}

bool NiPSysEmitter::EqualsObject(const NiObject* pkObject) const
{
    if (!NiPSysModifier::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiPSysEmitter*>(pkObject);
    return m_fLaunchSpeed == pkOther->m_fLaunchSpeed && m_fLaunchSpeedSpread == pkOther->m_fLaunchSpeedSpread &&
           m_fTilt == pkOther->m_fTilt && m_fTiltSpread == pkOther->m_fTiltSpread &&
           m_fHeading == pkOther->m_fHeading && m_fHeadingSpread == pkOther->m_fHeadingSpread &&
           m_kStartColor == pkOther->m_kStartColor && m_fStartRadius == pkOther->m_fStartRadius &&
           m_fStartRadiusSpread == pkOther->m_fStartRadiusSpread && m_fLifetimeBase == pkOther->m_fLifetimeBase &&
           m_fLifetimeSpread == pkOther->m_fLifetimeSpread;
}

void NiPSysEmitter::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPSysModifier::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysEmitter"));
    pkStrings->Add(NiDebugFloatLine("Speed", m_fLaunchSpeed));
    pkStrings->Add(NiDebugFloatLine("Speed Variation", m_fLaunchSpeedSpread));
    pkStrings->Add(NiDebugFloatLine("Declination", m_fTilt));
    pkStrings->Add(NiDebugFloatLine("Declination Variation", m_fTiltSpread));
    pkStrings->Add(NiDebugFloatLine("Planar Angle", m_fHeading));
    pkStrings->Add(NiDebugFloatLine("Planar Angle Variation", m_fHeadingSpread));
    pkStrings->Add(m_kStartColor.GetViewerString("Initial Color"));
    pkStrings->Add(NiDebugFloatLine("Initial Radius", m_fStartRadius));
    pkStrings->Add(NiDebugFloatLine("Radius Variation", m_fStartRadiusSpread));
    pkStrings->Add(NiDebugFloatLine("Life Span", m_fLifetimeBase));
    pkStrings->Add(NiDebugFloatLine("Life Span Variation", m_fLifetimeSpread));
}

// --- NiPSysVolumeEmitter -----------------------------------------------------------------------------------------

NiPSysVolumeEmitter::NiPSysVolumeEmitter() : m_pkVolumeObject(nullptr) {}

NiPSysVolumeEmitter::NiPSysVolumeEmitter(const char* pcName, std::uint32_t uiOrder)
    : NiPSysEmitter(pcName, uiOrder), m_pkVolumeObject(nullptr)
{
}

NiPSysVolumeEmitter::~NiPSysVolumeEmitter()
{
    NiLinkWatch::Unwatch(this, m_pkVolumeObject);
}

void NiPSysVolumeEmitter::ForgetLinkedObject(const NiAVObject* pkObject)
{
    NiPSysEmitter::ForgetLinkedObject(pkObject);
    if (m_pkVolumeObject == pkObject)
        m_pkVolumeObject = nullptr;
}

void NiPSysVolumeEmitter::PlaceParticle(NiVector3& kPosition, NiVector3& kVelocity)
{
    const NiSpatialTransform kTransform =
        m_pkVolumeObject ? ObjectFrameInSystem(m_pkVolumeObject) : NiSpatialTransform();
    PlaceInVolume(kTransform, kPosition, kVelocity);
}

void NiPSysVolumeEmitter::ApplyVolumeFrame(const NiSpatialTransform& kTransform, const NiVector3& kLocal,
                                           NiVector3& kPosition, NiVector3& kVelocity)
{
    kPosition = kTransform.m_kTranslate + kTransform.m_kRotate * (kLocal * kTransform.m_fScale);
    kVelocity = kTransform.m_kRotate * kVelocity;
}

void NiPSysVolumeEmitter::CopyMembers(NiPSysVolumeEmitter* pkClone, NiCloningProcess& kCloning)
{
    NiPSysEmitter::CopyMembers(pkClone, kCloning);
    pkClone->SetVolumeObject(m_pkVolumeObject);
}

void NiPSysVolumeEmitter::FinishClone(NiCloningProcess& kCloning)
{
    NiPSysEmitter::FinishClone(kCloning);
    NiObject* pkClone = nullptr;
    if (kCloning.GetCloneMap().GetAt(this, pkClone) && pkClone && pkClone != this)
        static_cast<NiPSysVolumeEmitter*>(pkClone)->SetVolumeObject(ClonedObject(kCloning, m_pkVolumeObject));
}

void NiPSysVolumeEmitter::ReadFromStream(NiObjectStream& kStream)
{
    NiPSysEmitter::ReadFromStream(kStream);
    kStream.ReadLinkId();
}

void NiPSysVolumeEmitter::ResolveLinks(NiObjectStream& kStream)
{
    NiPSysEmitter::ResolveLinks(kStream);
    SetVolumeObject(kStream.GetNextLinkedObjectAs<NiAVObject>());
}

bool NiPSysVolumeEmitter::RegisterWithStream(NiObjectStream& kStream)
{
    return NiPSysEmitter::RegisterWithStream(kStream);
}

void NiPSysVolumeEmitter::WriteToStream(NiObjectStream& kStream)
{
    NiPSysEmitter::WriteToStream(kStream);
    kStream.WriteLinkId(m_pkVolumeObject);
}

bool NiPSysVolumeEmitter::EqualsObject(const NiObject* pkObject) const
{
    if (!NiPSysEmitter::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiPSysVolumeEmitter*>(pkObject);
    return (m_pkVolumeObject == nullptr) == (pkOther->m_pkVolumeObject == nullptr);
}

void NiPSysVolumeEmitter::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPSysEmitter::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysVolumeEmitter"));
    pkStrings->Add(ObjectNameLine("Emitter Object", m_pkVolumeObject));
}

// --- Box, sphere, cylinder ---------------------------------------------------------------------------------------

NiPSysBoxEmitter::NiPSysBoxEmitter() : m_fEmitterWidth(0.0f), m_fEmitterHeight(0.0f), m_fEmitterDepth(0.0f) {}

NiPSysBoxEmitter::NiPSysBoxEmitter(const char* pcName, std::uint32_t uiOrder)
    : NiPSysVolumeEmitter(pcName, uiOrder), m_fEmitterWidth(0.0f), m_fEmitterHeight(0.0f), m_fEmitterDepth(0.0f)
{
}

void NiPSysBoxEmitter::PlaceInVolume(const NiSpatialTransform& kTransform, NiVector3& kPosition, NiVector3& kVelocity)
{
    NiVector3 kLocal;
    kLocal.z = NiPSysCentredRand() * m_fEmitterDepth;
    kLocal.y = NiPSysCentredRand() * m_fEmitterHeight;
    kLocal.x = NiPSysCentredRand() * m_fEmitterWidth;
    ApplyVolumeFrame(kTransform, kLocal, kPosition, kVelocity);
}

NiObject* NiPSysBoxEmitter::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiPSysBoxEmitter;
    CopyMembers(pkClone, kCloning);
    pkClone->m_fEmitterWidth = m_fEmitterWidth;
    pkClone->m_fEmitterHeight = m_fEmitterHeight;
    pkClone->m_fEmitterDepth = m_fEmitterDepth;
    return pkClone;
}

void NiPSysBoxEmitter::ReadFromStream(NiObjectStream& kStream)
{
    NiPSysVolumeEmitter::ReadFromStream(kStream);
    kStream.ReadValue(m_fEmitterWidth);
    kStream.ReadValue(m_fEmitterHeight);
    kStream.ReadValue(m_fEmitterDepth);
}

void NiPSysBoxEmitter::WriteToStream(NiObjectStream& kStream)
{
    NiPSysVolumeEmitter::WriteToStream(kStream);
    kStream.WriteValue(m_fEmitterWidth);
    kStream.WriteValue(m_fEmitterHeight);
    kStream.WriteValue(m_fEmitterDepth);
}

bool NiPSysBoxEmitter::EqualsObject(const NiObject* pkObject) const
{
    if (!NiPSysVolumeEmitter::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiPSysBoxEmitter*>(pkObject);
    return m_fEmitterWidth == pkOther->m_fEmitterWidth && m_fEmitterHeight == pkOther->m_fEmitterHeight &&
           m_fEmitterDepth == pkOther->m_fEmitterDepth;
}

void NiPSysBoxEmitter::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPSysVolumeEmitter::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysBoxEmitter"));
    pkStrings->Add(NiDebugFloatLine("Width", m_fEmitterWidth));
    pkStrings->Add(NiDebugFloatLine("Height", m_fEmitterHeight));
    pkStrings->Add(NiDebugFloatLine("Depth", m_fEmitterDepth));
}

NiPSysSphereEmitter::NiPSysSphereEmitter() : m_fEmitterRadius(0.0f) {}

NiPSysSphereEmitter::NiPSysSphereEmitter(const char* pcName, std::uint32_t uiOrder)
    : NiPSysVolumeEmitter(pcName, uiOrder), m_fEmitterRadius(0.0f)
{
}

void NiPSysSphereEmitter::PlaceInVolume(const NiSpatialTransform& kTransform, NiVector3& kPosition,
                                        NiVector3& kVelocity)
{
    const float fRadius = NiPSysUnitRand() * m_fEmitterRadius;
    const float fTheta = NiPSysUnitRand() * NI_PSYS_TWO_PI;
    const float fPhi = NiPSysUnitRand() * NI_PSYS_TWO_PI;
    const float fSinPhi = std::sin(fPhi);
    const NiVector3 kLocal(fRadius * fSinPhi * std::cos(fTheta), fRadius * fSinPhi * std::sin(fTheta),
                           fRadius * std::cos(fPhi));
    ApplyVolumeFrame(kTransform, kLocal, kPosition, kVelocity);
}

NiObject* NiPSysSphereEmitter::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiPSysSphereEmitter;
    CopyMembers(pkClone, kCloning);
    pkClone->m_fEmitterRadius = m_fEmitterRadius;
    return pkClone;
}

void NiPSysSphereEmitter::ReadFromStream(NiObjectStream& kStream)
{
    NiPSysVolumeEmitter::ReadFromStream(kStream);
    kStream.ReadValue(m_fEmitterRadius);
}

void NiPSysSphereEmitter::WriteToStream(NiObjectStream& kStream)
{
    NiPSysVolumeEmitter::WriteToStream(kStream);
    kStream.WriteValue(m_fEmitterRadius);
}

bool NiPSysSphereEmitter::EqualsObject(const NiObject* pkObject) const
{
    return NiPSysVolumeEmitter::EqualsObject(pkObject) &&
           m_fEmitterRadius == static_cast<const NiPSysSphereEmitter*>(pkObject)->m_fEmitterRadius;
}

void NiPSysSphereEmitter::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPSysVolumeEmitter::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysSphereEmitter"));
    pkStrings->Add(NiDebugFloatLine("Radius", m_fEmitterRadius));
}

NiPSysCylinderEmitter::NiPSysCylinderEmitter() : m_fEmitterRadius(0.0f), m_fEmitterHeight(0.0f) {}

NiPSysCylinderEmitter::NiPSysCylinderEmitter(const char* pcName, std::uint32_t uiOrder)
    : NiPSysVolumeEmitter(pcName, uiOrder), m_fEmitterRadius(0.0f), m_fEmitterHeight(0.0f)
{
}

void NiPSysCylinderEmitter::PlaceInVolume(const NiSpatialTransform& kTransform, NiVector3& kPosition,
                                          NiVector3& kVelocity)
{
    const float fRadius = NiPSysUnitRand() * m_fEmitterRadius;
    const float fTheta = NiPSysUnitRand() * NI_PSYS_TWO_PI;
    const float fZ = NiPSysCentredRand() * m_fEmitterHeight;
    const NiVector3 kLocal(fRadius * std::cos(fTheta), fRadius * std::sin(fTheta), fZ);
    ApplyVolumeFrame(kTransform, kLocal, kPosition, kVelocity);
}

NiObject* NiPSysCylinderEmitter::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiPSysCylinderEmitter;
    CopyMembers(pkClone, kCloning);
    pkClone->m_fEmitterRadius = m_fEmitterRadius;
    pkClone->m_fEmitterHeight = m_fEmitterHeight;
    return pkClone;
}

void NiPSysCylinderEmitter::ReadFromStream(NiObjectStream& kStream)
{
    NiPSysVolumeEmitter::ReadFromStream(kStream);
    kStream.ReadValue(m_fEmitterRadius);
    kStream.ReadValue(m_fEmitterHeight);
}

void NiPSysCylinderEmitter::WriteToStream(NiObjectStream& kStream)
{
    NiPSysVolumeEmitter::WriteToStream(kStream);
    kStream.WriteValue(m_fEmitterRadius);
    kStream.WriteValue(m_fEmitterHeight);
}

bool NiPSysCylinderEmitter::EqualsObject(const NiObject* pkObject) const
{
    if (!NiPSysVolumeEmitter::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiPSysCylinderEmitter*>(pkObject);
    return m_fEmitterRadius == pkOther->m_fEmitterRadius && m_fEmitterHeight == pkOther->m_fEmitterHeight;
}

void NiPSysCylinderEmitter::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPSysVolumeEmitter::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysCylinderEmitter"));
    pkStrings->Add(NiDebugFloatLine("Radius", m_fEmitterRadius));
    pkStrings->Add(NiDebugFloatLine("Height", m_fEmitterHeight));
}
