// NiBillboardNode: a node that turns its subtree towards the camera of each cull that reaches it.
//
// The facing is applied to the node's world transform at cull time and pushed down to the children; the world
// bound is widened to hold the children in any orientation about the node. Main thread.
#pragma once

#include "NiNode.h"

#include <cstdint>

class NiCamera;

class NiBillboardNode : public NiNode
{
    NiDeclareTypeRecord(NiBillboardNode, NiNode)

public:
    enum FaceMode : std::uint16_t
    {
        ALWAYS_FACE_CAMERA = 0,
        ROTATE_ABOUT_UP = 1,
        RIGID_FACE_CAMERA = 2,
        ALWAYS_FACE_CENTER = 3,
        RIGID_FACE_CENTER = 4,
    };

    enum : std::uint16_t
    {
        FACE_MODE_MASK = 0x0007,
        UPDATE_CONTROLLERS_MASK = 0x0008,
    };

    NiBillboardNode();
    ~NiBillboardNode() override;

    FaceMode GetMode() const { return static_cast<FaceMode>(m_usBillboardFlags & FACE_MODE_MASK); }
    void SetMode(FaceMode eMode)
    {
        m_usBillboardFlags = static_cast<std::uint16_t>((m_usBillboardFlags & ~FACE_MODE_MASK) |
                                                        (static_cast<std::uint16_t>(eMode) & FACE_MODE_MASK));
    }
    std::uint16_t GetBillboardFlags() const { return m_usBillboardFlags; }
    float GetLastUpdateTime() const { return m_fLastUpdateTime; }

    // Turns the node towards the camera (world transform of the node, then its subtree).
    void RotateToCamera(const NiCamera* pkCamera);

    void PropagateUpdateDown(float fTime, bool bUpdateControllers) override;
    void PropagateSelectedUpdateDown(float fTime) override;
    void PropagateRigidUpdateDown(float fTime) override;
    void RecomputeWorldBound() override;
    void CullContents(NiFrustumCuller& kCuller) override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

    // The viewer text of a mode, "" for values outside the table.
    static const char* GetModeText(std::uint16_t usMode);

private:
    std::uint16_t m_usBillboardFlags;
    float m_fLastUpdateTime;
};
