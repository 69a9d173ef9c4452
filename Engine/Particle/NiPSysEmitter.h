// NiPSysEmitter and NiPSysVolumeEmitter: modifiers that create particles.
//
// An emitter does nothing in the simulation step; its controller calls LaunchParticles with the emission time and
// each new particle's age. Each particle gets a lifetime, a launch velocity (speed, declination from +Z, planar
// angle around +Z, each with its variation), a place (PlaceParticle of the kind), the start colour, radius and
// size, and its stamp time, then every modifier seeds it. The random values come from rand in a fixed order:
// lifetime, speed, declination, planar angle, the kind's own draws, then the radius.
// A volume emitter places particles in a volume given in the frame of a scene object it watches (its volume
// object), or in the system's own frame without one.
// Main thread. A full system ends LaunchParticles at the first claim that fails; created particles stay.
#pragma once

#include "NiColorA.h"
#include "NiPSysModifier.h"
#include "NiSpatialTransform.h"
#include "NiVector3.h"

#include <cstdint>

class NiPSysEmitter : public NiPSysModifier
{
    NiDeclareTypeRecord(NiPSysEmitter, NiPSysModifier)

public:
    // Creates uiCount particles at emission time fTime; pfAges[i] is particle i's age (seconds since its birth).
    virtual void LaunchParticles(float fTime, std::uint16_t usCount, const float* pfAges);
    // Sets the new particle's position and may change its velocity (further rand calls happen here).
    virtual void PlaceParticle(NiVector3& kPosition, NiVector3& kVelocity) = 0;

    void Step(float fTime, NiPSysData* pkData) override;

    float m_fLaunchSpeed;
    float m_fLaunchSpeedSpread;
    float m_fTilt;
    float m_fTiltSpread;
    float m_fHeading;
    float m_fHeadingSpread;
    NiColorA m_kStartColor;
    float m_fStartRadius;
    float m_fStartRadiusSpread;
    float m_fLifetimeBase;
    float m_fLifetimeSpread;

    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

    static constexpr std::uint32_t RADIUS_VARIATION_VERSION = 0x0A030002; // 10.3.0.2

protected:
    NiPSysEmitter();
    NiPSysEmitter(const char* pcName, std::uint32_t uiOrder);
    void CopyMembers(NiPSysEmitter* pkClone, NiCloningProcess& kCloning);
};

class NiPSysVolumeEmitter : public NiPSysEmitter
{
    NiDeclareTypeRecord(NiPSysVolumeEmitter, NiPSysEmitter)

public:
    ~NiPSysVolumeEmitter() override;

    NiAVObject* GetVolumeObject() const { return m_pkVolumeObject; }
    // The scene object whose frame places the volume (null: the system's own frame); watched, not owned.
    void SetVolumeObject(NiAVObject* pkObject) { PointAt(m_pkVolumeObject, pkObject); }

    // The volume's frame in simulation space, then the kind's PlaceInVolume.
    void PlaceParticle(NiVector3& kPosition, NiVector3& kVelocity) override;
    // Position = kTransform applied to the kind's local point; velocity turned by its rotation.
    virtual void PlaceInVolume(const NiSpatialTransform& kTransform, NiVector3& kPosition, NiVector3& kVelocity) = 0;

    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
    void FinishClone(NiCloningProcess& kCloning) override;

protected:
    NiPSysVolumeEmitter();
    NiPSysVolumeEmitter(const char* pcName, std::uint32_t uiOrder);
    void CopyMembers(NiPSysVolumeEmitter* pkClone, NiCloningProcess& kCloning);
    void ForgetLinkedObject(const NiAVObject* pkObject) override;
    // Position and velocity from the kind's local point.
    static void ApplyVolumeFrame(const NiSpatialTransform& kTransform, const NiVector3& kLocal, NiVector3& kPosition,
                                 NiVector3& kVelocity);

    NiAVObject* m_pkVolumeObject;
};

class NiPSysBoxEmitter : public NiPSysVolumeEmitter
{
    NiDeclareTypeRecord(NiPSysBoxEmitter, NiPSysVolumeEmitter)

public:
    NiPSysBoxEmitter();
    NiPSysBoxEmitter(const char* pcName, std::uint32_t uiOrder);

    // Centred on the origin: x from the 3rd draw, y from the 2nd, z from the 1st (centred values).
    void PlaceInVolume(const NiSpatialTransform& kTransform, NiVector3& kPosition, NiVector3& kVelocity) override;

    float m_fEmitterWidth;  // along X
    float m_fEmitterHeight; // along Y
    float m_fEmitterDepth;  // along Z

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
};

class NiPSysSphereEmitter : public NiPSysVolumeEmitter
{
    NiDeclareTypeRecord(NiPSysSphereEmitter, NiPSysVolumeEmitter)

public:
    NiPSysSphereEmitter();
    NiPSysSphereEmitter(const char* pcName, std::uint32_t uiOrder);

    // r = u x radius, then two full-turn angles: points gather towards the centre.
    void PlaceInVolume(const NiSpatialTransform& kTransform, NiVector3& kPosition, NiVector3& kVelocity) override;

    float m_fEmitterRadius;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
};

class NiPSysCylinderEmitter : public NiPSysVolumeEmitter
{
    NiDeclareTypeRecord(NiPSysCylinderEmitter, NiPSysVolumeEmitter)

public:
    NiPSysCylinderEmitter();
    NiPSysCylinderEmitter(const char* pcName, std::uint32_t uiOrder);

    // Radius and angle in the XY plane, height along Z (centred).
    void PlaceInVolume(const NiSpatialTransform& kTransform, NiVector3& kPosition, NiVector3& kVelocity) override;

    float m_fEmitterRadius;
    float m_fEmitterHeight;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
};
