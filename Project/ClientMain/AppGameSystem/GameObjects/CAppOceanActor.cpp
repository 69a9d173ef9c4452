/*
 * Swaps the model under an actor's scene node and lowers that node during a removal at sea.
 * StartSinking records the time and height from which UpdateSinking works, so both need times from
 * the same clock.
 */
#include "CAppOceanActor.h"

#include "NiNode.h"

void CAppOceanActor::SetModel(NiNode* pkModelRoot)
{
    if (!GetNode())
        SetNode(new NiNode(0));
    if (m_pkModelRoot)
        GetNode()->RemoveChildNode(m_pkModelRoot);
    m_pkModelRoot = pkModelRoot;
    if (pkModelRoot)
        GetNode()->AddChildNode(pkModelRoot);
}

void CAppOceanActor::StartSinking(float fTime)
{
    m_bSinking = true;
    m_fSinkStart = fTime;
    m_fSinkStartZ = GetNode() ? GetNode()->GetTranslate().z : 0.0f;
}

bool CAppOceanActor::UpdateSinking(float fTime)
{
    if (!m_bSinking)
        return false;
    const float fElapsed = fTime - m_fSinkStart;
    if (fElapsed > SINK_TIME)
    {
        m_bSinking = false;
        return true;
    }
    if (NiNode* pkNode = GetNode())
    {
        NiVector3 kPosition = pkNode->GetTranslate();
        // Derived from the start height, not the current one, so frame lengths do not add up
        // errors: after 0.5 seconds the node is 42 below its start.
        kPosition.z = m_fSinkStartZ - fElapsed * SINK_SPEED;
        pkNode->SetTranslate(kPosition);
        pkNode->Update(fTime);
    }
    return false;
}
