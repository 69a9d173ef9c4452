/*
 * Holds the state shared by particle modifiers and keeps their back pointer to the system valid
 * through destruction, cloning and loading. The pointer changes through SetSystem, which moves the
 * destruction watch along with it, and ForgetLinkedObject clears it when the watched system goes.
 * Cloning and loading both run in two phases: plain values are copied or read first, and the
 * system is filled in afterwards, only if the modifier has none by then.
 */
#include "NiPSysModifier.h"

#include "NiAVObject.h"
#include "NiCloningProcess.h"
#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiParticleSystem.h"
#include "NiSpatialTransform.h"
#include "NiTArray.h"

NiPSysModifier::NiPSysModifier() : m_uiRunOrder(0), m_pkSystem(nullptr), m_bEnabled(true) {}

NiPSysModifier::NiPSysModifier(const char* pcName, std::uint32_t uiOrder) : NiPSysModifier()
{
    m_kTagName = pcName;
    m_uiRunOrder = uiOrder;
}

NiPSysModifier::~NiPSysModifier()
{
    // The watch would otherwise still name this modifier after it is gone. Slots that derived
    // classes fill through PointAt are not covered here.
    NiLinkWatch::Unwatch(this, m_pkSystem);
}

void NiPSysModifier::SeedParticle(NiPSysData*, std::uint16_t) {}

void NiPSysModifier::OnRestart() {}

void NiPSysModifier::Enable(bool bEnabled)
{
    m_bEnabled = bEnabled;
}

void NiPSysModifier::SetSystem(NiParticleSystem* pkSystem)
{
    // Rewatch needs the old pointer to drop its watch, so it runs before the assignment.
    NiLinkWatch::Rewatch(this, m_pkSystem, pkSystem);
    m_pkSystem = pkSystem;
}

void NiPSysModifier::ForgetLinkedObject(const NiAVObject* pkObject)
{
    if (m_pkSystem == pkObject)
        m_pkSystem = nullptr;
}

void NiPSysModifier::PointAt(NiAVObject*& rpkSlot, NiAVObject* pkObject)
{
    NiLinkWatch::Rewatch(this, rpkSlot, pkObject);
    rpkSlot = pkObject;
}

NiAVObject* NiPSysModifier::ClonedObject(NiCloningProcess& kCloning, NiAVObject* pkObject)
{
    NiObject* pkClone = nullptr;
    if (pkObject && kCloning.GetCloneMap().GetAt(pkObject, pkClone))
    {
        if (auto* pkCloneObject = NiCastTo<NiAVObject>(pkClone))
            return pkCloneObject;
    }
    return pkObject;
}

NiSpatialTransform NiPSysModifier::ObjectFrameInSystem(const NiAVObject* pkObject) const
{
    if (!pkObject || !m_pkSystem)
        return NiSpatialTransform();
    NiSpatialTransform kInverse;
    // Undoing the system's world transform leaves the object relative to it: without rotation and
    // at unit scale, a system at x = 10 and an object at x = 13 give x = 3.
    m_pkSystem->GetWorldTransform().Invert(kInverse);
    return kInverse * pkObject->GetWorldTransform();
}

char* NiPSysModifier::ObjectNameLine(const char* pcLabel, const NiAVObject* pkObject)
{
    return NiDebugTextLine(pcLabel,
                           pkObject ? (pkObject->GetName().Exists() ? pkObject->GetName().GetString() : "") : "None");
}

void NiPSysModifier::CopyMembers(NiPSysModifier* pkClone, NiCloningProcess& kCloning)
{
    NiObject::CopyMembers(pkClone, kCloning);
    pkClone->m_kTagName = m_kTagName;
    pkClone->m_uiRunOrder = m_uiRunOrder;
    pkClone->m_bEnabled = m_bEnabled;
}

void NiPSysModifier::FinishClone(NiCloningProcess& kCloning)
{
    NiObject::FinishClone(kCloning);
    NiObject* pkClone = nullptr;
    if (!kCloning.GetCloneMap().GetAt(this, pkClone) || !pkClone || pkClone == this)
        return;
    // A modifier cloned on its own keeps pointing at the source's system.
    auto* pkCopy = static_cast<NiPSysModifier*>(pkClone);
    // CopyMembers does not copy the system, so one already present on the clone was set by its new
    // owner and stays. ClonedObject returns the system's clone or the source system itself, which
    // is why the downcast holds.
    if (!pkCopy->m_pkSystem && m_pkSystem)
        pkCopy->SetSystem(static_cast<NiParticleSystem*>(ClonedObject(kCloning, m_pkSystem)));
}

void NiPSysModifier::ReadFromStream(NiObjectStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    kStream.ReadFixedString(m_kTagName);
    kStream.ReadValue(m_uiRunOrder);
    kStream.ReadLinkId();
    kStream.ReadBool(m_bEnabled);
}

void NiPSysModifier::ResolveLinks(NiObjectStream& kStream)
{
    NiObject::ResolveLinks(kStream);
    // Taken even when m_pkSystem is already set, because links come back in the order they were
    // read and an untaken one would shift those of derived classes.
    NiParticleSystem* pkSystem = kStream.GetNextLinkedObjectAs<NiParticleSystem>();
    // The system whose chain takes the modifier sets itself; the link only fills in a modifier not yet placed.
    if (!m_pkSystem)
        SetSystem(pkSystem);
}

bool NiPSysModifier::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiObject::RegisterWithStream(kStream))
        return false;
    kStream.RegisterFixedString(m_kTagName);
    return true;
}

void NiPSysModifier::WriteToStream(NiObjectStream& kStream)
{
    NiObject::WriteToStream(kStream);
    kStream.WriteFixedString(m_kTagName);
    kStream.WriteValue(m_uiRunOrder);
    kStream.WriteLinkId(m_pkSystem);
    kStream.WriteBool(m_bEnabled);
}

bool NiPSysModifier::EqualsObject(const NiObject* pkObject) const
{
    if (!NiObject::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiPSysModifier*>(pkObject);
    // The system is left out, so modifiers with the same values in two different systems can
    // compare equal.
    return m_kTagName == pkOther->m_kTagName && m_uiRunOrder == pkOther->m_uiRunOrder &&
           m_bEnabled == pkOther->m_bEnabled;
}

void NiPSysModifier::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiObject::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysModifier"));
    pkStrings->Add(NiDebugTextLine("Name", m_kTagName.GetString()));
    pkStrings->Add(NiDebugUIntLine("Order", m_uiRunOrder));
    pkStrings->Add(NiDebugBoolLine("Active", m_bEnabled));
}
