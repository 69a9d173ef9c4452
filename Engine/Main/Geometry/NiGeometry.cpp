/*
 * Implements a drawable scene object that ties vertex data to an optional skin, a list of
 * materials and the property and effect states pushed down to it. The material list is a growing
 * array that starts in an inline slot, and the active material is an index that the getters check
 * against the count. Pushed states mark the materials for update, and the shader getters later
 * hand those states and the skin to the active entry. Loading reads link IDs first and turns them
 * into pointers in ResolveLinks; cloning is split in the same way between CopyMembers and
 * FinishClone.
 */
#include "NiGeometry.h"

#include "NiFrustumCuller.h"
#include "NiVisibleArray.h"

#include "NiActiveProperties.h"
#include "NiCloningProcess.h"
#include "NiCollisionObject.h"
#include "NiDebugLines.h"
#include "NiEffectState.h"
#include "NiEngineAlloc.h"
#include "NiGeometryData.h"
#include "NiMaterial.h"
#include "NiObjectStream.h"
#include "NiRenderer.h"
#include "NiSafeFormat.h"
#include "NiShader.h"
#include "NiSingleShaderMaterial.h"
#include "NiSkinInstance.h"
#include "NiTArray.h"
#include "NiTimeController.h"

#include <new>

namespace
{
constexpr std::uint32_t GEOMETRY_VERSION_SHADER = 0x05000015;        // 5.0.0.21: the single shader name
constexpr std::uint32_t GEOMETRY_VERSION_MATERIALS = 0x14020005;     // 20.2.0.5: the material list
constexpr std::uint32_t GEOMETRY_VERSION_DEFAULT_DIRTY = 0x14020007; // 20.2.0.7: default-material flag
// 64-bit on purpose: multiplying a 32-bit count by it cannot wrap, so the size check in
// ReadFromStream sees the true byte total.
constexpr std::uint64_t GEOMETRY_MATERIAL_RECORD_BYTES = 8;          // string index and extra data
} // namespace

std::uint32_t NiGeometry::ms_uiGlobalMaterialRevision = 0;

// Advances the revision shared by all geometries together with the global property revision,
// without visiting any single object.
void NiGeometry::InvalidateMaterialChecks()
{
    ++ms_uiGlobalMaterialRevision;
    NiProperty::BumpGlobalRevision();
}

NiGeometry::NiGeometry()
    : m_pkMaterials(nullptr), m_uiMaterialAllocated(0), m_uiMaterialCount(0), m_uiActiveMaterial(NO_ACTIVE_MATERIAL),
      m_uiMaterialRevision(0), m_bDefaultMaterialDirty(true)
{
}

// Delegates first so that the material fields are set up before the data is linked; a null pointer
// simply leaves the geometry without data.
NiGeometry::NiGeometry(NiGeometryData* pkData) : NiGeometry()
{
    m_spModelData = pkData;
}

NiGeometry::~NiGeometry()
{
    FreeMaterials();
    m_spModelData = nullptr;
    m_spSkinInstance = nullptr;
    m_spEffectState = nullptr;
    m_spPropertyState = nullptr;
}

// Destroys every allocated slot, not just the used ones, because AppendMaterial constructs an
// entry in each. The active index is left alone, which lets AppendMaterial call this while growing
// the array.
void NiGeometry::FreeMaterials()
{
    for (std::uint32_t i = 0; i < m_uiMaterialAllocated; i++)
        m_pkMaterials[i].~NiMaterialInstance();
    // The inline slot was not obtained from the engine allocator, so it is destroyed but must not
    // be handed to NiEngineFree.
    if (m_pkMaterials != InlineMaterial())
        NiEngineFree(m_pkMaterials);
    m_pkMaterials = nullptr;
    m_uiMaterialAllocated = 0;
    m_uiMaterialCount = 0;
}

NiGeometryData* NiGeometry::GetModelData() const
{
    return m_spModelData;
}

NiSkinInstance* NiGeometry::GetSkinInstance() const
{
    return m_spSkinInstance;
}

void NiGeometry::SetSkinInstance(NiSkinInstance* pkSkin)
{
    // The skin is one of the inputs of the shader getters, so changing it has to advance the
    // material revision too.
    m_spSkinInstance = pkSkin;
    BumpMaterialRevision();
}

NiActiveProperties* NiGeometry::GetPropertyState() const
{
    return m_spPropertyState;
}

NiEffectState* NiGeometry::GetEffectState() const
{
    return m_spEffectState;
}

// --- Materials ---

std::uint32_t NiGeometry::FindMaterial(const NiMaterial* pkMaterial) const
{
    // Only entries below the count are searched; slots beyond it are constructed but hold default
    // entries. Materials are matched by pointer, not by name.
    for (std::uint32_t i = 0; i < m_uiMaterialCount; i++)
    {
        if (m_pkMaterials[i].GetMaterial() == pkMaterial)
            return i;
    }
    return NO_ACTIVE_MATERIAL;
}

// Adds an entry without looking for duplicates, which is left to the callers, and returns its
// index or NO_ACTIVE_MATERIAL without memory. Capacity runs 0, 1, 2, 4: a third material finds
// count and capacity both 2, moves to a block of 4, copies two entries, default-constructs the
// other two and gets index 2.
std::uint32_t NiGeometry::AppendMaterial(NiMaterial* pkMaterial, std::uint32_t uiExtraData)
{
    if (m_uiMaterialCount == m_uiMaterialAllocated)
    {
        // Doubling growth, first allocation one entry; new slots hold default entries.
        const std::uint32_t uiNewSize = m_uiMaterialAllocated ? m_uiMaterialAllocated * 2 : 1;
        // A new size of 1 occurs only when nothing is allocated, so the inline slot is never built
        // over a live entry. From two entries on the array lives in an engine allocator block.
        auto* pkNew = uiNewSize == 1
                          ? InlineMaterial()
                          : static_cast<NiMaterialInstance*>(NiEngineAlloc(sizeof(NiMaterialInstance) * uiNewSize));
        // Leaves before the old array is touched, so a failed growth keeps the existing entries
        // and their count.
        if (!pkNew)
            return NO_ACTIVE_MATERIAL;
        for (std::uint32_t i = 0; i < uiNewSize; i++)
        {
            if (i < m_uiMaterialAllocated)
                new (&pkNew[i]) NiMaterialInstance(m_pkMaterials[i]);
            else
                new (&pkNew[i]) NiMaterialInstance();
        }
        // FreeMaterials zeroes the count, so it is saved here and restored once the new array is
        // in place. The old entries may go only now, after they have been copied.
        const std::uint32_t uiCount = m_uiMaterialCount;
        FreeMaterials();
        m_pkMaterials = pkNew;
        m_uiMaterialAllocated = uiNewSize;
        m_uiMaterialCount = uiCount;
    }
    m_pkMaterials[m_uiMaterialCount] = NiMaterialInstance(pkMaterial, uiExtraData);
    return m_uiMaterialCount++;
}

NiMaterial* NiGeometry::GetActiveMaterial() const
{
    return m_uiActiveMaterial < m_uiMaterialCount ? m_pkMaterials[m_uiActiveMaterial].GetMaterial() : nullptr;
}

bool NiGeometry::IsMaterialApplied(const NiMaterial* pkMaterial) const
{
    return pkMaterial && FindMaterial(pkMaterial) != NO_ACTIVE_MATERIAL;
}

// Makes a material active, adding it first when it is not in the list. For a material already
// present the given extra data is ignored and the entry keeps its own. Null clears only the active
// index; the list stays as it is.
bool NiGeometry::SetActiveMaterial(NiMaterial* pkMaterial, std::uint32_t uiExtraData)
{
    if (!pkMaterial)
    {
        m_uiActiveMaterial = NO_ACTIVE_MATERIAL;
        return true;
    }
    std::uint32_t uiIndex = FindMaterial(pkMaterial);
    if (uiIndex == NO_ACTIVE_MATERIAL)
        uiIndex = AppendMaterial(pkMaterial, uiExtraData);
    m_uiActiveMaterial = uiIndex;
    return true;
}

bool NiGeometry::SetActiveMaterialNamed(const NiInternedString& kName, std::uint32_t uiExtraData)
{
    return SetActiveMaterial(NiMaterial::FindOrCreate(kName), uiExtraData);
}

bool NiGeometry::AddMaterial(NiMaterial* pkMaterial, std::uint32_t uiExtraData)
{
    // Null and duplicates are refused, so a material has at most one entry and FindMaterial's
    // result is unambiguous.
    if (!pkMaterial || FindMaterial(pkMaterial) != NO_ACTIVE_MATERIAL)
        return false;
    return AppendMaterial(pkMaterial, uiExtraData) != NO_ACTIVE_MATERIAL;
}

// Removes in constant time after the search by moving the last entry into the gap, so the order is
// not kept. Removing A from A, B, C leaves C, B; if C was active, its index changes from 2 to 0.
bool NiGeometry::RemoveMaterial(NiMaterial* pkMaterial)
{
    const std::uint32_t uiIndex = pkMaterial ? FindMaterial(pkMaterial) : NO_ACTIVE_MATERIAL;
    if (uiIndex == NO_ACTIVE_MATERIAL)
        return false;

    // Keeps the material alive until the entry is gone.
    NiRefPtr<NiMaterial> spKeep = pkMaterial;
    const std::uint32_t uiLast = m_uiMaterialCount - 1;
    // The entry is reset before it is overwritten or drops out of the counted range, so the slot
    // no longer refers to the removed material in either case.
    m_pkMaterials[uiIndex].Reset();
    if (uiIndex != uiLast)
    {
        m_pkMaterials[uiIndex] = m_pkMaterials[uiLast];
        m_pkMaterials[uiLast] = NiMaterialInstance();
    }
    m_uiMaterialCount = uiLast;

    // Both tests use the indices from before the removal. Removing the active entry leaves none
    // active, while an active last entry is followed to its new place. When the removed entry is
    // itself the last, the first test catches it.
    if (m_uiActiveMaterial == uiIndex)
        m_uiActiveMaterial = NO_ACTIVE_MATERIAL;
    else if (m_uiActiveMaterial == uiLast)
        m_uiActiveMaterial = uiIndex;
    return true;
}

bool NiGeometry::RemoveMaterialNamed(const NiInternedString& kName)
{
    // Looks the name up without creating a material, unlike SetActiveMaterialNamed, since a
    // material that does not exist cannot be in the list.
    NiMaterial* pkMaterial = NiMaterial::FindByName(kName);
    return pkMaterial && RemoveMaterial(pkMaterial);
}

bool NiGeometry::SetActiveShader(NiShader* pkShader)
{
    // A shader is wrapped in a single-shader material, so it shares the list and the active index
    // with ordinary materials.
    return SetActiveMaterial(NiSingleShaderMaterial::Create(pkShader, false), DEFAULT_EXTRA_DATA);
}

NiShader* NiGeometry::GetActiveShader()
{
    // This one comparison covers both NO_ACTIVE_MATERIAL and an index that lies past the end of
    // the list, such as one read from a file.
    if (m_uiActiveMaterial >= m_uiMaterialCount)
        return nullptr;
    return m_pkMaterials[m_uiActiveMaterial].GetCurrentShader(this, m_spSkinInstance, m_spPropertyState,
                                                              m_spEffectState);
}

NiShader* NiGeometry::GetActiveShaderIfCurrent()
{
    if (m_uiActiveMaterial >= m_uiMaterialCount)
        return nullptr;
    return m_pkMaterials[m_uiActiveMaterial].GetShaderIfCurrent(this, m_spSkinInstance, m_spPropertyState,
                                                                m_spEffectState);
}

// Sets the same state on every used entry and then advances the revision, also when bUpdate is
// false. The default material has its own flag and is handled by MarkDefaultMaterialForUpdate.
void NiGeometry::MarkMaterialsForUpdate(bool bUpdate)
{
    const std::uint32_t uiState = bUpdate ? NiMaterialInstance::NEEDS_UPDATE : NiMaterialInstance::CLEAN;
    for (std::uint32_t i = 0; i < m_uiMaterialCount; i++)
        m_pkMaterials[i].SetState(uiState);
    BumpMaterialRevision();
}

void NiGeometry::MarkDefaultMaterialForUpdate(bool bUpdate)
{
    m_bDefaultMaterialDirty = bUpdate;
    BumpMaterialRevision();
}

// --- Geometry operations ---

void NiGeometry::PrepareDraw(NiRenderer* pkRenderer)
{
    // The states are set on the renderer before the controllers run, so each OnPreDraw is called
    // with this geometry's states already in place.
    pkRenderer->SetPropertyState(m_spPropertyState);
    pkRenderer->SetEffectState(m_spEffectState);
    for (NiTimeController* pkControl = GetControllers(); pkControl; pkControl = pkControl->GetNext())
        pkControl->OnPreDraw();
}

void NiGeometry::DrawNow(NiRenderer* pkRenderer)
{
    // Only the preparation happens at this level; no draw call is issued here.
    if (pkRenderer)
        PrepareDraw(pkRenderer);
}

// Replaces the vertex data; null is ignored, so this method cannot be used to detach it.
void NiGeometry::SetModelData(NiGeometryData* pkData)
{
    if (!pkData)
        return;
    // The collision object is notified while m_spModelData still points to the old data, so this
    // block has to stay ahead of the assignment.
    if (m_spCollisionObject)
    {
        m_spCollisionObject->ModelDataChanging();
        m_spCollisionObject->UpdateWorldData();
    }
    m_spModelData = pkData;
    BumpMaterialRevision();
}

void NiGeometry::ComputeNormals()
{
    if (m_spModelData)
        m_spModelData->ComputeNormals();
}

// Picks static or volatile for the vertex data from what may rewrite it at run time. One
// controller that changes vertex data is enough for volatile, and so is a skin without a
// partition. A partitioned skin keeps the earlier choice if hardware skinning is assumed, if there
// is no renderer, or if the renderer reports the capability.
void NiGeometry::ChooseDataConsistency(bool bAssumeHardwareSkinning)
{
    if (!m_spModelData)
        return;
    std::uint16_t usConsistency = NiGeometryData::STATIC;
    for (NiTimeController* pkControl = GetControllers(); pkControl; pkControl = pkControl->GetNext())
    {
        if (pkControl->ChangesVertexData())
        {
            usConsistency = NiGeometryData::VOLATILE;
            break;
        }
    }
    if (m_spSkinInstance)
    {
        const bool bPartition = m_spSkinInstance->GetSkinPartition() != nullptr;
        if (!bPartition)
        {
            usConsistency = NiGeometryData::VOLATILE;
        }
        else if (!bAssumeHardwareSkinning)
        {
            NiRenderer* pkRenderer = NiRenderer::GetRenderer();
            if (pkRenderer && !(pkRenderer->GetFlags() & NiRenderer::CAPS_HARDWARESKINNING))
                usConsistency = NiGeometryData::VOLATILE;
        }
    }
    // Only the dirty bits of the old value are kept, so the previous consistency is replaced
    // rather than combined with the new one.
    m_spModelData->SetDirtyFlags(
        static_cast<std::uint16_t>((m_spModelData->GetDirtyFlags() & NiGeometryData::DIRTY_MASK) | usConsistency));
}

// Applies a rotation and an offset to the stored vertices and normals themselves, not to the
// node's transform. Every geometry that links to the same data, clones included, sees the change.
void NiGeometry::TransformBy(const NiMatrix3x3& kRotate, const NiVector3& kTranslate, bool bRelativeToLocal)
{
    if (!m_spModelData)
        return;
    const std::uint16_t usCount = m_spModelData->GetActiveVertexCount();
    NiVector3* pkVertex = m_spModelData->GetVertices();
    NiVector3* pkNormal = m_spModelData->GetNormals();

    NiMatrix3x3 kMatrix = kRotate;
    NiVector3 kOffset = kTranslate;
    if (bRelativeToLocal)
    {
        // Rewrites the transform from the parent's space into model space: local to parent, the
        // given transform, then back. With local p' = R*s*p + T this gives the matrix R^T*Q*R and
        // the offset R^T*(Q*T + t - T)/s, so the scale cancels in the matrix but not in the
        // offset. For no rotations, T = 0, s = 2 and t = (4, 0, 0), the vertices move by (2, 0,
        // 0).
        const NiMatrix3x3& kR = m_kLocal.m_kRotate;
        const NiVector3& kT = m_kLocal.m_kTranslate;
        // A zero scale gives a factor of 0 instead of a division by zero, and the offset then
        // becomes zero.
        const float fInvScale = m_kLocal.m_fScale != 0.0f ? 1.0f / m_kLocal.m_fScale : 0.0f;
        kMatrix = kR.TransposeTimes(kRotate * kR);
        kOffset = (kR.Transpose() * (kRotate * kT + kTranslate - kT)) * fInvScale;
    }

    // Normals go through the inverse transpose; a singular matrix leaves the undivided adjugate.
    NiMatrix3x3 kInverse;
    kMatrix.Inverse(kInverse);
    // For a pure rotation the inverse transpose equals the matrix itself; the two differ once
    // kRotate carries scaling or shear.
    const NiMatrix3x3 kNormalMatrix = kInverse.Transpose();

    if (pkVertex)
    {
        for (std::uint16_t i = 0; i < usCount; i++)
            pkVertex[i] = kMatrix * pkVertex[i] + kOffset;
    }
    if (pkNormal)
    {
        for (std::uint16_t i = 0; i < usCount; i++)
            pkNormal[i] = kNormalMatrix * pkNormal[i];
    }
    // The bound is rebuilt from the moved vertices, and only over the active ones. With no
    // vertices the old bound stays.
    if (pkVertex && usCount > 0)
    {
        NiBoundSphere kBound;
        kBound.ComputeFromPoints(usCount, pkVertex);
        m_spModelData->SetBound(kBound);
    }
    m_spModelData->MarkAsChanged(NiGeometryData::VERTEX_MASK | NiGeometryData::NORMAL_MASK);
}

// A skinned geometry overrides what the base class decided: it always asks for selective and
// transform updates and is never rigid. The two reference parameters carry that answer back to the
// caller, so the base call must come first.
void NiGeometry::SetUpdateSelectionFlags(bool& bSelectiveUpdate, bool bSelectiveTransforms, bool& bRigid)
{
    NiAVObject::SetUpdateSelectionFlags(bSelectiveUpdate, bSelectiveTransforms, bRigid);
    if (m_spSkinInstance)
    {
        SetSelectiveUpdateTransforms(true);
        SetSelectiveUpdate(true);
        bSelectiveUpdate = true;
        bRigid = false;
    }
}

void NiGeometry::PushPropertiesDown(NiActiveProperties* pkState)
{
    m_spPropertyState = MergeProperties(pkState, true);
    // The merged state is an input when an entry chooses its shader, so all entries are marked
    // whenever it is replaced. PushEffectsDown does the same for effects.
    MarkMaterialsForUpdate(true);
}

void NiGeometry::PushEffectsDown(NiEffectState* pkState)
{
    m_spEffectState = pkState;
    MarkMaterialsForUpdate(true);
}

// Takes the model bound from the skin when there is one, since the bound stored with the data does
// not account for the skin, and moves it by the world transform. With neither skin nor data a
// default-constructed sphere is used.
void NiGeometry::RecomputeWorldBound()
{
    NiBoundSphere kModelBound;
    if (m_spSkinInstance)
        m_spSkinInstance->ComputeModelBound(kModelBound);
    else if (m_spModelData)
        kModelBound = m_spModelData->GetBound();
    m_kWorldBound.Update(kModelBound, m_kWorld);
}

void NiGeometry::CullContents(NiFrustumCuller& kCuller)
{
    // Visible geometry goes to the culler's own collector when it has one, else into its visible set.
    if (kCuller.GetUseAppendVisible())
        kCuller.AppendVisible(*this);
    else if (NiVisibleArray* pkSet = kCuller.GetVisibleSet())
        pkSet->Add(this);
}

void NiGeometry::PurgeRendererData(NiRenderer* pkRenderer)
{
    NiAVObject::PurgeRendererData(pkRenderer);
    if (!pkRenderer)
        return;
    if (m_spModelData)
        pkRenderer->PurgeGeometryData(m_spModelData);
    // Cached shaders are dropped from the entries, but the materials stay in the list and the
    // active index is unchanged.
    for (std::uint32_t i = 0; i < m_uiMaterialCount; i++)
        m_pkMaterials[i].ClearCachedShader();
    if (m_spSkinInstance)
    {
        pkRenderer->PurgeSkinInstance(m_spSkinInstance);
        pkRenderer->PurgeSkinPartitionRendererData(m_spSkinInstance->GetSkinPartition());
    }
}

// --- Streaming ---

void NiGeometry::FormatMissingMaterial(char (&acBuffer)[MISSING_MATERIAL_TEXT_SIZE], const char* pcName)
{
    NiSafeFormat(acBuffer, sizeof(acBuffer), "Material %s not found during file loading.\n", pcName ? pcName : "");
}

void NiGeometry::ReadFromStream(NiObjectStream& kStream)
{
    NiAVObject::ReadFromStream(kStream);
    const std::uint32_t uiVersion = kStream.GetFileVersion();

    // The IDs of the model data and then the skin; ResolveLinks fetches the objects in the same
    // order, and WriteToStream writes them so.
    kStream.ReadLinkId();
    kStream.ReadLinkId();

    if (uiVersion >= GEOMETRY_VERSION_MATERIALS)
    {
        std::uint32_t uiCount = 0;
        kStream.ReadValue(uiCount);
        // Checked before the loop, so a corrupt count cannot start a long run of reads. A count of
        // 1000 needs 8000 bytes of remaining input.
        if (!kStream.CheckInputHolds(uiCount * GEOMETRY_MATERIAL_RECORD_BYTES))
        {
            kStream.SetMalformed();
            return;
        }
        for (std::uint32_t i = 0; i < uiCount && !kStream.IsMalformed(); i++)
        {
            NiInternedString kName;
            std::uint32_t uiExtra = DEFAULT_EXTRA_DATA;
            kStream.ReadFixedString(kName);
            kStream.ReadValue(uiExtra);
            NiMaterial* pkMaterial = NiMaterial::FindOrCreate(kName);
            // Fails for a null material, a name already in the list or lack of memory; none of
            // these marks the load as failed.
            if (!AddMaterial(pkMaterial, uiExtra))
            {
                // Skipped; the text is composed for a debugger and loading goes on.
                char acText[MISSING_MATERIAL_TEXT_SIZE];
                FormatMissingMaterial(acText, kName.GetString());
            }
        }
        std::uint32_t uiActive = NO_ACTIVE_MATERIAL;
        kStream.ReadValue(uiActive);
        // An empty list forces the index to none, whatever the file holds.
        m_uiActiveMaterial = uiCount == 0 ? NO_ACTIVE_MATERIAL : uiActive;
    }
    else if (uiVersion >= GEOMETRY_VERSION_SHADER)
    {
        bool bHasShader = false;
        kStream.ReadBool(bHasShader);
        if (bHasShader)
        {
            NiInternedString kName;
            std::uint32_t uiImplementation = 0;
            kStream.ReadFixedString(kName);
            kStream.ReadValue(uiImplementation);
            // The older layout has at most one shader, which becomes the active entry, with the
            // implementation number as its extra data. After a failed read the name is not used.
            if (!kStream.IsMalformed())
                SetActiveMaterial(NiSingleShaderMaterial::Create(kName.GetString(), true), uiImplementation);
        }
    }

    if (uiVersion >= GEOMETRY_VERSION_DEFAULT_DIRTY)
        kStream.ReadBool(m_bDefaultMaterialDirty);
}

void NiGeometry::ResolveLinks(NiObjectStream& kStream)
{
    NiAVObject::ResolveLinks(kStream);
    // Each call takes the next linked object, so these two must follow the base class, which takes
    // its own first, and keep this order.
    m_spModelData = kStream.GetNextLinkedObjectAs<NiGeometryData>();
    m_spSkinInstance = kStream.GetNextLinkedObjectAs<NiSkinInstance>();
}

void NiGeometry::AfterResolveLinks(NiObjectStream& kStream)
{
    NiAVObject::AfterResolveLinks(kStream);
}

void NiGeometry::VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const
{
    NiAVObject::VisitHeldLinks(kVisitor);
    if (m_spModelData)
        kVisitor.Visit(m_spModelData);
}

bool NiGeometry::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiAVObject::RegisterWithStream(kStream))
        return false;
    if (m_spModelData)
        m_spModelData->RegisterWithStream(kStream);
    if (m_spSkinInstance)
        m_spSkinInstance->RegisterWithStream(kStream);
    for (std::uint32_t i = 0; i < m_uiMaterialCount; i++)
    {
        // Names are registered here because WriteToStream later writes them as fixed strings.
        if (NiMaterial* pkMaterial = m_pkMaterials[i].GetMaterial())
            kStream.RegisterFixedString(pkMaterial->GetName());
    }
    return true;
}

void NiGeometry::WriteToStream(NiObjectStream& kStream)
{
    NiAVObject::WriteToStream(kStream);
    kStream.WriteLinkId(m_spModelData);
    kStream.WriteLinkId(m_spSkinInstance);

    // Always writes the newest layout that ReadFromStream knows: count, name and extra data pairs,
    // active index, default-material flag. A change here needs a matching version branch there.
    kStream.WriteValue(m_uiMaterialCount);
    for (std::uint32_t i = 0; i < m_uiMaterialCount; i++)
    {
        NiMaterial* pkMaterial = m_pkMaterials[i].GetMaterial();
        kStream.WriteFixedString(pkMaterial ? pkMaterial->GetName() : NiInternedString());
        kStream.WriteValue(m_pkMaterials[i].GetMaterialExtraData());
    }
    kStream.WriteValue(m_uiActiveMaterial);
    kStream.WriteBool(m_bDefaultMaterialDirty);
}

// Compares skin, default-material flag and model data by content, after the base class. The null
// checks come first so that a member is compared only when both sides have it. The material list
// and active index take no part.
bool NiGeometry::EqualsObject(const NiObject* pkObject) const
{
    if (!NiAVObject::EqualsObject(pkObject))
        return false;
    const NiGeometry* pkOther = NiCastTo<NiGeometry>(pkObject);
    if (!pkOther)
        return false;
    if ((m_spSkinInstance == nullptr) != (pkOther->m_spSkinInstance == nullptr))
        return false;
    if (m_spSkinInstance && !m_spSkinInstance->EqualsObject(pkOther->m_spSkinInstance))
        return false;
    if (m_bDefaultMaterialDirty != pkOther->m_bDefaultMaterialDirty)
        return false;
    if ((m_spModelData == nullptr) != (pkOther->m_spModelData == nullptr))
        return false;
    return !m_spModelData || m_spModelData->EqualsObject(pkOther->m_spModelData);
}

void NiGeometry::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiAVObject::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiGeometry"));
}

// --- Cloning ---

void NiGeometry::CopyMembers(NiGeometry* pkClone, NiCloningProcess& kCloning)
{
    // The clone shares the vertex data instead of copying it; skin and materials follow in
    // FinishClone.
    pkClone->m_spModelData = m_spModelData;
    pkClone->m_bDefaultMaterialDirty = m_bDefaultMaterialDirty;
    NiAVObject::CopyMembers(pkClone, kCloning);
}

void NiGeometry::FinishClone(NiCloningProcess& kCloning)
{
    NiAVObject::FinishClone(kCloning);

    NiObject* pkClonedObject = nullptr;
    kCloning.GetCloneMap().GetAt(this, pkClonedObject);
    NiGeometry* pkClone = NiCastTo<NiGeometry>(pkClonedObject);
    if (!pkClone)
        return;

    if (m_spSkinInstance)
    {
        NiObject* pkSkinClone = nullptr;
        // A skin already in the clone map is reused, so it is not cloned again for this geometry.
        if (!kCloning.GetCloneMap().GetAt(m_spSkinInstance, pkSkinClone))
        {
            pkSkinClone = m_spSkinInstance->MakeCloneCopy(kCloning);
            m_spSkinInstance->FinishClone(kCloning);
        }
        pkClone->m_spSkinInstance = NiCastTo<NiSkinInstance>(pkSkinClone);
    }

    for (std::uint32_t i = 0; i < m_uiMaterialCount; i++)
        pkClone->AddMaterial(m_pkMaterials[i].GetMaterial(), m_pkMaterials[i].GetMaterialExtraData());
    // The active material is found again by pointer instead of copying the index, so it stays
    // right even if an entry was not added to the clone. With none active the search is for null,
    // which no used entry holds.
    pkClone->m_uiActiveMaterial = pkClone->FindMaterial(GetActiveMaterial());
}
