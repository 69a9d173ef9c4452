/*
 * Checks the portal library's registration: which class each file name creates, that Init and
 * Shutdown tolerate repeated calls, and that a further Register adds nothing. The tests share one
 * static state for the whole process and expect the library to be initialized already, so the test
 * that shuts it down must start it again before it ends.
 */
#include "NiPortalLibrary.h"
#include "NiLibraryRegistry.h"
#include "NiObjectStream.h"
#include "NiOldWall.h"
#include "NiPortal.h"
#include "NiRoom.h"
#include "NiRoomGroup.h"

#include <gtest/gtest.h>

#include <string>

TEST(NiPortalLibraryTest, RegistersTheFourClassNames)
{
    ASSERT_TRUE(NiPortalLibrary::IsInitialized());
    const struct
    {
        const char* pcName;
        const NiTypeRecord* pkRecord;
    } akCases[] = {{"NiPortal", &NiPortal::ms_kTypeRecord},
                   {"NiRoom", &NiRoom::ms_kTypeRecord},
                   {"NiRoomGroup", &NiRoomGroup::ms_kTypeRecord},
                   {"NiWall", &NiOldWall::ms_kTypeRecord}};
    for (const auto& kCase : akCases)
    {
        NiRefPtr<NiObject> spObject = NiObjectStream::CreateObjectByName(kCase.pcName);
        ASSERT_TRUE(spObject) << kCase.pcName;
        EXPECT_EQ(spObject->GetTypeRecord(), kCase.pkRecord) << kCase.pcName;
    }
    // The wall class is known to the stream by its file name alone, not by its C++ name.
    EXPECT_EQ(NiObjectStream::GetClassFactory("NiOldWall"), nullptr);
}

TEST(NiPortalLibraryTest, InitAndShutdownRunOnceEach)
{
    NiPortalLibrary::Init();
    ASSERT_NE(NiObjectStream::GetClassFactory("NiRoom"), nullptr);

    NiPortalLibrary::Shutdown();
    EXPECT_FALSE(NiPortalLibrary::IsInitialized());
    EXPECT_EQ(NiObjectStream::GetClassFactory("NiPortal"), nullptr);
    EXPECT_EQ(NiObjectStream::GetClassFactory("NiWall"), nullptr);
    // The flag is already cleared, so this second call must return without doing anything.
    NiPortalLibrary::Shutdown();

    NiPortalLibrary::Init();
    EXPECT_TRUE(NiPortalLibrary::IsInitialized());
    EXPECT_NE(NiObjectStream::GetClassFactory("NiRoomGroup"), nullptr);
}

TEST(NiPortalLibraryTest, RegisteringAgainAddsNoLibrary)
{
    // Compared before and after, so the test does not depend on how many other libraries are
    // registered.
    const std::uint32_t uiCount = NiLibraryRegistry::GetLibraryCount();
    NiPortalLibrary::Register();
    EXPECT_EQ(NiLibraryRegistry::GetLibraryCount(), uiCount);
}
