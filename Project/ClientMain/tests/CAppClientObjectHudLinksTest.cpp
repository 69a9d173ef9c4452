// The avatar's attack delays and reaches: the statistics the server sends reach the character status window through
// the item family's link and come back to the avatar's attack through the HUD link.
#include <gtest/gtest.h>

#include "CAppCharacterStatusWindow.h"
#include "CAppClientItemNetCharacterLinks.h"
#include "CAppClientObjectHudLinks.h"

namespace
{
TEST(CAppClientObjectHudLinksTest, TheAttackDelaysAndReachesAreTheServersStatistics)
{
    CAppClientObjectHudLinks kHud;
    CAppCharacterStatusWindow::DestroyInstance();
    // Without the character status window nothing is known yet.
    EXPECT_EQ(kHud.GetAvatarStat(14), 0);

    CAppClientItemNetCharacterLinks kNet;
    const struct
    {
        int32_t iStat;
        uint32_t uiValue;
    } akStats[] = {{13, 900}, {14, 120}, {19, 1500}, {20, 650}};
    for (const auto& kStat : akStats)
        kNet.SetStat(static_cast<uint32_t>(kStat.iStat), kStat.uiValue);
    for (const auto& kStat : akStats)
        EXPECT_EQ(kHud.GetAvatarStat(kStat.iStat), static_cast<int32_t>(kStat.uiValue)) << kStat.iStat;
    // The run speed stays the land run speed; a stat outside the window reads 0.
    EXPECT_EQ(kHud.GetAvatarStat(30), 400);
    EXPECT_EQ(kHud.GetAvatarStat(-1), 0);
    EXPECT_EQ(kHud.GetAvatarStat(CAppCharacterStatusWindow::STAT_COUNT), 0);
    CAppCharacterStatusWindow::DestroyInstance();
}
} // namespace
