/*
 * Brackets a tool's UI work: the constructor prepares the registries and commands, and the
 * destructor deletes them along with singletons that this class does not create itself. Teardown
 * goes from the users to what they use, so the order of its calls matters.
 */
#include "ViewerUIServices.h"

#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDataRegistry.h"
#include "CAppFontManager.h"
#include "CAppStringTable.h"
#include "CAppUIManager.h"
#include "RegisterAllCommands.h"
#include "UICommonUIManager.h"
#include "UIDescriptorManager.h"
#include "UIDragDropManager.h"
#include "UIFocusManager.h"
#include "UIIDRegistry.h"
#include "UIIconManager.h"
#include "UIImeManager.h"
#include "UIMouseOverManager.h"
#include "UIObjectBase.h"
#include "UIPopupMenuManager.h"
#include "UITextureCache.h"
#include "UITooltipManager.h"

ViewerUIServices::ViewerUIServices()
{
    CreateDataRegistries();
    CAppCommandManager::Create();
    // Must follow Create, since the commands are registered with that manager.
    RegisterAllCommands();
}

ViewerUIServices::~ViewerUIServices()
{
    // The forms go first, then the managers that reading and drawing them made (a tooltip, icons, menus, the
    // common pictures), then what all of those hold.
    CAppUIManager::DestroyInstance();
    UITooltipManager::DestroyInstance();
    UIDragDropManager::DestroyInstance();
    UIPopupMenuManager::DestroyInstance();
    UICommonUIManager::DestroyInstance();
    UIIconManager::DestroyInstance();
    UIMouseOverManager::DestroyInstance();
    UIImeManager::DestroyInstance();
    UIFocusManager::DestroyInstance();
    UITextureCache::DestroyInstance();
    CAppFontManager::DestroyInstance();
    UIDescriptorManager::DestroyInstance();
    UIIDRegistry::DestroyInstance();
    CAppCommandQueue::DestroyInstance();
    CAppCommandManager::DestroyInstance();
    CAppStringTable::DestroyInstance();
    // Created first and deleted last, so the registries outlive the managers deleted above.
    DestroyDataRegistries();
}
