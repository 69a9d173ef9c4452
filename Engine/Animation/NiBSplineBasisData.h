// NiBSplineBasisData: the clamped uniform cubic basis for n control points, with a one-entry cache of the last
// evaluation.
//
// ComputeWeights turns a normalised time t (0 at the first control point, 1 at the last) into the four weights of
// the control points first .. first + 3. Times outside [0, 1] extend the first or the last segment. The cache makes
// evaluation change the object: one basis must not be evaluated from two threads at once, which is why the clones
// of an interpolator own a copy of their basis. A basis of fewer than four control points has no weights
// (IsUsable answers false and ComputeWeights does nothing). Main thread.
#pragma once

#include "NiObject.h"

#include <cstdint>

class NiBSplineBasisData : public NiObject
{
    NiDeclareTypeRecord(NiBSplineBasisData, NiObject)

public:
    NiBSplineBasisData() = default;
    explicit NiBSplineBasisData(std::uint32_t uiControlPoints) : m_uiControlPoints(uiControlPoints) {}
    NiBSplineBasisData(const NiBSplineBasisData& kOther);
    NiBSplineBasisData& operator=(const NiBSplineBasisData&) = delete;

    std::uint32_t GetNumControlPoints() const { return m_uiControlPoints; }
    void SetNumControlPoints(std::uint32_t uiControlPoints);
    bool IsUsable() const { return m_uiControlPoints >= 4; }

    // Fills the four weights for t and answers the first control point index (the last is that plus 3); a t whose
    // bits equal the last one's reuses the cached weights. Call only on a usable basis.
    std::uint32_t ComputeWeights(float fT);
    const float* GetWeights() const { return m_afWeights; }
    std::uint32_t GetLastFirstIndex() const { return m_uiLastFirst; }
    std::uint32_t GetLastLastIndex() const { return m_uiLastLast; }

    // Debug read-back: how many evaluations computed weights (cache misses).
    std::uint32_t GetWeightComputations() const { return m_uiComputations; }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    std::uint32_t m_uiControlPoints = 0;
    float m_afWeights[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_fLastT = -1.0f;
    std::uint32_t m_uiLastFirst = 0;
    std::uint32_t m_uiLastLast = 3;
    std::uint32_t m_uiComputations = 0;
};
