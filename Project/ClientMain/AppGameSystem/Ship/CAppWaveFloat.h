// CAppWaveFloat: keeps a sea actor's visible model at the water surface: each update the target node (the model
// root) is lifted to the water height measured under the model node (the actor's scene node), which keeps the
// logical position. Embedded in every ship; main thread.
#pragma once

#include "NiNode.h"
#include "NiRefPtr.h"

class CAppWaveFloat
{
public:
    // The model node is held; the target node is not (it is a child of the model node).
    void SetNodes(NiNode* pkModelNode, NiNode* pkTarget)
    {
        m_spModelNode = pkModelNode;
        m_pkTarget = pkTarget;
    }
    void SetEnabled(bool bOn) { m_bEnabled = bOn; }
    bool IsEnabled() const { return m_bEnabled; }
    void Update(float fTime);
    void Release() { m_spModelNode = nullptr; }

private:
    NiRefPtr<NiNode> m_spModelNode;
    NiNode* m_pkTarget = nullptr;
    bool m_bEnabled = true;
};
