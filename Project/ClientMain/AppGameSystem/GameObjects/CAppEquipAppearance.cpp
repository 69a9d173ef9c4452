#include "CAppEquipAppearance.h"

#include "CAppAppearanceTables.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"

namespace
{
const char* const s_apcPartNodes[CAppEquipAppearance::PART_NODE_COUNT] = {
    "hair",          "face",   "upper",         "lower",  "glove",  "shoes", "R_hand",
    "R_hand_pistol", "L_hand", "L_hand_pistol", "shield", "cariad", "robe"};

NiAVObject* FindNamed(NiNode* pkRoot, const char* pcName)
{
    return pkRoot ? pkRoot->FindObjectNamed(NiInternedString(pcName)) : nullptr;
}

// The object's material gets ambient and diffuse colour kColor: a copy of its own (the prototype's stays as it is),
// or a new one when it has none.
void ColorMaterial(NiAVObject* pkObject, const NiColor& kColor)
{
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    if (NiRefPtr<NiProperty> spOld = pkObject->RemoveRenderPropertyOfType(NiProperty::MATERIAL))
    {
        if (NiRefPtr<NiObject> spCopy = spOld->Clone())
            if (auto* pkCopy = NiCastTo<NiMaterialProperty>(spCopy.Get()))
                spMaterial = pkCopy;
    }
    spMaterial->SetAmbientColor(kColor);
    spMaterial->SetDiffuseColor(kColor);
    pkObject->AddRenderProperty(spMaterial);
    pkObject->RebuildPropertyState();
}
} // namespace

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
        NiNode* pkNode = NiCastTo<NiNode>(FindNamed(pkRoot, s_apcPartNodes[i]));
        if (!pkNode)
        {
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

bool CAppEquipAppearance::SetHairColor(int32_t iClass, int32_t iSex, int32_t iColor)
{
    const CAppAppearanceTables::ColorEntry* pkEntry = CAppAppearanceTables::Get().GetHairColor(iClass, iSex, iColor);
    NiNode* pkHair = GetPartNode(NODE_HAIR);
    if (!pkEntry || !pkHair)
        return false;
    if (NiAVObject* pkMesh = FindNamed(pkHair, "hair:0"))
    {
        NiRefPtr<NiProperty> spOld = pkMesh->RemoveRenderPropertyOfType(NiProperty::MATERIAL);
        NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
        spMaterial->SetAmbientColor(pkEntry->m_kColor);
        spMaterial->SetDiffuseColor(pkEntry->m_kColor);
        pkMesh->AddRenderProperty(spMaterial);
        pkMesh->RebuildPropertyState();
        return true;
    }
    NiNode* pkNamed = NiCastTo<NiNode>(FindNamed(pkHair, "hair"));
    NiAVObject* pkFirst = pkNamed ? pkNamed->GetAt(0) : nullptr;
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
        if (NiAVObject* pkMesh = FindNamed(pkFace, pcMesh))
            ColorMaterial(pkMesh, pkEntry->m_kColor);
    }
    return true;
}

void CAppEquipAppearance::SetSlotItem(int32_t iSlot, int32_t iKind, int32_t iIndex, int32_t iModel, int32_t iState)
{
    if (iSlot < 0 || iSlot >= SLOT_COUNT)
        return;
    Slot& kSlot = m_akSlots[iSlot];
    kSlot.m_iKind = iKind;
    kSlot.m_iIndex = iIndex;
    kSlot.m_iModel = iModel;
    kSlot.m_iState = iState;
}

void CAppEquipAppearance::RemoveSlotItem(int32_t iSlot)
{
    if (iSlot >= 0 && iSlot < SLOT_COUNT)
        m_akSlots[iSlot] = Slot{-1, -1, 0, 0, m_akSlots[iSlot].m_bVisible};
}

void CAppEquipAppearance::SetSlotVisible(int32_t iSlot, bool bVisible)
{
    if (iSlot >= 0 && iSlot < SLOT_COUNT)
        m_akSlots[iSlot].m_bVisible = bVisible;
}

void CAppEquipAppearance::ResetDefaultBody()
{
    for (Slot& kSlot : m_akSlots)
        kSlot = Slot();
}
