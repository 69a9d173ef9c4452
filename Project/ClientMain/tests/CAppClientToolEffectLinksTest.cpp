// The tool dialogs' effect services on the client's systems: the sound reload empties the environment sound
// manager's loaded sounds, and the effect data table's reload reads its file again in place of what it held.
#include <gtest/gtest.h>

#include <cstring>

#include "CAppClientToolEffectLinks.h"
#include "CAppEffectDataTable.h"
#include "CAppEnvironmentSoundManager.h"
#include "NiNode.h"
#include "Win32Detail.h"
#include "windows.h"

namespace
{
TEST(CAppClientToolEffectLinksTest, TheReloadsEmptyTheLoadedSoundsAndReadTheEffectTableAgain)
{
    CAppClientToolEffectLinks kLinks;
    // Without a sound manager there is nothing to empty.
    CAppEnvironmentSoundManager::DestroyInstance();
    kLinks.ClearSoundCache();
    NiNode* pkGroup = CAppEnvironmentSoundManager::GetInstance()->GetPrototypeGroup();
    ASSERT_NE(pkGroup, nullptr);
    pkGroup->AddChildNode(new NiNode);
    pkGroup->AddChildNode(new NiNode);
    kLinks.ClearSoundCache();
    EXPECT_EQ(pkGroup->GetChildCount(), 0u);
    CAppEnvironmentSoundManager::DestroyInstance();

    // The installation has no table file here: the reload drops the record read before it.
    const detail::MessageBoxHook pfnOld =
        detail::SetMessageBoxHook([](HWND, const char*, const char*, UINT) { return IDOK; });
    CAppEffectDataTable* pkTable = CAppEffectDataTable::GetInstance();
    const char acText[] = "<EffectInfo name=\"fire.nif\" scale=\"2\" />";
    ASSERT_TRUE(pkTable->LoadText(acText, std::strlen(acText)));
    ASSERT_NE(pkTable->Find("FIRE.NIF"), nullptr);
    kLinks.ReloadEffectDataTable();
    EXPECT_EQ(pkTable->Find("FIRE.NIF"), nullptr);
    EXPECT_EQ(pkTable->GetCount(), 0u);
    CAppEffectDataTable::DestroyInstance();
    detail::SetMessageBoxHook(pfnOld);
}
} // namespace
