#include "CAppCallbackActor.h"

#include "NiNode.h"

CAppCallbackActor::CAppCallbackActor(AppObjectID uiObjectID, int32_t iTableType) : CAppActorBase(uiObjectID, iTableType)
{
}

CAppCallbackActor::~CAppCallbackActor() = default;

bool CAppCallbackActor::ChangeAction(int32_t iState, int32_t iValue, int32_t iFlag)
{
    SetActionState(iState);
    m_iLastValue = iValue;
    m_iLastFlag = iFlag;
    return true;
}

void CAppCallbackActor::CreateModel(NiNode* pkModelRoot, const char* pcModelText, int32_t /*iA*/, int32_t /*iB*/,
                                    int32_t /*iC*/, int32_t iAppear)
{
    if (!GetNode())
        SetNode(new NiNode(0));
    NiRefPtr<NiNode> spRoot = pkModelRoot ? pkModelRoot : new NiNode(0);
    if (m_pkModelRoot && m_pkModelRoot != spRoot)
        GetNode()->RemoveChildNode(m_pkModelRoot);
    if (m_pkModelRoot != spRoot)
        GetNode()->AddChildNode(spRoot);
    m_pkModelRoot = spRoot;
    m_kModelText = pcModelText ? pcModelText : "";
    m_iAppear = iAppear;
}
