/*
 * Tests an icon record, the icon built on it and a list that owns icons. Observers record the
 * notifications, which shows both what is announced and what stays silent. Ownership passes to the
 * list only when SetAt succeeds; from then on, replacing, removing, resizing or destroying the
 * list deletes the icon.
 */
#include "CAppIconData.h"
#include "DataItemTestSupport.h"

#include <cstring>

TEST(CAppIconDataTest, ResetRecordHoldsTheEmptyValues)
{
    CAppIconItemInfo kInfo;
    // Filled with a pattern that matches none of the expected values, so a checked field that
    // Reset skipped would show up.
    std::memset(&kInfo, 0x5A, sizeof(kInfo));
    kInfo.Reset();
    EXPECT_EQ(9, kInfo.m_iKind);
    EXPECT_EQ(-1, kInfo.m_iID);
    EXPECT_EQ(0xFFFF, kInfo.m_ausWords[1]);
    EXPECT_EQ(0, kInfo.m_iSocketCount);
    for (const CAppIconSocket& kSocket : kInfo.m_akSockets)
        EXPECT_EQ(0xFFFF, kSocket.m_usCode);
    for (uint32_t i = 0; i < CAppIconItemInfo::OPTION_COUNT; ++i)
    {
        EXPECT_EQ(-1, kInfo.m_aiOption[i][0]);
        EXPECT_EQ(-1, kInfo.m_aiOption[i][1]);
        // The OR is zero only when both values are zero.
        EXPECT_EQ(0, kInfo.m_aiOptionValue2[i] | kInfo.m_aiOptionValue3[i]);
        EXPECT_EQ(0u, kInfo.m_auiOptionValue4[i]);
        EXPECT_EQ(-1, kInfo.m_aiOptionExtra[i]);
    }
    EXPECT_EQ(0, kInfo.m_kDetail.m_aucData[207]);
    EXPECT_EQ(-1, kInfo.m_iTail3);

    CAppIconData kIcon(-1);
    EXPECT_FALSE(kIcon.HasEmptySocket()); // socket count 0
    kIcon.SetSocketCount(2);
    EXPECT_TRUE(kIcon.HasEmptySocket());
    // This one call is enough to turn HasEmptySocket false, although the count was set to 2.
    kIcon.SetSocket({7, 1, 2}, 0);
    EXPECT_FALSE(kIcon.HasEmptySocket());
}

TEST(CAppIconDataTest, PictureAndTimers)
{
    CAppIconData kIcon(-1);
    RecordingObserver kObserver;
    kIcon.AddObserver(&kObserver);
    kIcon.SetIcon("ITM00123", 5, -1, 3);
    // Exactly the eight code characters with no room for a terminator, hence memcmp rather than a
    // string comparison.
    char acCode[8];
    uint32_t uiCount = 0;
    int32_t iNumber = 0;
    kIcon.GetIcon(acCode, uiCount, iNumber);
    EXPECT_EQ(0, std::memcmp(acCode, "ITM00123", 8));
    EXPECT_EQ(5u, uiCount);
    EXPECT_EQ(-1, iNumber);
    EXPECT_EQ(3, kIcon.GetItemInfo().m_iSocketCount);
    EXPECT_TRUE(kIcon.HasCodePrefix("ITM001"));
    EXPECT_FALSE(kIcon.HasCodePrefix("ITM002"));
    EXPECT_EQ(1u, kObserver.m_kHeard.size());

    // Cooldown 5 by steps of 2: 2, 4, 6 (4 < 5 before adding), then cleared.
    kIcon.SetCoolTime(5.0f, 0.0f);
    // The second zero row shows that a cleared timer stays cleared on further updates.
    const float afExpected[][2] = {{5, 2}, {5, 4}, {5, 6}, {0, 0}, {0, 0}};
    for (const auto& afStep : afExpected)
    {
        kIcon.Update(0.0f, 2.0f);
        float fTotal = -1, fElapsed = -1;
        kIcon.GetCoolTime(fTotal, fElapsed);
        EXPECT_EQ(afStep[0], fTotal);
        EXPECT_EQ(afStep[1], fElapsed);
    }
    EXPECT_EQ(1u, kObserver.m_kHeard.size()); // timers do not notify
}

TEST(CAppIconDataTest, ListOwnsItsIconsAndNamesTheSlotThatChanged)
{
    CAppIconListData kList(-1);
    RecordingObserver kObserver;
    kList.AddObserver(&kObserver);
    kList.RemoveAll(); // never sized: nothing
    CAppIconData* pkLoose = new CAppIconData(-1);
    EXPECT_FALSE(kList.SetAt(0, pkLoose));
    kList.SetSize(3);
    EXPECT_FALSE(kList.SetAt(3, pkLoose)); // the caller keeps it
    // Both SetAt calls refused the icon, so it still belongs to the test.
    delete pkLoose;

    CAppIconData* pkFirst = new CAppIconData(-1);
    RecordingObserver kIconObserver;
    pkFirst->AddObserver(&kIconObserver);
    EXPECT_TRUE(kList.SetAt(1, pkFirst));
    // Must not delete the icon as a replaced one, yet it still notifies.
    EXPECT_TRUE(kList.SetAt(1, pkFirst)); // the same icon stays
    EXPECT_EQ(pkFirst, kList.GetAt(1));
    EXPECT_TRUE(kList.SetAt(1, new CAppIconData(-1))); // deletes the first
    // The observer's link to its subject is cleared when the icon is deleted, which proves the
    // deletion without touching freed memory.
    EXPECT_EQ(nullptr, kIconObserver.GetSubject(0));
    EXPECT_TRUE(kList.SetAt(2, new CAppIconData(-1)));
    EXPECT_EQ(2u, kList.GetUsedCount());
    EXPECT_EQ(3u, kList.GetSize());
    EXPECT_TRUE(kList.RemoveAt(0)); // empty: no notification
    EXPECT_TRUE(kList.RemoveAt(2));
    EXPECT_FALSE(kList.RemoveAt(3));
    EXPECT_EQ(nullptr, kList.GetAt(2));
    kList.RemoveAll();
    kList.RemoveAll();
    // First number: 0 set, 1 removed, 2 all removed; second: the slot. Three sets of slot 1, one
    // of slot 2, its removal, then both RemoveAll calls, the second on an already empty list.
    // SetSize and the refused calls add nothing.
    EXPECT_EQ((std::vector<RecordedNotify>{{0, 1}, {0, 1}, {0, 1}, {0, 2}, {1, 2}, {2, 0}, {2, 0}}),
              kObserver.m_kHeard);

    // Icons left in slots go with a resize and with the list.
    kList.SetAt(0, new CAppIconData(-1));
    kList.SetSize(2);
    // Slot 0 would still fit in the new size, but a resize empties every slot.
    EXPECT_EQ(0u, kList.GetUsedCount());
    kList.SetAt(1, new CAppIconData(-1));
}

TEST(CAppIconDataTest, ListUpdateAdvancesEveryIcon)
{
    CAppIconListData kList(-1);
    kList.SetSize(3);
    // Slot 1 stays empty, so Update has to step over a null to reach slot 2.
    for (uint32_t i : {0u, 2u})
    {
        CAppIconData* pkIcon = new CAppIconData(-1);
        pkIcon->SetCoolTime(10.0f, 0.0f);
        kList.SetAt(i, pkIcon);
    }
    kList.Update(0.0f, 1.5f);
    float fTotal = 0, fElapsed = 0;
    kList.GetAt(2)->GetCoolTime(fTotal, fElapsed);
    EXPECT_EQ(1.5f, fElapsed);
}
