// The framework singleton groups, the camera manager's current camera, the screen settings and the script binding.
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Checks the order in which the framework's singletons are listed, what exists after each create
// and destroy call, and how the settings and the Lua state start out. The instances are
// process-wide, so a test that makes them destroys them again before it ends, and the next one
// starts from null pointers. The checks after a shutdown mostly use GetInstancePointer, which only
// looks, while GetInstance may build a new object. The extern "C" block gives the functions of
// lua.h C linkage, which a Lua library built as C needs to link.
extern "C"
{
#include <lua.h>
}

#include "AppFrameworkSingletons.h"
#include "CAppCameraManager.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDataRegistry.h"
#include "CAppDevDataControlManager.h"
#include "CAppFogManager.h"
#include "CAppFontManager.h"
#include "CAppObjectCommandQueue.h"
#include "CAppScreenSettings.h"
#include "CAppScriptBinding.h"
#include "NiCamera.h"
#include "NiRecordingRenderer.h"
#include "TestFolder.h"

namespace
{
// The smallest command that can be registered: its Execute only returns 0, as the tests ask the
// registry for its id and never run it.
class FrameworkTestCommand : public CAppCommandBase
{
    AppDeclareCommand(FrameworkTestCommand, CAppCommandBase)

        public : std::int32_t Execute() override
    {
        return 0;
    }
};

// Copies a group's names in table order, so one comparison covers the order as well as the number
// of entries. GetSingletonGroup returns the first entry and reports the count through uiCount.
std::vector<std::string> NamesOf(AppSingletonGroup eGroup)
{
    uint32_t uiCount = 0;
    const AppSingletonEntry* pkEntries = GetSingletonGroup(eGroup, uiCount);
    std::vector<std::string> kNames;
    for (uint32_t i = 0; i < uiCount; ++i)
        kNames.push_back(pkEntries[i].pcName);
    return kNames;
}
} // namespace

TEST(AppFrameworkSingletonsTest, GroupsKeepTheirOrder)
{
    using Names = std::vector<std::string>;
    EXPECT_EQ(NamesOf(APP_GROUP_CREATE_COMMANDS),
              (Names{"CAppCommandQueue", "CAppCommandManager", "CAppObjectCommandQueue"}));
    EXPECT_EQ(NamesOf(APP_GROUP_CREATE_FRAMEWORK),
              (Names{"CSysCursor", "CAppFontManager", "CAppDevDataControlManager", "CAppCameraManager",
                     "CAppPickManager", "CAppFogManager", "CAppSplashImage"}));
    // Not the reverse of creation: CAppSplashImage moves from last place to first, and the other
    // six keep their creation order.
    EXPECT_EQ(NamesOf(APP_GROUP_DESTROY_FRAMEWORK),
              (Names{"CAppSplashImage", "CSysCursor", "CAppFontManager", "CAppDevDataControlManager",
                     "CAppCameraManager", "CAppPickManager", "CAppFogManager"}));
    // The command group is torn down in the order it was created, again not reversed.
    EXPECT_EQ(NamesOf(APP_GROUP_DESTROY_COMMANDS),
              (Names{"CAppCommandQueue", "CAppCommandManager", "CAppObjectCommandQueue"}));
}

// Takes the command group through create, create again, destroy, destroy again and create once
// more, comparing addresses to tell a kept object from a new one.
TEST(AppFrameworkSingletonsTest, CommandGroupsCreateAndDestroyTheQueuesAndTheRegistry)
{
    CreateCommandSingletons();
    CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstancePointer();
    CAppCommandManager* pkRegistry = CAppCommandManager::GetInstance();
    CAppObjectCommandQueue* pkObjectQueue = CAppObjectCommandQueue::GetInstancePointer();
    ASSERT_NE(pkQueue, nullptr);
    ASSERT_NE(pkRegistry, nullptr);
    ASSERT_NE(pkObjectQueue, nullptr);

    // A second call keeps the objects, and the registry keeps what was registered in it.
    RegisterCommand("CID_FRAMEWORKTEST", new FrameworkTestCommand);
    CreateCommandSingletons();
    EXPECT_EQ(CAppCommandQueue::GetInstancePointer(), pkQueue);
    EXPECT_EQ(CAppCommandManager::GetInstance(), pkRegistry);
    EXPECT_EQ(CAppObjectCommandQueue::GetInstancePointer(), pkObjectQueue);
    // The one command registered here has id 0. The lookup after the shutdown expects -1, the
    // answer for an unknown name, so 0 must not be read as "not found".
    EXPECT_EQ(pkRegistry->GetCommandID("CID_FRAMEWORKTEST"), 0);

    DestroyCommandSingletons();
    EXPECT_EQ(CAppCommandQueue::GetInstancePointer(), nullptr);
    // GetInstance gives null here, so the command manager is not built on demand, unlike the
    // camera manager in the next test.
    EXPECT_EQ(CAppCommandManager::GetInstance(), nullptr);
    EXPECT_EQ(CAppObjectCommandQueue::GetInstancePointer(), nullptr);
    DestroyCommandSingletons(); // nothing left to delete

    // Made again after the shut-down: a fresh registry without the old names.
    CreateCommandSingletons();
    ASSERT_NE(CAppCommandManager::GetInstance(), nullptr);
    EXPECT_EQ(CAppCommandManager::GetInstance()->GetCommandID("CID_FRAMEWORKTEST"), -1);
    DestroyCommandSingletons();
}

// The framework group is made after the command group and destroyed before it. The camera part
// then shows that the current camera belongs to one manager instance and does not survive into the
// next.
TEST(AppFrameworkSingletonsTest, FrameworkGroupCreatesAndDestroysItsManagers)
{
    CreateCommandSingletons();
    CreateFrameworkSingletons();
    // An ASSERT, since the lines below call through the camera manager. GetInstancePointer matters
    // too: GetInstance would build a missing manager and hide a failed creation.
    ASSERT_NE(CAppCameraManager::GetInstancePointer(), nullptr);
    EXPECT_NE(CAppFogManager::GetInstancePointer(), nullptr);
    EXPECT_NE(CAppDevDataControlManager::GetInstancePointer(), nullptr);
    EXPECT_NE(CAppFontManager::GetInstancePointer(), nullptr);

    // The smart pointer holds a reference of its own, so the camera stays valid whatever the
    // manager does with its own.
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    EXPECT_EQ(CAppCameraManager::GetInstance()->GetCurrentNiCamera(), nullptr);
    CAppCameraManager::GetInstance()->SetCurrentNiCamera(spCamera);
    EXPECT_EQ(CAppCameraManager::GetInstance()->GetCurrentNiCamera(), spCamera);

    DestroyFrameworkSingletons();
    DestroyCommandSingletons();
    EXPECT_EQ(CAppCameraManager::GetInstancePointer(), nullptr);
    EXPECT_EQ(CAppFogManager::GetInstancePointer(), nullptr);
    EXPECT_EQ(CAppDevDataControlManager::GetInstancePointer(), nullptr);
    EXPECT_EQ(CAppFontManager::GetInstancePointer(), nullptr);
    EXPECT_EQ(CAppDataRegistry::GetInstance()->Find("DID_FRAMERATE"), nullptr); // the panel removed its items
    // Has to follow the lookup above, which still goes through the data registry.
    DestroyDataRegistries();
    // A later accessor builds a fresh instance without a current camera.
    EXPECT_EQ(CAppCameraManager::GetInstance()->GetCurrentNiCamera(), nullptr);
    // The accessor above built a new manager after the group was destroyed, so the test has to
    // delete this one itself.
    CAppCameraManager::DestroyInstance();
}

TEST(AppFrameworkSingletonsTest, ScriptBindingHoldsABareInterpreter)
{
    CAppScriptBinding* pkBinding = CAppScriptBinding::GetInstance();
    ASSERT_NE(pkBinding->GetLuaState(), nullptr);
    lua_State* pkState = pkBinding->GetLuaState();
    // Pushes exactly one value, nil when the global does not exist, so the single lua_pop below
    // leaves the stack balanced.
    lua_getfield(pkState, LUA_GLOBALSINDEX, "print");
    EXPECT_TRUE(lua_isnil(pkState, -1)); // no standard library opened
    lua_pop(pkState, 1);
    CAppScriptBinding::DestroyInstance();
    EXPECT_EQ(CAppScriptBinding::GetInstancePointer(), nullptr);
}

TEST(CAppScreenSettingsTest, DefaultsAndBackgroundColourFromTheWindowSettings)
{
    TestFolder kFolder;
    // R is in range and kept, G=1.5 is cut to 1.0, and B is left out on purpose to read as 0.
    kFolder.WriteFile("WindowSetting.ini", "[BACKGROUND_COLOR]\r\nR=0.25\r\nG=1.5\r\n");
    const std::string kFile = kFolder.Path("WindowSetting.ini");
    // The constructor registers the object as the singleton, as the next check shows. That is why
    // it is made with a plain new and ended by DestroyInstance, not delete.
    CAppScreenSettings* pkSettings = new CAppScreenSettings(kFile.c_str());
    EXPECT_EQ(CAppScreenSettings::GetInstancePointer(), pkSettings);
    EXPECT_EQ(pkSettings->m_uiScreenWidth, 1024u);
    EXPECT_EQ(pkSettings->m_uiScreenHeight, 768u);
    EXPECT_EQ(pkSettings->m_uiPresentInterval, 0u); // no [DISPLAY] section: frames show at once
    EXPECT_FLOAT_EQ(pkSettings->m_fAspectRatio, 1.3333334f);
    EXPECT_FALSE(pkSettings->m_bFullScreen);
    EXPECT_FALSE(pkSettings->m_bDisplayFlag);
    // Channels are clamped to 0..1 and a missing one reads 0.
    EXPECT_EQ(pkSettings->m_kBackgroundColor, NiColorA(0.25f, 1.0f, 0.0f, 0.0f));

    // Created only after the settings, so its count starts with the two calls below.
    NiRecordingRenderer kRenderer;
    // Differs from the colour read from the file, so this call is passed on; the second one equals
    // the stored colour and is dropped, which gives a count of 1.
    pkSettings->SetBackgroundColor(NiColorA(0.1f, 0.2f, 0.3f, 0.0f));
    pkSettings->SetBackgroundColor(NiColorA(0.1f, 0.2f, 0.3f, 0.0f));
    EXPECT_EQ(kRenderer.CountCalls("SetBackgroundColor"), 1u); // the same colour twice reaches the renderer once
    EXPECT_EQ(pkSettings->m_kBackgroundColor, NiColorA(0.1f, 0.2f, 0.3f, 0.0f));
    CAppScreenSettings::DestroyInstance();
}

// Counterpart of the default of 0 above: with a [DISPLAY] section the value comes from the file.
TEST(CAppScreenSettingsTest, PresentationIntervalFromTheWindowSettings)
{
    TestFolder kFolder;
    kFolder.WriteFile("WindowSetting.ini", "[DISPLAY]\r\nPRESENT_INTERVAL=1\r\n");
    const std::string kFile = kFolder.Path("WindowSetting.ini");
    CAppScreenSettings* pkSettings = new CAppScreenSettings(kFile.c_str());
    EXPECT_EQ(pkSettings->m_uiPresentInterval, 1u);
    CAppScreenSettings::DestroyInstance();
}
