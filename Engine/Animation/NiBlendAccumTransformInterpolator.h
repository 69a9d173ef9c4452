// NiBlendAccumTransformInterpolator: the blend interpolator of a character's accumulation root. It keeps an
// accumulated transform and adds to it the motion each source made since its previous sample, so a looping walk
// keeps moving forward when its clip wraps and a transition adds both clips' motion.
//
// One source (single mode): the output is the accumulated transform composed with the source's value, and each
// wrap adds the source's whole-cycle motion once. Two or more (multi mode): the per-sample deltas of the sources
// are blended and combined into the accumulated transform. Switching between the modes bakes the outgoing single
// source's value into the accumulated transform so the output does not jump. Main thread only.
#pragma once

#include "NiBlendInterpolator.h"
#include "NiQuatTransform.h"

class NiBlendAccumTransformInterpolator : public NiBlendInterpolator
{
    NiDeclareTypeRecord(NiBlendAccumTransformInterpolator, NiBlendInterpolator)

public:
    struct NiAccumRecord
    {
        void Reset() { *this = NiAccumRecord(); }

        float m_fRecordTime = -FLT_MAX;
        NiQuatTransform m_kLastPose;
        NiQuatTransform m_kDeltaPose;
        NiMatrix3x3 m_kFrameRotation = NiMatrix3x3::IDENTITY;
    };

    NiBlendAccumTransformInterpolator() = default;
    NiBlendAccumTransformInterpolator(bool bManagerControlled, float fWeightThreshold, std::uint8_t ucArraySize);
    ~NiBlendAccumTransformInterpolator() override;

    bool EvaluateTransform(float fTime, NiObjectNET* pkTarget, NiQuatTransform& kOut) override;
    bool ProducesTransform() const override { return true; }
    bool AcceptsInterpolator(NiInterpolator* pkInterp) const override { return pkInterp->ProducesTransform(); }

    std::uint8_t InsertEntry(NiInterpolator* pkInterp, float fWeight, std::int8_t cPriority, float fEase) override;
    NiRefPtr<NiInterpolator> ExtractEntry(std::uint8_t ucIndex) override;
    bool GrowEntries() override;
    // The accumulated transform, composed with the single source's last value when there is one; false while it is
    // wholly invalid.
    bool GetAccumulatedPose(NiQuatTransform& kOut) const;
    const NiQuatTransform& GetAccumTransform() const { return m_kAccumPose; }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    void ResizeRecords(std::uint32_t uiOldSize);
    void BakeSingleSource();
    bool EvaluateSingle(float fTime, NiObjectNET* pkTarget, NiQuatTransform& kOut);
    void UpdateRecord(std::uint8_t ucIndex, float fTime, NiObjectNET* pkTarget);
    NiMatrix3x3 FrameRotation(const NiQuatTransform& kPose) const;

    NiQuatTransform m_kAccumPose;
    NiAccumRecord* m_pkAccumRecords = nullptr;
    std::uint8_t m_bRebase = 0;
};
