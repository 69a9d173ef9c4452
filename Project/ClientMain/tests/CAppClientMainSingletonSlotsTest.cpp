// The singleton tables' slots name their classes, and a slot whose class exists in the source tree is filled: a
// system that lands with its class but without its slot fails here.
#include "CAppClientMain.h"

#include "CAppDevActorPanel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Every header name under the folders that hold the game's classes.
std::set<std::string> HeaderNames()
{
    std::set<std::string> kNames;
    for (const char* pcFolder : {"Project", "AppFrameworks", "Engine", "sdk"})
    {
        const fs::path kRoot = fs::path(CLIENT_SOURCE_ROOT) / pcFolder;
        std::error_code kError;
        for (fs::recursive_directory_iterator kIt(kRoot, kError), kEnd; !kError && kIt != kEnd; kIt.increment(kError))
            if (kIt->path().extension() == ".h")
                kNames.insert(kIt->path().stem().string());
    }
    return kNames;
}

TEST(CAppClientMainSingletonSlotsTest, ASlotWhoseClassExistsIsFilled)
{
    const std::set<std::string> kHeaders = HeaderNames();
    ASSERT_TRUE(kHeaders.count("CAppClientMain")) << "no source tree at " << CLIENT_SOURCE_ROOT;

    std::set<std::string> kUnnamed;
    std::vector<std::string> kEmptyButBuilt;
    std::set<std::string> kWaiting;
    for (int32_t iTable = 0; iTable < int32_t(CAppClientMain::eSingletonTableCount); ++iTable)
    {
        uint32_t uiCount = 0;
        const CAppSingletonSlot* pkSlots =
            CAppClientMain::GetSingletonTable(CAppClientMain::SingletonTable(iTable), uiCount);
        for (uint32_t i = 0; i < uiCount; ++i)
        {
            const char* pcClass = CAppClientMain::GetSlotClass(pkSlots[i].pcName);
            if (!pcClass)
            {
                kUnnamed.insert(pkSlots[i].pcName);
                continue;
            }
            // A slot's class is a class name, never a description.
            EXPECT_EQ(std::string(pcClass).find(' '), std::string::npos) << pkSlots[i].pcName;
            if (pkSlots[i].pfnCreate)
                continue;
            if (kHeaders.count(pcClass))
                kEmptyButBuilt.push_back(pcClass);
            else
                kWaiting.insert(pcClass);
        }
    }
    EXPECT_TRUE(kEmptyButBuilt.empty()) << "classes that exist with empty slots: "
                                        << ::testing::PrintToString(kEmptyButBuilt);
    // The slots no class is named for yet; their issues name the classes.
    EXPECT_EQ(kUnnamed, (std::set<std::string>{"avatar appearance tables", "second quest support singleton"}));
    std::printf("%zu empty slots wait for their classes:", kWaiting.size());
    for (const std::string& kName : kWaiting)
        std::printf(" %s", kName.c_str());
    std::printf("\n");

    EXPECT_STREQ(CAppClientMain::GetSlotClass("port ship display"), "CAppPortShipDisplay");
    EXPECT_STREQ(CAppClientMain::GetSlotClass("CAppQuestSystem"), "CAppQuestSystem");
}

// The NPC batch's slots run the actor panel, which keeps the placed NPCs and writes their file: the start-up slot
// makes the panel when it is missing and keeps one made earlier, the shut-down slot deletes it.
TEST(CAppClientMainSingletonSlotsTest, TheNPCBatchSlotsCreateAndDeleteTheActorPanel)
{
    const auto SlotOf = [](CAppClientMain::SingletonTable eTable) -> const CAppSingletonSlot*
    {
        uint32_t uiCount = 0;
        const CAppSingletonSlot* pkSlots = CAppClientMain::GetSingletonTable(eTable, uiCount);
        for (uint32_t i = 0; i < uiCount; ++i)
            if (std::string(pkSlots[i].pcName) == "developer NPC batch panel")
                return &pkSlots[i];
        return nullptr;
    };
    const CAppSingletonSlot* pkCreate = SlotOf(CAppClientMain::eCreateGameSingletons);
    const CAppSingletonSlot* pkDestroy = SlotOf(CAppClientMain::eDestroyGameSingletons);
    ASSERT_TRUE(pkCreate && pkCreate->pfnCreate);
    ASSERT_TRUE(pkDestroy && pkDestroy->pfnDestroy);
    EXPECT_STREQ(CAppClientMain::GetSlotClass("developer NPC batch panel"), "CAppDevActorPanel");

    ASSERT_EQ(CAppDevActorPanel::GetInstancePointer(), nullptr);
    pkCreate->pfnCreate();
    CAppDevActorPanel* pkPanel = CAppDevActorPanel::GetInstancePointer();
    ASSERT_NE(pkPanel, nullptr);
    pkCreate->pfnCreate();
    EXPECT_EQ(CAppDevActorPanel::GetInstancePointer(), pkPanel) << "a panel made earlier stays";
    pkDestroy->pfnDestroy();
    EXPECT_EQ(CAppDevActorPanel::GetInstancePointer(), nullptr);
    pkDestroy->pfnDestroy();
    EXPECT_EQ(CAppDevActorPanel::GetInstancePointer(), nullptr);
}

} // namespace
