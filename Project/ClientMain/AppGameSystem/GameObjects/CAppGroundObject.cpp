/*
 * Gives an item on the ground its pick cube, model and head display. The kind and index stored by
 * AttachModel are used later: CreateHeadInfo checks them against the item names, and MountOnDummy
 * passes the kind on to choose the attach node. A model added under the scene node is followed by
 * an update and a rebuild of its property and effect state.
 */
#include "CAppGroundObject.h"

#include "AppLog.h"
#include "CAppBoundObject.h"
#include "CAppDataTableManager.h"
#include "CAppGroundObjectManager.h"
#include "CAppObjectServices.h"
#include "CAppObjectWorldServices.h"
#include "NiNode.h"

int32_t CAppGroundObject::SetupAt(const NiVector3& kPosition)
{
    const int32_t iPlaced = CAppObjectBase::SetupAt(kPosition);
    // A later placing finds the cube already there and keeps it, so moving the item does not build
    // a second one.
    if (!GetBoundObject())
    {
        auto* pkCube = new CAppGroundBoundObject(this);
        pkCube->Build();
        SetBoundObject(pkCube);
    }
    return iPlaced;
}

void CAppGroundObject::CreateHeadInfo()
{
    // Kind 255 skips the name check and goes straight to the base display.
    if (m_iItemKind != NO_ITEM)
    {
        const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
        if (!pkTables || !pkTables->GetItemName(m_iItemKind, m_usItemIndex))
        {
            WriteLog(" void CAppGroundObject::CreateHeadInfo() : if(!pcItemName)");
            return;
        }
    }
    CAppObjectBase::CreateHeadInfo();
}

NiVector3 CAppGroundObject::GetHeadPosition() const
{
    NiVector3 kHead = GetNode() ? GetNode()->GetTranslate() : NiVector3(0.0f, 0.0f, 0.0f);
    kHead.z += 30.0f;
    return kHead;
}

void CAppGroundObject::AttachModel(NiAVObject* pkModel, int32_t iItemKind, uint16_t usItemIndex)
{
    NiNode* pkNode = GetNode();
    if (pkNode && pkModel)
    {
        pkNode->AddChildNode(pkModel);
        pkNode->Update(CAppObjectWorldServices::Get().GetGlobalTime(), true);
        pkNode->RebuildPropertyState();
        pkNode->RebuildEffectState();
    }
    // Stored even when the node or model is null, so the later steps still see the latest item.
    m_iItemKind = iItemKind;
    m_usItemIndex = usItemIndex;
}

void CAppGroundObject::MountOnDummy()
{
    NiNode* pkNode = GetNode();
    if (!pkNode || pkNode->FindObjectNamed(NiInternedString("g_Dummy01")))
        return;
    NiAVObject* pkModel = pkNode->FindObjectNamed(NiInternedString("GroundModel"));
    if (!NiCastTo<NiNode>(pkModel))
        return;
    // The parent may hold the last reference; without this one RemoveChildNode could delete the
    // model before it is mounted.
    NiRefPtr<NiAVObject> spModel = pkModel;
    NiNode* pkParent = pkModel->GetParent();
    pkParent->RemoveChildNode(pkModel);
    pkParent->Update(CAppObjectWorldServices::Get().GetGlobalTime(), true);
    // If the dummy cannot take the model, the bare model comes back and goes under the node again.
    NiRefPtr<NiAVObject> spMounted = CAppGroundObjectManager::GetInstance()->MountModel(spModel, m_iItemKind);
    pkNode->AddChildNode(spMounted);
    pkNode->Update(CAppObjectWorldServices::Get().GetGlobalTime(), true);
    pkNode->RebuildPropertyState();
    pkNode->RebuildEffectState();
    CAppGroundObjectManager::AttachPointLight(pkNode);
}
