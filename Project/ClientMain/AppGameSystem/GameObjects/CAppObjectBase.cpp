#include "CAppObjectBase.h"

#include "CAppActorHeadInfo.h"
#include "CAppNameColorTable.h"
#include "CAppShipBase.h"
#include "NiNode.h"

CAppObjectBase::CAppObjectBase(AppObjectID uiObjectID, int32_t iTableType)
    : m_uiObjectID(uiObjectID), m_iTableType(iTableType)
{
}

CAppObjectBase::~CAppObjectBase()
{
    delete m_pkHeadInfo;
}

void CAppObjectBase::ReleaseVisuals()
{
    if (m_spNode && m_spNode->GetParent())
        m_spNode->GetParent()->RemoveChildNode(m_spNode);
}

int32_t CAppObjectBase::SetupAt(const NiVector3& kPosition)
{
    if (!m_spNode)
        m_spNode = new NiNode(0);
    m_spNode->SetTranslate(kPosition);
    return 1;
}

void CAppObjectBase::Update(float fTime, float /*fElapsed*/)
{
    ++m_uiUpdateCount;
    if (m_spNode)
        m_spNode->Update(fTime, true);
}

void CAppObjectBase::SetCulled(bool bCulled)
{
    if (m_spNode)
        m_spNode->SetAppCulled(bCulled);
}

void CAppObjectBase::SetObjectID(AppObjectID uiObjectID)
{
    m_uiObjectID = uiObjectID;
}

void CAppObjectBase::SetPosition(const NiVector3& kPosition)
{
    if (m_spNode)
        m_spNode->SetTranslate(kPosition);
}

void CAppObjectBase::SetName(const char* pcName)
{
    m_kName = pcName ? pcName : "";
    if (m_pkHeadInfo)
        m_pkHeadInfo->SetNameText(m_kName.c_str(), CAppNameColorTable::GetInstance().GetColor(GetNameColorIndex()));
}

void CAppObjectBase::SetNode(NiNode* pkNode)
{
    m_spNode = pkNode;
}

void CAppObjectBase::CreateHeadInfo()
{
    delete m_pkHeadInfo;
    m_pkHeadInfo = new CAppActorHeadInfo(this);
    const CAppNameColorTable& kColors = CAppNameColorTable::GetInstance();
    m_pkHeadInfo->SetNameText(m_kName.c_str(), kColors.GetColor(GetNameColorIndex()));
    kColors.ApplyNameOptions(this);
}

void CAppObjectBase::UpdateHead(float fFrameTime, NiCamera* pkCamera, const NiVector3& kViewer, uint32_t uiScreenWidth,
                                uint32_t uiScreenHeight)
{
    if (m_pkHeadInfo)
        m_pkHeadInfo->Update(fFrameTime, GetHeadPosition(), kViewer, pkCamera, uiScreenWidth, uiScreenHeight);
}

NiVector3 CAppObjectBase::GetHeadPosition() const
{
    NiVector3 kHead = m_spNode ? m_spNode->GetWorldTranslate() : NiVector3(0.0f, 0.0f, 0.0f);
    kHead.z += m_fHeadHeight;
    return kHead;
}

int32_t CAppObjectBase::GetNameColorIndex() const
{
    switch (m_iTableType)
    {
    case obj_tbl_player:
        return 0;
    case obj_tbl_monster:
        return 4;
    case obj_tbl_pet:
        return 18;
    case obj_tbl_merchant:
    case obj_tbl_guard:
    case obj_tbl_citizen:
    case obj_tbl_gwobject:
        return 2;
    default:
        return 5;
    }
}

void CAppObjectBase::SetMaxHP(int32_t iMaxHP)
{
    m_iMaxHP = iMaxHP;
    if (m_pkHeadInfo)
        m_pkHeadInfo->SetHPBar(m_iHP, m_iMaxHP);
}

void CAppObjectBase::SetMaxMP(int32_t iMaxMP)
{
    m_iMaxMP = iMaxMP;
    if (m_pkHeadInfo)
        m_pkHeadInfo->SetMPBar(m_iMP, m_iMaxMP);
}

void CAppObjectBase::SetMP(int32_t iMP)
{
    m_iMP = iMP;
    if (m_pkHeadInfo)
        m_pkHeadInfo->SetMPBar(m_iMP, m_iMaxMP);
}

void CAppObjectBase::ApplyHPChange(const CAppHPChange& kChange)
{
    if (kChange.m_iKind == 5 || kChange.m_iKind == 11)
        return;
    m_iHP = kChange.m_iNewHP;
    if (m_pkHeadInfo)
        m_pkHeadInfo->SetHPBar(m_iHP, m_iMaxHP);
}

bool CAppObjectBase::IsDead(const CAppObjectBase* pkObject)
{
    return pkObject && pkObject->TestFlags(OBJ_STATE_DEAD);
}

bool CAppObjectBase::IsNotDead(const CAppObjectBase* pkObject)
{
    return !pkObject || !pkObject->TestFlags(OBJ_STATE_DEAD);
}

bool CAppObjectBase::IsShip(const CAppObjectBase* pkObject)
{
    return NiIsKindOf(CAppShipBase::ms_kTypeRecord, pkObject);
}
