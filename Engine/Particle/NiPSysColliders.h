// Particle colliders: shapes particles bounce off, stop at, die at or spawn new particles at. NiPSysCollider is the
// base of a chain of colliders (each holds the next); NiPSysSphericalCollider is a sphere, NiPSysPlanarCollider a
// bounded rectangle of a plane, each placed by a scene object (watched, not owned). NiPSysColliderManager is the
// modifier that owns the chain's head and runs it every step: it must run after the modifiers that change
// velocities and before the position modifier, since it sets the stamp time from which each particle's position
// advances (the collision moment for particles that hit, else the previous step time).
//
// A collider takes its particle system from the manager that runs its chain (set when the manager attaches the
// chain and at every step). A file whose chain revisits a collider is refused by the stream's cycle check. Main
// thread.
#pragma once

#include "NiLinkWatch.h"
#include "NiMatrix3x3.h"
#include "NiObject.h"
#include "NiPSysModifier.h"
#include "NiSpatialTransform.h"
#include "NiVector3.h"

#include <cstdint>

class NiPSysColliderManager;
class NiPSysSpawnModifier;

class NiPSysCollider : public NiObject, protected NiLinkWatcher
{
    NiDeclareTypeRecord(NiPSysCollider, NiObject)

public:
    ~NiPSysCollider() override;

    // Searches this collider and the rest of the chain for the earliest collision of particle usIndex moving from
    // fStartTime up to rfEndTime; a hit shortens rfEndTime to the collision time. The collider hit first, or null.
    virtual NiPSysCollider* FindHit(float fStartTime, float& rfEndTime, NiPSysData* pkData, std::uint16_t usIndex) = 0;
    // Resolves the last collision found on particle usIndex: the kinds change the velocity, then the particle moves
    // to the hit point, spawns and dies as set. True when the particle was killed.
    virtual bool ApplyHit(float fTime, NiPSysData* pkData, std::uint16_t usIndex);
    // Refreshes the shape in the system's simulation space, then prepares the next collider.
    virtual void Prepare() = 0;

    NiPSysCollider* GetNext() const { return m_spNextCollider; }
    void SetNext(NiPSysCollider* pkNext) { m_spNextCollider = pkNext; }
    NiPSysColliderManager* GetManager() const { return m_pkOwnerManager; }
    void SetManager(NiPSysColliderManager* pkManager) { m_pkOwnerManager = pkManager; }
    NiPSysSpawnModifier* GetSpawnModifier() const;
    void SetSpawnModifier(NiPSysSpawnModifier* pkSpawner);
    NiAVObject* GetColliderObject() const { return m_pkShapeObject; }
    void SetColliderObject(NiAVObject* pkObject);
    const NiVector3& GetHitPoint() const { return m_kHitPoint; }
    float GetHitTime() const { return m_fHitTime; }

    float m_fBounceFactor;
    bool m_bSpawnOnHit;
    bool m_bDieOnHit;

    void FinishClone(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
    void VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const override;
    void DropHeldLinks() override;

protected:
    NiPSysCollider();

    // Bounce, flags, the spawn modifier, the shape object and a clone of the next collider.
    void CopyMembers(NiPSysCollider* pkClone, NiCloningProcess& kCloning);
    void ForgetLinkedObject(const NiAVObject* pkObject) override;
    // The system the manager runs, or null.
    NiParticleSystem* GetSystem() const;
    // The shape object's frame in the system's simulation space (identity parts for a missing object or system).
    NiSpatialTransform ShapeFrame() const;
    // Whether the shape object's or the system's world transform moved since the last Prepare (and remembers them).
    bool FramesChanged();
    // The next collider's answer when not null, else this collider when bHit, else null.
    NiPSysCollider* AskChain(bool bHit, float fStartTime, float& rfEndTime, NiPSysData* pkData, std::uint16_t usIndex);

    NiVector3 m_kHitPoint;
    float m_fHitTime;
    NiAVObject* m_pkShapeObject;

private:
    NiRefPtr<NiPSysSpawnModifier> m_spHitSpawner;
    NiPSysColliderManager* m_pkOwnerManager;
    NiRefPtr<NiPSysCollider> m_spNextCollider;
    // The world transforms seen by the last Prepare; none before the first.
    bool m_bFramesCached = false;
    NiSpatialTransform m_kCachedShapeWorld;
    NiSpatialTransform m_kCachedSystemWorld;
};

class NiPSysSphericalCollider : public NiPSysCollider
{
    NiDeclareTypeRecord(NiPSysSphericalCollider, NiPSysCollider)

public:
    NiPSysSphericalCollider();

    // A particle on the surface (within 0.001) reports nothing here; one with no velocity never hits.
    NiPSysCollider* FindHit(float fStartTime, float& rfEndTime, NiPSysData* pkData, std::uint16_t usIndex) override;
    bool ApplyHit(float fTime, NiPSysData* pkData, std::uint16_t usIndex) override;
    void Prepare() override;

    float m_fSphereRadius;
    const NiVector3& GetCentre() const { return m_kCentre; }
    float GetScaledRadius() const { return m_fScaledRadius; }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

    static constexpr std::uint32_t RADIUS_VERSION = 0x0A000113; // 10.0.1.19

private:
    float m_fScaledRadius;
    float m_fScaledRadiusSq;
    NiVector3 m_kCentre;
};

class NiPSysPlanarCollider : public NiPSysCollider
{
    NiDeclareTypeRecord(NiPSysPlanarCollider, NiPSysCollider)

public:
    NiPSysPlanarCollider();

    // A particle on the plane (within 0.001) inside the rectangle hits at once; a path ending within 0.001 of the
    // plane does not cross it.
    NiPSysCollider* FindHit(float fStartTime, float& rfEndTime, NiPSysData* pkData, std::uint16_t usIndex) override;
    // A particle hit at the current time that does not move into the plane slides along it; others bounce.
    bool ApplyHit(float fTime, NiPSysData* pkData, std::uint16_t usIndex) override;
    void Prepare() override;

    float m_fPlaneWidth;
    float m_fPlaneHeight;
    NiVector3 m_kPlaneXAxis;
    NiVector3 m_kPlaneYAxis;
    const NiVector3& GetNormal() const { return m_kNormal; }
    float GetPlaneConstant() const { return m_fConstant; }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    bool InsideRectangle(const NiVector3& kPoint) const;

    float m_fHalfWidthSq;
    float m_fHalfHeightSq;
    NiVector3 m_kNormal;
    float m_fConstant;
    NiVector3 m_kOrigin;
    NiMatrix3x3 m_kRotation;
};

class NiPSysColliderManager : public NiPSysModifier
{
    NiDeclareTypeRecord(NiPSysColliderManager, NiPSysModifier)

public:
    NiPSysColliderManager();
    NiPSysColliderManager(const char* pcName, std::uint32_t uiOrder);
    ~NiPSysColliderManager() override;

    // Finds each live particle's earliest collision and resolves it; sets every stamp time to the collision time,
    // or to the previous step time without a collision.
    void Step(float fTime, NiPSysData* pkData) override;

    NiPSysCollider* GetColliders() const { return m_spFirstCollider; }
    // Appends a collider at the end of the chain and makes this its manager.
    void AddCollider(NiPSysCollider* pkCollider);

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void FinishClone(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void AfterResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
    void VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const override;
    void DropHeldLinks() override;

private:
    // Makes this the manager of every collider of the chain.
    void AdoptChain();

    NiRefPtr<NiPSysCollider> m_spFirstCollider;
};
