// NiBSPNode: a node that splits space by a plane and culls its two children front to back as seen from the
// camera. Child 0 lies on the positive side of the plane, child 1 on the negative side. Main thread.
#pragma once

#include "NiNode.h"
#include "NiPlane3.h"

class NiBSPNode : public NiNode
{
    NiDeclareTypeRecord(NiBSPNode, NiNode)

public:
    NiBSPNode();
    ~NiBSPNode() override;

    const NiPlane3& GetModelPlane() const { return m_kModelPlane; }
    void SetModelPlane(const NiPlane3& kPlane) { m_kModelPlane = kPlane; }
    const NiPlane3& GetWorldPlane() const { return m_kWorldPlane; }

    void UpdateWorldTransform() override;
    void CullContents(NiFrustumCuller& kCuller) override;
    void TransformBy(const NiMatrix3x3& kRotate, const NiVector3& kTranslate, bool bAtThisNode) override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    NiPlane3 m_kModelPlane;
    NiPlane3 m_kWorldPlane;
};
