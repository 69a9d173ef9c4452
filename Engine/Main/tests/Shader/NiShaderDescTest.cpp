/*
 * Tests the objects that describe shaders: name and text, version ranges and platform flags,
 * libraries of descriptions, and typed attributes with a value, an optional range and flags. Most
 * of it turns on the attribute. A SetValue call fixes its type, the range setters and the getters
 * then answer true only for a fitting type, and a change of type drops what belonged to the old
 * one. So a value has to be set before its range. Texts and arrays are copied in, while their
 * getters hand out pointers into the object, which later set calls can overwrite or free.
 */
#include "NiShaderAttributeDescription.h"
#include "NiShaderDescription.h"
#include "NiShaderLibraryDescription.h"
#include "NiShaderRequirementDescription.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace
{
using Attr = NiShaderAttributeDescription;

// Covers who owns the text: the setters copy, and the getters give null and not "" when there is
// none.
TEST(NiShaderDescTest, TextsAreOwnedCopiesAndEmptyTextsAreNull)
{
    NiShaderDescriptionPtr spDescription = new NiShaderDescription;
    EXPECT_EQ(spDescription->GetName(), nullptr);
    EXPECT_EQ(spDescription->GetDescription(), nullptr);

    std::string kName = "Skinned";
    spDescription->SetName(kName.c_str());
    spDescription->SetDescription("Four bones per vertex");
    // Changes the caller's string after the call; a stored pointer would now read "Xkinned".
    kName[0] = 'X';
    EXPECT_STREQ(spDescription->GetName(), "Skinned");
    EXPECT_STREQ(spDescription->GetDescription(), "Four bones per vertex");

    // The argument is the object's own buffer. A setter that freed the old text before copying
    // would read freed memory here.
    spDescription->SetName(spDescription->GetName());
    EXPECT_STREQ(spDescription->GetName(), "Skinned");
    // Empty and null mean the same to the setters: both remove the text.
    spDescription->SetName("");
    spDescription->SetDescription(nullptr);
    EXPECT_EQ(spDescription->GetName(), nullptr);
    EXPECT_EQ(spDescription->GetDescription(), nullptr);
}

TEST(NiShaderDescTest, ARequirementDescriptionStartsWithEmptyRangesAndDefaults)
{
    NiShaderRequirementDescriptionPtr spRequirement = new NiShaderRequirementDescription;
    // An empty range has its minimum at the largest value and its maximum at 0, so the first
    // version added replaces both ends without a special case. A minimum above the maximum
    // therefore means that nothing was added.
    EXPECT_EQ(spRequirement->GetMinVertexShaderVersion(), 0xFFFFFFFFu);
    EXPECT_EQ(spRequirement->GetMaxVertexShaderVersion(), 0u);
    EXPECT_EQ(spRequirement->GetMinPixelShaderVersion(), 0xFFFFFFFFu);
    EXPECT_EQ(spRequirement->GetMaxPixelShaderVersion(), 0u);
    EXPECT_EQ(spRequirement->GetMinUserVersion(), 0xFFFFFFFFu);
    EXPECT_EQ(spRequirement->GetMaxUserVersion(), 0u);
    EXPECT_EQ(spRequirement->GetPlatformFlags(), 0u);
    EXPECT_EQ(spRequirement->GetBonesPerPartition(), 0u);
    EXPECT_EQ(spRequirement->GetBinormalTangentMethod(), 0u);
    // Unlike the other plain fields, the UV source doesn't start at 0; 0 would be an ordinary
    // source number.
    EXPECT_EQ(spRequirement->GetBinormalTangentUVSource(), 0xFFFF);
    EXPECT_FALSE(spRequirement->GetSoftwareVPFallback());
    EXPECT_FALSE(spRequirement->GetSoftwareVPRequired());
}

TEST(NiShaderDescTest, AddingVersionsOnlyWidensTheRanges)
{
    NiShaderRequirementDescriptionPtr spRequirement = new NiShaderRequirementDescription;
    // The first version becomes both ends. Then 0xFFFE0101 lowers the minimum, 0xFFFE0300 raises
    // the maximum, and the repeated 0xFFFE0200 lies inside and changes nothing.
    spRequirement->AddVertexShaderVersion(0xFFFE0200u);
    EXPECT_EQ(spRequirement->GetMinVertexShaderVersion(), 0xFFFE0200u);
    EXPECT_EQ(spRequirement->GetMaxVertexShaderVersion(), 0xFFFE0200u);
    spRequirement->AddVertexShaderVersion(0xFFFE0101u);
    spRequirement->AddVertexShaderVersion(0xFFFE0300u);
    spRequirement->AddVertexShaderVersion(0xFFFE0200u);
    EXPECT_EQ(spRequirement->GetMinVertexShaderVersion(), 0xFFFE0101u);
    EXPECT_EQ(spRequirement->GetMaxVertexShaderVersion(), 0xFFFE0300u);

    // Added from high to low, so the second call has to move the minimum while the maximum stays.
    spRequirement->AddPixelShaderVersion(0xFFFF0300u);
    spRequirement->AddPixelShaderVersion(0xFFFF0104u);
    EXPECT_EQ(spRequirement->GetMinPixelShaderVersion(), 0xFFFF0104u);
    EXPECT_EQ(spRequirement->GetMaxPixelShaderVersion(), 0xFFFF0300u);
    // The vertex range is untouched by pixel versions, and the other way round.
    EXPECT_EQ(spRequirement->GetMinVertexShaderVersion(), 0xFFFE0101u);

    // Version 0 is a real version: the minimum drops from 0xFFFFFFFF to 0. The maximum was 0
    // already, so only the minimum tells this range from an empty one.
    spRequirement->AddUserVersion(0);
    EXPECT_EQ(spRequirement->GetMinUserVersion(), 0u);
    EXPECT_EQ(spRequirement->GetMaxUserVersion(), 0u);
}

TEST(NiShaderDescTest, PlatformFlagsAreSetAndClearedBitByBit)
{
    NiShaderRequirementDescriptionPtr spRequirement = new NiShaderRequirementDescription;
    // The named setters and the raw flag calls work on the same word: DX9 is bit 0x2 and Xenon bit
    // 0x8.
    spRequirement->SetSupportsDX9(true);
    EXPECT_TRUE(spRequirement->SupportsDX9());
    EXPECT_FALSE(spRequirement->SupportsXenon());
    EXPECT_EQ(spRequirement->GetPlatformFlags(), 0x2u);
    // 0x2 | 0x8 | 0x40 = 0x4A. Xenon is now reported as supported although its own setter was not
    // called.
    spRequirement->AddPlatformFlags(0x8 | 0x40);
    EXPECT_TRUE(spRequirement->SupportsXenon());
    EXPECT_EQ(spRequirement->GetPlatformFlags(), 0x4Au);
    // Clearing takes away just the given bits: 0x4A without 0x2 is 0x48, and without 0x40 it is
    // 0x8.
    spRequirement->SetSupportsDX9(false);
    spRequirement->RemovePlatformFlags(0x40);
    EXPECT_EQ(spRequirement->GetPlatformFlags(), 0x8u);
    spRequirement->SetSupportsXenon(false);
    EXPECT_EQ(spRequirement->GetPlatformFlags(), 0u);
}

// None of the values written is the field's default (0, 0, 0xFFFF, false, false), so a setter that
// did nothing would be noticed.
TEST(NiShaderDescTest, RequirementSettersStoreTheirFields)
{
    NiShaderRequirementDescriptionPtr spRequirement = new NiShaderRequirementDescription;
    spRequirement->SetBonesPerPartition(30);
    spRequirement->SetBinormalTangentMethod(0x3000);
    spRequirement->SetBinormalTangentUVSource(2);
    spRequirement->SetSoftwareVPFallback(true);
    spRequirement->SetSoftwareVPRequired(true);
    EXPECT_EQ(spRequirement->GetBonesPerPartition(), 30u);
    EXPECT_EQ(spRequirement->GetBinormalTangentMethod(), 0x3000u);
    EXPECT_EQ(spRequirement->GetBinormalTangentUVSource(), 2);
    EXPECT_TRUE(spRequirement->GetSoftwareVPFallback());
    EXPECT_TRUE(spRequirement->GetSoftwareVPRequired());
    spRequirement->SetSoftwareVPRequired(false);
    EXPECT_FALSE(spRequirement->GetSoftwareVPRequired());
}

TEST(NiShaderDescTest, ALibraryDescriptionHoldsItsShaderDescriptionsInOrder)
{
    NiShaderDescriptionPtr spFirst = new NiShaderDescription;
    NiShaderDescriptionPtr spSecond = new NiShaderDescription;
    spFirst->SetName("First");
    spSecond->SetName("Second");
    {
        // The library lives in a block of its own, so that its references are gone by the checks
        // after it.
        NiShaderLibraryDescriptionPtr spLibrary = new NiShaderLibraryDescription;
        EXPECT_EQ(spLibrary->GetShaderCount(), 0);
        // Null is refused and takes no place: after two real descriptions the count is 2 and index
        // 0 is the first of them.
        EXPECT_FALSE(spLibrary->AddShaderDescription(nullptr));
        EXPECT_TRUE(spLibrary->AddShaderDescription(spFirst));
        EXPECT_TRUE(spLibrary->AddShaderDescription(spSecond));
        EXPECT_EQ(spLibrary->GetShaderCount(), 2);
        EXPECT_STREQ(spLibrary->GetShaderDescription(0)->GetName(), "First");
        EXPECT_STREQ(spLibrary->GetShaderDescription(1)->GetName(), "Second");
        // One reference is spFirst, the other is the library's.
        EXPECT_EQ(spFirst->GetRefCount(), 2u);
        // A library description is a requirement description of its own.
        EXPECT_EQ(spLibrary->GetMinPixelShaderVersion(), 0xFFFFFFFFu);
    }
    // Destroying the library gives up its references, but the descriptions live on through the
    // test's own pointers.
    EXPECT_EQ(spFirst->GetRefCount(), 1u);
    EXPECT_EQ(spSecond->GetRefCount(), 1u);
}

TEST(NiShaderDescTest, ValueSizesFollowTheAttributeTypes)
{
    // Bytes for one value, indexed by type code: code 5 takes 8 bytes, code 6 takes 12 and code 9
    // takes 64. Codes 0, 2 and 11 to 15 have no fixed size and give 0.
    const std::uint32_t auiExpected[16] = {0, 1, 0, 4, 4, 8, 12, 16, 36, 64, 16, 0, 0, 0, 0, 0};
    for (std::uint32_t uiType = 0; uiType < 16; uiType++)
        EXPECT_EQ(Attr::GetValueSize(uiType), auiExpected[uiType]) << "type " << uiType;
    // A code far outside the table has to give 0 as well and must not be used as an index.
    EXPECT_EQ(Attr::GetValueSize(0xFFFFFFFFu), 0u);
}

TEST(NiShaderDescTest, ObjectKindsHaveTheirNames)
{
    const char* const apcNames[] = {"GeneralLight",   "PointLight",         "DirectionalLight",  "SpotLight",
                                    "EnvironmentMap", "ProjectedShadowMap", "ProjectedLightMap", "FogMap"};
    // Kinds count from 1 and the array from 0, hence the - 1; 0 and 9 are the first values outside
    // on either side.
    for (std::uint32_t uiKind = 1; uiKind <= 8; uiKind++)
        EXPECT_STREQ(Attr::GetObjectKindName(uiKind), apcNames[uiKind - 1]);
    EXPECT_EQ(Attr::GetObjectKindName(0), nullptr);
    EXPECT_EQ(Attr::GetObjectKindName(9), nullptr);
}

TEST(NiShaderDescTest, GettersOfAnotherTypeAnswerFalseAndLeaveTheOutputAlone)
{
    // One bool attribute is asked for other types. The outputs start at 5, 9 and 7, values that a
    // getter could not leave there by clearing them, so a write on the failing path shows.
    NiShaderAttributeDescriptionPtr spAttr = new Attr;
    spAttr->SetValueBool(true);
    float fValue = 5.0f;
    EXPECT_FALSE(spAttr->GetValueFloat(fValue));
    EXPECT_EQ(fValue, 5.0f);
    std::uint32_t uiValue = 9;
    EXPECT_FALSE(spAttr->GetValueUnsignedInt(uiValue));
    EXPECT_EQ(uiValue, 9u);
    float afPoint[4] = {7, 7, 7, 7};
    EXPECT_FALSE(spAttr->GetValueColor(afPoint));
    EXPECT_EQ(afPoint[0], 7.0f);
    // The refused calls have not disturbed the value: it still reads true under its own type.
    bool bValue = false;
    EXPECT_TRUE(spAttr->GetValueBool(bValue));
    EXPECT_TRUE(bValue);
    EXPECT_EQ(spAttr->GetType(), Attr::ATTRIB_TYPE_BOOL);
}

// One attribute goes through five types in turn. No SetType call is needed in between, as each
// SetValue call switches the type itself.
TEST(NiShaderDescTest, FloatValuesRoundTripInTheirTypes)
{
    NiShaderAttributeDescriptionPtr spAttr = new Attr;
    const float afIn[4] = {1.5f, -2.0f, 3.25f, 4.0f};
    float afOut[4] = {};

    spAttr->SetValuePoint2(afIn);
    EXPECT_EQ(spAttr->GetType(), Attr::ATTRIB_TYPE_POINT2);
    ASSERT_TRUE(spAttr->GetValuePoint2(afOut));
    // Compares only the two floats that the type holds; the rest of afOut is not part of the
    // answer.
    EXPECT_EQ(std::memcmp(afOut, afIn, 2 * sizeof(float)), 0);

    spAttr->SetValuePoint3(afIn);
    ASSERT_TRUE(spAttr->GetValuePoint3(afOut));
    EXPECT_EQ(std::memcmp(afOut, afIn, 3 * sizeof(float)), 0);
    // The type has to match exactly. A three-float value is not handed out as a two-float one,
    // even though its first two floats would do.
    EXPECT_FALSE(spAttr->GetValuePoint2(afOut));

    spAttr->SetValuePoint4(afIn);
    ASSERT_TRUE(spAttr->GetValuePoint4(afOut));
    EXPECT_EQ(std::memcmp(afOut, afIn, 4 * sizeof(float)), 0);

    spAttr->SetValueFloat(0.75f);
    float fOut = 0;
    ASSERT_TRUE(spAttr->GetValueFloat(fOut));
    EXPECT_EQ(fOut, 0.75f);

    spAttr->SetValueUnsignedInt(42);
    std::uint32_t uiOut = 0;
    ASSERT_TRUE(spAttr->GetValueUnsignedInt(uiOut));
    EXPECT_EQ(uiOut, 42u);
}

TEST(NiShaderDescTest, ThreeComponentColoursHaveAlphaOne)
{
    NiShaderAttributeDescriptionPtr spAttr = new Attr;
    spAttr->SetValueColor(0.1f, 0.2f, 0.3f);
    float afColor[4] = {};
    ASSERT_TRUE(spAttr->GetValueColor(afColor));
    // Exact comparison works because the floats are stored as given, without any conversion.
    EXPECT_EQ(afColor[0], 0.1f);
    EXPECT_EQ(afColor[2], 0.3f);
    EXPECT_EQ(afColor[3], 1.0f);

    // Both ends of the range get alpha 1, the low one too, so the alpha of a range set this way
    // can't vary.
    ASSERT_TRUE(spAttr->SetRangeColor(0, 0, 0, 1, 1, 1));
    float afLow[4] = {};
    float afHigh[4] = {};
    ASSERT_TRUE(spAttr->GetRangeColor(afLow, afHigh));
    EXPECT_EQ(afLow[3], 1.0f);
    EXPECT_EQ(afHigh[3], 1.0f);
}

TEST(NiShaderDescTest, MatricesAndTransformsKeepTheirLayouts)
{
    NiShaderAttributeDescriptionPtr spAttr = new Attr;
    // Nine different numbers, so rows and columns that change places would show. They come back
    // tightly packed, without padding after each row.
    const float afMatrix[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    spAttr->SetValueMatrix3(afMatrix);
    float afOut[9] = {};
    ASSERT_TRUE(spAttr->GetValueMatrix3(afOut));
    EXPECT_EQ(std::memcmp(afOut, afMatrix, sizeof(afMatrix)), 0);

    float afTransform[16];
    for (int i = 0; i < 16; i++)
        afTransform[i] = float(i);
    spAttr->SetValueTransform(afTransform);
    float afSmall[16] = {};
    // Too small a buffer: the type still answers true, nothing is copied.
    EXPECT_TRUE(spAttr->GetValueTransform(afSmall, 63));
    // Element 15 tells the two outcomes apart, as it would be 15 after a copy. Element 0 would be
    // 0 either way.
    EXPECT_EQ(afSmall[15], 0.0f);
    // 16 floats x 4 bytes = 64, the smallest size that is filled. The answer was true for 63 as
    // well, so a caller can't learn from it whether anything was copied.
    EXPECT_TRUE(spAttr->GetValueTransform(afSmall, 64));
    EXPECT_EQ(std::memcmp(afSmall, afTransform, sizeof(afTransform)), 0);
    // Setting the transform replaced the matrix; an attribute holds one type at a time.
    EXPECT_FALSE(spAttr->GetValueMatrix3(afOut));
}

TEST(NiShaderDescTest, StringValuesReuseALargeEnoughBuffer)
{
    NiShaderAttributeDescriptionPtr spAttr = new Attr;
    spAttr->SetValueString("LongerTextValue");
    // Points into the attribute's own buffer, so what it shows changes with the next string.
    const char* pcFirst = nullptr;
    ASSERT_TRUE(spAttr->GetValueString(pcFirst));
    EXPECT_STREQ(pcFirst, "LongerTextValue");

    spAttr->SetValueString("Short");
    const char* pcSecond = nullptr;
    ASSERT_TRUE(spAttr->GetValueString(pcSecond));
    EXPECT_STREQ(pcSecond, "Short");
    // Compares addresses, not texts. "Short" needs 6 bytes and the buffer already holds the 16 of
    // "LongerTextValue", so nothing is allocated and pcFirst now reads "Short" too.
    EXPECT_EQ(pcSecond, pcFirst);

    // The attribute is still a string, so the getter answers true, but an empty text is handed out
    // as null. Callers have to check the pointer as well as the answer.
    spAttr->SetValueString("");
    ASSERT_TRUE(spAttr->GetValueString(pcSecond));
    EXPECT_EQ(pcSecond, nullptr);

    // Strings take the unsigned-int range.
    EXPECT_TRUE(spAttr->SetRangeUnsignedInt(1, 32));
    std::uint32_t uiLow = 0;
    std::uint32_t uiHigh = 0;
    ASSERT_TRUE(spAttr->GetRangeUnsignedInt(uiLow, uiHigh));
    EXPECT_EQ(uiHigh, 32u);
}

TEST(NiShaderDescTest, TexturesKeepSlotAndName)
{
    NiShaderAttributeDescriptionPtr spAttr = new Attr;
    spAttr->SetValueTexture(3, "water_normal.dds");
    std::uint32_t uiSlot = 0;
    const char* pcName = nullptr;
    ASSERT_TRUE(spAttr->GetValueTexture(uiSlot, pcName));
    EXPECT_EQ(uiSlot, 3u);
    EXPECT_STREQ(pcName, "water_normal.dds");
    // A texture without a name is still a texture: the getter answers true and the old name is
    // gone.
    spAttr->SetValueTexture(4, nullptr);
    ASSERT_TRUE(spAttr->GetValueTexture(uiSlot, pcName));
    EXPECT_EQ(pcName, nullptr);
}

TEST(NiShaderDescTest, RangeSettersRefuseAnotherType)
{
    NiShaderAttributeDescriptionPtr spAttr = new Attr;
    const float afPoint[4] = {};
    // Fixes the type as float. The six setters that follow are for other types and must leave it
    // alone, and only the float range is taken.
    spAttr->SetValueFloat(1.0f);
    EXPECT_FALSE(spAttr->SetRangeUnsignedInt(0, 1));
    EXPECT_FALSE(spAttr->SetRangePoint2(afPoint, afPoint));
    EXPECT_FALSE(spAttr->SetRangePoint3(afPoint, afPoint));
    EXPECT_FALSE(spAttr->SetRangePoint4(afPoint, afPoint));
    EXPECT_FALSE(spAttr->SetRangeColor(0, 0, 0, 1, 1, 1));
    EXPECT_FALSE(spAttr->SetRangeArray(4, 1, afPoint, afPoint));
    EXPECT_TRUE(spAttr->SetRangeFloat(-1.0f, 1.0f));
    float fLow = 0;
    float fHigh = 0;
    ASSERT_TRUE(spAttr->GetRangeFloat(fLow, fHigh));
    EXPECT_EQ(fLow, -1.0f);
    EXPECT_EQ(fHigh, 1.0f);
    // A range alone does not make the attribute ranged.
    EXPECT_FALSE(spAttr->IsRanged());
    spAttr->SetRanged(true);
    spAttr->SetArtist(true);
    // Ranged is bit 0x1 and artist bit 0x2, which makes 0x3; clearing ranged leaves 0x2.
    EXPECT_EQ(spAttr->GetFlags(), 0x3u);
    spAttr->SetRanged(false);
    EXPECT_EQ(spAttr->GetFlags(), 0x2u);
    EXPECT_TRUE(spAttr->IsArtist());
}

// Buffers of exactly element size x count bytes, so that a read past their end is caught.
std::unique_ptr<std::uint8_t[]> ExactBuffer(std::size_t stSize, std::uint8_t ucFill)
{
    // Memory of exactly the wanted size; the array form of unique_ptr frees it with delete[].
    std::unique_ptr<std::uint8_t[]> spBuffer(new std::uint8_t[stSize]);
    std::memset(spBuffer.get(), ucFill, stSize);
    return spBuffer;
}

TEST(NiShaderDescTest, ArrayRangesCopyExactlyTheArraysBytes)
{
    NiShaderAttributeDescriptionPtr spAttr = new Attr;
    const std::uint32_t uiSize = 12;
    const std::uint32_t uiCount = 3;
    // 12 x 3 = 36 bytes each. The three fill values differ, so a value and a range end that were
    // mixed up would show.
    auto spValue = ExactBuffer(uiSize * uiCount, 0x11);
    auto spLow = ExactBuffer(uiSize * uiCount, 0x22);
    auto spHigh = ExactBuffer(uiSize * uiCount, 0x33);

    spAttr->SetValueArray(spValue.get(), Attr::ATTRIB_TYPE_POINT3, uiSize, uiCount);
    // A range must have the shape of the value. Four elements would mean reading 48 bytes from
    // buffers of 36, so the call has to refuse before it copies; the next line does the same with
    // an element size of 16.
    EXPECT_FALSE(spAttr->SetRangeArray(uiSize, uiCount + 1, spLow.get(), spHigh.get()));
    EXPECT_FALSE(spAttr->SetRangeArray(uiSize + 4, uiCount, spLow.get(), spHigh.get()));
    ASSERT_TRUE(spAttr->SetRangeArray(uiSize, uiCount, spLow.get(), spHigh.get()));

    const void* pvLow = nullptr;
    const void* pvHigh = nullptr;
    ASSERT_TRUE(spAttr->GetRangeArray(pvLow, pvHigh));
    ASSERT_NE(pvLow, nullptr);
    // The range is a copy of its own, not the caller's pointer.
    EXPECT_NE(pvLow, spLow.get());
    EXPECT_EQ(std::memcmp(pvLow, spLow.get(), uiSize * uiCount), 0);
    EXPECT_EQ(std::memcmp(pvHigh, spHigh.get(), uiSize * uiCount), 0);

    // Setting a range leaves the array value and its shape as they were.
    const void* pvData = nullptr;
    std::uint32_t uiType = 0;
    std::uint32_t uiElementSize = 0;
    std::uint32_t uiElements = 0;
    ASSERT_TRUE(spAttr->GetValueArray(pvData, uiType, uiElementSize, uiElements));
    EXPECT_EQ(uiType, std::uint32_t(Attr::ATTRIB_TYPE_POINT3));
    EXPECT_EQ(uiElementSize, uiSize);
    EXPECT_EQ(uiElements, uiCount);
    EXPECT_EQ(std::memcmp(pvData, spValue.get(), uiSize * uiCount), 0);

    // Either end missing leaves both ends empty.
    ASSERT_TRUE(spAttr->SetRangeArray(uiSize, uiCount, spLow.get(), nullptr));
    // The getter still answers true, since the type is array; missing ends are reported as null
    // pointers.
    ASSERT_TRUE(spAttr->GetRangeArray(pvLow, pvHigh));
    EXPECT_EQ(pvLow, nullptr);
    EXPECT_EQ(pvHigh, nullptr);
}

TEST(NiShaderDescTest, ArrayElementBuffersAreReusedWhenLargeEnough)
{
    NiShaderAttributeDescriptionPtr spAttr = new Attr;
    auto spLarge = ExactBuffer(64, 0x44);
    auto spSmall = ExactBuffer(16, 0x55);
    // 4 bytes x 16 elements fill the 64-byte buffer.
    spAttr->SetValueArray(spLarge.get(), Attr::ATTRIB_TYPE_FLOAT, 4, 16);
    const void* pvFirst = nullptr;
    std::uint32_t uiType = 0, uiSize = 0, uiCount = 0;
    ASSERT_TRUE(spAttr->GetValueArray(pvFirst, uiType, uiSize, uiCount));
    ASSERT_TRUE(spAttr->SetRangeArray(4, 16, spLarge.get(), spLarge.get()));

    // 4 x 4 = 16 bytes fit into the 64 already there, so the buffer stays at the same address.
    spAttr->SetValueArray(spSmall.get(), Attr::ATTRIB_TYPE_FLOAT, 4, 4);
    const void* pvSecond = nullptr;
    ASSERT_TRUE(spAttr->GetValueArray(pvSecond, uiType, uiSize, uiCount));
    EXPECT_EQ(pvSecond, pvFirst);
    // Reports the elements now in use, not how many the buffer could hold.
    EXPECT_EQ(uiCount, 4u);
    EXPECT_EQ(std::memcmp(pvSecond, spSmall.get(), 16), 0);

    // The old ranges described 16 elements; they do not survive the change of shape.
    const void* pvLow = spLarge.get();
    // Both pointers start out non-null, so a null afterwards was written by the getter.
    const void* pvHigh = spLarge.get();
    ASSERT_TRUE(spAttr->GetRangeArray(pvLow, pvHigh));
    EXPECT_EQ(pvLow, nullptr);
    EXPECT_EQ(pvHigh, nullptr);
}

TEST(NiShaderDescTest, ChangingAnArrayToAnotherTypeFreesTheArrayAndItsRanges)
{
    NiShaderAttributeDescriptionPtr spAttr = new Attr;
    const float afData[2] = {1, 2};
    spAttr->SetValueArray(afData, Attr::ATTRIB_TYPE_FLOAT, 4, 2);
    ASSERT_TRUE(spAttr->SetRangeArray(4, 2, afData, afData));
    // Leaving the array type makes the range getter refuse, even though a range had been set.
    spAttr->SetValueFloat(3.0f);
    const void* pvLow = afData;
    const void* pvHigh = afData;
    EXPECT_FALSE(spAttr->GetRangeArray(pvLow, pvHigh));

    // Back to an array: it starts empty.
    spAttr->SetType(Attr::ATTRIB_TYPE_ARRAY);
    const void* pvData = afData;
    // Starts at 9 so that the 0 read below must have been written by the getter.
    std::uint32_t uiType = 9, uiSize = 9, uiCount = 9;
    ASSERT_TRUE(spAttr->GetValueArray(pvData, uiType, uiSize, uiCount));
    EXPECT_EQ(pvData, nullptr);
    EXPECT_EQ(uiCount, 0u);
    // The ranges from before the change must not come back with the type.
    ASSERT_TRUE(spAttr->GetRangeArray(pvLow, pvHigh));
    EXPECT_EQ(pvLow, nullptr);
    EXPECT_EQ(pvHigh, nullptr);
}

TEST(NiShaderDescTest, CopyFromCopiesValueRangeAndFlagsButNotAForeignTextureName)
{
    NiShaderAttributeDescriptionPtr spSource = new Attr;
    spSource->SetName("Weights");
    spSource->SetDescription("Blend weights");
    const float afData[3] = {0.1f, 0.2f, 0.3f};
    const float afLow[3] = {0, 0, 0};
    const float afHigh[3] = {1, 1, 1};
    spSource->SetValueArray(afData, Attr::ATTRIB_TYPE_FLOAT, 4, 3);
    ASSERT_TRUE(spSource->SetRangeArray(4, 3, afLow, afHigh));
    spSource->SetRanged(true);

    NiShaderAttributeDescriptionPtr spCopy = new Attr;
    // The target starts as a texture, so the copy has to replace its type and must not carry the
    // old name along.
    spCopy->SetValueTexture(1, "old.dds");
    // One call takes over name, description, value, range and flags.
    spCopy->CopyFrom(*spSource);
    EXPECT_STREQ(spCopy->GetName(), "Weights");
    EXPECT_STREQ(spCopy->GetDescription(), "Blend weights");
    EXPECT_TRUE(spCopy->IsRanged());

    const void* pvData = nullptr;
    std::uint32_t uiType = 0, uiSize = 0, uiCount = 0;
    ASSERT_TRUE(spCopy->GetValueArray(pvData, uiType, uiSize, uiCount));
    EXPECT_EQ(uiCount, 3u);
    EXPECT_EQ(std::memcmp(pvData, afData, sizeof(afData)), 0);
    const void* pvLow = nullptr;
    const void* pvHigh = nullptr;
    ASSERT_TRUE(spCopy->GetRangeArray(pvLow, pvHigh));
    ASSERT_NE(pvHigh, nullptr);
    EXPECT_EQ(std::memcmp(pvHigh, afHigh, sizeof(afHigh)), 0);

    // The copy owns its buffers.
    const void* pvSourceData = nullptr;
    ASSERT_TRUE(spSource->GetValueArray(pvSourceData, uiType, uiSize, uiCount));
    EXPECT_NE(pvData, pvSourceData);
    // spSource holds the only reference, so this destroys the source. Shared buffers would leave
    // pvData pointing to freed memory.
    spSource = nullptr;
    EXPECT_EQ(std::memcmp(pvData, afData, sizeof(afData)), 0);

    // Copying a texture keeps its slot and name.
    NiShaderAttributeDescriptionPtr spTexture = new Attr;
    spTexture->SetValueTexture(2, "detail.dds");
    // The same target now goes from array to texture. pvData and the range pointers are not read
    // after this, as their buffers belonged to the array.
    spCopy->CopyFrom(*spTexture);
    std::uint32_t uiSlot = 0;
    const char* pcName = nullptr;
    ASSERT_TRUE(spCopy->GetValueTexture(uiSlot, pcName));
    EXPECT_EQ(uiSlot, 2u);
    EXPECT_STREQ(pcName, "detail.dds");
}

TEST(NiShaderDescTest, CopyFromCopiesFloatRanges)
{
    NiShaderAttributeDescriptionPtr spSource = new Attr;
    const float afValue[3] = {1, 2, 3};
    const float afLow[3] = {-1, -2, -3};
    const float afHigh[3] = {4, 5, 6};
    // The value comes first: the range setter below answers true only once the type is Point3.
    spSource->SetValuePoint3(afValue);
    ASSERT_TRUE(spSource->SetRangePoint3(afLow, afHigh));
    spSource->SetArtist(true);

    NiShaderAttributeDescriptionPtr spCopy = new Attr;
    spCopy->CopyFrom(*spSource);
    // The other copy test covers arrays, whose ranges are handed out as pointers; ranges of plain
    // floats are copied out into the caller's arrays.
    float afOutLow[3] = {};
    float afOutHigh[3] = {};
    float afOut[3] = {};
    ASSERT_TRUE(spCopy->GetValuePoint3(afOut));
    ASSERT_TRUE(spCopy->GetRangePoint3(afOutLow, afOutHigh));
    EXPECT_EQ(std::memcmp(afOut, afValue, sizeof(afValue)), 0);
    EXPECT_EQ(std::memcmp(afOutLow, afLow, sizeof(afLow)), 0);
    EXPECT_EQ(std::memcmp(afOutHigh, afHigh, sizeof(afHigh)), 0);
    // Only the artist bit is set. A range was copied, but a range doesn't set the ranged flag, not
    // in the source and not in the copy.
    EXPECT_EQ(spCopy->GetFlags(), 0x2u);
}
} // namespace
