/*
 * Attaches collision settings and geometry to a scene object. It owns a model-space volume with
 * its world-space counterpart, and on request a world copy of the mesh vertices and a triangle box
 * tree. UpdateWorldData refreshes the world volume at once but only marks the vertices stale;
 * UpdateWorldVertices recomputes them later. ModelDataChanging drops whatever was derived from the
 * mesh, so it has to run when the mesh data is replaced. Loading happens in steps: the block is
 * read first, the owner link is resolved afterwards, and files from before the split of the two
 * modes also need ConvertCollisionMode.
 */
#include "NiCollisionData.h"

#include "NiAVObject.h"
#include "NiCollisionVolume.h"
#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiGeometry.h"
#include "NiObjectStream.h"
#include "NiProcessorRoutines.h"
#include "NiTArray.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "NiTriStrips.h"
#include "NiTriStripsData.h"
#include "NiTriangleBoxTree.h"

#include <vector>

NiCollisionData::NiCollisionData()
    : m_kLocalVelocity(NiVector3::ZERO), m_kWorldVelocity(NiVector3::ZERO), m_ePropagationMode(PROPAGATE_ALWAYS),
      m_eCollisionMode(NOTEST), m_pkModelABV(nullptr), m_pkWorldABV(nullptr), m_pkBoxTree(nullptr),
      m_pkWorldVertices(nullptr), m_bWorldVerticesStale(false)
{
}

NiCollisionData::NiCollisionData(NiAVObject* pkOwner) : NiCollisionData()
{
    m_pkSceneObject = pkOwner;
    // The link runs both ways. The pointer is set first and the owner is told only if it does not
    // point here yet, so a call back from SetCollisionObject would not repeat without end.
    if (pkOwner && pkOwner->GetCollisionObject() != this)
        pkOwner->SetCollisionObject(this);
}

NiCollisionData::~NiCollisionData()
{
    // The tree was built over the world vertex array, so it goes before the array. The scene
    // object is not owned and stays alive.
    delete m_pkBoxTree;
    NiEngineFree(m_pkWorldVertices);
    delete m_pkModelABV;
    delete m_pkWorldABV;
}

void NiCollisionData::SetModelVolume(NiCollisionVolume* pkVolume)
{
    // This object takes ownership of the volume. Setting the current one again must do nothing,
    // because the deletes below would destroy the very volume being set.
    if (pkVolume == m_pkModelABV)
        return;
    delete m_pkModelABV;
    delete m_pkWorldABV;
    m_pkModelABV = pkVolume;
    // CreateDefault yields a volume of the same kind, which TransformFrom relies on for its cast.
    // Without a scene object the world volume keeps its default values until UpdateWorldData runs
    // with one.
    m_pkWorldABV = pkVolume ? pkVolume->CreateDefault() : nullptr;
    if (m_pkWorldABV && m_pkSceneObject)
        m_pkWorldABV->TransformFrom(*m_pkModelABV, m_pkSceneObject->GetWorldTransform());
}

void NiCollisionData::SetCollisionMode(std::int32_t iMode)
{
    m_eCollisionMode = iMode;
    MarkGeometryKeepFlags(m_pkSceneObject, iMode);
}

void NiCollisionData::MarkGeometryKeepFlags(NiAVObject* pkObject, std::int32_t iMode)
{
    auto* pkGeometry = NiCastTo<NiGeometry>(pkObject);
    if (!pkGeometry || (iMode != USE_OBB && iMode != USE_TRI))
        return;
    // The flags are added to those already present, so others' settings survive. Leaving these
    // modes later does not clear them.
    if (NiGeometryData* pkData = pkGeometry->GetModelData())
        pkData->SetKeepFlags(static_cast<std::uint8_t>(pkData->GetKeepFlags() | COLLISION_KEEP_FLAGS));
}

void NiCollisionData::SetSceneObject(NiAVObject* pkSceneObject)
{
    NiCollisionObject::SetSceneObject(pkSceneObject);
    if (pkSceneObject && pkSceneObject->GetCollisionObject() != this)
        pkSceneObject->SetCollisionObject(this);
    // SetCollisionMode marks the geometry too, so mode and owner may be set in either order.
    MarkGeometryKeepFlags(pkSceneObject, m_eCollisionMode);
}

void NiCollisionData::UpdateWorldData()
{
    if (m_pkModelABV && m_pkWorldABV && m_pkSceneObject)
        m_pkWorldABV->TransformFrom(*m_pkModelABV, m_pkSceneObject->GetWorldTransform());
    m_bWorldVerticesStale = true;
    // The addition is done unsigned because signed overflow is undefined; after 2147483647 the
    // stamp wraps to -2147483648.
    if (m_pkBoxTree)
        m_pkBoxTree->m_iStamp = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_pkBoxTree->m_iStamp) + 1u);
}

void NiCollisionData::ModelDataChanging()
{
    // The world vertex array has the size of the old vertex count, and both CreateWorldVertices
    // and BuildBoxTree return early while their result exists. Only dropping both lets them be
    // rebuilt for the new mesh.
    delete m_pkBoxTree;
    m_pkBoxTree = nullptr;
    NiEngineFree(m_pkWorldVertices);
    m_pkWorldVertices = nullptr;
    m_bWorldVerticesStale = false;
}

bool NiCollisionData::LoadOldCollisionData(NiAVObject* pkSceneObject, NiObjectStream& kStream, bool bHasBoundingVolume,
                                           std::uint16_t usCode)
{
    // The owner is set before the volume so that SetModelVolume can place the world volume at
    // once. The code is stored raw in the propagation mode; ConvertCollisionMode translates it
    // later.
    SetSceneObject(pkSceneObject);
    m_ePropagationMode = usCode;
    if (!bHasBoundingVolume)
        return true;
    SetModelVolume(NiCollisionVolume::LoadFromStream(kStream));
    if (!m_pkModelABV)
    {
        // The volume's bytes cannot be passed over without knowing its kind.
        kStream.SetMalformed();
        return false;
    }
    return true;
}

void NiCollisionData::ConvertCollisionMode(std::uint32_t uiFileVersion, std::uint32_t)
{
    if (uiFileVersion >= SPLIT_MODES_VERSION)
        return;
    // Older files hold one code for both modes. A tested object uses its volume if it has one, so
    // the volume must be loaded before this runs. Code 2 becomes PROPAGATE_ON_SUCCESS with
    // USE_ABV, or with USE_OBB when there is no volume. Codes 1 and 4 leave the collision mode as
    // it was. The code is overwritten in place, so a second run would take the new value for an
    // old code.
    const auto SetTested = [this] { SetCollisionMode(m_pkModelABV ? USE_ABV : USE_OBB); };
    switch (m_ePropagationMode)
    {
    case 0:
        m_ePropagationMode = PROPAGATE_NEVER;
        SetTested();
        break;
    case 1:
        m_ePropagationMode = PROPAGATE_NEVER;
        break;
    case 2:
        m_ePropagationMode = PROPAGATE_ON_SUCCESS;
        SetTested();
        break;
    case 3:
        m_ePropagationMode = PROPAGATE_ALWAYS;
        SetTested();
        break;
    case 4:
        m_ePropagationMode = PROPAGATE_ALWAYS;
        break;
    default:
        break;
    }
}

void NiCollisionData::CreateWorldVertices()
{
    auto* pkGeometry = NiCastTo<NiTriBasedGeom>(m_pkSceneObject);
    if (!pkGeometry || m_pkWorldVertices || !pkGeometry->GetModelData())
        return;
    const std::uint16_t usVertices = pkGeometry->GetModelData()->GetVertexCount();
    if (usVertices == 0)
        return;
    m_pkWorldVertices = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * usVertices));
    // The pointer is tested in the loop condition, so a failed allocation just leaves no array.
    // The zeros are placeholders until UpdateWorldVertices runs, which the stale mark allows.
    for (std::uint16_t i = 0; m_pkWorldVertices && i < usVertices; i++)
        new (&m_pkWorldVertices[i]) NiVector3(NiVector3::ZERO);
    m_bWorldVerticesStale = true;
}

void NiCollisionData::UpdateWorldVertices()
{
    auto* pkGeometry = NiCastTo<NiGeometry>(m_pkSceneObject);
    if (!pkGeometry || !m_pkWorldVertices || !m_bWorldVerticesStale)
        return;
    const NiGeometryData* pkData = pkGeometry->GetModelData();
    // Returning here keeps the stale mark, so a later call tries again once vertices are present.
    if (!pkData || !pkData->GetVertices())
        return;
    // The array was sized by the vertex count it was created for.
    const std::uint16_t usCount = std::min(pkData->GetActiveVertexCount(), pkData->GetVertexCount());
    NiTransformPointArray(usCount, pkData->GetVertices(), m_pkWorldVertices, pkGeometry->GetWorldTransform());
    m_bWorldVerticesStale = false;
}

void NiCollisionData::BuildBoxTree(std::int32_t iMinSplit)
{
    // An existing tree is kept even if iMinSplit differs; ModelDataChanging must drop it first.
    if (m_pkBoxTree)
        return;
    auto* pkShape = NiCastTo<NiTriShape>(m_pkSceneObject);
    auto* pkStrips = pkShape ? nullptr : NiCastTo<NiTriStrips>(m_pkSceneObject);
    if (!pkShape && !pkStrips)
        return;
    auto* pkData = NiCastTo<NiTriBasedGeomData>(static_cast<NiGeometry*>(m_pkSceneObject)->GetModelData());
    if (!pkData || !pkData->GetVertices())
        return;
    // An array that already exists is used as it is, without a refresh, even if it is marked
    // stale.
    if (!m_pkWorldVertices)
    {
        CreateWorldVertices();
        UpdateWorldVertices();
    }
    if (!m_pkWorldVertices)
        return;

    // The triangles the tree may hold: every index inside the vertex array, strip joins (two equal indices)
    // dropped.
    const std::uint16_t usVertices = pkData->GetVertexCount();
    const std::uint16_t usTriangles = pkData->GetTriangleCount();
    std::vector<std::uint16_t> kIndices;
    kIndices.reserve(3u * usTriangles);
    for (std::uint16_t i = 0; i < usTriangles; i++)
    {
        std::uint16_t i0 = 0, i1 = 0, i2 = 0;
        pkData->GetTriangleIndices(i, i0, i1, i2);
        if (i0 >= usVertices || i1 >= usVertices || i2 >= usVertices)
            continue;
        // Strips repeat an index to join runs, so a triangle such as 4, 5, 5 has no area. In a
        // plain triangle shape such triangles are kept.
        if (pkStrips && (i0 == i1 || i1 == i2 || i0 == i2))
            continue;
        kIndices.insert(kIndices.end(), {i0, i1, i2});
    }
    if (kIndices.empty())
        return;
    // At most usTriangles triples were collected, so the count fits 16 bits. The index vector ends
    // with this function, so its pointer is valid only during the construction.
    m_pkBoxTree = new NiTriangleBoxTree(static_cast<std::uint16_t>(kIndices.size() / 3), kIndices.data(),
                                        pkData->GetVertices(), m_pkWorldVertices, iMinSplit);
}

NiObject* NiCollisionData::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiCollisionData;
    CopyMembers(pkClone, kCloning);
    pkClone->m_ePropagationMode = m_ePropagationMode;
    pkClone->m_eCollisionMode = m_eCollisionMode;
    // Both objects delete their volume, so the clone needs its own copy. The velocities are not
    // copied.
    if (m_pkModelABV)
        pkClone->SetModelVolume(m_pkModelABV->Duplicate());
    // The clone has no owner yet: its box tree is built once it is attached and asked for.
    return pkClone;
}

void NiCollisionData::ReadFromStream(NiObjectStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    kStream.ReadLinkId();
    kStream.ReadValue(m_ePropagationMode);
    // The order of reads mirrors WriteToStream. Files older than the split carry no collision
    // mode, so the member keeps its value until ConvertCollisionMode sets it.
    if (kStream.GetFileVersion() >= SPLIT_MODES_VERSION)
        kStream.ReadValue(m_eCollisionMode);
    std::uint8_t ucHasVolume = 0;
    kStream.ReadValue(ucHasVolume);
    if (ucHasVolume)
    {
        SetModelVolume(NiCollisionVolume::LoadFromStream(kStream));
        // A kind the stream does not know leaves the rest of the block unreadable.
        if (!m_pkModelABV)
            kStream.SetMalformed();
    }
}

void NiCollisionData::ResolveLinks(NiObjectStream& kStream)
{
    NiObject::ResolveLinks(kStream);
    // The link read first in ReadFromStream is turned into a pointer here. The world volume is not
    // transformed at this point; that waits for UpdateWorldData.
    m_pkSceneObject = NiCastTo<NiAVObject>(kStream.GetNextLinkedObject());
    if (kStream.GetFileVersion() < KEEP_FLAGS_ON_LOAD_VERSION)
        MarkGeometryKeepFlags(m_pkSceneObject, m_eCollisionMode);
}

bool NiCollisionData::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiObject::RegisterWithStream(kStream))
        return false;
    // The owner is registered as well, because WriteToStream refers to it by link id. If the base
    // returns false, the walk stops here, which keeps the two-way link from recursing.
    if (m_pkSceneObject)
        m_pkSceneObject->RegisterWithStream(kStream);
    return true;
}

void NiCollisionData::WriteToStream(NiObjectStream& kStream)
{
    NiObject::WriteToStream(kStream);
    kStream.WriteLinkId(m_pkSceneObject);
    kStream.WriteValue(m_ePropagationMode);
    kStream.WriteValue(m_eCollisionMode);
    // This byte tells the reader whether a volume follows. Both modes are written regardless of
    // version, so the output has the split layout.
    kStream.WriteValue(std::uint8_t(m_pkModelABV ? 1 : 0));
    if (m_pkModelABV)
        m_pkModelABV->SaveVolume(kStream);
}

bool NiCollisionData::EqualsObject(const NiObject* pkObject) const
{
    if (!NiCollisionObject::EqualsObject(pkObject))
        return false;
    const auto* pkOther = NiCastTo<NiCollisionData>(pkObject);
    // Owners are compared only by presence, and volumes below only by kind: two boxes of different
    // size count as equal.
    if (!pkOther || (m_pkSceneObject == nullptr) != (pkOther->m_pkSceneObject == nullptr))
        return false;
    if (m_eCollisionMode != pkOther->m_eCollisionMode || m_ePropagationMode != pkOther->m_ePropagationMode)
        return false;
    if (!m_pkModelABV || !pkOther->m_pkModelABV)
        return !m_pkModelABV && !pkOther->m_pkModelABV;
    return m_pkModelABV->GetKind() == pkOther->m_pkModelABV->GetKind();
}

const char* NiCollisionData::GetPropagationModeName(std::int32_t iMode)
{
    switch (iMode)
    {
    case PROPAGATE_ON_SUCCESS:
        return "PROPAGATE_ON_SUCCESS";
    case PROPAGATE_ON_FAILURE:
        return "PROPAGATE_ON_FAILURE";
    case PROPAGATE_ALWAYS:
        return "PROPAGATE_ALWAYS";
    case PROPAGATE_NEVER:
        return "PROPAGATE_NEVER";
    default:
        // Modes come from files as plain integers, so values outside the enumeration can reach
        // this point.
        return "UNKNOWN!!!";
    }
}

const char* NiCollisionData::GetCollisionModeName(std::int32_t iMode)
{
    switch (iMode)
    {
    case USE_OBB:
        return "USE_OBB";
    case USE_TRI:
        return "USE_TRI";
    case USE_ABV:
        return "USE_ABV";
    case NOTEST:
        return "NOTEST";
    case USE_NIBOUND:
        return "USE_NIBOUND";
    default:
        return "UNKNOWN!!!";
    }
}

void NiCollisionData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    if (!pkStrings)
        return;
    NiCollisionObject::AddDebugStrings(pkStrings);
    const auto Add = [pkStrings](char* pcLine)
    {
        // Lines that could not be made are left out, so this helper puts no null into the array.
        if (pcLine)
            pkStrings->Add(pcLine);
    };
    Add(NiDebugHeaderLine("NiCollisionObject"));
    Add(NiDebugPointerLine("m_pkSceneObject", m_pkSceneObject));
    Add(NiDebugHeaderLine("NiCollisionData"));
    Add(NiDebugTextLine("m_ePropagationMode", GetPropagationModeName(m_ePropagationMode)));
    Add(NiDebugTextLine("m_eCollisionMode", GetCollisionModeName(m_eCollisionMode)));
    if (m_pkModelABV)
        m_pkModelABV->AddVolumeDebugStrings("m_pkModelABV->Type", pkStrings);
    Add(m_kLocalVelocity.GetViewerString("m_kLocalVelocity"));
    Add(m_kWorldVelocity.GetViewerString("m_kWorldVelocity"));
}
