/*
 * Implements what a scene-graph object does without children: placement in the world, render
 * properties, collision object, flag word, streaming and cloning. A full update runs controllers
 * first, since they may change the local transform, then derives the world transform from the
 * parent's, then the bound. SetUpdateSelectionFlags leaves bits in the flag word that the
 * selective pass reads, so it must run before that pass and again after controllers change.
 * Loading takes two steps: ReadFromStream reads values and link ids, and ResolveLinks turns the
 * ids into pointers in the same order.
 */
#include "NiAVObject.h"
#include "NiLinkWatch.h"

#include "NiActiveProperties.h"
#include "NiCloningProcess.h"
#include "NiCollisionObject.h"
#include "NiDebugLines.h"
#include "NiEffectState.h"
#include "NiFrustumCuller.h"
#include "NiMaterialProperty.h"
#include "NiMath.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiProperty.h"
#include "NiRenderer.h"
#include "NiTArray.h"
#include "NiTimeController.h"

#include <cstring>

namespace
{
// File versions at which the scene-object layout changed.
constexpr std::uint32_t AV_VERSION_BOUND_AS_BYTE = 0x04010000;
constexpr std::uint32_t AV_VERSION_PROPERTIES_HEAD_FIRST = 0x04010008;
constexpr std::uint32_t AV_VERSION_FLAGS_BIT3 = 0x0401000B;
constexpr std::uint32_t AV_VERSION_FLAGS_BITS4_7 = 0x0401000C;
constexpr std::uint32_t AV_VERSION_FLAGS_BIT8 = 0x05000001;
constexpr std::uint32_t AV_VERSION_COLLISION_LINK = 0x05000013;
constexpr std::uint32_t AV_VERSION_LEGACY_FLAGS = 0x0A000102;
constexpr std::uint32_t AV_VERSION_OLD_COLLISION_MODE = 0x0A000106;
constexpr std::uint32_t AV_VERSION_SORT_MARKER = 0x14000004;

// Inserts a zero bit at uiBit: the bits from uiBit up move up by one.
std::uint16_t InsertZeroBit(std::uint16_t usFlags, unsigned int uiBit)
{
    // With usFlags 0x000F and uiBit 3, the low part is 0x0007 and the rest, 0x0008, moves to
    // 0x0010, giving 0x0017. Bit 15 falls off in the cast.
    const std::uint16_t usLow = static_cast<std::uint16_t>(usFlags & ((1u << uiBit) - 1u));
    return static_cast<std::uint16_t>(usLow | ((usFlags & ~((1u << uiBit) - 1u)) << 1));
}

// On failure the whole array is zeroed, so callers that ignore the result still work with defined
// values.
bool ReadFloats(NiObjectStream& kStream, float* pfValues, std::uint32_t uiCount)
{
    if (kStream.ReadArray(pfValues, uiCount))
        return true;
    for (std::uint32_t i = 0; i < uiCount; i++)
        pfValues[i] = 0.0f;
    return false;
}

// Works on a copy, so saving leaves the object's own values as they are. uiCount must not exceed
// 9, the size of the buffer.
void WriteSnappedFloats(NiObjectStream& kStream, const float* pfValues, std::uint32_t uiCount)
{
    float afSnapped[9];
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        afSnapped[i] = pfValues[i];
        NiSnapToZero(afSnapped[i]);
    }
    kStream.WriteArray(afSnapped, uiCount);
}
} // namespace

NiAVObject::NiAVObject() : m_pkParent(nullptr), m_usFlags(DEFAULT_FLAGS) {}

NiAVObject::~NiAVObject()
{
    // The flag spares unwatched objects the call. It comes first, while the properties and the
    // collision object are still attached.
    if (m_bLinkWatched)
        NiLinkWatch::ObjectDestroyed(this);
    m_kPropertyList.RemoveAll();
    m_spCollisionObject = nullptr;
}

// --- Place in the tree, properties, collision object ---------------------------------------------------------------

void NiAVObject::SetParent(NiNode* pkParent)
{
    // Only the pointer to the new parent is stored; its child array is the caller's task. The
    // parent is assigned after RemoveChildNode, so whatever that call leaves in m_pkParent is
    // overwritten. The hold ends on return, so a caller that goes on using the object needs a
    // reference of its own.
    if (m_pkParent)
    {
        // Held: the old parent's reference may be the last one.
        NiRefPtr<NiAVObject> spThis = this;
        m_pkParent->RemoveChildNode(this);
        m_pkParent = pkParent;
        return;
    }
    m_pkParent = pkParent;
}

// A property of a type already attached is not replaced. FindProperty then returns the new one at
// the head, while MergeProperties lets the older one nearer the tail win; remove the old one first
// if the new one is to take effect.
void NiAVObject::AddRenderProperty(NiProperty* pkProperty)
{
    if (pkProperty)
        m_kPropertyList.AddHead(pkProperty);
}

void NiAVObject::RemoveRenderProperty(NiProperty* pkProperty)
{
    if (pkProperty)
        m_kPropertyList.Remove(pkProperty);
}

NiRefPtr<NiProperty> NiAVObject::RemoveRenderPropertyOfType(int iType)
{
    for (PropertyList::Pos kPos = m_kPropertyList.GetHeadPos(); kPos; kPos = kPos->m_pkNext)
    {
        NiProperty* pkProperty = kPos->m_element;
        // Returning at once keeps the loop from stepping on from a removed position. The returned
        // reference keeps the property alive after the list lets go of it.
        if (pkProperty && pkProperty->GetPropertyType() == iType)
            return m_kPropertyList.RemovePos(kPos);
    }
    return nullptr;
}

void NiAVObject::RemoveAllRenderProperties()
{
    m_kPropertyList.RemoveAll();
}

NiProperty* NiAVObject::FindProperty(int iType) const
{
    for (PropertyList::Pos kPos = m_kPropertyList.GetHeadPos(); kPos; kPos = kPos->m_pkNext)
    {
        NiProperty* pkProperty = kPos->m_element;
        if (pkProperty && pkProperty->GetPropertyType() == iType)
            return pkProperty;
    }
    return nullptr;
}

void NiAVObject::SetCollisionObject(NiCollisionObject* pkCollision)
{
    // Stored before SetSceneObject runs, so this object already refers to the new collision object
    // during that call. Passing null just drops the reference.
    m_spCollisionObject = pkCollision;
    if (pkCollision && pkCollision->GetSceneObject() != this)
        pkCollision->SetSceneObject(this);
}

bool NiAVObject::HasTransformController() const
{
    for (const NiTimeController* pkControl = GetControllers(); pkControl; pkControl = pkControl->GetNext())
    {
        if (pkControl->ChangesTransforms())
            return true;
    }
    return false;
}

bool NiAVObject::HasPropertyControllers() const
{
    for (PropertyList::Pos kPos = m_kPropertyList.GetHeadPos(); kPos; kPos = kPos->m_pkNext)
    {
        if (kPos->m_element && kPos->m_element->GetControllers())
            return true;
    }
    return false;
}

// --- Property and effect states ------------------------------------------------------------------------------------

NiRefPtr<NiActiveProperties> NiAVObject::MergeProperties(NiActiveProperties* pkState, bool bCopy) const
{
    // With nothing to merge the caller gets its own state back, even when bCopy is set, so the
    // result may be shared and must not be changed freely. A null state stays null.
    if (m_kPropertyList.IsEmpty() || !pkState)
        return pkState;
    // The copy keeps this object's properties out of a state that other branches of the tree may
    // share.
    NiRefPtr<NiActiveProperties> spState = bCopy ? new NiActiveProperties(*pkState) : pkState;
    for (PropertyList::Pos kPos = m_kPropertyList.GetHeadPos(); kPos; kPos = kPos->m_pkNext)
        spState->SetProperty(kPos->m_element);
    return spState;
}

NiRefPtr<NiActiveProperties> NiAVObject::GatherPropertyState()
{
    // Recursion climbs to the root, which creates a fresh state; the merges then run from the root
    // down, so properties nearer this object override inherited ones. Merging in place is possible
    // because nobody else holds that new state yet.
    NiRefPtr<NiActiveProperties> spState =
        m_pkParent ? m_pkParent->GatherPropertyState() : NiRefPtr<NiActiveProperties>(new NiActiveProperties);
    MergeProperties(spState, false);
    return spState;
}

void NiAVObject::RebuildPropertyState()
{
    // Gathering starts at the parent, so this object's own properties are not yet in the state
    // given to PushPropertiesDown.
    NiRefPtr<NiActiveProperties> spState =
        m_pkParent ? m_pkParent->GatherPropertyState() : NiRefPtr<NiActiveProperties>(new NiActiveProperties);
    PushPropertiesDown(spState);
}

void NiAVObject::RebuildEffectState()
{
    NiRefPtr<NiEffectState> spState = m_pkParent ? m_pkParent->GatherEffectState() : nullptr;
    PushEffectsDown(spState);
}

// --- Update and culling --------------------------------------------------------------------------------------------

void NiAVObject::Update(float fTime, bool bUpdateControllers)
{
    // The downward pass comes first because the ancestors' bounds depend on the new bound of this
    // subtree. Ancestors' world transforms are not recomputed: the parent's is used as it stands
    // and must already be current.
    PropagateUpdateDown(fTime, bUpdateControllers);
    if (m_pkParent)
        m_pkParent->PropagateUpdateUp();
}

void NiAVObject::RunControllers(float fTime, bool bProperties)
{
    if (bProperties)
    {
        for (PropertyList::Pos kPos = m_kPropertyList.GetHeadPos(); kPos; kPos = kPos->m_pkNext)
        {
            NiProperty* pkProperty = kPos->m_element;
            if (pkProperty && pkProperty->GetControllers())
                pkProperty->Update(fTime);
        }
    }
    // Each controller is held while it runs: an update may take it out of the chain.
    for (NiRefPtr<NiTimeController> spControl = GetControllers(); spControl; spControl = spControl->GetNext())
        spControl->Update(fTime);
}

void NiAVObject::Cull(NiFrustumCuller& kCuller)
{
    // The test comes before the culler sees the object, so a culled node takes its whole subtree
    // out of this traversal.
    if (!GetAppCulled())
        kCuller.ProcessObject(this);
}

void NiAVObject::UpdateSubtreeControllers(float fTime)
{
    RunControllers(fTime, true);
}

void NiAVObject::UpdateBound() {}

void NiAVObject::TransformBy(const NiMatrix3x3&, const NiVector3&, bool) {}

void NiAVObject::MarkMaterialsForUpdate(bool) {}

void NiAVObject::MarkDefaultMaterialForUpdate(bool) {}

NiAVObject* NiAVObject::FindObjectNamed(const NiInternedString& kName)
{
    // A null name matches nothing, so unnamed objects are not found by searching for a null
    // handle.
    return kName.Exists() && GetName() == kName ? this : nullptr;
}

void NiAVObject::SetUpdateSelectionFlags(bool& bSelectiveUpdate, bool bSelectiveTransforms, bool& bRigid)
{
    // bRigid reports to the caller whether this object moves by itself; a moving parent does not
    // clear it.
    bRigid = !(HasTransformController() || GetBit(FORCE_SELECTIVE_XFORMS_MASK));
    const bool bTransforms = bSelectiveTransforms || !bRigid;
    const bool bPropertyControllers = HasPropertyControllers();
    // Any controller brings the object into the selective update, but transforms are recomputed
    // only if they can change. Under a moving parent, an object without controllers gets bits 1, 2
    // and 4, 0x0016; under a still parent, one with just a property controller gets bits 1, 3 and
    // 4, 0x001A.
    if (bTransforms || GetControllers() || bPropertyControllers)
    {
        bSelectiveUpdate = true;
        SetBit(true, SELECTIVE_UPDATE_MASK);
        SetBit(bTransforms, SELECTIVE_XFORMS_MASK);
    }
    else
    {
        bSelectiveUpdate = false;
        SetBit(false, SELECTIVE_UPDATE_MASK);
        SetBit(false, SELECTIVE_XFORMS_MASK);
    }
    SetBit(bPropertyControllers, SELECTIVE_PROP_CONTROLLER_MASK);
    // Set regardless of bRigid: at this level the bit does not tell whether the object has its own
    // transform controller.
    SetBit(true, SELECTIVE_RIGID_MASK);
}

void NiAVObject::PropagateUpdateDown(float fTime, bool bUpdateControllers)
{
    if (bUpdateControllers)
        RunControllers(fTime, true);
    UpdateWorldTransform();
    RecomputeWorldBound();
}

void NiAVObject::PropagateSelectedUpdateDown(float fTime)
{
    RunControllers(fTime, GetBit(SELECTIVE_PROP_CONTROLLER_MASK));
    // With this bit clear, a changed local transform does not reach the world transform in this
    // pass; it takes a full Update, or the force bit followed by a new SetUpdateSelectionFlags.
    if (GetBit(SELECTIVE_XFORMS_MASK))
    {
        UpdateWorldTransform();
        RecomputeWorldBound();
    }
}

void NiAVObject::PropagateRigidUpdateDown(float fTime)
{
    // The qualified call skips virtual dispatch, so an override of the selective pass in a derived
    // class is not entered from here.
    NiAVObject::PropagateSelectedUpdateDown(fTime);
}

// Nothing is stored at this level, so RebuildPropertyState has no lasting effect on a class that
// does not override this.
void NiAVObject::PushPropertiesDown(NiActiveProperties*) {}

void NiAVObject::PushEffectsDown(NiEffectState*) {}

void NiAVObject::UpdateWorldTransform()
{
    // The parent's transform stands on the left, so the local one applies first. The parent must
    // be updated before its children, which is why the passes run downward.
    if (m_pkParent)
        m_kWorld = m_pkParent->GetWorldTransform() * m_kLocal;
    else
        m_kWorld = m_kLocal;
    // Told after m_kWorld is stored, so that it can work from the new transform.
    if (m_spCollisionObject)
        m_spCollisionObject->UpdateWorldData();
}

void NiAVObject::RecomputeWorldBound() {}

void NiAVObject::CullContents(NiFrustumCuller&) {}

void NiAVObject::PurgeRendererData(NiRenderer* pkRenderer)
{
    if (!pkRenderer)
        return;
    // The cast is unchecked and relies on the MATERIAL type number belonging to NiMaterialProperty
    // alone. Just the first material in the list is purged.
    if (NiMaterialProperty* pkMaterial = static_cast<NiMaterialProperty*>(FindProperty(NiProperty::MATERIAL)))
        pkRenderer->PurgeMaterial(pkMaterial);
}

// --- Streaming -------------------------------------------------------------------------------------------------------

std::uint16_t NiAVObject::ConvertLegacyFlags(std::uint32_t uiFileVersion, std::uint16_t usFlags)
{
    // The steps must run from oldest to newest, because each bit position is given in the layout
    // the step before leaves. For a file older than all three, 0x000A becomes 0x0012, then 0x0172,
    // then 0x0272.
    if (uiFileVersion < AV_VERSION_FLAGS_BIT3)
        usFlags = InsertZeroBit(usFlags, 3);
    // Keeps bits 0-3, sets bits 4-6, clears bit 7 and moves the rest up by four; the top four bits
    // are lost.
    if (uiFileVersion < AV_VERSION_FLAGS_BITS4_7)
        usFlags = static_cast<std::uint16_t>((usFlags & 0x000F) | 0x0070 | ((usFlags & 0xFFF0) << 4));
    if (uiFileVersion < AV_VERSION_FLAGS_BIT8)
        usFlags = InsertZeroBit(usFlags, 8);
    return usFlags;
}

void NiAVObject::ReadFromStream(NiObjectStream& kStream)
{
    NiObjectNET::ReadFromStream(kStream);
    const std::uint32_t uiVersion = kStream.GetFileVersion();

    std::uint16_t usFlags = 0;
    kStream.ReadValue(usFlags);
    // Has to come before the collision mode is taken out below, since that code expects the mode
    // and the flags at their converted positions.
    usFlags = ConvertLegacyFlags(uiVersion, usFlags);

    float afTranslate[3];
    ReadFloats(kStream, afTranslate, 3);
    m_kLocal.m_kTranslate = NiVector3(afTranslate[0], afTranslate[1], afTranslate[2]);
    float afRotate[9];
    ReadFloats(kStream, afRotate, 9);
    m_kLocal.m_kRotate = NiMatrix3x3(afRotate[0], afRotate[1], afRotate[2], afRotate[3], afRotate[4], afRotate[5],
                                     afRotate[6], afRotate[7], afRotate[8]);
    kStream.ReadValue(m_kLocal.m_fScale);

    if (uiVersion >= AV_VERSION_COLLISION_LINK)
    {
        // Ids are read here in the order ResolveLinks asks for them: the property list, then the
        // collision object.
        kStream.ReadLinkIdList();
        kStream.ReadLinkId();
    }
    else
    {
        // Old files keep a collision mode in bits 1-3 and the remaining flags above them.
        std::uint16_t usMode = static_cast<std::uint16_t>((usFlags >> 1) & 0x7);
        // Bit 4 drops to bit 1. The last mode bit lands on bit 0 and is masked out, so that the
        // original bit 0, the culled flag, can be put back. 0x0272 yields mode 1 and flags 0x004E.
        usFlags = static_cast<std::uint16_t>(((usFlags >> 3) & ~1u) | (usFlags & 1u));

        float afLegacy[3];
        ReadFloats(kStream, afLegacy, 3);
        kStream.ReadLinkIdList();
        bool bHasBoundingVolume = false;
        if (uiVersion < AV_VERSION_BOUND_AS_BYTE)
        {
            std::uint32_t uiHas = 0;
            kStream.ReadValue(uiHas);
            bHasBoundingVolume = uiHas != 0;
        }
        else
        {
            kStream.ReadBool(bHasBoundingVolume);
        }

        // This runs as the base part of a derived class's load, so the class is told by its name
        // in the stream. The word is already compacted: 0x0008 was bit 6 before the mode was
        // removed.
        if (std::strcmp(kStream.GetCurrentClassName(), "NiCollisionSwitch") == 0 && !(usFlags & 0x0008))
            usMode = 4;

        const bool bZeroVector = afLegacy[0] == 0.0f && afLegacy[1] == 0.0f && afLegacy[2] == 0.0f;
        // No volume, a zero vector and mode 2 together count as no collision data, and no object
        // is created. Mode 1 with the rest empty still creates one.
        if (bHasBoundingVolume || !bZeroVector || usMode != 2)
        {
            NiRefPtr<NiObject> spCreated = NiObjectStream::CreateObjectByName("NiCollisionData");
            NiCollisionObject* pkCollision = NiCastTo<NiCollisionObject>(spCreated.Get());
            if (pkCollision)
            {
                // Attached first, so the collision object has its owner and a lasting reference
                // before it reads its data from the stream.
                SetCollisionObject(pkCollision);
                pkCollision->LoadOldCollisionData(this, kStream, bHasBoundingVolume, usMode);
            }
            else if (bHasBoundingVolume)
            {
                // Without a collision class the bounding volume's bytes cannot be passed over.
                kStream.SetMalformed();
            }
        }
    }

    if (uiVersion < AV_VERSION_LEGACY_FLAGS)
    {
        // The full word is saved on the stream before the mask drops bit 6 and up: 0x004E is kept
        // there while the object goes on with 0x000E.
        kStream.m_usAVObjectLegacyFlags = usFlags;
        usFlags &= 0x003F;
    }
    // At this point a loaded collision object can come only from the old layout above; linked ones
    // are converted in ResolveLinks.
    if (uiVersion < AV_VERSION_OLD_COLLISION_MODE && m_spCollisionObject)
        m_spCollisionObject->ConvertCollisionMode(uiVersion, 0);
    if (uiVersion < AV_VERSION_SORT_MARKER)
        usFlags &= static_cast<std::uint16_t>(~SORT_OBJECT_MASK);
    // Stored last, so code called earlier in the load still sees the flags from before it.
    m_usFlags = usFlags;
}

void NiAVObject::ResolveLinks(NiObjectStream& kStream)
{
    NiObjectNET::ResolveLinks(kStream);
    const std::uint32_t uiVersion = kStream.GetFileVersion();

    const std::uint32_t uiCount = kStream.GetNextLinkCount();
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        NiProperty* pkProperty = kStream.GetNextLinkedObjectAs<NiProperty>();
        // A null link has still used up its id, so skipping it keeps the later links in step.
        if (!pkProperty)
            continue;
        // Newer files list properties tail first: a list A, B, C is written C, B, A, and adding
        // each at the head gives A, B, C again. Older files are in head-to-tail order.
        if (uiVersion < AV_VERSION_PROPERTIES_HEAD_FIRST)
            m_kPropertyList.AddTail(pkProperty);
        else
            m_kPropertyList.AddHead(pkProperty);
    }

    // Older files stored no collision id; asking for one would take an id that belongs to a later
    // reader.
    if (uiVersion >= AV_VERSION_COLLISION_LINK)
    {
        NiCollisionObject* pkCollision = kStream.GetNextLinkedObjectAs<NiCollisionObject>();
        if (pkCollision)
        {
            SetCollisionObject(pkCollision);
            pkCollision->ConvertCollisionMode(uiVersion, 0);
        }
    }
}

bool NiAVObject::RegisterWithStream(NiObjectStream& kStream)
{
    // When the base answers false, the properties and collision object are not registered through
    // this object.
    if (!NiObjectNET::RegisterWithStream(kStream))
        return false;
    for (PropertyList::Pos kPos = m_kPropertyList.GetHeadPos(); kPos; kPos = kPos->m_pkNext)
    {
        if (kPos->m_element)
            kPos->m_element->RegisterWithStream(kStream);
    }
    if (m_spCollisionObject)
        m_spCollisionObject->RegisterWithStream(kStream);
    return true;
}

void NiAVObject::WriteToStream(NiObjectStream& kStream)
{
    NiObjectNET::WriteToStream(kStream);
    // The order from here on must match the newest branch of ReadFromStream. World transform and
    // bound are not saved; an update has to rebuild them.
    kStream.WriteValue(m_usFlags);
    const float afTranslate[3] = {m_kLocal.m_kTranslate.x, m_kLocal.m_kTranslate.y, m_kLocal.m_kTranslate.z};
    WriteSnappedFloats(kStream, afTranslate, 3);
    float afRotate[9];
    // Entries go out row by row: i = 5 is entry (1, 2), which ReadFromStream passes as the sixth
    // constructor argument.
    for (std::uint32_t i = 0; i < 9; i++)
        afRotate[i] = m_kLocal.m_kRotate.GetEntry(i / 3, i % 3);
    WriteSnappedFloats(kStream, afRotate, 9);
    WriteSnappedFloats(kStream, &m_kLocal.m_fScale, 1);

    // Tail first, so that reading with head insertion restores the order.
    kStream.WriteValue(m_kPropertyList.GetCount());
    // Null entries are written too, so that the number of ids agrees with the count before them.
    for (PropertyList::Pos kPos = m_kPropertyList.GetTailPos(); kPos; kPos = kPos->m_pkPrev)
        kStream.WriteLinkId(kPos->m_element);
    kStream.WriteLinkId(m_spCollisionObject);
}

// --- Cloning, equality, viewer strings -----------------------------------------------------------------------------

void NiAVObject::CopyMembers(NiAVObject* pkClone, NiCloningProcess& kCloning)
{
    NiObjectNET::CopyMembers(pkClone, kCloning);
    // Parent, world transform, bound and the link-watch mark are not copied here, so the clone
    // needs a parent and an update before its world data is of use.
    pkClone->m_usFlags = m_usFlags;
    pkClone->m_kLocal = m_kLocal;

    // Tail to head, each added at the head: the clone's list keeps this order.
    for (PropertyList::Pos kPos = m_kPropertyList.GetTailPos(); kPos; kPos = kPos->m_pkPrev)
    {
        if (!kPos->m_element)
            continue;
        // CloneOnce lets objects that share a property share its clone too. If the cast yields
        // null, AddRenderProperty ignores it.
        NiRefPtr<NiObject> spClone = kPos->m_element->CloneOnce(kCloning);
        pkClone->AddRenderProperty(NiCastTo<NiProperty>(spClone.Get()));
    }

    if (m_spCollisionObject)
    {
        NiRefPtr<NiObject> spClone = m_spCollisionObject->MakeCloneCopy(kCloning);
        // Going through SetCollisionObject makes the clone, not this object, the owner of the
        // copied collision object.
        pkClone->SetCollisionObject(NiCastTo<NiCollisionObject>(spClone.Get()));
    }
}

void NiAVObject::FinishClone(NiCloningProcess& kCloning)
{
    NiObjectNET::FinishClone(kCloning);
    for (PropertyList::Pos kPos = m_kPropertyList.GetHeadPos(); kPos; kPos = kPos->m_pkNext)
    {
        NiProperty* pkProperty = kPos->m_element;
        bool bProcessed = false;
        // A property already in the process map is skipped, whatever value is stored for it;
        // bProcessed itself is not examined.
        if (pkProperty && !kCloning.GetProcessMap().GetAt(pkProperty, bProcessed))
            pkProperty->FinishClone(kCloning);
    }
    if (m_spCollisionObject)
        m_spCollisionObject->FinishClone(kCloning);
}

bool NiAVObject::EqualsObject(const NiObject* pkObject) const
{
    if (!NiObjectNET::EqualsObject(pkObject))
        return false;
    const NiAVObject* pkOther = NiCastTo<NiAVObject>(pkObject);
    // Of the flags only the culled bit counts. World transform, bound and parent are left out, so
    // equal objects may stand in different places in the tree.
    if (!pkOther || GetAppCulled() != pkOther->GetAppCulled() || m_kLocal != pkOther->m_kLocal)
        return false;

    // Equal counts let the loop below walk both lists in step to the end. Properties are compared
    // by position, so the same set in another order can make the objects unequal.
    if (m_kPropertyList.GetCount() != pkOther->m_kPropertyList.GetCount())
        return false;
    PropertyList::Pos kOtherPos = pkOther->m_kPropertyList.GetHeadPos();
    for (PropertyList::Pos kPos = m_kPropertyList.GetHeadPos(); kPos && kOtherPos; kPos = kPos->m_pkNext)
    {
        const NiProperty* pkMine = kPos->m_element;
        const NiProperty* pkTheirs = kOtherPos->m_element;
        // Two null entries match and one null does not; the order of the tests keeps EqualsObject
        // from being called on null.
        if ((pkMine == nullptr) != (pkTheirs == nullptr) || (pkMine && !pkMine->EqualsObject(pkTheirs)))
            return false;
        kOtherPos = kOtherPos->m_pkNext;
    }

    if ((m_spCollisionObject == nullptr) != (pkOther->m_spCollisionObject == nullptr))
        return false;
    // Reached when both collision objects are null, which counts as equal, or both are present.
    return !m_spCollisionObject || m_spCollisionObject->EqualsObject(pkOther->m_spCollisionObject);
}

void NiAVObject::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    // pkStrings must not be null. The base class adds its lines first, so the output runs from
    // base to derived.
    NiObjectNET::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiAVObject"));
    pkStrings->Add(NiDebugBoolLine("m_bAppCulled", GetAppCulled()));
    pkStrings->Add(m_kLocal.m_kTranslate.GetViewerString("m_localTranslate"));
    pkStrings->Add(m_kLocal.m_kRotate.GetViewerString("m_localRotate"));
    pkStrings->Add(NiDebugFloatLine("m_fLocalScale", m_kLocal.m_fScale));
    pkStrings->Add(m_kWorld.m_kTranslate.GetViewerString("m_worldTranslate"));
    pkStrings->Add(m_kWorld.m_kRotate.GetViewerString("m_worldRotate"));
    pkStrings->Add(NiDebugFloatLine("m_worldScale", m_kWorld.m_fScale));
    pkStrings->Add(m_kWorldBound.GetViewerString("m_kWorldBound"));
    pkStrings->Add(NiDebugBoolLine("SelUpdate", GetSelectiveUpdate()));
    pkStrings->Add(NiDebugBoolLine("SelUpdateTransforms", GetSelectiveUpdateTransforms()));
    pkStrings->Add(NiDebugBoolLine("SelUpdateRigid", GetSelectiveUpdateRigid()));
    pkStrings->Add(NiDebugBoolLine("SelUpdatePropControllers", GetSelectiveUpdatePropertyControllers()));
    for (PropertyList::Pos kPos = m_kPropertyList.GetHeadPos(); kPos; kPos = kPos->m_pkNext)
    {
        const NiProperty* pkProperty = kPos->m_element;
        if (pkProperty)
            pkStrings->Add(NiDebugPointerLine(pkProperty->GetTypeRecord()->GetName(), pkProperty));
    }
    if (m_spCollisionObject)
        pkStrings->Add(NiDebugPointerLine("m_spCollisionObject", m_spCollisionObject.Get()));
}
