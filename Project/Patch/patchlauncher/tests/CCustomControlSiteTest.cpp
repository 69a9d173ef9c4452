// The panes' host sites: only the site created before the news pane exists is the first pane, and only that
// pane keeps its scroll bars.
#include <gtest/gtest.h>

#include "CCustomControlSite.h"

TEST(CCustomControlSiteTest, PanesInTemplateOrderGetTheirHostFlags)
{
    std::vector<UINT> kContainer;
    std::vector<DWORD> kFlags;
    for (const UINT uiId : {1008u, 1009u, 1022u})
    {
        const CCustomControlSite kSite = CCustomControlSite::CreateFor(kContainer);
        kFlags.push_back(kSite.GetHostInfoFlags());
        EXPECT_EQ(kSite.GetDoubleClickBehaviour(), 0u);
        EXPECT_FALSE(kSite.ShowsContextMenu());
        kContainer.push_back(uiId);
    }
    EXPECT_EQ(kFlags, (std::vector<DWORD>{4u, 12u, 12u}));
    EXPECT_TRUE(CCustomControlSite::CreateFor({1022u}).IsFirstPane());
}
