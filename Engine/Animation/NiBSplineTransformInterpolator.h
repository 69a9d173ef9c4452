// NiBSplineTransformInterpolator: a transform from three B-spline channels: translation (dimension 3), rotation
// (dimension 4, w x y z, normalised after the sum) and scale (dimension 1).
//
// A channel without usable control points keeps its pose part, which may be invalid; an evaluation returns false
// only for a wholly invalid transform. Main thread.
#pragma once

#include "NiBSplineInterpolator.h"
#include "NiQuatTransform.h"

class NiBSplineTransformInterpolator : public NiBSplineInterpolator
{
    NiDeclareTypeRecord(NiBSplineTransformInterpolator, NiBSplineInterpolator)

public:
    enum : std::uint16_t
    {
        TRANSLATION,
        ROTATION,
        SCALE,
    };

    NiBSplineTransformInterpolator() = default;
    NiBSplineTransformInterpolator(NiBSplineData* pkData, std::uint32_t uiTransHandle, std::uint32_t uiRotHandle,
                                   std::uint32_t uiScaleHandle, NiBSplineBasisData* pkBasis);

    const NiQuatTransform& GetPoseValue() const { return m_kValue; }
    void SetPoseValue(const NiQuatTransform& kPose);

    bool EvaluateTransform(float fTime, NiObjectNET* pkTarget, NiQuatTransform& kOut) override;
    bool ProducesTransform() const override { return true; }

    std::uint16_t CountKeyChannels() const override { return 3; }
    std::uint32_t GetChannelDimension(std::uint16_t usChannel) const override;
    bool HoldsPoseOnly(std::uint16_t usChannel) const override;
    std::uint32_t GetControlHandle(std::uint16_t usChannel) const override;
    void SetControlHandle(std::uint32_t uiHandle, std::uint16_t usChannel) override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

protected:
    // The clone's transform part (after the base part).
    void CopyPlainMembers(NiBSplineTransformInterpolator* pkClone, NiCloningProcess& kCloning);

private:
    NiQuatTransform m_kValue;
    std::uint32_t m_auiHandles[3] = {INVALID_HANDLE, INVALID_HANDLE, INVALID_HANDLE};
};
