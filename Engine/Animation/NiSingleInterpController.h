// NiSingleInterpController: an interpolator controller with exactly one interpolator (index 0, bound by any id).
//
// The controller holds its interpolator (reference-counted); a clone gets a clone of it. Files older than
// 10.1.0.104 link keyframe data instead: the concrete classes that had such a link read it and turn it into a
// key-based interpolator over that data in their link step (AdoptLegacyInterpolator). Main thread.
#pragma once

#include "NiInterpController.h"
#include "NiInterpolator.h"

#include <cstdint>

class NiSingleInterpController : public NiInterpController
{
    NiDeclareTypeRecord(NiSingleInterpController, NiInterpController)

public:
    NiInterpolator* GetInterpolator() const { return m_spInterpolator; }
    void SetInterpolator(NiInterpolator* pkInterp) { m_spInterpolator = pkInterp; }

    std::uint16_t CountInterpolators() const override { return 1; }
    const char* InterpolatorIdAt(std::uint16_t) const override { return nullptr; }
    std::uint16_t IndexOfInterpolatorId(const char*) const override { return 0; }
    NiInterpolator* InterpolatorAt(std::uint16_t) const override { return m_spInterpolator; }
    void PutInterpolatorAt(NiInterpolator* pkInterp, std::uint16_t) override { m_spInterpolator = pkInterp; }
    // Unless manager-controlled: the interpolator's time span (0 and 0 without an interpolator).
    void RecomputeKeyTimeRange() override;
    void CoverInterpolatorSpans(float fBegin, float fEnd) override;

    bool HasRequiredTarget() const override { return TargetFits(m_pkTarget); }
    // Whether the controller can animate that object.
    virtual bool TargetFits(NiObjectNET* pkTarget) const = 0;

    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
    void FinishClone(NiCloningProcess& kCloning) override;
    void VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const override;
    void DropHeldLinks() override;

protected:
    NiSingleInterpController() = default;

    // The NiSingleInterpController part of a concrete class's MakeCloneCopy: the time-controller part and a clone
    // of the interpolator made in the same cloning process.
    void CopyMembers(NiSingleInterpController* pkClone, NiCloningProcess& kCloning);
    // A file older than 10.1.0.104 linked keyframe data: the key-based interpolator made over it (null when the
    // link named nothing of the right kind) becomes the interpolator, its constant keys folded into a pose.
    void AdoptLegacyInterpolator(NiInterpolator* pkInterp);

    NiRefPtr<NiInterpolator> m_spInterpolator;
};
