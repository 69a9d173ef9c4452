/*
 * Checks that the animation library enters its class names in the stream's factory table exactly
 * once, through a repeated Init, a repeated Shutdown and a restart. The test needs the library to
 * be running when it begins and leaves it running. RegisteredNames counts the factory table by
 * name, and those counts are compared with the library's own class list. Aliases, the post-load
 * callback and the library registry are checked after the restart, where duplicates would show.
 */
#include "NiAnimationLibrary.h"

#include "NiBoolData.h"
#include "NiLibraryRegistry.h"
#include "NiObjectStream.h"
#include "NiTransformController.h"
#include "NiTransformData.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
// How often each class name is registered.
std::map<std::string, int> RegisteredNames()
{
    // A null buffer with size 0 asks for the count alone, which sizes the vector that the second
    // call fills.
    const std::uint32_t uiCount = NiObjectStream::GetClassFactoryNames(nullptr, 0);
    std::vector<const char*> kNames(uiCount);
    NiObjectStream::GetClassFactoryNames(kNames.data(), uiCount);
    std::map<std::string, int> kCounts;
    for (const char* pcName : kNames)
    {
        if (pcName)
            kCounts[pcName]++;
    }
    return kCounts;
}
} // namespace

TEST(NiAnimationLibraryTest, NamesRegisterOnceAcrossShutdownAndInit)
{
    ASSERT_TRUE(NiAnimationLibrary::IsInitialized());
    std::uint32_t uiCount = 0;
    const NiAnimationLibrary::ClassName* pkNames = NiAnimationLibrary::GetClassNames(uiCount);
    EXPECT_EQ(uiCount, 63u);

    NiAnimationLibrary::Init(); // once only
    NiAnimationLibrary::Shutdown();
    NiAnimationLibrary::Shutdown();
    EXPECT_FALSE(NiAnimationLibrary::GetStartName().Exists());
    EXPECT_FALSE(NiAnimationLibrary::GetEndName().Exists());
    EXPECT_EQ(NiObjectStream::GetClassFactory("NiFloatData"), nullptr);
    NiAnimationLibrary::Init();

    EXPECT_STREQ(NiAnimationLibrary::GetStartName(), "start");
    EXPECT_STREQ(NiAnimationLibrary::GetEndName(), "end");
    const std::map<std::string, int> kCounts = RegisteredNames();
    std::uint32_t uiBuilt = 0;
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        const auto kAt = kCounts.find(pkNames[i].pcName);
        const int iTimes = kAt == kCounts.end() ? 0 : kAt->second;
        // An entry without a create function must not be in the factory table, so its expected
        // count is 0. The later check of uiBuilt shows that all 63 entries have one.
        EXPECT_EQ(iTimes, pkNames[i].pfnCreate ? 1 : 0) << pkNames[i].pcName;
        uiBuilt += pkNames[i].pfnCreate ? 1 : 0;
    }
    EXPECT_EQ(uiBuilt, 63u);

    // Older names create the current classes.
    NiRefPtr<NiObject> spKeyframe = NiObjectStream::CreateObjectByName("NiKeyframeData");
    NiRefPtr<NiObject> spVis = NiObjectStream::CreateObjectByName("NiVisData");
    EXPECT_TRUE(NiIsExactKindOf(NiTransformData::ms_kTypeRecord, spKeyframe.Get()));
    EXPECT_TRUE(NiIsExactKindOf(NiBoolData::ms_kTypeRecord, spVis.Get()));
    NiRefPtr<NiObject> spKeyframeController = NiObjectStream::CreateObjectByName("NiKeyframeController");
    EXPECT_TRUE(NiIsExactKindOf(NiTransformController::ms_kTypeRecord, spKeyframeController.Get()));

    // One post-load callback, also after a second start.
    std::uint32_t uiCallbacks = 0;
    for (std::uint32_t i = 0; i < NiObjectStream::GetPostLoadCallbackCount(); i++)
        uiCallbacks += NiObjectStream::GetPostLoadCallbackAt(i) == &NiAnimationLibrary::ConvertLegacyObjects;
    EXPECT_EQ(uiCallbacks, 1u);

    // Taken before the extra Register call, so a library entered twice would show as a difference.
    const std::uint32_t uiLibraries = NiLibraryRegistry::GetLibraryCount();
    NiAnimationLibrary::Register();
    EXPECT_EQ(NiLibraryRegistry::GetLibraryCount(), uiLibraries);
}
