// NiGeomMorpherController: blends the morph targets of an NiMorphData into the vertex positions of its target
// geometry, one float interpolator (the weight) per target, each an interpolator slot named by the target's name.
//
// Update only marks the shape pending; the geometry runs the morph once just before it is drawn (OnPreDraw), so
// several updates between two draws cost one morph. Targets whose vertex count differs from the geometry's are
// refused: such a controller has no required target and never morphs. Main thread.
#pragma once

#include "NiInterpController.h"
#include "NiMorphData.h"

#include <vector>

class NiGeometryData;

class NiGeomMorpherController : public NiInterpController
{
    NiDeclareTypeRecord(NiGeomMorpherController, NiInterpController)

public:
    static constexpr std::uint16_t UPDATE_NORMALS = 0x0001;
    static constexpr float MIN_WEIGHT = 0.001f;

    struct NiMorphWeight
    {
        NiRefPtr<NiInterpolator> m_spInterpolator;
        float m_fWeight = 0.0f;
    };

    NiGeomMorpherController() = default;

    NiMorphData* GetMorphData() const { return m_spMorphData; }
    // Stores the data and rebuilds the weight slots (no interpolators, weights 0); with bUpdateBound the target
    // geometry's bound is recomputed from the targets.
    void SetMorphData(NiMorphData* pkData, bool bUpdateBound);
    std::uint16_t GetMorphFlags() const { return m_usMorphFlags; }
    void SetMorphFlags(std::uint16_t usFlags) { m_usMorphFlags = usFlags; }
    bool GetAlwaysUpdate() const { return m_bAlwaysUpdate; }
    void SetAlwaysUpdate(bool bAlways) { m_bAlwaysUpdate = bAlways; }
    bool IsPending() const { return m_bPending; }
    float GetWeight(std::uint32_t uiTarget) const
    {
        return uiTarget < m_kWeights.size() ? m_kWeights[uiTarget].m_fWeight : 0.0f;
    }
    // The bound of every target's vertices, stored as the target geometry data's bound.
    void RefreshMorphBound();

    void Update(float fTime) override;
    // The deferred step: blends the targets into the geometry's vertices when a change is pending.
    void OnPreDraw() override;
    void SetTarget(NiObjectNET* pkTarget) override;
    bool ChangesVertexData() const override { return true; }
    bool HasRequiredTarget() const override;

    std::uint16_t CountInterpolators() const override;
    const char* InterpolatorIdAt(std::uint16_t usIndex) const override;
    std::uint16_t IndexOfInterpolatorId(const char* pcId) const override;
    NiInterpolator* InterpolatorAt(std::uint16_t usIndex) const override;
    void PutInterpolatorAt(NiInterpolator* pkInterp, std::uint16_t usIndex) override;
    void RecomputeKeyTimeRange() override;
    NiRefPtr<NiInterpolator> MakePoseInterpolator(std::uint16_t usIndex) override;
    void RefreshPoseInterpolator(NiInterpolator* pkInterp, std::uint16_t usIndex) override;
    NiRefPtr<NiBlendInterpolator> MakeBlendInterpolator(std::uint16_t usIndex, bool bManagerControlled,
                                                        bool bAccumulate, float fWeightThreshold,
                                                        std::uint8_t ucArraySize) override;
    void CoverInterpolatorSpans(float fBegin, float fEnd) override;
    bool InterpolatorFits(NiInterpolator* pkInterp, std::uint16_t usIndex) const override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void FinishClone(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;

private:
    // The target geometry's data when its vertex count matches the targets', else null.
    NiGeometryData* MorphableData() const;

    std::uint16_t m_usMorphFlags = 0;
    NiRefPtr<NiMorphData> m_spMorphData;
    std::vector<NiMorphWeight> m_kWeights;
    bool m_bPending = false;
    bool m_bAlwaysUpdate = false;
    // Weights read from a file, applied once the data is linked.
    std::vector<float> m_kLoadedWeights;
};
