// CAppDevItemPanel: the developer stage's equipment panel. It publishes "DEV_ITEMSCALE" (a float data item, 1.0
// in 0.1 to 2.0 by 0.01, removed again by the destructor) whose every notification scales the attached item nodes
// of the land avatar (a player) by its value.
//
// An AppSingletonBase singleton created on first use and deleted at shut-down; main thread only.
#pragma once

#include <memory>

#include "AppSingletonBase.h"

class CAppFloatData;

class CAppDevItemPanel : public AppSingletonBase<CAppDevItemPanel>
{
public:
    static constexpr const char* ITEM_SCALE_NAME = "DEV_ITEMSCALE";

    static CAppDevItemPanel* GetInstance();
    ~CAppDevItemPanel() override;

    // The item, or null without the data registries.
    CAppFloatData* GetItemScaleItem() const { return m_pkItemScale; }
    // Gives the avatar's attached items the scale; false without a player avatar that has its equipment built.
    static bool ApplyItemScale(float fScale);

private:
    CAppDevItemPanel();

    class ScaleObserver;
    CAppFloatData* m_pkItemScale = nullptr;
    std::unique_ptr<ScaleObserver> m_pkObserver;
};
