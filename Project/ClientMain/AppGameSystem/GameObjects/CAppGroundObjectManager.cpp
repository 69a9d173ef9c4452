/*
 * Holds ground items in a group keyed by id and builds what is seen of them. CreateDropItem places
 * an object, adds it to the group and registers it; UpdateItemVisual later finds it by id and
 * gives it a money model or, through PlaceItemModel and MountModel, an item model on a dummy
 * clone. The models come as clones from CAppItemModelResourceManager, so turning, naming and
 * reparenting them leaves the stored ones alone.
 */
#include "CAppGroundObjectManager.h"

#include <cmath>
#include <string>

#include "AppItemKind.h"
#include "AppModelFile.h"
#include "CAppActorResourceData.h"
#include "CAppGroundObject.h"
#include "CAppItemModelResourceManager.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectServices.h"
#include "CAppObjectWorldServices.h"
#include "CAppPathManager.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "NiNode.h"

#include <windows.h>

namespace
{
void RefreshNode(NiAVObject* pkNode)
{
    pkNode->Update(CAppObjectWorldServices::Get().GetGlobalTime(), true);
    if (auto* pkAsNode = NiCastTo<NiNode>(pkNode))
    {
        pkAsNode->RebuildPropertyState();
        pkAsNode->RebuildEffectState();
    }
}
} // namespace

CAppGroundObjectManager::CAppGroundObjectManager() : m_kGroup("GroundObjectRoot")
{
    // GetInstance discards the result of new and returns ms_pkInstance, so the constructor has to
    // set it.
    ms_pkInstance = this;
    LoadGroundItemDummy();
}

CAppGroundObjectManager::~CAppGroundObjectManager()
{
    RemoveAll();
    m_spDummy = nullptr;
}

CAppGroundObjectManager* CAppGroundObjectManager::GetInstance()
{
    if (!ms_pkInstance)
        new CAppGroundObjectManager();
    return ms_pkInstance;
}

void CAppGroundObjectManager::LoadGroundItemDummy()
{
    const std::string kPath =
        std::string(g_pkAppPathManager ? g_pkAppPathManager->m_szItemPath : "") + "ground\\g_dummy.nif";
    m_spDummy = AppLoadModelFile(kPath, CAppActorResourceDataManager::GetTextureQuality());
    if (!m_spDummy)
    {
        MessageBoxA(nullptr, "LoadGroundItemDummy() Fail!! ", kPath.c_str(), MB_OK);
        return;
    }
    // The scale is set on the prototype, once, rather than on the clone made for each mount.
    for (const char* pcArms : {"g_arms", "g_arms_s"})
        if (NiAVObject* pkArms = m_spDummy->FindObjectNamed(NiInternedString(pcArms)))
            pkArms->SetScale(0.7f);
}

void CAppGroundObjectManager::AttachToScene(NiNode* pkSceneNode)
{
    if (!pkSceneNode)
        return;
    m_kGroup.AttachTo(pkSceneNode);
    pkSceneNode->Update(CAppObjectWorldServices::Get().GetGlobalTime(), true);
}

bool CAppGroundObjectManager::RemoveObject(AppObjectID uiObjectID)
{
    // Unregistering comes first, so the registry does not keep a pointer to an object the group
    // has just deleted.
    if (CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer())
        pkRegistry->Unregister(uiObjectID);
    return m_kGroup.RemoveAndDelete(uiObjectID);
}

NiRefPtr<NiAVObject> CAppGroundObjectManager::CloneDummy() const
{
    return AppCloneModel(m_spDummy);
}

NiRefPtr<NiAVObject> CAppGroundObjectManager::MountModel(NiAVObject* pkModel, int32_t iItemKind)
{
    // Keeps the model alive while it is taken from its parent below, since that parent may hold
    // the only other reference.
    NiRefPtr<NiAVObject> spModel = pkModel;
    NiRefPtr<NiAVObject> spDummy = CloneDummy();
    const bool bCentred = iItemKind == item_tbl_knife || iItemKind == item_tbl_gun || iItemKind == item_tbl_shield;
    const char* pcAttach = iItemKind == item_tbl_shield ? "g_arms_s" : bCentred ? "g_arms" : "g_armor";
    auto* pkAttach = spDummy ? NiCastTo<NiNode>(spDummy->FindObjectNamed(NiInternedString(pcAttach))) : nullptr;
    // Callers can attach the result in either case: a bare model is returned as it came, still
    // under any parent it had, and a null model stays null, which AttachModel skips.
    if (!pkAttach || !spModel)
        return spModel;
    if (bCentred)
    {
        // Updated on its own, the model's world bound lies in its own frame: its centre moves to the attach node.
        if (spModel->GetParent())
            spModel->GetParent()->RemoveChildNode(spModel);
        spModel->Update(CAppObjectWorldServices::Get().GetGlobalTime(), true);
        // PlaceItemModel sets the yaw before mounting, so this is the centre of the already turned
        // model. A centre of (2, 0, 5) gives a translation of (-2, 0, -5).
        const NiVector3 kCentre = spModel->GetWorldBound().m_kCenter;
        spModel->SetTranslate(NiVector3(-kCentre.x, -kCentre.y, -kCentre.z));
    }
    pkAttach->AddChildNode(spModel);
    RefreshNode(pkAttach);
    return spDummy;
}

void CAppGroundObjectManager::PlaceItemModel(CAppGroundObject* pkObject, int32_t iItemKind, uint16_t usItemIndex,
                                             bool bUseDummy)
{
    if (!pkObject)
        return;
    CAppItemModelResourceManager* pkCache = CAppItemModelResourceManager::GetInstance();
    NiRefPtr<NiAVObject> spModel;
    // Kinds from knife to shield show the equipment model of class 2 and sex 0, or the default
    // ground model when there is none. The other kinds have a ground model of their own.
    if (iItemKind >= item_tbl_knife && iItemKind <= item_tbl_shield)
    {
        spModel = pkCache->GetEquipModel(2, 0, iItemKind, usItemIndex);
        if (!spModel)
            spModel = pkCache->GetDefaultGroundModel();
    }
    else
        spModel = pkCache->GetGroundItemModel(false, iItemKind, usItemIndex);
    if (!spModel)
        return;
    // The yaw moves on only when a model was found. It restarts at 0 instead of carrying the
    // remainder: from 0, 125 steps reach about 6.25, and the next, about 6.30, passes the full
    // turn and becomes 0.
    m_fYaw += YAW_STEP;
    if (m_fYaw >= FULL_TURN)
        m_fYaw = 0.0f;
    const float fCos = std::cos(m_fYaw);
    const float fSin = std::sin(m_fYaw);
    spModel->SetRotate(NiMatrix3x3(fCos, fSin, 0.0f, -fSin, fCos, 0.0f, 0.0f, 0.0f, 1.0f));
    // CAppGroundObject::MountOnDummy looks the model up by this name, so a model placed without
    // the dummy can still be mounted later.
    spModel->SetName("GroundModel");
    spModel->Update(CAppObjectWorldServices::Get().GetGlobalTime(), true);
    NiRefPtr<NiAVObject> spAttach = bUseDummy ? MountModel(spModel, iItemKind) : spModel;
    pkObject->AttachModel(spAttach, iItemKind, usItemIndex);
    AttachPointLight(pkObject->GetNode());
}

void CAppGroundObjectManager::UpdateItemVisual(AppObjectID uiObjectID, int32_t iItemKind, uint16_t usItemIndex,
                                               bool bMoney)
{
    CAppObjectBase* pkObject = Find(uiObjectID);
    // The group stores base pointers, so the type is checked before the static_cast below.
    if (!pkObject || !NiIsKindOf(CAppGroundObject::ms_kTypeRecord, pkObject))
        return;
    auto* pkGround = static_cast<CAppGroundObject*>(pkObject);
    if (!bMoney)
    {
        PlaceItemModel(pkGround, iItemKind, usItemIndex, true);
        return;
    }
    // With the money flag set, the kind and index passed here are ignored; the item's real pair is
    // stored by AttachModel below.
    NiRefPtr<NiAVObject> spMoney = CAppItemModelResourceManager::GetInstance()->GetGroundItemModel(true, 0, 0);
    if (!spMoney)
        return;
    AttachPointLight(spMoney);
    pkGround->AttachModel(spMoney, iItemKind, usItemIndex);
}

void CAppGroundObjectManager::ApplyDropItemInfo(AppObjectID uiObjectID, int32_t iItemKind, uint16_t usItemIndex,
                                                uint32_t uiMoney)
{
    UpdateItemVisual(uiObjectID, iItemKind, usItemIndex, iItemKind == CAppGroundObject::NO_ITEM || uiMoney != 0);
}

CAppGroundObject* CAppGroundObjectManager::CreateDropItem(AppObjectID uiObjectID, const NiVector3& kPosition)
{
    if (Find(uiObjectID))
        return nullptr;
    auto* pkGround = new CAppGroundObject(uiObjectID, obj_tbl_dropitem);
    pkGround->SetupAt(kPosition);
    // The group owns the object only once Add succeeds. Until then it belongs to this method,
    // which deletes it on failure, and it is registered only afterwards so that a refused object
    // never enters the registry.
    if (!Add(pkGround))
    {
        delete pkGround;
        return nullptr;
    }
    CAppObjectRegistry::GetInstance()->Register(uiObjectID, pkGround);
    return pkGround;
}

void CAppGroundObjectManager::AttachPointLight(NiAVObject* pkNode)
{
    // Without a scene manager, a current scene or a node, nothing is lit and the caller carries
    // on.
    CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    CAppSceneBase* pkScene = pkScenes ? pkScenes->GetCurrentScene() : nullptr;
    if (pkScene && pkNode)
        pkScene->AttachPointLight(pkNode);
}
