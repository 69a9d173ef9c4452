// "CID_USEREQUIPINFOREQUEST": its text is the clicked player's object id; the request goes out for registered
// objects only.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "CAppObjectEquipmentServices.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectServices.h"
#include "CAppUserActor.h"
#include "CAppUserEquipViewSystem.h"
#include "CmdUserEquipInfo.h"

namespace
{
// Keeps the equipment view requests in the order they arrive; the other services come unchanged
// from the absent base class.
class EquipRequestServices : public CAppObjectEquipmentServicesAbsent
{
public:
    // The second id goes first in the pair and the object id after it, the order the final
    // comparison with 5031 and 31 depends on.
    void RequestEquipView(uint32_t uiSecondID, uint32_t uiObjectID) override
    {
        m_kRequests.push_back({uiSecondID, uiObjectID});
    }
    std::vector<std::pair<uint32_t, uint32_t>> m_kRequests;
};
} // namespace

TEST(CmdUserEquipInfoTest, TheTextIsTheObjectIdAndOnlyRegisteredObjectsAreAskedFor)
{
    struct Case
    {
        const char* m_pcText;
        int32_t m_iID;
    };
    // Null and empty text both mean no id and give -1, while "x" is text without a number and
    // gives 0.
    const Case akCases[] = {{nullptr, -1}, {"", -1}, {"31", 31}, {"-4", -4}, {"x", 0}};
    for (const Case& kCase : akCases)
    {
        CmdUserEquipInfoRequest kCommand;
        EXPECT_TRUE(kCommand.SetArgument(kCase.m_pcText));
        EXPECT_EQ(kCommand.GetObjectID(), kCase.m_iID) << (kCase.m_pcText ? kCase.m_pcText : "null");
    }
    CmdUserEquipInfoRequest kLong;
    kLong.SetArgument(std::string(600, '7').c_str());
    EXPECT_EQ(std::string(kLong.GetArgument()).size(), CmdUserEquipInfoRequest::TEXT_SIZE);

    EquipRequestServices kServices;
    CAppObjectEquipmentServices::Set(&kServices);
    CAppUserActor kPlayer(31);
    kPlayer.SetSecondID(5031);
    CAppObjectRegistry::GetInstance()->Register(31, &kPlayer);
    // "31" is registered, "32" is not, and the empty text stands for id -1. Execute returns 0 each
    // time, so only the recorded list shows that a single request went out.
    for (const char* pcText : {"31", "32", ""})
    {
        CmdUserEquipInfoRequest kCommand;
        kCommand.SetArgument(pcText);
        EXPECT_EQ(kCommand.Execute(), 0);
    }
    ASSERT_EQ(kServices.m_kRequests.size(), 1u);
    EXPECT_EQ(kServices.m_kRequests[0], std::make_pair(5031u, 31u));
    // The registry and the services pointer hold addresses of locals of this test; both are
    // cleared so that later tests do not reach them.
    CAppObjectRegistry::GetInstance()->Unregister(31);
    CAppObjectRegistry::DestroyInstance();
    CAppUserEquipViewSystem::DestroyInstance();
    CAppObjectEquipmentServices::Set(nullptr);
}
