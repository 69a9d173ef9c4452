// NiBoneLODController: switches a skinned character between levels of detail of its skeleton. At level n the
// bones of groups below n stop being updated (selective-update bit cleared), every switching shape is hidden and
// the shapes of skin group n are shown with that group's skin instances. Level -1 turns every group off.
//
// It lives on the character's root node. Bones and shapes are plain pointers into the root's subtree (the root
// owns them); any that a file or a clone puts outside the subtree is dropped, so that none can outlive its object.
// The skin instances are held by reference. The level stored in a file is applied after loading and after
// cloning; the engine-wide level setting stays off (-1) in this client. Main thread.
#pragma once

#include "NiSkinInstance.h"
#include "NiTimeController.h"

#include <vector>

class NiGeometry;
class NiNode;

class NiBoneLODController : public NiTimeController
{
    NiDeclareTypeRecord(NiBoneLODController, NiTimeController)

public:
    struct SkinPair
    {
        NiGeometry* pkShape = nullptr;
        NiRefPtr<NiSkinInstance> spSkin;
    };

    NiBoneLODController() = default;
    ~NiBoneLODController() override;

    std::int32_t GetLOD() const { return m_iLOD; }
    std::uint32_t GetNumberOfLODs() const { return m_uiNumLODs; }
    // Refused (false) without levels, for the current level, and outside -1 and [0, count).
    bool SetLOD(std::int32_t iLOD);

    // Building a controller in code: the number of levels, the bones of group i (updated while the level is at most
    // i), the shape and skin to show at level i, and the shapes that take part in the switching.
    void SetNumberOfLODs(std::uint32_t uiCount) { m_uiNumLODs = uiCount; }
    void AddBone(std::uint32_t uiGroup, NiNode* pkBone);
    void AddSkin(std::uint32_t uiGroup, NiGeometry* pkShape, NiSkinInstance* pkSkin);
    void AddSwitchingShape(NiGeometry* pkShape);
    std::uint32_t GetBoneGroupCount() const { return std::uint32_t(m_kBoneGroups.size()); }
    const std::vector<NiNode*>& GetBoneGroup(std::uint32_t uiGroup) const { return m_kBoneGroups[uiGroup]; }

    // The engine-wide level that Update applies when not -1.
    static std::int32_t GetGlobalLOD() { return ms_iGlobalLOD; }

    void Update(float fTime) override;
    bool HasRequiredTarget() const override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void FinishClone(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void AfterResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
    void DropHeldLinks() override;

private:
    // Bones and shapes outside the target's subtree (or all of them without a target) are forgotten.
    void DropObjectsOutsideTarget();
    // Applies the stored level anew (after a load or a clone).
    void ReapplyLOD();

    std::int32_t m_iLOD = -1;
    std::uint32_t m_uiNumLODs = 0;
    std::vector<std::vector<NiNode*>> m_kBoneGroups;
    std::vector<std::vector<SkinPair>> m_kSkinGroups;
    std::vector<NiGeometry*> m_kSkinShapes;

    static std::int32_t ms_iGlobalLOD;
};
