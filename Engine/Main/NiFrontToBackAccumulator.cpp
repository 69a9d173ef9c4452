#include "NiFrontToBackAccumulator.h"

#include <algorithm>

NiFrontToBackAccumulator::NiFrontToBackAccumulator() = default;

NiFrontToBackAccumulator::~NiFrontToBackAccumulator() = default;

NiObject* NiFrontToBackAccumulator::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiFrontToBackAccumulator;
    NiAccumulator::CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiFrontToBackAccumulator::SortByDepth()
{
    // The base sorts by ascending depth; the reversed order puts the largest depth first.
    SortListedByDepth(false);
    std::reverse(m_ppkItems, m_ppkItems + m_uiNumItems);
    std::reverse(m_pfDepths, m_pfDepths + m_uiNumItems);
}
