/*
 * Checks the single-value data items: their starting values, what their setters store, and which
 * calls reach an observer. A RecordingObserver attached to the items collects notifications, and
 * the tests compare its list or its length after a run of setters. Numeric items pass values and
 * ranges as 32-bit patterns, so floats go through FloatBits on the way in. The pointer list is
 * checked for ownership only.
 */
#include "CAppScalarData.h"
#include "DataItemTestSupport.h"

TEST(CAppScalarDataTest, NumericSettersNotifyAndSwitchTheColourSource)
{
    CAppFloatData kItem(-1);
    RecordingObserver kObserver;
    kItem.AddObserver(&kObserver);
    // Starting from 1 shows that GetRange writes all three outputs, since a fresh item must bring
    // their sum to 0.
    uint32_t uiMin = 1, uiMax = 1, uiStep = 1;
    kItem.GetRange(uiMin, uiMax, uiStep);
    EXPECT_EQ(0u, uiMin + uiMax + uiStep);
    kItem.SetRange(1, 2, 3);
    kItem.SetRange(CAppNumericData::FloatBits(0.0f), CAppNumericData::FloatBits(5.0f),
                   CAppNumericData::FloatBits(0.5f));
    kItem.GetRange(uiMin, uiMax, uiStep);
    EXPECT_EQ(CAppNumericData::FloatBits(5.0f), uiMax);
    EXPECT_TRUE(kObserver.m_kHeard.empty()); // ranges do not notify

    // A coloured set stores the colour and clears m_ucDefaultColor; the plain SetIntValue below
    // sets the flag back to 1.
    kItem.SetColoredValue(CAppNumericData::FloatBits(2.5f), 1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(0, kItem.m_ucDefaultColor);
    EXPECT_EQ(1.0f, kItem.m_kColor.r);
    // The argument is a bit pattern, not a number to convert, so GetFloat returns exactly 1.5.
    kItem.SetIntValue(CAppNumericData::FloatBits(1.5f));
    EXPECT_EQ(1, kItem.m_ucDefaultColor);
    EXPECT_EQ(1.5f, kItem.GetFloat());
    EXPECT_EQ((std::vector<RecordedNotify>{{0, 0}, {0, 0}}), kObserver.m_kHeard);
}

TEST(CAppScalarDataTest, OtherKindsStartAsSpecifiedAndNotifyOnSet)
{
    CAppStringData kText(-1);
    CAppColorData kColor(-1);
    CAppBoolData kBool(-1);
    CAppPoint2Data kPoint2(-1);
    CAppPoint3Data kPoint3(-1);
    CAppEventData kEvent(-1);
    EXPECT_STREQ("", kText.GetText());
    EXPECT_EQ(1.0f, kText.m_kColor.r);
    EXPECT_EQ(NiColor(0.0f, 0.0f, 0.0f), kColor.m_kValue);
    EXPECT_FALSE(kBool.GetValue());
    EXPECT_STREQ("event", kEvent.m_kName.GetText());

    RecordingObserver kObserver;
    for (CAppDataItem* pkItem :
         std::initializer_list<CAppDataItem*>{&kText, &kColor, &kBool, &kPoint2, &kPoint3, &kEvent})
        pkItem->AddObserver(&kObserver);
    kText.SetColoredText("red", 1.0f, 0.0f, 0.0f, 1.0f);
    kText.SetText("plain");
    EXPECT_STREQ("plain", kText.GetText());
    EXPECT_EQ(1, kText.m_ucDefaultColor);
    EXPECT_EQ(0.0f, kText.m_kColor.g); // the stored colour stays
    kColor.SetPoint3Value(0.1f, 0.2f, 0.3f);
    kBool.SetBoolValue(true);
    kPoint2.SetPoint2Value(1.0f, 2.0f);
    kPoint3.SetPoint3Value(1.0f, 2.0f, 3.0f);
    kEvent.Fire();
    EXPECT_EQ(1, kEvent.m_ucFired);
    // Two notifications come from the text item's two setters and one from each of the other five
    // items, 2 + 5 = 7.
    EXPECT_EQ(7u, kObserver.m_kHeard.size());
    // Setters of another kind do nothing.
    kBool.SetText("ignored");
    kColor.SetIntValue(5);
    EXPECT_EQ(7u, kObserver.m_kHeard.size());
    EXPECT_EQ(0.2f, kColor.m_kValue.g);
    EXPECT_EQ(3.0f, kPoint3.m_afValue[2]);
}

TEST(CAppScalarDataTest, PointerListOwnsNothing)
{
    // The targets are on the stack and outlive the list, so a list that deleted its entries would
    // free memory that never came from new.
    int aiTargets[2] = {1, 2};
    {
        CAppPointerListData kList(-1);
        kList.m_kList.Add(&aiTargets[0]);
        kList.m_kList.Add(&aiTargets[1]);
    }
    EXPECT_EQ(2, aiTargets[1]);
}
