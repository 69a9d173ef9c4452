// Tests that load layouts into the UI manager end with the managers the loading made gone, in the order the UI
// needs (the manager before the registries and caches its objects used), and the screen size back to none.
#pragma once

#include "CAppFontManager.h"
#include "CAppUIManager.h"
#include "UICommonUIManager.h"
#include "UIDescriptorManager.h"
#include "UIFocusManager.h"
#include "UIIDRegistry.h"
#include "UIMouseOverManager.h"
#include "UIObjectBase.h"
#include "UITextureCache.h"

inline void DestroyUIManagers()
{
    CAppUIManager::DestroyInstance();
    // Made by the first icon a layout's list or icon set shows.
    UICommonUIManager::DestroyInstance();
    UIFocusManager::DestroyInstance();
    UIMouseOverManager::DestroyInstance();
    UIIDRegistry::DestroyInstance();
    CAppFontManager::DestroyInstance();
    UITextureCache::DestroyInstance();
    UIDescriptorManager::DestroyInstance();
    UIObjectBase::SetScreenSize(0, 0);
}
