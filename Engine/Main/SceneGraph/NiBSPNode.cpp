/*
 * Splits two children by a plane held in model space and culls first the child on the camera's
 * side. UpdateWorldTransform carries the model plane into world space and CullContents tests the
 * camera against the result, so a transform update has to come before the cull. Streaming, cloning
 * and comparison handle the model plane alone, because the world plane is derived from it.
 */
#include "NiBSPNode.h"

#include "NiCamera.h"
#include "NiCloningProcess.h"
#include "NiDebugLines.h"
#include "NiFrustumCuller.h"
#include "NiMath.h"
#include "NiObjectStream.h"

namespace
{
const NiCamera* BSPCullCamera(NiFrustumCuller& kCuller)
{
    return kCuller.GetCamera();
}
} // namespace

NiBSPNode::NiBSPNode() : NiNode(2)
{
    // A growth step of zero goes with the fixed pair of slots that CullContents reads, 0 and 1.
    m_kChildren.SetGrowBy(0);
}

NiBSPNode::~NiBSPNode() = default;

void NiBSPNode::UpdateWorldTransform()
{
    NiAVObject::UpdateWorldTransform();
    const NiVector3 kNormal = m_kWorld.m_kRotate * m_kModelPlane.GetNormal();
    m_kWorldPlane.SetNormal(kNormal);
    // A model point p with n.p = c moves to s*R*p + T, so the constant becomes c*s + n'.T. With c
    // = 2, s = 3 and n'.T = 1 it is 7.
    m_kWorldPlane.SetConstant(m_kModelPlane.GetConstant() * m_kWorld.m_fScale +
                              NiVector3::Dot(kNormal, m_kWorld.m_kTranslate));
}

void NiBSPNode::CullContents(NiFrustumCuller& kCuller)
{
    const NiCamera* pkCamera = BSPCullCamera(kCuller);
    // Without a camera the order stays child 0, then child 1.
    bool bNegative = false;
    if (pkCamera)
    {
        const float fSide = m_kWorldPlane.Distance(pkCamera->GetWorldTranslate());
        if (fSide < 0.0f)
            bNegative = true;
        else if (fSide == 0.0f)
            bNegative = m_kWorldPlane.Distance(pkCamera->GetWorldDirection()) < 0.0f;
    }
    // The camera's side is drawn first.
    NiAVObject* pkFirst = GetAt(bNegative ? 1 : 0);
    NiAVObject* pkSecond = GetAt(bNegative ? 0 : 1);
    if (pkFirst)
        pkFirst->Cull(kCuller);
    if (pkSecond)
        pkSecond->Cull(kCuller);
}

void NiBSPNode::TransformBy(const NiMatrix3x3& kRotate, const NiVector3& kTranslate, bool bAtThisNode)
{
    NiNode::TransformBy(kRotate, kTranslate, bAtThisNode);
    // The plane follows the transform the children receive.
    NiMatrix3x3 kChildRotate = kRotate;
    NiVector3 kChildTranslate = kTranslate;
    if (bAtThisNode)
    {
        // Solves s*L*p' + T = R*(s*L*p + T) + t for p', which expresses the change in the
        // children's space while the local transform stays put. The division needs a local scale
        // other than zero.
        const NiMatrix3x3& kL = m_kLocal.m_kRotate;
        const NiVector3& kT = m_kLocal.m_kTranslate;
        const NiMatrix3x3 kLT = kL.Transpose();
        kChildRotate = kLT * (kRotate * kL);
        kChildTranslate = (kLT * (kRotate * kT + kTranslate - kT)) * (1.0f / m_kLocal.m_fScale);
    }
    const NiVector3 kNormal = kChildRotate * m_kModelPlane.GetNormal();
    m_kModelPlane.SetNormal(kNormal);
    m_kModelPlane.SetConstant(NiVector3::Dot(kNormal, kChildTranslate) + m_kModelPlane.GetConstant());
}

void NiBSPNode::ReadFromStream(NiObjectStream& kStream)
{
    NiNode::ReadFromStream(kStream);
    float afPlane[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    kStream.ReadArray(afPlane, 4);
    m_kModelPlane = NiPlane3(NiVector3(afPlane[0], afPlane[1], afPlane[2]), afPlane[3]);
}

void NiBSPNode::WriteToStream(NiObjectStream& kStream)
{
    NiNode::WriteToStream(kStream);
    const NiVector3& kNormal = m_kModelPlane.GetNormal();
    float afPlane[4] = {kNormal.x, kNormal.y, kNormal.z, m_kModelPlane.GetConstant()};
    for (float& fValue : afPlane)
    {
        NiSnapToZero(fValue);
        kStream.WriteValue(fValue);
    }
}

NiObject* NiBSPNode::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiBSPNode;
    CopyMembers(pkClone, kCloning);
    // The world plane is not copied; the clone gets its own from its next UpdateWorldTransform.
    pkClone->m_kModelPlane = m_kModelPlane;
    return pkClone;
}

bool NiBSPNode::EqualsObject(const NiObject* pkObject) const
{
    if (!NiNode::EqualsObject(pkObject))
        return false;
    const NiBSPNode* pkOther = NiCastTo<NiBSPNode>(pkObject);
    return pkOther && m_kModelPlane == pkOther->m_kModelPlane;
}

void NiBSPNode::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiNode::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiBSPNode"));
    pkStrings->Add(m_kModelPlane.GetViewerString("m_kModelPlane"));
    pkStrings->Add(m_kWorldPlane.GetViewerString("m_kWorldPlane"));
}
