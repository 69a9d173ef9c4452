/*
 * Checks how control and template names turn into numeric ids, and how rectangles and points do
 * their arithmetic. The registry tests work on one singleton and expect its first ids to be 0 and
 * 0x80000000, so each of them needs an empty registry when it starts. Within a test the steps
 * build on each other, because an id depends on how many registrations came before it. The
 * rectangle test needs no fixture and works on plain values.
 */
#include "UIIDRegistry.h"
#include "UIRect.h"
#include "UITestSupport.h"

using UIIDRegistryTest = UITest;

TEST_F(UIIDRegistryTest, ReservedAndUnknownNames)
{
    UIIDRegistry* pkRegistry = UIIDRegistry::GetInstance();
    EXPECT_EQ(pkRegistry->RegisterID("UID_INVALID"), -1);
    EXPECT_EQ(pkRegistry->GetID("UID_INVALID"), -1);
    EXPECT_EQ(pkRegistry->GetTemplateID("UID_INVALID"), -1);
    EXPECT_EQ(pkRegistry->RegisterID("UID_STATIC"), -2);
    EXPECT_EQ(pkRegistry->GetID("UID_STATIC"), -1);
    for (const char* pcName : {"XYZ_A", "CID_A", "", "UI"})
    {
        // A refused name must also leave no entry behind, which the lookup here and the table
        // sizes after the loop confirm.
        EXPECT_EQ(pkRegistry->RegisterID(pcName), -1) << pcName;
        EXPECT_EQ(pkRegistry->GetID(pcName), -1) << pcName;
    }
    EXPECT_EQ(pkRegistry->GetControlTable().GetUsedSize(), 0u);
    EXPECT_EQ(pkRegistry->GetTemplateTable().GetUsedSize(), 0u);
    // The prefix test looks at three characters only.
    EXPECT_EQ(pkRegistry->RegisterID("UIDX"), 0);
}

TEST_F(UIIDRegistryTest, ControlAndTemplateIds)
{
    UIIDRegistry* pkRegistry = UIIDRegistry::GetInstance();
    // Template ids carry the top bit and are counted apart from control ids. The first template is
    // therefore 0x80000000, negative as a signed number, and the first control after it still gets
    // 0.
    EXPECT_EQ(pkRegistry->RegisterID("TID_BOX"), static_cast<std::int32_t>(0x80000000u));
    EXPECT_EQ(pkRegistry->RegisterID("UID_A"), 0);
    EXPECT_STREQ(pkRegistry->GetName(0), "UID_A");
    EXPECT_STREQ(pkRegistry->GetName(static_cast<std::int32_t>(0x80000000u)), "TID_BOX");
    EXPECT_EQ(pkRegistry->GetID("TID_BOX"), static_cast<std::int32_t>(0x80000000u));
    EXPECT_EQ(pkRegistry->GetName(7), nullptr);
    EXPECT_EQ(pkRegistry->GetName(-1), nullptr);

    // A second registration gives a new id, which lookups answer from then on.
    EXPECT_EQ(pkRegistry->RegisterID("UID_B"), 1);
    EXPECT_EQ(pkRegistry->RegisterID("UID_B"), 2);
    EXPECT_EQ(pkRegistry->GetID("UID_B"), 2);

    // A released index is never handed out again.
    pkRegistry->UnregisterID(0);
    EXPECT_EQ(pkRegistry->GetID("UID_A"), -1);
    EXPECT_EQ(pkRegistry->GetName(0), nullptr);
    EXPECT_EQ(pkRegistry->RegisterID("UID_A"), 3);
    // None of these ids names a live control, and the last one belongs to a template.
    // Unregistering them must leave both tables as they were.
    for (std::int32_t iID : {-1, -2, 99, static_cast<std::int32_t>(0x80000000u)})
        pkRegistry->UnregisterID(iID);
    EXPECT_EQ(pkRegistry->GetID("UID_A"), 3);
    EXPECT_EQ(pkRegistry->GetID("TID_BOX"), static_cast<std::int32_t>(0x80000000u));
    pkRegistry->UnregisterTemplateName("TID_BOX");
    EXPECT_EQ(pkRegistry->GetTemplateID("TID_BOX"), -1);
}

TEST(UIRectTest, Operations)
{
    UIRect kRect;
    // Set takes a position and a size, while the constructor takes corners: 10 + 30 = 40 and 20 +
    // 40 = 60.
    kRect.Set(10, 20, 30, 40);
    EXPECT_EQ(kRect, UIRect(10, 20, 40, 60));
    EXPECT_TRUE(kRect.Contains(10, 20));
    EXPECT_TRUE(kRect.Contains(UIPoint(39, 59)));
    // The right and bottom edges lie outside the rectangle, so x = 40 misses although 39 hits.
    EXPECT_FALSE(kRect.Contains(40, 20));
    EXPECT_FALSE(kRect.Contains(10, 60));
    EXPECT_TRUE(UIRect(5, 5, 5, 9).IsEmpty());

    UIRect kUnion;
    UIRect::Union(UIRect(0, 5, 10, 15), UIRect(2, 3, 4, 20), kUnion);
    EXPECT_EQ(kUnion, UIRect(0, 3, 10, 20));
    UIRect kSum;
    UIRect::Add(UIRect(1, 2, 3, 4), UIRect(10, 20, 30, 40), kSum);
    EXPECT_EQ(kSum, UIRect(11, 22, 33, 44));

    kRect.MoveTo(-5, 7);
    EXPECT_EQ(kRect, UIRect(-5, 7, 25, 47));
    EXPECT_TRUE(UIRect(0, 0, 100, 100).ContainsRect(UIRect(10, 10, 99, 99)));
    // The inner right edge of 100 equals the outer one and counts as outside, just as a point at x
    // = 100 would.
    EXPECT_FALSE(UIRect(0, 0, 100, 100).ContainsRect(UIRect(10, 10, 100, 99)));
    std::unique_ptr<UIRect> spCopy(kRect.Clone());
    EXPECT_EQ(*spCopy, kRect);
    // The x half must be read as a signed 16-bit number, or -3 would come back as 65533.
    EXPECT_EQ(UIPoint::FromLParam(MAKELPARAM(-3, 70)), UIPoint(-3, 70));
}
