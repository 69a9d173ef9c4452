// The shader time controller: its target's "QZW_UpdateTime" datum (found, made, shared by every controller on the
// target) and the time it writes there.
#include <gtest/gtest.h>

#include "NiD3DTimeSyncController.h"
#include "NiFloatExtraData.h"
#include "NiIntegerExtraData.h"
#include "NiInternedString.h"
#include "NiNode.h"
#include "NiRefPtr.h"

namespace
{
// Looks the datum up on the target by name, without asking the controller, so that the
// controller's own pointer can be checked against it.
NiFloatExtraData* TimeDatumOf(NiObjectNET* pkObject)
{
    return NiCastTo<NiFloatExtraData>(pkObject->FindExtraData(NiInternedString("QZW_UpdateTime")));
}
} // namespace

TEST(NiD3DTimeSyncControllerTest, ControllersOnOneTargetShareOneTimeDatum)
{
    NiRefPtr<NiNode> spNode = new NiNode;
    NiRefPtr<NiD3DTimeSyncController> spFirst = new NiD3DTimeSyncController;
    NiRefPtr<NiD3DTimeSyncController> spSecond = new NiD3DTimeSyncController;
    // Setting the target is enough to create the datum, with the value 0; no Update is needed.
    spFirst->SetTarget(spNode);
    NiFloatExtraData* pkDatum = TimeDatumOf(spNode);
    ASSERT_NE(pkDatum, nullptr);
    EXPECT_EQ(spFirst->GetTimeData(), pkDatum);
    EXPECT_EQ(pkDatum->GetValue(), 0.0f);
    spSecond->SetTarget(spNode);
    EXPECT_EQ(spSecond->GetTimeData(), pkDatum);
    // The second controller found the existing datum instead of adding another.
    EXPECT_EQ(spNode->GetExtraDataSize(), 1u);

    // What one writes, the other's constants read.
    spSecond->Update(2.5f);
    EXPECT_EQ(spFirst->GetTimeData()->GetValue(), 2.5f);

    // Without a target the controller holds nothing.
    spSecond->SetTarget(nullptr);
    EXPECT_EQ(spSecond->GetTimeData(), nullptr);
    spSecond->Update(9.0f);
    // A detached controller writes nothing: 9.0 is lost and the shared datum, still on the node,
    // keeps 2.5.
    EXPECT_EQ(pkDatum->GetValue(), 2.5f);
}

TEST(NiD3DTimeSyncControllerTest, UpdateWritesANewTimeOnlyWhileActive)
{
    NiRefPtr<NiNode> spNode = new NiNode;
    NiRefPtr<NiD3DTimeSyncController> spController = new NiD3DTimeSyncController;
    spController->SetTarget(spNode);
    NiFloatExtraData* pkDatum = spController->GetTimeData();
    ASSERT_NE(pkDatum, nullptr);

    spController->Update(1.0f);
    EXPECT_EQ(pkDatum->GetValue(), 1.0f);
    // The same time again writes nothing, so a value set in between stays.
    pkDatum->SetValue(7.0f);
    spController->Update(1.0f);
    EXPECT_EQ(pkDatum->GetValue(), 7.0f);
    spController->SetActive(false);
    spController->Update(3.0f);
    // An inactive controller skips the write, so the 7 set by hand survives.
    EXPECT_EQ(pkDatum->GetValue(), 7.0f);
    spController->SetActive(true);
    // This time was already passed while inactive. It is written now, so a skipped update must not
    // be remembered as the last time.
    spController->Update(3.0f);
    EXPECT_EQ(pkDatum->GetValue(), 3.0f);
}

TEST(NiD3DTimeSyncControllerTest, ADatumOfAnotherClassUnderTheNameIsNotTaken)
{
    NiRefPtr<NiNode> spNode = new NiNode;
    NiIntegerExtraData* pkOther = new NiIntegerExtraData(5);
    ASSERT_TRUE(spNode->AddExtraData(NiInternedString("QZW_UpdateTime"), pkOther));
    NiRefPtr<NiD3DTimeSyncController> spController = new NiD3DTimeSyncController;
    spController->SetTarget(spNode);
    // The integer datum cannot hold the time, so the controller must end up with a float datum of
    // its own.
    ASSERT_NE(spController->GetTimeData(), nullptr);
    // The two classes differ, so both pointers are cast to their common base to compare them.
    EXPECT_NE(static_cast<NiExtraData*>(spController->GetTimeData()), static_cast<NiExtraData*>(pkOther));
    spController->Update(4.0f);
    EXPECT_EQ(spController->GetTimeData()->GetValue(), 4.0f);
}
