#include "ViewerUIServices.h"

#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDataRegistry.h"
#include "CAppFontManager.h"
#include "CAppStringTable.h"
#include "CAppUIManager.h"
#include "RegisterAllCommands.h"
#include "UIDescriptorManager.h"
#include "UIFocusManager.h"
#include "UIIDRegistry.h"
#include "UIImeManager.h"
#include "UIObjectBase.h"
#include "UITextureCache.h"

ViewerUIServices::ViewerUIServices()
{
    CreateDataRegistries();
    CAppCommandManager::Create();
    RegisterAllCommands();
}

ViewerUIServices::~ViewerUIServices()
{
    // The forms go first, then what reading and drawing them made.
    CAppUIManager::DestroyInstance();
    UIImeManager::DestroyInstance();
    UIFocusManager::DestroyInstance();
    UITextureCache::DestroyInstance();
    CAppFontManager::DestroyInstance();
    UIDescriptorManager::DestroyInstance();
    UIIDRegistry::DestroyInstance();
    CAppCommandQueue::DestroyInstance();
    CAppCommandManager::DestroyInstance();
    CAppStringTable::DestroyInstance();
    DestroyDataRegistries();
}
