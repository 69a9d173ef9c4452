// The inventory's topic services before the client installs its links: neutral answers, one line in the debug log
// per topic however often it is asked, and the topics the start-up check names.
#include "CAppInventoryServices.h"
#include "AppLog.h"
#include "CAppInventoryServicesStub.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
std::size_t CountInDebugLog(const std::string& kPart)
{
    FlushLog();
    std::ifstream kFile("Logs/Log.txt", std::ios::binary);
    std::stringstream kText;
    kText << kFile.rdbuf();
    const std::string kLog = kText.str();
    std::size_t stCount = 0;
    for (std::size_t stAt = kLog.find(kPart); stAt != std::string::npos; stAt = kLog.find(kPart, stAt + 1))
        ++stCount;
    return stCount;
}

const std::vector<std::string> kAllTopics = {
    "CAppInventoryNetServices",       "CAppInventoryMessageServices",   "CAppInventoryDialogServices",
    "CAppInventoryWindowServices",    "CAppInventoryCharacterServices", "CAppInventoryFishingServices",
    "CAppInventoryWorldServices",     "CAppInventoryExpiryServices",    "CAppInventoryQuickSlotServices",
    "CAppInventoryEquipmentServices", "CAppInventoryBankServices",      "CAppInventoryTradeServices"};

// Every topic asked twice: each stand-in answers as a client without network, windows or neighbours would, and
// says once that nothing is installed.
void AskEveryTopicTwice()
{
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_FALSE(CAppInventoryNetServices::Get().SendEquipMove({}, {}));
        EXPECT_EQ(CAppInventoryMessageServices::Get().GetText("GELT"), "GELT") << "a text is its key";
        EXPECT_EQ(CAppInventoryMessageServices::Get().GetText(nullptr), "");
        EXPECT_EQ(CAppInventoryDialogServices::Get().OpenMessageBox(1, "c", "t", "ok", "", ""), -1);
        EXPECT_TRUE(CAppInventoryWindowServices::Get().IsItemLootingShown());
        EXPECT_EQ(CAppInventoryCharacterServices::Get().GetLevel(1), 0);
        EXPECT_FALSE(CAppInventoryFishingServices::Get().IsFishing());
        EXPECT_EQ(CAppInventoryWorldServices::Get().GetWorldType(), 0);
        CAppInventoryExpiryServices::Get().ForgetExpiry(0, 3);
        CAppInventoryQuickSlotServices::Get().RefreshQuickSlots(nullptr);
        CAppInventoryEquipmentServices::Get().TakeOffPart(7, 4);
        EXPECT_TRUE(CAppInventoryBankServices::Get().CanUseBank());
        EXPECT_EQ(CAppInventoryBankServices::Get().FindFreeBankSlot(), -1);
        EXPECT_EQ(CAppInventoryTradeServices::Get().GetMarketState(), 0);
    }
}

TEST(CAppInventoryServicesTest, WithNothingInstalledTheAnswersAreNeutralAndEachTopicSaysSoOnce)
{
    CAppInventoryServicesStub::Uninstall();
    EXPECT_EQ(GetMissingInventoryServices(), kAllTopics);
    AskEveryTopicTwice();
    for (const std::string& kTopic : kAllTopics)
        EXPECT_EQ(CountInDebugLog("inventory services are not installed: " + kTopic + " answers"), 1u) << kTopic;

    // An installed double answers every topic instead; removing it brings the stand-ins back without a second line.
    struct BankServices : CAppInventoryServicesStub
    {
        int32_t FindFreeBankSlot() override { return 7; }
    } kBank;
    kBank.Install();
    EXPECT_TRUE(GetMissingInventoryServices().empty());
    EXPECT_EQ(CAppInventoryBankServices::Get().FindFreeBankSlot(), 7);
    EXPECT_EQ(&CAppInventoryTradeServices::Get(), static_cast<CAppInventoryTradeServices*>(&kBank));
    CAppInventoryServicesStub::Uninstall();
    EXPECT_EQ(GetMissingInventoryServices(), kAllTopics);
    AskEveryTopicTwice();
    for (const std::string& kTopic : kAllTopics)
        EXPECT_EQ(CountInDebugLog("inventory services are not installed: " + kTopic + " answers"), 1u) << kTopic;
}
} // namespace
