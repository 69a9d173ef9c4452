/*
 * Tests each live particle's straight path over one step against a linked chain of shapes and
 * resolves the earliest hit found. The manager's Step adopts the chain, has every shape recomputed
 * in the system's space by Prepare, then calls FindHit and, on a hit, ApplyHit for one particle at
 * a time. The end time is passed by reference down the chain, and each hit shortens it, so later
 * shapes search a smaller span. The hit point and time are kept in the collider itself, so
 * ApplyHit must run before the next particle's FindHit overwrites them. The remaining methods
 * clone, stream, compare and list the same chain recursively.
 */
#include "NiPSysColliders.h"

#include "NiAVObject.h"
#include "NiCloningProcess.h"
#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiPSysCloning.h"
#include "NiPSysData.h"
#include "NiPSysSpawnModifier.h"
#include "NiParticleSystem.h"
#include "NiTArray.h"

#include <algorithm>
#include <cmath>

namespace
{
// Distances below this count as touching a shape.
constexpr float SURFACE_TOLERANCE = 0.001f;
// How far a crossing point that rounding put past the plane is pushed back, relative to its largest coordinate.
constexpr float PUSH_BACK = 4.76837158203125e-07f; // 2^-21

// Gives the clone when pkObject was cloned in this operation. An object outside the cloned set is
// returned unchanged, so the original and the cloned collider then share it; null stays null.
NiAVObject* ClonedOrSame(NiCloningProcess& kCloning, NiAVObject* pkObject)
{
    NiObject* pkClone = nullptr;
    if (pkObject && kCloning.GetCloneMap().GetAt(pkObject, pkClone))
    {
        if (auto* pkCloneObject = NiCastTo<NiAVObject>(pkClone))
            return pkCloneObject;
    }
    return pkObject;
}

// A missing object prints as "None" and an object without a name as an empty text, so the two can
// be told apart in the listing.
char* NameLine(const char* pcLabel, const NiObjectNET* pkObject)
{
    return NiDebugTextLine(pcLabel,
                           pkObject ? (pkObject->GetName().Exists() ? pkObject->GetName().GetString() : "") : "None");
}
} // namespace

// --- Base ----------------------------------------------------------------------------------------------------------

NiPSysCollider::NiPSysCollider()
    : m_fBounceFactor(1.0f), m_bSpawnOnHit(false), m_bDieOnHit(false), m_kHitPoint(0.0f, 0.0f, 0.0f), m_fHitTime(0.0f),
      m_pkShapeObject(nullptr), m_pkOwnerManager(nullptr)
{
}

// The shape object is held by a raw pointer, so the watch has to end here or it would still refer
// to a destroyed collider.
NiPSysCollider::~NiPSysCollider()
{
    NiLinkWatch::Unwatch(this, m_pkShapeObject);
}

NiPSysSpawnModifier* NiPSysCollider::GetSpawnModifier() const
{
    return m_spHitSpawner;
}

void NiPSysCollider::SetSpawnModifier(NiPSysSpawnModifier* pkSpawner)
{
    m_spHitSpawner = pkSpawner;
}

// Moves the watch to the new object before storing it. Clearing the cache flag makes the next
// FramesChanged report a change even when the new object has the same world transform as the old
// one.
void NiPSysCollider::SetColliderObject(NiAVObject* pkObject)
{
    NiLinkWatch::Rewatch(this, m_pkShapeObject, pkObject);
    m_pkShapeObject = pkObject;
    m_bFramesCached = false;
}

// Drops the raw pointer to a watched object. The cache flag is cleared too, because the remembered
// transform belonged to that object.
void NiPSysCollider::ForgetLinkedObject(const NiAVObject* pkObject)
{
    if (m_pkShapeObject == pkObject)
    {
        m_pkShapeObject = nullptr;
        m_bFramesCached = false;
    }
}

// The system is reached only through the manager, so this is null until a manager has adopted the
// collider.
NiParticleSystem* NiPSysCollider::GetSystem() const
{
    return m_pkOwnerManager ? m_pkOwnerManager->GetSystem() : nullptr;
}

// Multiplies the inverse of the system's world transform by the shape's world transform. With no
// rotation or scaling, a system at x = 10 and a shape at x = 12 give a frame at x = 2. Without a
// shape object the result is the world origin as seen from the system.
NiSpatialTransform NiPSysCollider::ShapeFrame() const
{
    NiSpatialTransform kInverse;
    if (const NiParticleSystem* pkSystem = GetSystem())
        pkSystem->GetWorldTransform().Invert(kInverse);
    return m_pkShapeObject ? kInverse * m_pkShapeObject->GetWorldTransform() : kInverse;
}

// Both transforms are compared because the relative frame changes when either one moves. Reporting
// a change also consumes it: a second call with nothing moved in between returns false, so the
// caller must refresh its shape whenever it gets true.
bool NiPSysCollider::FramesChanged()
{
    const NiSpatialTransform kShape = m_pkShapeObject ? m_pkShapeObject->GetWorldTransform() : NiSpatialTransform();
    const NiParticleSystem* pkSystem = GetSystem();
    const NiSpatialTransform kSystem = pkSystem ? pkSystem->GetWorldTransform() : NiSpatialTransform();
    if (m_bFramesCached && kShape == m_kCachedShapeWorld && kSystem == m_kCachedSystemWorld)
        return false;
    m_bFramesCached = true;
    m_kCachedShapeWorld = kShape;
    m_kCachedSystemWorld = kSystem;
    return true;
}

// Must be called after this collider has written its own hit time to rfEndTime. If this one hit at
// 0.4 in a span from 0 to 1, the next collider searches only up to 0.4, so an answer from it, say
// at 0.3, replaces this hit without comparing times.
NiPSysCollider* NiPSysCollider::AskChain(bool bHit, float fStartTime, float& rfEndTime, NiPSysData* pkData,
                                         std::uint16_t usIndex)
{
    NiPSysCollider* pkLater =
        m_spNextCollider ? m_spNextCollider->FindHit(fStartTime, rfEndTime, pkData, usIndex) : nullptr;
    return pkLater ? pkLater : (bHit ? this : nullptr);
}

// The derived classes change the velocity first and then call this. Killing comes last because it
// moves another particle into slot usIndex, and SpawnFrom needs the particle that hit. Spawning is
// skipped without a spawner or a system.
bool NiPSysCollider::ApplyHit(float fTime, NiPSysData* pkData, std::uint16_t usIndex)
{
    pkData->GetVertices()[usIndex] = m_kHitPoint;
    NiParticleSystem* pkSystem = GetSystem();
    if (m_bSpawnOnHit && m_spHitSpawner && pkSystem)
        m_spHitSpawner->SpawnFrom(fTime, m_fHitTime, usIndex, pkSystem);
    if (!m_bDieOnHit)
        return false;
    pkData->KillParticle(usIndex);
    return true;
}

// First clone pass. The spawner, manager and shape object are copied as links to the originals,
// since their clones may not exist yet; FinishClone redirects them. SetColliderObject is used
// instead of a plain assignment so that the clone gets its own watch.
void NiPSysCollider::CopyMembers(NiPSysCollider* pkClone, NiCloningProcess& kCloning)
{
    NiObject::CopyMembers(pkClone, kCloning);
    pkClone->m_fBounceFactor = m_fBounceFactor;
    pkClone->m_bSpawnOnHit = m_bSpawnOnHit;
    pkClone->m_bDieOnHit = m_bDieOnHit;
    pkClone->m_spHitSpawner = m_spHitSpawner;
    pkClone->m_pkOwnerManager = m_pkOwnerManager;
    pkClone->SetColliderObject(m_pkShapeObject);
    if (m_spNextCollider)
        pkClone->m_spNextCollider = static_cast<NiPSysCollider*>(m_spNextCollider->CloneOnce(kCloning));
}

// Second clone pass, run on the original and patching its clone. The rest of the chain is handled
// before the early return, so it is finished even when this collider has no clone. Links whose
// targets were not cloned keep pointing at the originals.
void NiPSysCollider::FinishClone(NiCloningProcess& kCloning)
{
    NiObject::FinishClone(kCloning);
    if (m_spNextCollider)
        m_spNextCollider->FinishClone(kCloning);
    auto* pkClone = NiPSysCloneOf(kCloning, this);
    if (!pkClone)
        return;
    pkClone->SetColliderObject(ClonedOrSame(kCloning, m_pkShapeObject));
    NiObject* pkSpawnerClone = nullptr;
    if (m_spHitSpawner && kCloning.GetCloneMap().GetAt(m_spHitSpawner.Get(), pkSpawnerClone) && pkSpawnerClone)
        pkClone->m_spHitSpawner = NiCastTo<NiPSysSpawnModifier>(pkSpawnerClone);
    NiObject* pkManagerClone = nullptr;
    if (m_pkOwnerManager && kCloning.GetCloneMap().GetAt(m_pkOwnerManager, pkManagerClone) && pkManagerClone)
        pkClone->m_pkOwnerManager = NiCastTo<NiPSysColliderManager>(pkManagerClone);
}

// The link ids are read in the order in which ResolveLinks later asks for the objects. The derived
// classes read their shape object's id after these three, and that order has to match as well.
void NiPSysCollider::ReadFromStream(NiObjectStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    kStream.ReadValue(m_fBounceFactor);
    kStream.ReadBool(m_bSpawnOnHit);
    kStream.ReadBool(m_bDieOnHit);
    kStream.ReadLinkId(); // spawn modifier
    kStream.ReadLinkId(); // manager
    kStream.ReadLinkId(); // next collider
}

// Takes the linked objects in the order their ids were read: spawner, manager, next collider. The
// manager's entry must be consumed even though its result is dropped, or the next collider would
// be taken from the wrong entry.
void NiPSysCollider::ResolveLinks(NiObjectStream& kStream)
{
    NiObject::ResolveLinks(kStream);
    m_spHitSpawner = kStream.GetNextLinkedObjectAs<NiPSysSpawnModifier>();
    // The manager link is checked but not kept: the manager whose chain holds the collider adopts it, so a link to
    // a manager nothing keeps cannot dangle.
    kStream.GetNextLinkedObjectAs<NiPSysColliderManager>();
    m_spNextCollider = kStream.GetNextLinkedObjectAs<NiPSysCollider>();
}

// Registers the collider and then the rest of the chain. When the base call returns false the
// chain is not walked. The spawner, manager and shape object are written as link ids but are not
// registered by this method.
bool NiPSysCollider::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiObject::RegisterWithStream(kStream))
        return false;
    if (m_spNextCollider)
        m_spNextCollider->RegisterWithStream(kStream);
    return true;
}

// Fields and link ids must keep the order used by ReadFromStream. The manager's id keeps its place
// here although reading does not store that link.
void NiPSysCollider::WriteToStream(NiObjectStream& kStream)
{
    NiObject::WriteToStream(kStream);
    kStream.WriteValue(m_fBounceFactor);
    kStream.WriteBool(m_bSpawnOnHit);
    kStream.WriteBool(m_bDieOnHit);
    kStream.WriteLinkId(m_spHitSpawner);
    kStream.WriteLinkId(m_pkOwnerManager);
    kStream.WriteLinkId(m_spNextCollider);
}

// The cast relies on the base comparison having rejected objects of another type. Managers are
// compared only by presence, because a manager compares its chain and would lead straight back
// here without end. The spawner and the rest of the chain are compared by content.
bool NiPSysCollider::EqualsObject(const NiObject* pkObject) const
{
    if (!NiObject::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiPSysCollider*>(pkObject);
    if (m_fBounceFactor != pkOther->m_fBounceFactor || m_bSpawnOnHit != pkOther->m_bSpawnOnHit ||
        m_bDieOnHit != pkOther->m_bDieOnHit || !m_pkOwnerManager != !pkOther->m_pkOwnerManager)
    {
        return false;
    }
    if (!m_spHitSpawner != !pkOther->m_spHitSpawner ||
        (m_spHitSpawner && !m_spHitSpawner->EqualsObject(pkOther->m_spHitSpawner)))
    {
        return false;
    }
    if (!m_spNextCollider != !pkOther->m_spNextCollider ||
        (m_spNextCollider && !m_spNextCollider->EqualsObject(pkOther->m_spNextCollider)))
    {
        return false;
    }
    // Shape objects compare by name: their subtree may hold the system.
    return !m_pkShapeObject == !pkOther->m_pkShapeObject &&
           (!m_pkShapeObject || m_pkShapeObject->GetName() == pkOther->m_pkShapeObject->GetName());
}

// The next collider's lines are added here, in the base part, so they appear before the derived
// class's own lines for this collider.
void NiPSysCollider::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiObject::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysCollider"));
    pkStrings->Add(NiDebugFloatLine("Bounce", m_fBounceFactor));
    pkStrings->Add(NiDebugBoolLine("Spawn on Collide", m_bSpawnOnHit));
    pkStrings->Add(NiDebugBoolLine("Die on Collide", m_bDieOnHit));
    pkStrings->Add(NiDebugTextLine(
        "Spawn Modifier",
        m_spHitSpawner ? (m_spHitSpawner->GetName().Exists() ? m_spHitSpawner->GetName().GetString() : "") : "None"));
    pkStrings->Add(NiDebugPointerLine("Manager", m_pkOwnerManager));
    if (m_spNextCollider)
        m_spNextCollider->AddDebugStrings(pkStrings);
}

// Reports only the counted references. The manager and the shape object are raw pointers and are
// not held, so they are left out.
void NiPSysCollider::VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const
{
    NiObject::VisitHeldLinks(kVisitor);
    if (m_spNextCollider)
        kVisitor.Visit(m_spNextCollider);
    if (m_spHitSpawner)
        kVisitor.Visit(m_spHitSpawner);
}

// Releases the same two references that VisitHeldLinks reports; a new counted member has to be
// added to both.
void NiPSysCollider::DropHeldLinks()
{
    NiObject::DropHeldLinks();
    m_spNextCollider = nullptr;
    m_spHitSpawner = nullptr;
}

// --- Sphere --------------------------------------------------------------------------------------------------------

NiPSysSphericalCollider::NiPSysSphericalCollider()
    : m_fSphereRadius(1.0f), m_fScaledRadius(1.0f), m_fScaledRadiusSq(1.0f), m_kCentre(0.0f, 0.0f, 0.0f)
{
}

// Brings the centre and radius into the system's space, for example radius 2 under a relative
// scale of 1.5 becomes 3. They are recomputed only after a frame change, so a new m_fSphereRadius
// has no effect until then. The next collider is prepared either way, as its own frame may have
// moved.
void NiPSysSphericalCollider::Prepare()
{
    if (FramesChanged())
    {
        const NiSpatialTransform kFrame = ShapeFrame();
        m_kCentre = kFrame.m_kTranslate;
        m_fScaledRadius = kFrame.m_fScale * m_fSphereRadius;
        m_fScaledRadiusSq = m_fScaledRadius * m_fScaledRadius;
    }
    if (NiPSysCollider* pkNext = GetNext())
        pkNext->Prepare();
}

// Solves for the time at which the straight path meets the sphere. Outside at (3,0,0) with
// velocity (-1,0,0) and radius 1 at the origin, the closest approach is at time 3, the half chord
// takes 1, and the hit is at 2.
NiPSysCollider* NiPSysSphericalCollider::FindHit(float fStartTime, float& rfEndTime, NiPSysData* pkData,
                                                 std::uint16_t usIndex)
{
    const NiVector3 kPosition = pkData->GetVertices()[usIndex];
    const NiVector3 kVelocity = pkData->GetParticleInfo()[usIndex].m_kVel;
    // fOutside is a difference of squared lengths, so the tolerance applies to squared distance:
    // at radius 10 the band is only about 0.00005 wide on either side of the surface.
    const NiVector3 kOffset = kPosition - m_kCentre;
    const float fOutside = kOffset.SqrLength() - m_fScaledRadiusSq;
    const bool bInside = -fOutside > SURFACE_TOLERANCE;
    bool bHit = false;
    // On the surface the particle reports nothing here (it may just have bounced off).
    if (bInside || fOutside > SURFACE_TOLERANCE)
    {
        // Positive when the particle moves towards the centre. From outside, anything else can be
        // ruled out at once; from inside, every moving particle reaches the surface sooner or
        // later, whatever its direction.
        const float fApproach = -NiVector3::Dot(kOffset, kVelocity);
        const float fSpeedSq = kVelocity.SqrLength();
        // A particle that does not move never reaches the surface.
        if ((bInside || fApproach > 0.0f) && fSpeedSq > 0.0f)
        {
            // Time and squared distance of the path's closest point to the centre. The time is
            // negative for an inside particle already moving away from the centre, which the
            // formula below still handles.
            const float fClosest = fApproach / fSpeedSq;
            const float fMissSq = (kPosition + kVelocity * fClosest - m_kCentre).SqrLength();
            if (bInside || fMissSq < m_fScaledRadiusSq)
            {
                // Time from the closest point to the surface. The root is real: an outside
                // particle gets here only with fMissSq below the squared radius, and an inside one
                // has a path point nearer than the radius already.
                const float fHalfChord = std::sqrt((m_fScaledRadiusSq - fMissSq) / fSpeedSq);
                // An outside particle meets the near side first, and an inside one can only leave
                // through the far side. From the centre with velocity (1,0,0) and radius 1 this
                // gives 0 + 1 = 1.
                const float fHit = bInside ? fClosest + fHalfChord : fClosest - fHalfChord;
                // fHit counts from fStartTime, hence the subtraction. The comparison is strict, so
                // on an exact tie with an earlier collider of the chain that collider keeps the
                // hit.
                if (fHit < rfEndTime - fStartTime)
                {
                    rfEndTime = fHit + fStartTime;
                    m_fHitTime = rfEndTime;
                    m_kHitPoint = kPosition + kVelocity * fHit;
                    bHit = true;
                }
            }
        }
    }
    return AskChain(bHit, fStartTime, rfEndTime, pkData, usIndex);
}

// Mirrors the velocity about the surface normal and then scales all of it, not just the normal
// part. Velocity (-1,0,0) at normal (1,0,0) with factor 0.5 becomes (0.5,0,0). The normal points
// outwards, but its sign cancels, so hits from inside work too. A zero radius has no normal, and
// the mirroring is skipped.
bool NiPSysSphericalCollider::ApplyHit(float fTime, NiPSysData* pkData, std::uint16_t usIndex)
{
    NiVector3& kVelocity = pkData->GetParticleInfo()[usIndex].m_kVel;
    if (m_fScaledRadius != 0.0f)
    {
        const NiVector3 kNormal = (m_kHitPoint - m_kCentre) * (1.0f / m_fScaledRadius);
        kVelocity = kVelocity - kNormal * (2.0f * NiVector3::Dot(kVelocity, kNormal));
    }
    kVelocity = kVelocity * m_fBounceFactor;
    return NiPSysCollider::ApplyHit(fTime, pkData, usIndex);
}

// The scaled radius and centre are not copied. The clone starts without cached frames, so its
// first Prepare computes them.
NiObject* NiPSysSphericalCollider::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiPSysSphericalCollider;
    CopyMembers(pkClone, kCloning);
    pkClone->m_fSphereRadius = m_fSphereRadius;
    return pkClone;
}

// Files older than RADIUS_VERSION hold no radius, and the value set by the constructor, 1, then
// stays.
void NiPSysSphericalCollider::ReadFromStream(NiObjectStream& kStream)
{
    NiPSysCollider::ReadFromStream(kStream);
    kStream.ReadLinkId();
    if (kStream.GetFileVersion() >= RADIUS_VERSION)
        kStream.ReadValue(m_fSphereRadius);
}

// The base must run first, since the shape object's link follows the base's three links in the
// stream.
void NiPSysSphericalCollider::ResolveLinks(NiObjectStream& kStream)
{
    NiPSysCollider::ResolveLinks(kStream);
    SetColliderObject(kStream.GetNextLinkedObjectAs<NiAVObject>());
}

void NiPSysSphericalCollider::WriteToStream(NiObjectStream& kStream)
{
    NiPSysCollider::WriteToStream(kStream);
    kStream.WriteLinkId(m_pkShapeObject);
    kStream.WriteValue(m_fSphereRadius);
}

bool NiPSysSphericalCollider::EqualsObject(const NiObject* pkObject) const
{
    return NiPSysCollider::EqualsObject(pkObject) &&
           m_fSphereRadius == static_cast<const NiPSysSphericalCollider*>(pkObject)->m_fSphereRadius;
}

void NiPSysSphericalCollider::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPSysCollider::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysSphericalCollider"));
    pkStrings->Add(NameLine("Collider Object", m_pkShapeObject));
    pkStrings->Add(NiDebugFloatLine("Radius", m_fSphereRadius));
}

// --- Plane ---------------------------------------------------------------------------------------------------------

NiPSysPlanarCollider::NiPSysPlanarCollider()
    : m_fPlaneWidth(1.0f), m_fPlaneHeight(1.0f), m_kPlaneXAxis(1.0f, 0.0f, 0.0f), m_kPlaneYAxis(0.0f, 1.0f, 0.0f),
      m_fHalfWidthSq(0.0f), m_fHalfHeightSq(0.0f), m_kNormal(0.0f, 0.0f, 0.0f), m_fConstant(0.0f),
      m_kOrigin(0.0f, 0.0f, 0.0f), m_kRotation(NiMatrix3x3::IDENTITY)
{
}

// A zero normal with a zero constant, as the constructor leaves them, marks a plane not yet
// computed. New width, height or axis values set later are picked up only when the shape is
// rebuilt. The next collider is prepared in either case.
void NiPSysPlanarCollider::Prepare()
{
    const bool bUnset = m_kNormal == NiVector3::ZERO && m_fConstant == 0.0f;
    // Without a shape object the shape is computed once.
    const bool bMoved = m_pkShapeObject && FramesChanged();
    if (bUnset || bMoved)
    {
        m_kOrigin = NiVector3::ZERO;
        m_kRotation = NiMatrix3x3::IDENTITY;
        // The order of the axes decides which side the normal faces: the default X and Y axes give
        // (0,0,1).
        NiVector3 kNormal = NiVector3::Cross(m_kPlaneXAxis, m_kPlaneYAxis);
        kNormal.Unitize();
        float fWidth = m_fPlaneWidth;
        float fHeight = m_fPlaneHeight;
        if (m_pkShapeObject)
        {
            const NiSpatialTransform kFrame = ShapeFrame();
            m_kOrigin = kFrame.m_kTranslate;
            m_kRotation = kFrame.m_kRotate;
            kNormal = m_kRotation * kNormal;
            kNormal.Unitize();
            fWidth *= kFrame.m_fScale;
            fHeight *= kFrame.m_fScale;
            if (bUnset)
                FramesChanged();
        }
        // Half extents are kept squared so that InsideRectangle needs no square root: width 4 at
        // scale 1 gives 4.
        m_fHalfWidthSq = (fWidth * 0.5f) * (fWidth * 0.5f);
        m_fHalfHeightSq = (fHeight * 0.5f) * (fHeight * 0.5f);
        m_kNormal = kNormal;
        // A point's signed distance is its dot product with the normal minus this constant. With
        // normal (0,0,1) and origin (0,0,5) the constant is 5, and a point at z = 7 lies at
        // distance 2.
        m_fConstant = NiVector3::Dot(kNormal, m_kOrigin);
    }
    if (NiPSysCollider* pkNext = GetNext())
        pkNext->Prepare();
}

// Projects the offset from the plane's origin onto each rotated axis and compares squared lengths.
// The projections are true lengths only for axes of unit length. The edge counts as outside: at
// width 4 an offset of 1.5 passes (2.25 < 4) and one of 2 does not.
bool NiPSysPlanarCollider::InsideRectangle(const NiVector3& kPoint) const
{
    const NiVector3 kOffset = kPoint - m_kOrigin;
    const NiVector3 kXAxis = m_kRotation * m_kPlaneXAxis;
    const NiVector3 kYAxis = m_kRotation * m_kPlaneYAxis;
    const NiVector3 kAlongX = kXAxis * NiVector3::Dot(kOffset, kXAxis);
    const NiVector3 kAlongY = kYAxis * NiVector3::Dot(kOffset, kYAxis);
    return kAlongX.SqrLength() < m_fHalfWidthSq && kAlongY.SqrLength() < m_fHalfHeightSq;
}

// Compares the signed distances at the start and end of the span; opposite signs mean the path
// crosses the plane. The rectangle is tested only at the crossing point, so a particle may pass
// beside it freely.
NiPSysCollider* NiPSysPlanarCollider::FindHit(float fStartTime, float& rfEndTime, NiPSysData* pkData,
                                              std::uint16_t usIndex)
{
    const NiVector3 kPosition = pkData->GetVertices()[usIndex];
    const NiVector3 kVelocity = pkData->GetParticleInfo()[usIndex].m_kVel;
    const float fDistance = NiVector3::Dot(m_kNormal, kPosition) - m_fConstant;
    bool bHit = false;
    if (std::fabs(fDistance) < SURFACE_TOLERANCE)
    {
        // Resting on the plane inside the rectangle: a collision at once, nothing earlier is possible.
        if (InsideRectangle(kPosition))
        {
            // The chain is not asked, because no other collider could report a time before
            // fStartTime.
            rfEndTime = fStartTime;
            m_fHitTime = fStartTime;
            m_kHitPoint = kPosition;
            return this;
        }
    }
    else
    {
        const float fSpan = rfEndTime - fStartTime;
        const float fTravel = fSpan * NiVector3::Dot(m_kNormal, kVelocity);
        float fEndDistance = fDistance + fTravel;
        // An end point this close to the plane is treated as lying on it. The product below is
        // then zero, so no crossing is reported for this span.
        if (std::fabs(fEndDistance) < SURFACE_TOLERANCE)
            fEndDistance = 0.0f;
        if (fDistance * fEndDistance < 0.0f)
        {
            // Linear interpolation to zero distance. From distance 2 with a travel of -4 over a
            // span of 1 the crossing is at 2 * 1 / 4 = 0.5. The sign change just tested guarantees
            // that fTravel is not zero.
            const float fCross = -fDistance * fSpan / fTravel;
            NiVector3 kPoint = kPosition + kVelocity * fCross;
            if (fDistance * (NiVector3::Dot(m_kNormal, kPoint) - m_fConstant) < 0.0f)
            {
                // Rounding grows with the size of the coordinates, so the push does too: a largest
                // coordinate of 100 gives about 0.00005. The point returns to the side it came
                // from, so that the particle is not left behind the plane.
                const float fLargest = std::max({std::fabs(kPoint.x), std::fabs(kPoint.y), std::fabs(kPoint.z)});
                kPoint += m_kNormal * (fDistance < 0.0f ? -PUSH_BACK * fLargest : PUSH_BACK * fLargest);
            }
            if (InsideRectangle(kPoint))
            {
                rfEndTime = fStartTime + fCross;
                m_fHitTime = rfEndTime;
                m_kHitPoint = kPoint;
                bHit = true;
            }
        }
    }
    return AskChain(bHit, fStartTime, rfEndTime, pkData, usIndex);
}

bool NiPSysPlanarCollider::ApplyHit(float fTime, NiPSysData* pkData, std::uint16_t usIndex)
{
    NiVector3& kVelocity = pkData->GetParticleInfo()[usIndex].m_kVel;
    const float fNormalSpeed = NiVector3::Dot(kVelocity, m_kNormal);
    if (m_fHitTime == fTime && fNormalSpeed < SURFACE_TOLERANCE)
        kVelocity = kVelocity - m_kNormal * fNormalSpeed;
    else
        kVelocity = (kVelocity - m_kNormal * (2.0f * fNormalSpeed)) * m_fBounceFactor;
    return NiPSysCollider::ApplyHit(fTime, pkData, usIndex);
}

// The normal and constant are not copied, so the clone counts as not yet computed and its first
// Prepare builds them.
NiObject* NiPSysPlanarCollider::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiPSysPlanarCollider;
    CopyMembers(pkClone, kCloning);
    pkClone->m_fPlaneWidth = m_fPlaneWidth;
    pkClone->m_fPlaneHeight = m_fPlaneHeight;
    pkClone->m_kPlaneXAxis = m_kPlaneXAxis;
    pkClone->m_kPlaneYAxis = m_kPlaneYAxis;
    return pkClone;
}

// Each axis is read as three consecutive floats starting at x, which relies on x, y and z lying
// next to each other in NiVector3.
void NiPSysPlanarCollider::ReadFromStream(NiObjectStream& kStream)
{
    NiPSysCollider::ReadFromStream(kStream);
    kStream.ReadLinkId();
    kStream.ReadValue(m_fPlaneWidth);
    kStream.ReadValue(m_fPlaneHeight);
    kStream.ReadArray(&m_kPlaneXAxis.x, 3);
    kStream.ReadArray(&m_kPlaneYAxis.x, 3);
}

void NiPSysPlanarCollider::ResolveLinks(NiObjectStream& kStream)
{
    NiPSysCollider::ResolveLinks(kStream);
    SetColliderObject(kStream.GetNextLinkedObjectAs<NiAVObject>());
}

void NiPSysPlanarCollider::WriteToStream(NiObjectStream& kStream)
{
    NiPSysCollider::WriteToStream(kStream);
    kStream.WriteLinkId(m_pkShapeObject);
    kStream.WriteValue(m_fPlaneWidth);
    kStream.WriteValue(m_fPlaneHeight);
    kStream.WriteArray(&m_kPlaneXAxis.x, 3);
    kStream.WriteArray(&m_kPlaneYAxis.x, 3);
}

// Only the values that are set or streamed are compared. The computed normal, origin and extents
// are left out, since they depend on whether Prepare has run.
bool NiPSysPlanarCollider::EqualsObject(const NiObject* pkObject) const
{
    if (!NiPSysCollider::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiPSysPlanarCollider*>(pkObject);
    return m_fPlaneWidth == pkOther->m_fPlaneWidth && m_fPlaneHeight == pkOther->m_fPlaneHeight &&
           m_kPlaneXAxis == pkOther->m_kPlaneXAxis && m_kPlaneYAxis == pkOther->m_kPlaneYAxis;
}

void NiPSysPlanarCollider::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPSysCollider::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysPlanarCollider"));
    pkStrings->Add(NameLine("Collider Object", m_pkShapeObject));
    pkStrings->Add(NiDebugFloatLine("Width", m_fPlaneWidth));
    pkStrings->Add(NiDebugFloatLine("Height", m_fPlaneHeight));
    pkStrings->Add(m_kPlaneXAxis.GetViewerString("X-Axis"));
    pkStrings->Add(m_kPlaneYAxis.GetViewerString("Y-Axis"));
}

// --- Manager -------------------------------------------------------------------------------------------------------

NiPSysColliderManager::NiPSysColliderManager() = default;

NiPSysColliderManager::NiPSysColliderManager(const char* pcName, std::uint32_t uiOrder)
    : NiPSysModifier(pcName, uiOrder)
{
}

NiPSysColliderManager::~NiPSysColliderManager()
{
    // Colliders that outlive the manager (shared with another chain) must not point back at it.
    for (NiPSysCollider* pkCollider = m_spFirstCollider; pkCollider; pkCollider = pkCollider->GetNext())
    {
        // A shared collider that another manager has adopted since keeps that manager.
        if (pkCollider->GetManager() == this)
            pkCollider->SetManager(nullptr);
    }
}

// The back pointers are not counted references, so the manager and its chain do not keep each
// other alive. The walk ends only at a null next link, so the chain must not contain a loop.
void NiPSysColliderManager::AdoptChain()
{
    for (NiPSysCollider* pkCollider = m_spFirstCollider; pkCollider; pkCollider = pkCollider->GetNext())
        pkCollider->SetManager(this);
}

// pkCollider may bring a chain of its own, which is appended and adopted whole. It must not
// already be in this chain: appending the last collider again would link it to itself, and the
// walk in AdoptChain would not end.
void NiPSysColliderManager::AddCollider(NiPSysCollider* pkCollider)
{
    if (!pkCollider)
        return;
    if (!m_spFirstCollider)
    {
        m_spFirstCollider = pkCollider;
    }
    else
    {
        NiPSysCollider* pkLast = m_spFirstCollider;
        while (pkLast->GetNext())
            pkLast = pkLast->GetNext();
        pkLast->SetNext(pkCollider);
    }
    AdoptChain();
}

void NiPSysColliderManager::Step(float fTime, NiPSysData* pkData)
{
    if (!m_spFirstCollider || !pkData || !m_pkSystem || !pkData->GetParticleInfo() || !pkData->GetVertices())
        return;
    if (pkData->GetActiveVertexCount() == 0)
        return;
    // Adoption has to come before Prepare, which finds the system through the manager. Repeating
    // it every step also covers colliders linked with SetNext and chains that another manager ran
    // in between.
    AdoptChain();
    m_spFirstCollider->Prepare();
    const float fPrevious = m_pkSystem->GetLastTime();
    // A kill moves the last live particle into the slot; it waits for the next step.
    for (std::uint16_t i = 0; i < pkData->GetActiveVertexCount(); i++)
    {
        // The active count is read again on each pass because resolving a hit can kill or spawn
        // particles. FindHit shortens fEnd to the hit time: in a step from 1.0 to 1.1 a surviving
        // particle that hits at 1.04 is stamped 1.04. One hit at most is resolved per particle and
        // step.
        float fEnd = fTime;
        NiPSysCollider* pkHit = m_spFirstCollider->FindHit(fPrevious, fEnd, pkData, i);
        if (pkHit)
            pkHit->ApplyHit(fTime, pkData, i);
        else
            fEnd = fPrevious;
        pkData->GetParticleInfo()[i].m_fStampTime = fEnd;
    }
}

// Until FinishClone runs, the cloned colliders still name this manager as theirs, because
// CopyMembers copied the pointer.
NiObject* NiPSysColliderManager::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiPSysColliderManager;
    CopyMembers(pkClone, kCloning);
    if (m_spFirstCollider)
        pkClone->m_spFirstCollider = static_cast<NiPSysCollider*>(m_spFirstCollider->CloneOnce(kCloning));
    return pkClone;
}

void NiPSysColliderManager::FinishClone(NiCloningProcess& kCloning)
{
    NiPSysModifier::FinishClone(kCloning);
    if (m_spFirstCollider)
        m_spFirstCollider->FinishClone(kCloning);
    // Adoption comes after the chain has been finished, so every cloned collider ends up with the
    // cloned manager.
    if (auto* pkClone = NiPSysCloneOf(kCloning, this))
        pkClone->AdoptChain();
}

void NiPSysColliderManager::ReadFromStream(NiObjectStream& kStream)
{
    NiPSysModifier::ReadFromStream(kStream);
    kStream.ReadLinkId();
}

void NiPSysColliderManager::ResolveLinks(NiObjectStream& kStream)
{
    NiPSysModifier::ResolveLinks(kStream);
    m_spFirstCollider = kStream.GetNextLinkedObjectAs<NiPSysCollider>();
}

// Adoption waits for this pass because each collider gets its next link in its own ResolveLinks,
// which may run after the manager's; an earlier walk could stop short.
void NiPSysColliderManager::AfterResolveLinks(NiObjectStream& kStream)
{
    NiPSysModifier::AfterResolveLinks(kStream);
    // The stream has refused chains that revisit a collider before this runs.
    AdoptChain();
}

bool NiPSysColliderManager::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiPSysModifier::RegisterWithStream(kStream))
        return false;
    if (m_spFirstCollider)
        m_spFirstCollider->RegisterWithStream(kStream);
    return true;
}

void NiPSysColliderManager::WriteToStream(NiObjectStream& kStream)
{
    NiPSysModifier::WriteToStream(kStream);
    kStream.WriteLinkId(m_spFirstCollider);
}

// Two empty chains are equal, and an empty one never equals a filled one. Otherwise comparing the
// heads is enough, as each collider compares the one after it.
bool NiPSysColliderManager::EqualsObject(const NiObject* pkObject) const
{
    if (!NiPSysModifier::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiPSysColliderManager*>(pkObject);
    if (!m_spFirstCollider || !pkOther->m_spFirstCollider)
        return !m_spFirstCollider && !pkOther->m_spFirstCollider;
    return m_spFirstCollider->EqualsObject(pkOther->m_spFirstCollider);
}

void NiPSysColliderManager::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPSysModifier::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysColliderManager"));
    if (m_spFirstCollider)
        m_spFirstCollider->AddDebugStrings(pkStrings);
}

void NiPSysColliderManager::VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const
{
    NiPSysModifier::VisitHeldLinks(kVisitor);
    if (m_spFirstCollider)
        kVisitor.Visit(m_spFirstCollider);
}

void NiPSysColliderManager::DropHeldLinks()
{
    NiPSysModifier::DropHeldLinks();
    m_spFirstCollider = nullptr;
}
