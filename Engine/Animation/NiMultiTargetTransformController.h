// NiMultiTargetTransformController: one controller on a character's root that moves many scene objects (the bones)
// through one transform blender per bone, so that a skeleton costs one controller update per frame.
//
// Slot i holds blender i and target i (null: a free slot). The blenders are not streamed: the reader creates them
// empty and the controller sequences refill them. The targets are plain pointers to objects below the controller's
// own target (the root), which owns them; a target outside that subtree is dropped when a file is linked, a target
// is added, and a clone is finished, so that no slot can outlive its bone. Updating writes every target that has the
// selective-update flag (bit 1), without the update gate. Main thread.
#pragma once

#include "NiBlendValueInterpolators.h"
#include "NiInterpController.h"

#include <cstdint>

class NiAVObject;

class NiMultiTargetTransformController : public NiInterpController
{
    NiDeclareTypeRecord(NiMultiTargetTransformController, NiInterpController)

public:
    NiMultiTargetTransformController() = default;
    ~NiMultiTargetTransformController() override;

    // usCount empty blenders (not manager-controlled) and free slots; the old ones are dropped.
    void Allocate(std::uint16_t usCount);
    // Stores the object in the first free slot and sets its bit 7 (force selective transforms); 0xFFFF when no slot
    // is free or the object is not below the controller's target.
    std::uint16_t AddInterpolatorTarget(NiAVObject* pkObject);
    NiAVObject* GetInterpolatorTarget(std::uint16_t usIndex) const;
    // The slot of the object, INVALID_INDEX when it has none.
    std::uint16_t IndexOfTarget(const NiAVObject* pkObject) const;
    NiBlendTransformInterpolator* GetBlender(std::uint16_t usIndex) const;

    void Update(float fTime) override;
    bool ChangesTransforms() const override { return true; }
    bool HasRequiredTarget() const override;

    std::uint16_t CountInterpolators() const override { return m_usNumInterps; }
    // The name of target i.
    const char* InterpolatorIdAt(std::uint16_t usIndex) const override;
    // The first slot whose target's name equals the id exactly.
    std::uint16_t IndexOfInterpolatorId(const char* pcId) const override;
    NiInterpolator* InterpolatorAt(std::uint16_t usIndex) const override;
    // The blenders are fixed: nothing happens.
    void PutInterpolatorAt(NiInterpolator* pkInterp, std::uint16_t usIndex) override;
    // Unless manager-controlled: the union of the blenders' spans (0 and 0 when none has one).
    void RecomputeKeyTimeRange() override;
    // A transform interpolator posed at target i's local transform; null without that target.
    NiRefPtr<NiInterpolator> MakePoseInterpolator(std::uint16_t usIndex) override;
    void RefreshPoseInterpolator(NiInterpolator* pkInterp, std::uint16_t usIndex) override;
    // Blender i itself.
    NiRefPtr<NiBlendInterpolator> MakeBlendInterpolator(std::uint16_t usIndex, bool bManagerControlled,
                                                        bool bAccumulate, float fWeightThreshold,
                                                        std::uint8_t ucArraySize) override;
    void CoverInterpolatorSpans(float fBegin, float fEnd) override;
    bool InterpolatorFits(NiInterpolator* pkInterp, std::uint16_t usIndex) const override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void FinishClone(NiCloningProcess& kCloning) override;
    // The count, then one target link per slot; counts beyond the bytes left fail the load.
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void AfterResolveLinks(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
    void VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const override;
    void DropHeldLinks() override;

private:
    // Whether the object lies strictly below the controller's target.
    bool IsBelowTarget(const NiAVObject* pkObject) const;
    void DropTargetsOutsideTarget();

    NiRefPtr<NiBlendTransformInterpolator>* m_pkBlenders = nullptr;
    NiAVObject** m_ppkTargets = nullptr;
    std::uint16_t m_usNumInterps = 0;
};
