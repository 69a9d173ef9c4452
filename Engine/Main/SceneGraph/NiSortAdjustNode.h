// NiSortAdjustNode: marks the geometry its subtree adds to the visible set so that the alpha accumulator draws it
// at once instead of sorting it (mode SORTING_OFF), or clears that mark (any other mode). Main thread.
#pragma once

#include "NiNode.h"

#include <cstdint>

class NiSortAdjustNode : public NiNode
{
    NiDeclareTypeRecord(NiSortAdjustNode, NiNode)

public:
    enum SortingMode : std::int32_t
    {
        SORTING_INHERIT = 0,
        SORTING_OFF = 1,
    };

    NiSortAdjustNode();
    ~NiSortAdjustNode() override;

    SortingMode GetSortingMode() const { return m_eSortingMode; }
    void SetSortingMode(SortingMode eMode) { m_eSortingMode = eMode; }

    void CullContents(NiFrustumCuller& kCuller) override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    SortingMode m_eSortingMode;
};
