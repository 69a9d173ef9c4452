// NiLookAtInterpolator: turns an object so that one of its axes points at another scene object (the target), with
// optional animated position, roll and scale sources.
//
// The target is a plain pointer, bound at load through its link or later by name (BindNamedTargets), and unbound to
// its name by sub-range copies; it must outlive the interpolator or be unbound first. A loaded target that is not
// part of the loaded scenes (its root is no top-level object of the file) is kept by name only, since nothing would
// keep it alive; saved without its target, the interpolator writes the target's name. The value is computed on every
// call, even at an unchanged time: it depends on where the target is. Main thread.
#pragma once

#include "NiInternedString.h"
#include "NiInterpolator.h"
#include "NiQuatTransform.h"

class NiAVObject;

class NiLookAtInterpolator : public NiInterpolator
{
    NiDeclareTypeRecord(NiLookAtInterpolator, NiInterpolator)

public:
    static constexpr std::uint16_t FLIP = 0x0001;
    static constexpr std::uint16_t AXIS_MASK = 0x0006;
    static constexpr std::uint16_t AXIS_SHIFT = 1;
    enum Axis : std::uint16_t
    {
        X = 0,
        Y = 1,
        Z = 2
    };

    NiLookAtInterpolator();
    // The rotation (columns: the object's axes) that points the flagged axis from kFrom at kAt, or away from it
    // without the flip bit; the up axis is (0, 0, 1), or (0, 1, 0) when looking straight up or down. False, with
    // the identity, when the points lie within a squared distance of 0.001.
    static bool AimRotation(const NiVector3& kFrom, const NiVector3& kAt, std::uint16_t usFlags, NiMatrix3x3& kM);
    // Whether the object's root is a top-level object of the file just loaded (else nothing keeps it alive).
    static bool IsInLoadedScene(const NiAVObject* pkObject, const NiObjectStream& kStream);
    NiLookAtInterpolator(NiAVObject* pkTarget, std::uint16_t usAxis, bool bFlip);

    NiAVObject* GetLookAt() const { return m_pkLookAt; }
    // Sets the target and forgets the stored name.
    void SetLookAt(NiAVObject* pkTarget);
    const NiInternedString& GetLookAtName() const { return m_kLookAtName; }
    std::uint16_t GetFlags() const { return m_usLookAtFlags; }
    bool GetFlip() const { return (m_usLookAtFlags & FLIP) != 0; }
    void SetFlip(bool bFlip);
    std::uint16_t GetAxis() const { return std::uint16_t((m_usLookAtFlags & AXIS_MASK) >> AXIS_SHIFT); }
    void SetAxis(std::uint16_t usAxis);

    NiInterpolator* GetPositionSource() const { return m_spPositionSource; }
    NiInterpolator* GetRollSource() const { return m_spRollSource; }
    NiInterpolator* GetScaleSource() const { return m_spScaleSource; }
    void SetPositionSource(NiInterpolator* pkSource) { m_spPositionSource = pkSource; }
    void SetRollSource(NiInterpolator* pkSource) { m_spRollSource = pkSource; }
    void SetScaleSource(NiInterpolator* pkSource) { m_spScaleSource = pkSource; }
    const NiQuatTransform& GetValue() const { return m_kValue; }

    bool EvaluateTransform(float fTime, NiObjectNET* pkTarget, NiQuatTransform& kOut) override;
    bool ProducesTransform() const override { return true; }
    bool NeedsEveryFrameUpdate() const override { return true; }

    void FoldConstantKeys() override;
    void ComputeTimeSpan(float& fBegin, float& fEnd) const override;
    void CoverTimeSpan(float fStart, float fEnd) override;
    NiRefPtr<NiInterpolator> MakeSubrangeCopy(float fStart, float fEnd) override;
    bool BindNamedTargets(NiAVObjectPalette* pkPalette) override;
    bool UnbindTargetsToNames() override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void FinishClone(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void AfterResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
    void VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const override;
    void DropHeldLinks() override;

private:
    std::uint16_t m_usLookAtFlags = 0;
    NiAVObject* m_pkLookAt = nullptr;
    NiInternedString m_kLookAtName;
    NiQuatTransform m_kValue;
    NiRefPtr<NiInterpolator> m_spPositionSource;
    NiRefPtr<NiInterpolator> m_spRollSource;
    NiRefPtr<NiInterpolator> m_spScaleSource;
};
