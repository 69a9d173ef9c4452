// NiLODNode: a switch node whose active child is chosen at cull time by its LOD data from the culling camera.
//
// With LOD inactive, or without data, the index stays as the application set it. Main thread.
#pragma once

#include "NiLODData.h"
#include "NiRefPtr.h"
#include "NiSwitchNode.h"

class NiLODNode : public NiSwitchNode
{
    NiDeclareTypeRecord(NiLODNode, NiSwitchNode)

public:
    NiLODNode();
    ~NiLODNode() override;

    NiLODData* GetLODData() const { return m_spLODData; }
    void SetLODData(NiLODData* pkData) { m_spLODData = pkData; }
    bool GetLODActive() const { return m_bLODActive; }
    void SetLODActive(bool bActive) { m_bLODActive = bActive; }

    void UpdateWorldTransform() override;
    void CullContents(NiFrustumCuller& kCuller) override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    NiRefPtr<NiLODData> m_spLODData;
    bool m_bLODActive;
};
