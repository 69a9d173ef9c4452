/*
 * Dresses an actor's body model: hangs body parts, hair, face, hats, weapons, shield and robe
 * under named nodes of the body, and colours hair and eyes. BindModel must come first, since the
 * methods that touch the model reach it through the root and part nodes stored there. SetSlotItem
 * and RemoveSlotItem change the scene by slot number and write the slot table; SelectWeaponSet,
 * AttachWeapon and the robe methods read that table back. The robe flag and the slots' visible
 * flags decide whether an item is attached or only recorded. Items that must reappear are
 * requested again by commands from QueueSlotReload.
 */
#include "CAppEquipAppearance.h"

#include "CAppActorModelInstance.h"
#include "NiGeomMorpherController.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "AppGameAccessors.h"
#include "AppItemRules.h"
#include "AppMathUtil.h"
#include "AppModelFile.h"
#include "CAppAppearanceTables.h"
#include "CAppAvatarActor.h"
#include "CAppCommandQueue.h"
#include "CAppDataTableManager.h"
#include "CAppItemModelResourceManager.h"
#include "CAppObjectCommandQueue.h"
#include "CAppObjectEffectServices.h"
#include "CAppObjectEquipmentServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectWorldServices.h"
#include "CAppUserActor.h"
#include "NiGeometry.h"
#include "NiLODNode.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"
#include "NiSkinInstance.h"
#include "NiSortAdjustNode.h"
#include "NiStringExtraData.h"
#include "NiTextureEffect.h"
#include "NiUtilFunc.h"

namespace
{
// The order is the node index used throughout: entry 0 is the hair node, 2 to 5 the body parts, 6
// to 11 the hands, shield and cariad, 12 the robe. BindModel looks these names up in the body and
// AttachNamedPart looks up the same names in an item model, so a change here affects both.
const char* const s_apcPartNodes[CAppEquipAppearance::PART_NODE_COUNT] = {
    "hair",          "face",   "upper",         "lower",  "glove",  "shoes", "R_hand",
    "R_hand_pistol", "L_hand", "L_hand_pistol", "shield", "cariad", "robe"};

// Body slots 1, 2, 3 and 10 and the part node and default part they fill.
struct BodySlot
{
    int32_t m_iSlot;
    int32_t m_iNode;
    int32_t m_iPartKind;
};
// Slot 10 breaks the pattern: slots 1, 2 and 3 fill nodes 2, 3 and 4, but slot 10 fills node 5.
// The third number goes only to the equip command; the second is also the part number for
// SetDefaultPart.
constexpr BodySlot s_akBodySlots[] = {{1, 2, 1}, {2, 3, 2}, {3, 4, 3}, {10, 5, 8}};

const BodySlot* FindBodySlot(int32_t iSlot)
{
    for (const BodySlot& kBody : s_akBodySlots)
        if (kBody.m_iSlot == iSlot)
            return &kBody;
    return nullptr;
}

NiAVObject* FindNamedObject(NiAVObject* pkRoot, const char* pcName)
{
    auto* pkNode = NiCastTo<NiNode>(pkRoot);
    if (!pkRoot || !pcName)
        return nullptr;
    if (!pkNode)
        return pkRoot->GetName() == NiInternedString(pcName) ? pkRoot : nullptr;
    return pkNode->FindObjectNamed(NiInternedString(pcName));
}

NiNode* FindNamedNode(NiAVObject* pkRoot, const char* pcName)
{
    return NiCastTo<NiNode>(FindNamedObject(pkRoot, pcName));
}

void RemoveChildren(NiNode* pkNode)
{
    if (!pkNode)
        return;
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
        if (pkNode->GetAt(i))
            pkNode->RemoveChildNodeAt(i);
}

// The first child in a slot (removed children leave empty slots), or null.
NiAVObject* FirstChild(NiNode* pkNode)
{
    for (unsigned int i = 0; pkNode && i < pkNode->GetArrayCount(); ++i)
        if (NiAVObject* pkChild = pkNode->GetAt(i))
            return pkChild;
    return nullptr;
}

void DetachFromParent(NiAVObject* pkObject)
{
    if (pkObject && pkObject->GetParent())
        pkObject->GetParent()->RemoveChildNode(pkObject);
}

// The object's material gets ambient and diffuse colour kColor: a copy of its own (the prototype's stays as it is),
// or a new one when it has none.
void ColorMaterial(NiAVObject* pkObject, const NiColor& kColor)
{
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    if (NiRefPtr<NiProperty> spOld = pkObject->RemoveRenderPropertyOfType(NiProperty::MATERIAL))
    {
        // Cloning carries over the old material's other settings, such as specular and shininess;
        // just ambient and diffuse are then overwritten. If the clone fails, the fresh material
        // made above is used.
        if (NiRefPtr<NiObject> spCopy = spOld->Clone())
            if (auto* pkCopy = NiCastTo<NiMaterialProperty>(spCopy.Get()))
                spMaterial = pkCopy;
    }
    spMaterial->SetAmbientColor(kColor);
    spMaterial->SetDiffuseColor(kColor);
    pkObject->AddRenderProperty(spMaterial);
    pkObject->RebuildPropertyState();
}

const CAppTableRecordHead* ItemRecord(int32_t iKind, uint16_t usIndex, bool bResource)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    // The kind of an emptied slot is EMPTY_KIND, which stops here, so such a slot gets null
    // records instead of a table lookup.
    if (!pkTables || iKind < 0 || iKind >= CAppEquipAppearance::EMPTY_KIND)
        return nullptr;
    return bResource ? pkTables->GetItemResRecord(iKind, usIndex) : pkTables->GetItemRecord(iKind, usIndex);
}
} // namespace

const CAppEquipAppearance::WeaponPlacement* CAppEquipAppearance::GetWeaponPlacement(int32_t iWeaponKind)
{
    // The weapon kind is the index, and a row with node -1 means no placement. Kind 4, for
    // example, gives the right pistol node, glow files starting with "pistol" and motion class
    // 5000; kind 3 gives null; kind 8 has a node but no glow family, so AttachWeapon skips the
    // glow.
    static const WeaponPlacement s_akPlacements[] = {{NODE_R_HAND, "dagger", 1000},
                                                     {NODE_R_HAND, "sword", 2000},
                                                     {NODE_R_HAND, "tsword", 3000},
                                                     {-1, nullptr, 0},
                                                     {NODE_R_HAND_PISTOL, "pistol", 5000},
                                                     {NODE_R_HAND_PISTOL, "rifle", 6000},
                                                     {NODE_L_HAND, "dagger", 8000},
                                                     {NODE_CARIAD, "magicball", 4000},
                                                     {NODE_R_HAND, nullptr, 0}};
    if (iWeaponKind < 0 || iWeaponKind >= static_cast<int32_t>(sizeof(s_akPlacements) / sizeof(s_akPlacements[0])) ||
        s_akPlacements[iWeaponKind].m_iNode < 0)
        return nullptr;
    return &s_akPlacements[iWeaponKind];
}

int32_t CAppEquipAppearance::GetUpgradeFileNumber(int32_t iLevel)
{
    if (iLevel < 4 || iLevel > 10)
        return 0;
    // Integer division pairs the lower levels: 4 and 5 give 1, 6 and 7 give 2. From 8 on each
    // level has its own file: 8 gives 3, 9 gives 4, 10 gives 5. Levels outside 4 to 10 give 0,
    // which SetUpgradeEffect takes as no glow.
    if (iLevel <= 7)
        return (iLevel - 2) / 2;
    return iLevel - 5;
}

CAppEquipAppearance::CAppEquipAppearance() = default;
CAppEquipAppearance::~CAppEquipAppearance() = default;

void CAppEquipAppearance::BindModel(NiNode* pkRoot, float fTime)
{
    m_spRoot = pkRoot;
    for (int32_t i = 0; i < PART_NODE_COUNT; i++)
    {
        m_aspPartNodes[i] = nullptr;
        if (!pkRoot)
            continue;
        NiNode* pkNode = FindNamedNode(pkRoot, s_apcPartNodes[i]);
        if (!pkNode)
        {
            // A body lacking a part node gets an empty one under the root, so that after binding a
            // real root GetPartNode returns a node for each valid index. With a null root the loop
            // just clears the old pointers.
            pkNode = new NiNode(0);
            pkNode->SetName(s_apcPartNodes[i]);
            pkRoot->AddChildNode(pkNode);
        }
        m_aspPartNodes[i] = pkNode;
    }
    if (pkRoot)
    {
        pkRoot->Update(fTime, true);
        pkRoot->RebuildPropertyState();
        pkRoot->RebuildEffectState();
    }
}

NiNode* CAppEquipAppearance::GetPartNode(int32_t iIndex) const
{
    return iIndex >= 0 && iIndex < PART_NODE_COUNT ? m_aspPartNodes[iIndex].Get() : nullptr;
}

NiNode* CAppEquipAppearance::FindBodyNode(const char* pcName) const
{
    return FindNamedNode(m_spRoot, pcName);
}

int32_t CAppEquipAppearance::ClassIndex() const
{
    return m_pkOwner ? m_pkOwner->GetClassInfo().GetClassCode() : 0;
}

int32_t CAppEquipAppearance::Sex() const
{
    return m_pkOwner ? m_pkOwner->GetSex() : 0;
}

uint32_t CAppEquipAppearance::LooksWord() const
{
    return m_pkOwner ? m_pkOwner->GetClassInfo().m_auiWords[0] : 0;
}

void CAppEquipAppearance::UpdateNode(NiNode* pkNode)
{
    if (!pkNode)
        return;
    // Needed after children change: transforms and bounds, then property and effect state, are
    // passed along the tree and would otherwise stay as they were before the change.
    pkNode->Update(CAppObjectWorldServices::Get().GetGlobalTime(), true);
    pkNode->RebuildPropertyState();
    pkNode->RebuildEffectState();
}

void CAppEquipAppearance::AttachPart(NiNode* pkSource, NiNode* pkDestination, NiAVObject* pkEffect)
{
    // A model without the wanted part leaves the body's present part untouched, because this
    // return comes before anything is removed.
    if (!pkSource || !pkDestination)
        return;
    char acEffectName[64];
    std::snprintf(acEffectName, sizeof(acEffectName), "%s_effect", pkDestination->GetName().GetString());
    // The effect of the former part hangs elsewhere on the body, not under the destination, so
    // RemoveChildren would miss it. It is found by the wrapper name built from the destination,
    // "upper_effect" for the node "upper".
    DetachFromParent(FindNamedObject(m_spRoot, acEffectName));
    RemoveChildren(pkDestination);
    pkDestination->SetScale(std::fabs(pkSource->GetScale()));
    pkDestination->SetRotate(pkSource->GetRotate());
    pkDestination->SetTranslate(pkSource->GetTranslate());

    // Skinned geometry is bound to this body's bones, found by name.
    NiTArray<NiAVObject*> kGeometries;
    CollectGeometries(kGeometries, pkSource);
    for (unsigned int i = 0; i < kGeometries.GetSize(); ++i)
    {
        auto* pkGeometry = NiCastTo<NiGeometry>(kGeometries.GetAt(i));
        NiSkinInstance* pkSkin = pkGeometry ? pkGeometry->GetSkinInstance() : nullptr;
        if (!pkSkin || !m_spRoot)
            continue;
        std::vector<NiAVObject*> kBones(pkSkin->GetBones(), pkSkin->GetBones() + pkSkin->GetBoneCount());
        // Bones missing from this body keep pointing at the model's own bone. The list goes back
        // with its order and count unchanged, because skin data refers to bones by position.
        for (NiAVObject*& pkBone : kBones)
            if (NiAVObject* pkOwn = pkBone ? FindNamedObject(m_spRoot, pkBone->GetName().GetString()) : nullptr)
                pkBone = pkOwn;
        pkSkin->SetBones(kBones.data(), static_cast<uint32_t>(kBones.size()));
        pkSkin->SetRootParent(m_spRoot);
    }
    // A LOD node is moved whole, with its levels and their geometry; without one the geometries
    // are hung directly under the destination and the nodes between are left behind.
    if (NiLODNode* pkLOD = FindFirstLODNode(pkSource))
        pkDestination->AddChildNode(pkLOD);
    else
        for (unsigned int i = 0; i < kGeometries.GetSize(); ++i)
            pkDestination->AddChildNode(kGeometries.GetAt(i));
    for (unsigned int i = 0; i < pkSource->GetArrayCount(); ++i)
    {
        auto* pkTexture = NiCastTo<NiTextureEffect>(pkSource->GetAt(i));
        if (!pkTexture)
            continue;
        // A texture effect acts just on the nodes it is attached to, so it must be tied to the
        // destination as well as moved there.
        pkTexture->AttachAffectedNode(pkDestination);
        pkDestination->AddChildNode(pkTexture);
    }
    NiNode* pkEffectParent = pkEffect ? pkEffect->GetParent() : nullptr;
    // The effect goes to the body node with the same name as its parent in the model, so it
    // follows that node's movement. If the body has no such node, the effect stays behind with the
    // model.
    if (NiNode* pkAnchor = pkEffectParent ? FindBodyNode(pkEffectParent->GetName().GetString()) : nullptr)
    {
        // Holds a reference while the effect has no parent; RemoveChildNode could otherwise free
        // it.
        NiRefPtr<NiAVObject> spKeep = pkEffect;
        NiNode* pkWrap = new NiNode(0);
        pkWrap->SetName(acEffectName);
        pkEffectParent->RemoveChildNode(pkEffect);
        pkWrap->AddChildNode(pkEffect);
        pkAnchor->AddChildNode(pkWrap);
    }
    UpdateNode(pkDestination);
}

void CAppEquipAppearance::AttachNamedPart(NiAVObject* pkModel, int32_t iPartNode)
{
    NiNode* pkDestination = GetPartNode(iPartNode);
    if (!pkModel || !pkDestination)
        return;
    AttachPart(FindNamedNode(pkModel, s_apcPartNodes[iPartNode]), pkDestination, FindNamedObject(pkModel, "effect"));
}

bool CAppEquipAppearance::SetHairColor(int32_t iClass, int32_t iSex, int32_t iColor)
{
    const CAppAppearanceTables::ColorEntry* pkEntry = CAppAppearanceTables::Get().GetHairColor(iClass, iSex, iColor);
    NiNode* pkHair = GetPartNode(NODE_HAIR);
    if (!pkEntry || !pkHair)
        return false;
    // A mesh named "hair:0" gets a new material. Hair without that mesh must have a node as its
    // first child, whose existing material is recoloured in place; the result is true even when
    // that node has no material.
    if (NiAVObject* pkMesh = FindNamedObject(pkHair, "hair:0"))
    {
        NiRefPtr<NiProperty> spOld = pkMesh->RemoveRenderPropertyOfType(NiProperty::MATERIAL);
        NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
        spMaterial->SetAmbientColor(pkEntry->m_kColor);
        spMaterial->SetDiffuseColor(pkEntry->m_kColor);
        pkMesh->AddRenderProperty(spMaterial);
        pkMesh->RebuildPropertyState();
        return true;
    }
    NiAVObject* pkFirst = FirstChild(FindNamedNode(pkHair, "hair"));
    if (!NiCastTo<NiNode>(pkFirst))
        return false;
    if (auto* pkMaterial = static_cast<NiMaterialProperty*>(pkFirst->FindProperty(NiProperty::MATERIAL)))
    {
        pkMaterial->SetAmbientColor(pkEntry->m_kColor);
        pkMaterial->SetDiffuseColor(pkEntry->m_kColor);
    }
    return true;
}

bool CAppEquipAppearance::SetEyeColor(int32_t iClass, int32_t iSex, int32_t iColor)
{
    const CAppAppearanceTables::ColorEntry* pkEntry = CAppAppearanceTables::Get().GetEyeColor(iClass, iSex, iColor);
    NiNode* pkFace = GetPartNode(NODE_FACE);
    if (!pkEntry || !pkFace)
        return false;
    for (const char* pcMesh : {"face:1", "face1:1", "face2:1", "face3:1"})
    {
        if (NiAVObject* pkMesh = FindNamedObject(pkFace, pcMesh))
            ColorMaterial(pkMesh, pkEntry->m_kColor);
    }
    return true;
}

// A body-part model (a number 0-9 of the tables) from the item model cache; none before the client made the cache.
static NiRefPtr<NiAVObject> LookPartModel(int32_t iClass, int32_t iSex, int32_t iPart, int32_t iNumber)
{
    CAppItemModelResourceManager* pkCache = CAppItemModelResourceManager::GetInstancePointer();
    if (!pkCache || iNumber < 0 || iNumber >= CAppAppearanceTables::STYLES)
        return nullptr;
    return pkCache->GetBodyPartModel(iClass, iSex, iPart, static_cast<uint16_t>(iNumber));
}

bool CAppEquipAppearance::SetHairStyle(int32_t iClass, int32_t iSex, int32_t iStyle)
{
    NiRefPtr<NiAVObject> spModel = LookPartModel(iClass, iSex, CAppItemModelResourceManager::PART_HAIR, iStyle);
    if (!spModel)
        return false;
    RemoveChildren(FindBodyNode("Bip01 HeadNub"));
    AttachNamedPart(spModel, NODE_HAIR);
    return true;
}

void CAppEquipAppearance::CopyEyelidMorphs(NiAVObject* pkFaceModel)
{
    // The body's eyelid meshes blink with the new face's morph targets: each takes the name and morph data of the
    // face model's eyelid and is attached again so its parent sees the change.
    for (const char* pcEyelid : {"r_eyelid", "l_eyelid"})
    {
        NiNode* pkBodyEyelid = FindBodyNode(pcEyelid);
        NiAVObject* pkSource = FindNamedObject(pkFaceModel, pcEyelid);
        NiRefPtr<NiAVObject> spTarget = FirstChild(pkBodyEyelid);
        if (!spTarget || !pkSource)
            continue;
        const auto* pkSourceMorph =
            static_cast<NiGeomMorpherController*>(pkSource->GetController(NiGeomMorpherController::ms_kTypeRecord));
        auto* pkTargetMorph =
            static_cast<NiGeomMorpherController*>(spTarget->GetController(NiGeomMorpherController::ms_kTypeRecord));
        spTarget->SetName(pkSource->GetName());
        if (pkSourceMorph && pkTargetMorph)
            pkTargetMorph->SetMorphData(pkSourceMorph->GetMorphData(), true);
        pkBodyEyelid->RemoveChildNode(spTarget);
        pkBodyEyelid->AddChildNode(spTarget);
    }
}

bool CAppEquipAppearance::SetFace(int32_t iClass, int32_t iSex, int32_t iFace)
{
    NiRefPtr<NiAVObject> spModel = LookPartModel(iClass, iSex, CAppItemModelResourceManager::PART_FACE, iFace);
    if (!spModel)
        return false;
    // The eyelids are read while the face model is still whole, before AttachNamedPart moves its
    // geometry to the body. RebindMorphers comes last so that the animation binds to the meshes
    // now in place.
    CopyEyelidMorphs(spModel);
    AttachNamedPart(spModel, NODE_FACE);
    if (CAppActorAnimation* pkAnimation = m_pkOwner ? m_pkOwner->GetActorManager() : nullptr)
        pkAnimation->RebindMorphers();
    return true;
}

void CAppEquipAppearance::SetDefaultPart(int32_t iPart)
{
    if (iPart < 0 || iPart >= CAppItemModelResourceManager::BODY_PARTS)
        return;
    // The same number serves as part and as node index, which works because the body parts and the
    // first part nodes share their order. Model number 0 is the default look.
    AttachNamedPart(LookPartModel(ClassIndex(), Sex(), iPart, 0), iPart);
}

void CAppEquipAppearance::ResetDefaultBody()
{
    SetFace(ClassIndex(), Sex(), 1);
    SetHairStyle(ClassIndex(), Sex(), 0);
    for (int32_t iPart = CAppItemModelResourceManager::PART_UPPER; iPart <= CAppItemModelResourceManager::PART_SHOES;
         ++iPart)
        SetDefaultPart(iPart);
}

void CAppEquipAppearance::RestoreHair()
{
    const uint32_t uiLooks = LooksWord();
    // The style comes before the colour because SetHairStyle replaces the mesh that SetHairColor
    // paints. A looks word of 0x00030201, for example, gives style 2 and colour 3.
    SetHairStyle(ClassIndex(), Sex(), static_cast<int32_t>((uiLooks >> 8) & 0xFF));
    SetHairColor(ClassIndex(), Sex(), static_cast<int32_t>((uiLooks >> 16) & 0xFF));
}

void CAppEquipAppearance::ApplyHeadItem(NiAVObject* pkModel)
{
    NiNode* pkHeadItem = FindBodyNode("head_item");
    if (!m_akSlots[0].m_bVisible || !pkHeadItem || !pkModel)
        return;
    NiNode* pkHatHair = FindNamedNode(pkModel, "hair");
    if (!pkHatHair)
        return;
    RestoreHair();
    // SetSlotItem records the new item after this call, so the slot still describes the previous
    // hat, whose model is cleared here.
    if (HasItem(0))
    {
        RemoveChildren(pkHeadItem);
        RestoreHair();
    }
    // A user property on the hat's "hair" node picks the attachment: "no_link" hangs the model
    // under head_item as it is, "skin_link" does so after making head_item the skin's root parent,
    // and without either the hat's hair replaces the body's through AttachPart. In the first two
    // cases the actor's own hair stays.
    if (HasUserProperty(pkHatHair, "no_link"))
    {
        if (NiLODNode* pkLOD = FindFirstLODNode(pkModel))
        {
            // With automatic switching off the node stays at one level; index 2 is set only when a
            // third child exists.
            pkLOD->SetLODActive(false);
            if (pkLOD->GetChildCount() > 2)
                pkLOD->SetIndex(2);
        }
        RemoveChildren(pkHeadItem);
        pkHeadItem->AddChildNode(pkModel);
    }
    else if (HasUserProperty(pkHatHair, "skin_link"))
    {
        NiTArray<NiAVObject*> kGeometries;
        CollectGeometries(kGeometries, pkModel);
        for (unsigned int i = 0; i < kGeometries.GetSize(); ++i)
            if (auto* pkGeometry = NiCastTo<NiGeometry>(kGeometries.GetAt(i)))
                if (NiSkinInstance* pkSkin = pkGeometry->GetSkinInstance())
                    pkSkin->SetRootParent(pkHeadItem);
        RemoveChildren(pkHeadItem);
        pkHeadItem->AddChildNode(pkModel);
    }
    else
        AttachPart(pkHatHair, GetPartNode(NODE_HAIR), FindNamedObject(pkModel, "effect"));
    UpdateNode(pkHeadItem);
    SetHairColor(ClassIndex(), Sex(), static_cast<int32_t>((LooksWord() >> 16) & 0xFF));
}

void CAppEquipAppearance::ClearWeaponNodes()
{
    for (int32_t iNode : {NODE_R_HAND, NODE_R_HAND_PISTOL, NODE_L_HAND, NODE_L_HAND_PISTOL, NODE_CARIAD})
    {
        RemoveChildren(GetPartNode(iNode));
        UpdateNode(GetPartNode(iNode));
    }
    if (m_pkOwner)
    {
        // Attach nodes 8 and 9 are plain pointers to "fire1" nodes inside the weapon models just
        // removed, so they are reset together with them.
        m_pkOwner->SetAttachNode(8, nullptr);
        m_pkOwner->SetAttachNode(9, nullptr);
        m_pkOwner->SetWeaponMotionClass(0);
    }
}

void CAppEquipAppearance::AttachWeapon(int32_t iSlot)
{
    const Slot& kSlot = m_akSlots[iSlot];
    // Clearing comes before the checks, so an unknown weapon kind or a slot without a model ends
    // with empty weapon nodes.
    ClearWeaponNodes();
    const WeaponPlacement* pkPlace = GetWeaponPlacement(GetRecordWeaponType(kSlot.m_iKind, kSlot.m_pkRecord));
    NiNode* pkNode = pkPlace ? GetPartNode(pkPlace->m_iNode) : nullptr;
    if (!pkNode || !kSlot.m_spModel)
        return;
    // The high byte of the state is the upgrade level: 0x0700 gives 7, which selects glow file 2.
    const int32_t iLevel = kSlot.m_usState >> 8;
    if (pkPlace->m_iNode == NODE_R_HAND_PISTOL && std::strcmp(pkPlace->m_pcGlowFamily, "pistol") == 0)
    {
        // Two pistols: a clone in the left hand, the model in the right; their "fire1" nodes are where shots start.
        NiNode* pkLeft = GetPartNode(NODE_L_HAND_PISTOL);
        // An object has one parent in the scene graph, so the second hand needs a clone.
        NiRefPtr<NiAVObject> spClone = AppCloneModel(kSlot.m_spModel);
        NiAVObject* pkClone = spClone;
        if (pkLeft && pkClone)
        {
            pkLeft->AddChildNode(pkClone);
            if (m_pkOwner)
                m_pkOwner->SetAttachNode(9, FindNamedNode(pkClone, "fire1"));
            SetUpgradeEffect(pkLeft, "pistol", iLevel);
        }
        pkNode->AddChildNode(kSlot.m_spModel);
        if (m_pkOwner)
            m_pkOwner->SetAttachNode(8, FindNamedNode(kSlot.m_spModel, "fire1"));
    }
    else
    {
        pkNode->AddChildNode(kSlot.m_spModel);
        if (pkPlace->m_iNode == NODE_R_HAND_PISTOL && m_pkOwner)
            m_pkOwner->SetAttachNode(8, FindNamedNode(kSlot.m_spModel, "fire1"));
    }
    if (pkPlace->m_pcGlowFamily)
        SetUpgradeEffect(pkNode, pkPlace->m_pcGlowFamily, iLevel);
    else
        UpdateNode(pkNode);
    if (m_pkOwner)
        m_pkOwner->SetWeaponMotionClass(pkPlace->m_iMotionClass);
}

void CAppEquipAppearance::RemoveUpgradeEffect(NiNode* pkWeapon)
{
    if (!pkWeapon)
        return;
    DetachFromParent(FindNamedObject(pkWeapon, "upgrade_effect"));
    UpdateNode(pkWeapon);
}

void CAppEquipAppearance::SetUpgradeEffect(NiNode* pkWeapon, const char* pcFamily, int32_t iLevel)
{
    if (!pkWeapon || !pcFamily)
        return;
    const int32_t iFile = GetUpgradeFileNumber(iLevel);
    if (iFile == 0)
    {
        RemoveUpgradeEffect(pkWeapon);
        return;
    }
    char acFile[64];
    std::snprintf(acFile, sizeof(acFile), "%s_upgrade_%d.nif", pcFamily, static_cast<int>(iFile));
    NiRefPtr<NiAVObject> spGlow = CAppObjectEffectServices::Get().GetEffectModel(acFile);
    // The old glow goes first, otherwise FirstChild could return it instead of the weapon. It is
    // gone even when the new file yields no model.
    DetachFromParent(FindNamedObject(pkWeapon, "upgrade_effect"));
    NiAVObject* pkFirst = FirstChild(pkWeapon);
    if (spGlow && pkFirst)
    {
        NiRefPtr<NiAVObject> spClone = AppCloneModel(spGlow);
        if (NiAVObject* pkClone = spClone)
        {
            pkClone->SetName("upgrade_effect");
            // The weapon sorts as a whole so that its glow draws over it.
            if (!NiCastTo<NiSortAdjustNode>(pkFirst))
            {
                NiRefPtr<NiAVObject> spWeapon = pkFirst;
                auto* pkSort = new NiSortAdjustNode;
                pkSort->SetSortingMode(NiSortAdjustNode::SORTING_OFF);
                pkWeapon->RemoveChildNode(pkFirst);
                pkSort->AddChildNode(spWeapon);
                pkWeapon->AddChildNode(pkSort);
            }
            pkWeapon->AddChildNode(pkClone);
        }
    }
    UpdateNode(pkWeapon);
}

void CAppEquipAppearance::ApplyRobe(NiAVObject* pkModel)
{
    NiNode* pkRobe = GetPartNode(NODE_ROBE);
    if (!m_akSlots[11].m_bVisible || !pkRobe || !pkModel)
        return;
    NiAVObject* pkDummy = FindNamedObject(pkModel, "Dummy01");
    auto* pkBuffer =
        pkDummy ? NiCastTo<NiStringExtraData>(pkDummy->FindExtraData(NiInternedString("UserPropBuffer"))) : nullptr;
    // A robe model must carry the text buffer on "Dummy01"; without it nothing on the body
    // changes, though SetSlotItem still records the item.
    if (!pkBuffer)
        return;
    const char* pcText = pkBuffer->GetValue().GetString();
    const bool bWasHiding = m_bRobeHidesBody;
    m_bRobeHidesBody = pcText && std::strstr(pcText, "NOHAIR") != nullptr;
    // Changing from a robe that hid the hair to one that does not: a visible hat comes back by a
    // queued reload, otherwise the actor's own hair is restored at once.
    if (!m_bRobeHidesBody && bWasHiding)
    {
        if (HasItem(0) && m_akSlots[0].m_bVisible && m_pkOwner)
            QueueSlotReload(m_pkOwner->GetObjectID(), 0, Sex(), 0, ClassIndex(), 0);
        else
            RestoreHair();
    }
    for (int32_t iNode : {NODE_UPPER, NODE_LOWER, NODE_GLOVE, NODE_SHOES})
        RemoveChildren(GetPartNode(iNode));
    if (m_bRobeHidesBody)
    {
        if (HasItem(0))
            RemoveChildren(FindBodyNode("head_item"));
        RemoveChildren(GetPartNode(NODE_HAIR));
    }
    // Marks the covered slots so that SetSlotItem stores body items put on under the robe without
    // attaching them; TakeOffRobe sets the flags back.
    for (const BodySlot& kBody : s_akBodySlots)
        m_akSlots[kBody.m_iSlot].m_bVisible = false;
    AttachPart(FindNamedNode(pkModel, "robe"), pkRobe, nullptr);
}

void CAppEquipAppearance::TakeOffRobe()
{
    NiNode* pkRobe = GetPartNode(NODE_ROBE);
    if (!HasItem(11) || !pkRobe)
        return;
    const uint32_t uiID = m_pkOwner ? m_pkOwner->GetObjectID() : 0;
    // ApplyRobe stripped these body parts. Filled slots are reloaded by command; empty ones get
    // their default part at once, for which the node index doubles as part number.
    for (const BodySlot& kBody : s_akBodySlots)
        QueueSlotReload(uiID, kBody.m_iPartKind, Sex(), kBody.m_iSlot, ClassIndex(), kBody.m_iNode);
    if (m_bRobeHidesBody)
    {
        if (HasItem(0) && m_akSlots[0].m_bVisible)
            QueueSlotReload(uiID, 0, Sex(), 0, ClassIndex(), 0);
        else
            RestoreHair();
    }
    // SetSlotItem attaches neither hats nor body parts while this flag is set, so it must be down
    // before the reloaded items arrive.
    m_bRobeHidesBody = false;
    RemoveChildren(pkRobe);
    UpdateNode(pkRobe);
    for (const BodySlot& kBody : s_akBodySlots)
        m_akSlots[kBody.m_iSlot].m_bVisible = true;
}

void CAppEquipAppearance::SetSlotItem(int32_t iSlot, int32_t iKind, int32_t iIndex, NiAVObject* pkModel, int32_t iState)
{
    if (iSlot < 0 || iSlot >= SLOT_COUNT)
        return;
    // Keeps the model alive while the old contents of the nodes and the slot, which may hold the
    // same model, are released.
    NiRefPtr<NiAVObject> spModel = pkModel;
    Slot& kSlot = m_akSlots[iSlot];
    const uint16_t usIndex = static_cast<uint16_t>(iIndex);
    const uint16_t usState = static_cast<uint16_t>(iState);
    // The weapon attaches from the slot's own data, so the slot learns it first.
    auto fnRecord = [&]()
    {
        kSlot.m_spModel = spModel;
        kSlot.m_iKind = iKind;
        kSlot.m_usIndex = usIndex;
        kSlot.m_usState = usState;
        kSlot.m_pkRecord = ItemRecord(iKind, usIndex, false);
        kSlot.m_pkResRecord = ItemRecord(iKind, usIndex, true);
    };
    switch (iSlot)
    {
    case 0:
        // Under a hiding robe the hat is only recorded; ApplyRobe or TakeOffRobe queues its reload
        // when the hair shows again.
        if (!m_bRobeHidesBody)
            ApplyHeadItem(spModel);
        break;
    case 4:
    case 6:
    case 8:
        // Only the active set is shown. Items of other sets are just recorded, and attached when
        // SelectWeaponSet picks their set.
        if (iSlot == m_iActiveSet)
        {
            fnRecord();
            AttachWeapon(iSlot);
        }
        break;
    case 5:
    case 7:
    case 9:
        if (iSlot == m_iActiveSet + 1)
        {
            NiNode* pkShield = GetPartNode(NODE_SHIELD);
            RemoveChildren(pkShield);
            if (pkShield && spModel)
                pkShield->AddChildNode(spModel);
            if ((usState >> 8) != 0)
                SetUpgradeEffect(pkShield, "shild", usState >> 8);
            else
                UpdateNode(pkShield);
        }
        break;
    case 11:
        ApplyRobe(spModel);
        break;
    default:
        if (const BodySlot* pkBody = FindBodySlot(iSlot))
        {
            const bool bUnderRobe = HasItem(11) && !kSlot.m_bVisible;
            if (!m_bRobeHidesBody && !bUnderRobe)
                AttachNamedPart(spModel, pkBody->m_iNode);
        }
        break;
    }
    fnRecord();
}

void CAppEquipAppearance::RemoveSlotItem(int32_t iSlot)
{
    if (iSlot < 0 || iSlot >= SLOT_COUNT)
        return;
    const BodySlot* pkBody = FindBodySlot(iSlot);
    // With a robe on, a removed body item just empties its slot; attaching the default part would
    // put it under the robe that replaced it.
    if (!(pkBody && HasItem(11)))
    {
        switch (iSlot)
        {
        case 0:
            if (!m_bRobeHidesBody)
            {
                RestoreHair();
                RemoveChildren(FindBodyNode("head_item"));
            }
            break;
        case 5:
        case 7:
        case 9:
            if (iSlot == m_iActiveSet + 1)
                RemoveChildren(GetPartNode(NODE_SHIELD));
            break;
        case 11:
            // Runs while slot 11 is still filled, because TakeOffRobe returns early once the
            // robe's item is gone.
            TakeOffRobe();
            break;
        case 4:
        case 6:
        case 8:
            if (iSlot == m_iActiveSet)
                ClearWeaponNodes();
            break;
        default:
            if (pkBody)
                SetDefaultPart(pkBody->m_iNode);
            break;
        }
    }
    Slot& kSlot = m_akSlots[iSlot];
    kSlot.m_iKind = EMPTY_KIND;
    kSlot.m_usIndex = EMPTY_INDEX;
    kSlot.m_usState = 0;
    kSlot.m_spModel = nullptr;
    kSlot.m_pkRecord = nullptr;
    kSlot.m_pkResRecord = nullptr;
}

void CAppEquipAppearance::SelectWeaponSet(int32_t iMainHandSlot)
{
    // Stored first, since SetSlotItem attaches only what belongs to the active set. A number other
    // than 4, 6 or 8 is stored too but leaves the hands as they are.
    m_iActiveSet = iMainHandSlot;
    if (iMainHandSlot != 4 && iMainHandSlot != 6 && iMainHandSlot != 8)
        return;
    // A copy rather than a reference: SetSlotItem overwrites the slot, and the copy keeps the
    // model alive meanwhile.
    const Slot kMain = m_akSlots[iMainHandSlot];
    if (kMain.m_spModel)
        SetSlotItem(iMainHandSlot, kMain.m_iKind, kMain.m_usIndex, kMain.m_spModel, kMain.m_usState);
    else
        ClearWeaponNodes();
    const Slot kOff = m_akSlots[iMainHandSlot + 1];
    if (kOff.m_spModel)
        SetSlotItem(iMainHandSlot + 1, kOff.m_iKind, kOff.m_usIndex, kOff.m_spModel, kOff.m_usState);
    else
        RemoveChildren(GetPartNode(NODE_SHIELD));
}

bool CAppEquipAppearance::IsActiveWeaponKind(int32_t iWeaponKind) const
{
    const Slot* pkSlot = GetSlot(m_iActiveSet);
    return pkSlot && pkSlot->m_pkRecord && GetRecordWeaponType(pkSlot->m_iKind, pkSlot->m_pkRecord) == iWeaponKind;
}

void CAppEquipAppearance::SetSlotVisible(int32_t iSlot, bool bVisible)
{
    if (iSlot >= 0 && iSlot < SLOT_COUNT)
        m_akSlots[iSlot].m_bVisible = bVisible;
}

void CAppEquipAppearance::SetSlotState(int32_t iSlot, uint16_t usState)
{
    if (iSlot >= 0 && iSlot < SLOT_COUNT)
        m_akSlots[iSlot].m_usState = usState;
}

void CAppEquipAppearance::SetHandNodeScale(float fScale)
{
    // Relies on the node numbers being consecutive; the range from the right hand to cariad takes
    // in the shield.
    for (int32_t iNode = NODE_R_HAND; iNode <= NODE_CARIAD; ++iNode)
        if (NiNode* pkNode = GetPartNode(iNode))
            pkNode->SetScale(std::fabs(fScale));
}

void CAppEquipAppearance::QueueSlotReload(uint32_t uiActorID, int32_t iPartKind, int32_t iSex, int32_t iSlot,
                                          int32_t iClassIndex, int32_t iDefaultPart)
{
    // An empty or invalid slot has nothing to load, so the caller's default part is attached at
    // once without a command.
    if (iSlot < 0 || iSlot >= SLOT_COUNT || m_akSlots[iSlot].m_usIndex == EMPTY_INDEX)
    {
        SetDefaultPart(iDefaultPart);
        return;
    }
    Slot& kSlot = m_akSlots[iSlot];
    CAppCommandBase* pkCommand = CAppObjectEquipmentServices::Get().CreateEquipCommand(
        uiActorID, iPartKind, kSlot.m_usIndex, iSex, iClassIndex, iSlot, static_cast<int16_t>(kSlot.m_usState));
    if (pkCommand)
    {
        const CAppAvatarActor* pkAvatar = GetAvatarActor();
        if (pkAvatar && pkAvatar->GetObjectID() == uiActorID)
            CAppCommandQueue::GetInstance()->Post(0, pkCommand);
        else
            CAppObjectCommandQueue::GetInstance()->PostLow(pkCommand);
    }
    // From here the slot counts as empty by index until SetSlotItem fills it again, and a second
    // request in between takes the default-part path.
    kSlot.m_usIndex = EMPTY_INDEX;
}
