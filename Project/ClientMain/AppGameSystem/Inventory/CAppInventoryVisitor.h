// CAppInventoryVisitor: what CAppInventorySystem::ForEachBagItem calls with each occupied bag slot's item; a true
// answer stops the visit.
#pragma once

class CAppItemBase;

class CAppInventoryVisitor
{
public:
    virtual ~CAppInventoryVisitor() = default;
    virtual bool Test(CAppItemBase* pkItem) = 0;
};
