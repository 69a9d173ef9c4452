// The area-entry message of the position family: the area-name message shows the area (or queues it while the
// avatar is moved), a discovered area joins the explored list, short or unknown entries are refused, and the
// environment takes the entered area's code.
#include "CAppAreaEntryServices.h"
#include "CAppAreaNameMessage.h"
#include "CAppDevDataControlManager.h"
#include "CAppFontManager.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppTimeLimitObjectManager.h"
#include "NetworkTestFixture.h"

#include <string>
#include <vector>

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace areaentrytest
{
void NoMusic(const char*) {}

Bytes AreaEntry(std::uint8_t ucDiscovery, std::uint8_t ucType, const char* pcCode)
{
    PayloadBuilder kEntry;
    kEntry.U8(ucDiscovery).U8(ucType);
    for (const char* pc = pcCode; *pc; ++pc)
        kEntry.U8(static_cast<std::uint8_t>(*pc));
    return kEntry.Get();
}

class AreaEntryTest : public NetworkFixture
{
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        CAppAreaNameMessage::SetMusicFunction(&NoMusic);
        CAppMapInfoTable* pkMaps = new CAppMapInfoTable;
        pkMaps->AddRecord(new CAppMapInfo(1, 0, "A_SQUARE"));
        pkMaps->AddRecord(new CAppMapInfo(2, 0, "A_TWELVELETT"));
    }
    void TearDown() override
    {
        CAppAreaNameMessage::DestroyInstance();
        CAppTimeLimitObjectManager::DestroyInstance();
        CAppMapInfoTable::DestroyInstance();
        CAppFontManager::DestroyInstance();
        CAppDevDataControlManager::DestroyInstance();
        CAppAreaNameMessage::SetMusicFunction(nullptr);
        NetworkFixture::TearDown();
    }
};

TEST_F(AreaEntryTest, EntryShowsTheAreaAndDiscoveryAddsItToTheExploredAreas)
{
    CAppAreaNameMessage::GetInstance()->SetReady();
    ASSERT_TRUE(Dispatch(5, 172, AreaEntry(0, 5, "A_SQUARE")));
    CAppAreaNameMessage* pkMessage = CAppAreaNameMessage::GetInstance();
    EXPECT_STREQ(pkMessage->GetAreaCodeText(), "A_SQUARE");
    EXPECT_EQ(pkMessage->GetAreaType(), 5);
    EXPECT_EQ(CAppTimeLimitObjectManager::GetInstance()->FindByName("TimeLimitObjAreaName"), pkMessage);
    EXPECT_FALSE(CAppMapInfoTable::GetInstance()->IsAreaExplored("A_SQUARE"));

    // The code field holds twelve bytes; what follows is not part of it.
    ASSERT_TRUE(Dispatch(5, 172, AreaEntry(1, 3, "A_TWELVELETTXYZ")));
    EXPECT_TRUE(CAppMapInfoTable::GetInstance()->IsAreaExplored("A_TWELVELETT"));
    EXPECT_STREQ(pkMessage->GetAreaCodeText(), "A_TWELVELETT");
}

TEST_F(AreaEntryTest, ShortAndUnknownDiscoveriesAreRefused)
{
    CAppAreaNameMessage::GetInstance()->SetReady();
    EXPECT_FALSE(Dispatch(5, 172, AreaEntry(0, 5, "")));
    EXPECT_FALSE(Dispatch(5, 172, Bytes{1}));
    EXPECT_FALSE(Dispatch(5, 172, AreaEntry(1, 5, "A_NOWHERE")));
    EXPECT_EQ(CAppTimeLimitObjectManager::GetInstancePointer(), nullptr);
}
// The environment takes the code of every area entered; a refused entry does not reach it, nor does any entry
// while no environment is installed.
TEST_F(AreaEntryTest, TheEnvironmentTakesTheCodeOfEveryAreaEntered)
{
    struct RecordingEnvironment : CAppAreaEntryServices
    {
        void OnAreaEntered(const char* pcAreaCode) override { m_kCodes.push_back(pcAreaCode); }
        std::vector<std::string> m_kCodes;
    } kEnvironment;
    CAppAreaNameMessage::GetInstance()->SetReady();
    ASSERT_TRUE(Dispatch(5, 172, AreaEntry(0, 5, "A_SQUARE")));
    CAppAreaEntryServices::Set(&kEnvironment);
    ASSERT_TRUE(Dispatch(5, 172, AreaEntry(1, 3, "A_TWELVELETTXYZ")));
    EXPECT_FALSE(Dispatch(5, 172, AreaEntry(1, 5, "A_NOWHERE")));
    ASSERT_TRUE(Dispatch(5, 172, AreaEntry(0, 5, "A_SQUARE")));
    CAppAreaEntryServices::Set(nullptr);
    EXPECT_EQ(kEnvironment.m_kCodes, (std::vector<std::string>{"A_TWELVELETT", "A_SQUARE"}));
}
} // namespace areaentrytest
