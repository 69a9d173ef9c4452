/*
 * Turns a subtree towards the camera at cull time. The update passes record the time and the
 * controller choice, and the full pass and the cull both end up updating the children: the cull
 * does it again after RotateToCamera has replaced the node's world rotation. Because the facing
 * changes with the camera, the world bound is a sphere about the node that holds the children
 * however they are turned. The low three bits of the flags word hold the mode and bit 3 the
 * controller choice.
 */
#include "NiBillboardNode.h"

#include "NiCamera.h"
#include "NiCloningProcess.h"
#include "NiDebugLines.h"
#include "NiFrustumCuller.h"
#include "NiObjectStream.h"

#include <cmath>

namespace
{
// Files from this version on carry the billboard flags as their own word.
constexpr std::uint32_t BILLBOARD_VERSION_OWN_FLAGS = 0x0A000102;
// Files below this version lack legacy flag bit 13.
constexpr std::uint32_t BILLBOARD_VERSION_BIT13 = 0x04020003;

const NiCamera* BillboardCullCamera(NiFrustumCuller& kCuller)
{
    return kCuller.GetCamera();
}

// Rotates v by fAngle about the unit axis k (right-handed).
NiVector3 BillboardRotateAbout(const NiVector3& kV, const NiVector3& kAxis, float fCos, float fSin)
{
    // Rodrigues' formula, which needs a unit axis. Turning (1,0,0) about (0,0,1) with cosine 0 and
    // sine 1 gives (0,1,0).
    return kV * fCos + NiVector3::Cross(kAxis, kV) * fSin + kAxis * (NiVector3::Dot(kAxis, kV) * (1.0f - fCos));
}
} // namespace

NiBillboardNode::NiBillboardNode()
    : NiNode(0), m_usBillboardFlags(static_cast<std::uint16_t>(ROTATE_ABOUT_UP) | UPDATE_CONTROLLERS_MASK),
      m_fLastUpdateTime(0.0f)
{
}

NiBillboardNode::~NiBillboardNode() = default;

const char* NiBillboardNode::GetModeText(std::uint16_t usMode)
{
    static const char* const s_apcModes[] = {"ALWAYS_FACE_CAMERA", "ROTATE_ABOUT_UP", "RIGID_FACE_CAMERA",
                                             "ALWAYS_FACE_CENTER", "RIGID_FACE_CENTER"};
    // The three mode bits can also hold 5 to 7, which have no text.
    return usMode < 5 ? s_apcModes[usMode] : "";
}

// --- Passes ----------------------------------------------------------------------------------------------------------

void NiBillboardNode::PropagateUpdateDown(float fTime, bool bUpdateControllers)
{
    // The choice and the time are kept so that RotateToCamera can repeat this update for the
    // children during the cull.
    m_usBillboardFlags =
        static_cast<std::uint16_t>(bUpdateControllers ? (m_usBillboardFlags | UPDATE_CONTROLLERS_MASK)
                                                      : (m_usBillboardFlags & ~UPDATE_CONTROLLERS_MASK));
    m_fLastUpdateTime = fTime;
    NiNode::PropagateUpdateDown(fTime, bUpdateControllers);
    RecomputeWorldBound();
}

void NiBillboardNode::PropagateSelectedUpdateDown(float fTime)
{
    // The controller bit is left alone here, so a later cull uses the choice of the last full
    // update or load.
    m_fLastUpdateTime = fTime;
    NiNode::PropagateSelectedUpdateDown(fTime);
    RecomputeWorldBound();
}

void NiBillboardNode::PropagateRigidUpdateDown(float fTime)
{
    m_fLastUpdateTime = fTime;
    NiNode::PropagateRigidUpdateDown(fTime);
    RecomputeWorldBound();
}

void NiBillboardNode::RecomputeWorldBound()
{
    // With no children the previous bound stays as it is.
    if (GetChildCount() == 0)
        return;
    MergeChildBounds();
    // Centred on the node, wide enough for the children in any orientation about it.
    const NiVector3& kTranslate = m_kWorld.m_kTranslate;
    // The farthest point of the merged sphere lies at the centre's distance plus its radius: a
    // centre 3 units away with radius 2 gives 5. Rotation about the node cannot carry a child
    // beyond that.
    const float fRadius = (m_kWorldBound.m_kCenter - kTranslate).Length() + m_kWorldBound.m_fRadius;
    m_kWorldBound = NiBoundSphere(kTranslate, fRadius);
}

void NiBillboardNode::CullContents(NiFrustumCuller& kCuller)
{
    // The turn comes first because it moves the children's world transforms, which the base cull
    // goes on to use.
    RotateToCamera(BillboardCullCamera(kCuller));
    NiNode::CullContents(kCuller);
}

void NiBillboardNode::RotateToCamera(const NiCamera* pkCamera)
{
    if (!pkCamera)
        return;

    // The node's world transform before facing.
    const NiSpatialTransform kWorld = m_pkParent ? m_pkParent->GetWorldTransform() * m_kLocal : m_kLocal;
    // The start is rebuilt from the parent and the local transform, since m_kWorld may still hold
    // the facing of an earlier cull and turns would pile up. For a pure rotation the transpose is
    // the inverse; it brings world vectors into the node's space.
    const NiMatrix3x3 kInvRotate = kWorld.m_kRotate.Transpose();

    NiVector3 kDir = pkCamera->GetWorldDirection();
    NiVector3 kUp = pkCamera->GetWorldUpVector();
    NiVector3 kRight = pkCamera->GetWorldRightVector();
    const NiVector3& kEye = pkCamera->GetWorldTranslate();
    const FaceMode eMode = GetMode();

    NiMatrix3x3 kFacing = NiMatrix3x3::IDENTITY;
    bool bTurn = true;
    NiVector3 kFace = -kDir;
    if (eMode == ALWAYS_FACE_CENTER || eMode == RIGID_FACE_CENTER)
    {
        NiVector3 kToCamera = kEye - kWorld.m_kTranslate;
        // A camera closer than about 0.03 units gives no usable direction, so the facing stays the
        // identity.
        if (kToCamera.SqrLength() < 0.001f)
        {
            bTurn = false;
        }
        else
        {
            kToCamera.Unitize();
            const float fCos = NiVector3::Dot(kToCamera, -kDir);
            // When the two directions nearly agree, their cross product is too short to make an
            // axis, and the camera frame is used unturned.
            if (fCos < 0.999999f)
            {
                // Turn the camera frame so that its backward vector points at the camera from the node.
                NiVector3 kAxis = NiVector3::Cross(-kDir, kToCamera);
                kAxis.Unitize();
                // Rounding can push the squared cosine past 1; the clamp keeps the square root
                // from giving NaN.
                const float fSin = std::sqrt(std::fmax(0.0f, 1.0f - fCos * fCos));
                kUp = BillboardRotateAbout(kUp, kAxis, fCos, fSin);
                kRight = BillboardRotateAbout(kRight, kAxis, fCos, fSin);
                kFace = kToCamera;
            }
        }
    }

    if (bTurn)
    {
        switch (eMode)
        {
        case ALWAYS_FACE_CAMERA:
        case ALWAYS_FACE_CENTER:
        {
            const NiVector3 kF = kInvRotate * kFace;
            const NiVector3 kU = kInvRotate * kUp;
            const NiVector3 kR = kInvRotate * kRight;
            // The y components say how much of the node's up axis shows in the camera's up and
            // right vectors. The columns built from them keep the node's y axis as upright on
            // screen as it can be, so camera roll is cancelled. A length near zero means the view
            // runs along that axis and no upright direction exists.
            const float fC = std::sqrt(kU.y * kU.y + kR.y * kR.y);
            if (fC > 1e-6f)
            {
                const float fInv = 1.0f / fC;
                kFacing.SetColumns((kR * kU.y - kU * kR.y) * fInv, (kU * kU.y + kR * kR.y) * fInv, kF);
            }
            else
            {
                kFacing.SetColumns(-kR, -kU, kF);
            }
            break;
        }
        case ROTATE_ABOUT_UP:
        {
            // Works in the node's own space, where the turn is a rotation about y. A camera at
            // (3,7,4) gives a distance of 5, sine 0.6 and cosine 0.8, so the z axis swings to
            // (0.6,0,0.8) and the height 7 plays no part. A camera on the y axis leaves the facing
            // as the identity.
            NiVector3 kP = kInvRotate * (kEye - kWorld.m_kTranslate);
            if (kWorld.m_fScale != 0.0f)
                kP = kP * (1.0f / kWorld.m_fScale);
            const float fO = std::sqrt(kP.x * kP.x + kP.z * kP.z);
            if (fO >= 1e-12f)
            {
                const float fSin = kP.x / fO;
                const float fCos = kP.z / fO;
                kFacing = NiMatrix3x3(fCos, 0.0f, fSin, 0.0f, 1.0f, 0.0f, -fSin, 0.0f, fCos);
            }
            break;
        }
        case RIGID_FACE_CAMERA:
        case RIGID_FACE_CENTER:
            // Takes over the whole camera frame, roll included.
            kFacing.SetColumns(kInvRotate * kRight, kInvRotate * kUp, kInvRotate * kFace);
            break;
        }
    }

    m_kWorld = kWorld;
    // The facing is expressed in the node's space, so it multiplies on the right.
    m_kWorld.m_kRotate = kWorld.m_kRotate * kFacing;

    const bool bControllers = (m_usBillboardFlags & UPDATE_CONTROLLERS_MASK) != 0;
    const unsigned int uiSize = GetArrayCount();
    for (unsigned int i = 0; i < uiSize; i++)
    {
        // The children are updated directly, as a full update of this node would rebuild its world
        // transform and drop the facing. The stored time keeps them at the moment of the last
        // update.
        if (NiAVObject* pkChild = GetAt(i))
            pkChild->PropagateUpdateDown(m_fLastUpdateTime, bControllers);
    }
}

// --- Streaming -------------------------------------------------------------------------------------------------------

void NiBillboardNode::ReadFromStream(NiObjectStream& kStream)
{
    NiNode::ReadFromStream(kStream);
    if (kStream.GetFileVersion() >= BILLBOARD_VERSION_OWN_FLAGS)
    {
        kStream.ReadValue(m_usBillboardFlags);
    }
    else
    {
        std::uint32_t uiLegacy = kStream.m_usAVObjectLegacyFlags;
        // Moves bits 13 and up by one place to make room for the bit these files lack. 0x2100
        // becomes 0x4100, whose second byte is 0x41: mode 1.
        if (kStream.GetFileVersion() < BILLBOARD_VERSION_BIT13)
            uiLegacy = (uiLegacy & 0x1FFFu) | ((uiLegacy & ~0x1FFFu) << 1);
        m_usBillboardFlags = static_cast<std::uint16_t>((uiLegacy >> 8) & 0xFFu);
    }
    // The controller bit is set after loading, whatever the file held.
    m_usBillboardFlags |= UPDATE_CONTROLLERS_MASK;
}

void NiBillboardNode::WriteToStream(NiObjectStream& kStream)
{
    NiNode::WriteToStream(kStream);
    kStream.WriteValue(m_usBillboardFlags);
}

// --- Cloning, equality, viewer strings -----------------------------------------------------------------------------

NiObject* NiBillboardNode::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiBillboardNode;
    CopyMembers(pkClone, kCloning);
    // The last update time is not copied; the clone starts from 0 until its first update pass.
    pkClone->m_usBillboardFlags = m_usBillboardFlags;
    return pkClone;
}

bool NiBillboardNode::EqualsObject(const NiObject* pkObject) const
{
    if (!NiNode::EqualsObject(pkObject))
        return false;
    const NiBillboardNode* pkOther = NiCastTo<NiBillboardNode>(pkObject);
    // The controller bit is left out, as it changes with the update passes.
    return pkOther && GetMode() == pkOther->GetMode();
}

void NiBillboardNode::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiNode::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiBillboardNode"));
    pkStrings->Add(NiDebugTextLine("m_eMode", GetModeText(GetMode())));
}
