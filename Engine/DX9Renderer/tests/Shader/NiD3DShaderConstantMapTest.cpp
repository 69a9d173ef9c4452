// Shader constant maps on the recording device: adding entries and their result codes, the value conversions,
// attribute values with their defaults, globals read from the shader factory, and a draw that carries on past
// a failed entry.
#include <bit>
#include <cstring>

#include <gtest/gtest.h>

#include "NiBoundSphere.h"
#include "NiColorExtraData.h"
#include "NiD3DShaderConstantMap.h"
#include "NiD3DShaderCoreFixture.h"
#include "NiD3DVertexShader.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9ShaderConstantShadow.h"
#include "NiFloatsExtraData.h"
#include "NiSCMExtraData.h"
#include "NiSpatialTransform.h"
#include "NiTriShape.h"

namespace
{
using CMEntry = NiD3DConstantMapEntry;
using CMap = NiD3DShaderConstantMap;

// Expected registers are compared as 32-bit words, so a float has to be given by its bit pattern.
// This makes the comparison exact and lets raw integers and floats stand in one vector.
constexpr std::uint32_t F(float fValue)
{
    return std::bit_cast<std::uint32_t>(fValue);
}

class NiD3DShaderConstantMapTest : public NiD3DShaderCoreFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the map and the program below are built on
        // m_spRenderer, which it provides.
        NiD3DShaderCoreFixture::SetUp();
        m_spMap = new CMap(0, m_spRenderer);
        m_spProgram = new NiD3DVertexShader(m_spRenderer);
        m_spShape = new NiTriShape;
    }
    void TearDown() override
    {
        // The map and the program were created with the renderer, so they are let go before the
        // base class tears down.
        m_spMap = nullptr;
        m_spProgram = nullptr;
        m_spShape = nullptr;
        NiD3DShaderCoreFixture::TearDown();
    }

    // Runs one pass of the map over the program and the shape and returns its code: 0 when no
    // entry failed, 1 when one did. The commit comes before the entries are set, so Register and
    // Dirty show what this pass left in the shadow, not yet committed by this helper.
    std::uint32_t Draw()
    {
        ConstantShadow()->CommitConstants();
        return m_spMap->SetShaderConstants(m_spProgram, m_spShape, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           NiSpatialTransform(), NiBoundSphere(), 0, false);
    }
    NiDX9ShaderConstantShadow* ConstantShadow() { return m_spRenderer->GetDeviceState()->GetShaderConstantShadow(); }
    // Vertex float register i as four words.
    std::vector<std::uint32_t> Register(std::uint32_t i)
    {
        // The shadow is one flat array with four words to a register, so register 6 is words 24 to
        // 27. The words are copied without conversion and the index is not checked, so a test must
        // stay within the shadow.
        const std::uint32_t* puiData =
            static_cast<const std::uint32_t*>(ConstantShadow()->GetCurrent(NiD3DShaderConstantShadow::VERTEX_FLOAT));
        return std::vector<std::uint32_t>(puiData + i * 4, puiData + i * 4 + 4);
    }
    // The shadow keeps one half-open span from start to end. A register lying between two written
    // ones therefore counts as dirty as well, although nothing wrote it.
    bool Dirty(std::uint32_t i)
    {
        return ConstantShadow()->GetDirtyStart(NiD3DShaderConstantShadow::VERTEX_FLOAT) <= i &&
               i < ConstantShadow()->GetDirtyEnd(NiD3DShaderConstantShadow::VERTEX_FLOAT);
    }

    NiRefPtr<CMap> m_spMap;
    NiRefPtr<NiD3DVertexShader> m_spProgram;
    NiRefPtr<NiTriShape> m_spShape;
};

// Follows the result codes of AddEntry and RemoveEntry: 0 for success, 16 for a name not found, 32
// for a name already taken and 64 for a key or kind that is refused. A refused add must leave the
// existing entries as they were.
TEST_F(NiD3DShaderConstantMapTest, AddResultsByKindNameAndKey)
{
    const float afA[4] = {1, 2, 3, 4};
    const float afB[4] = {5, 6, 7, 8};
    const std::uint32_t uiConstant = CMEntry::MakeFlags(CMEntry::KIND_CONSTANT, 0);
    EXPECT_EQ(m_spMap->AddEntry("Tint", uiConstant, 0, 0, 1, nullptr, 16, 4, afA, true), 0u);
    // Names are matched without regard to case, so "TINT" collides with "Tint" even though its
    // register and data differ. The memcmp below shows that the first entry kept its own values.
    EXPECT_EQ(m_spMap->AddEntry("TINT", uiConstant, 0, 1, 1, nullptr, 16, 4, afB, true), 32u);
    EXPECT_EQ(m_spMap->GetLastResult(), 32u);
    EXPECT_EQ(std::memcmp(m_spMap->GetEntry("tint")->GetData(), afA, 16), 0);
    // The same name is accepted here because the third argument is 1 instead of 0. That argument
    // is part of what makes an entry distinct, and the count rises to two.
    EXPECT_EQ(m_spMap->AddEntry("Tint", uiConstant, 1, 2, 1, nullptr, 16, 4, afB, true), 0u);
    EXPECT_EQ(m_spMap->GetEntryCount(), 2u);
    // The flags named no type. Sixteen bytes at a stride of 4 are four elements, and the entry
    // reports that as TYPE_POINT4.
    EXPECT_EQ(m_spMap->GetEntry("Tint")->GetDataType(), CMEntry::TYPE_POINT4);

    struct Case
    {
        const char* pcKey;
        std::uint32_t uiFlags;
        std::uint32_t uiResult;
    };
    // Predefined and object keys have to be names the map knows, so an unknown one is refused when
    // it is added and not at the draw. The last two rows have usable names but bad kinds: the kind
    // sits in the top bits of the flags, and neither 0 nor 7 is one the map accepts.
    const Case akCases[] = {
        {"invalid", CMEntry::MakeFlags(CMEntry::KIND_PREDEFINED, 0), 64},
        {"NoSuchConstant", CMEntry::MakeFlags(CMEntry::KIND_PREDEFINED, 0), 64},
        {"WorldViewProj", CMEntry::MakeFlags(CMEntry::KIND_PREDEFINED, 0), 0},
        {"NoSuchObjectValue", CMEntry::MakeFlags(CMEntry::KIND_OBJECT, 0), 64},
        {"Kind0", 0, 64},
        {"Kind7", 7u << 28, 64},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcKey);
        EXPECT_EQ(m_spMap->AddEntry(kCase.pcKey, kCase.uiFlags, 0, 3, 1, nullptr, 0, 0, nullptr, false),
                  kCase.uiResult);
        EXPECT_EQ(m_spMap->GetEntry(kCase.pcKey) != nullptr, kCase.uiResult == 0);
    }
    // The add asked for one register, but a predefined matrix brings its own size, so the entry
    // reports four.
    EXPECT_EQ(m_spMap->GetEntry("WorldViewProj")->GetRegisterCount(), 4u);

    // Removing empties the slot; later entries keep their places.
    EXPECT_EQ(m_spMap->RemoveEntry("nothing"), 16u);
    // The two Tint entries took slots 0 and 1, ahead of this one. The index is read before the
    // removal to show that it does not shift, so code that walks the map by index must expect null
    // from an emptied slot.
    const std::uint32_t uiIndex = m_spMap->GetEntryIndex("WorldViewProj");
    m_spMap->RemoveEntry("Tint");
    EXPECT_EQ(m_spMap->GetEntryIndex("WorldViewProj"), uiIndex);
    EXPECT_EQ(m_spMap->GetEntryAt(0), nullptr);
}

// ConvertValue is checked on its own, without a draw. Size divided by stride gives the element
// count, the count picks the layout, and the return value is the number of registers filled, with
// 0 meaning the value was refused.
TEST_F(NiD3DShaderConstantMapTest, ValueConversionByElementCount)
{
    struct Case
    {
        const char* pcName;
        std::uint32_t uiType;
        std::vector<std::uint32_t> kData;
        std::uint32_t uiStride;
        std::uint32_t uiRegisters;
        std::vector<std::uint32_t> kImage;
    };
    const std::vector<std::uint32_t> k16 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // One element is repeated over the register and two are written twice. Three get a fourth word
    // of one in their own type: 1.0f for floats, integer 1 for unsigned. From eight elements up
    // the result is four registers with a zero tail, and nine elements are spread as three to a
    // register with a zero fourth word. With stride 2, four bytes make two elements: the first
    // reads bytes 0 to 3, the second has only bytes 2 and 3 left and gives 0x0002.
    const Case akCases[] = {
        {"float", CMEntry::TYPE_FLOAT, {F(2.5f)}, 4, 1, {F(2.5f), F(2.5f), F(2.5f), F(2.5f)}},
        {"unsigned", CMEntry::TYPE_UNSIGNEDINT, {7}, 4, 1, {7, 7, 7, 7}},
        {"bool", CMEntry::TYPE_BOOL, {0x0101}, 4, 1, {1}},
        {"two", CMEntry::TYPE_POINT2, {1, 2}, 4, 1, {1, 2, 1, 2}},
        {"three floats", CMEntry::TYPE_POINT3, {F(1), F(2), F(3)}, 4, 1, {F(1), F(2), F(3), F(1.0f)}},
        {"three unsigned", CMEntry::TYPE_UNSIGNEDINT, {4, 5, 6}, 4, 1, {4, 5, 6, 1}},
        {"four", CMEntry::TYPE_POINT4, {1, 2, 3, 4}, 4, 1, {1, 2, 3, 4}},
        {"eight",
         CMEntry::TYPE_MATRIX4,
         {1, 2, 3, 4, 5, 6, 7, 8},
         4,
         4,
         {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"nine",
         CMEntry::TYPE_MATRIX3,
         {1, 2, 3, 4, 5, 6, 7, 8, 9},
         4,
         4,
         {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 0}},
        {"twelve",
         CMEntry::TYPE_MATRIX4,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         4,
         4,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 0, 0}},
        {"sixteen", CMEntry::TYPE_MATRIX4, k16, 4, 4, k16},
        {"stride 0", CMEntry::TYPE_POINT4, {1, 2, 3, 4}, 0, 0, {}},
        {"size not a multiple", CMEntry::TYPE_POINT4, {1, 2, 3}, 8, 0, {}},
        {"five elements", CMEntry::TYPE_POINT4, {1, 2, 3, 4, 5}, 4, 0, {}},
        // Other strides read each element's first four bytes, zero-padded where the data ends.
        {"stride 8", CMEntry::TYPE_POINT2, {1, 9, 2, 9}, 8, 1, {1, 2, 1, 2}},
        {"stride 2", CMEntry::TYPE_POINT2, {0x00020001}, 2, 1, {0x00020001, 0x0002, 0x00020001, 0x0002}},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcName);
        std::uint32_t auiImage[CMap::MAX_VALUE_FLOATS] = {};
        // The size is passed in bytes, so the nine words of "nine" go in as 36 and give nine
        // elements at stride 4.
        EXPECT_EQ(CMap::ConvertValue(kCase.uiType, kCase.kData.data(), std::uint32_t(kCase.kData.size() * 4),
                                     kCase.uiStride, auiImage),
                  kCase.uiRegisters);
        // Only the listed words are compared. Refused rows list none, so for them the return value
        // is the whole check, and the bool row looks at its first word alone.
        for (size_t i = 0; i < kCase.kImage.size(); ++i)
            EXPECT_EQ(auiImage[i], kCase.kImage[i]) << i;
    }
}

TEST_F(NiD3DShaderConstantMapTest, ConstantOfThreeFloatsIsSentWithWOne)
{
    const float afValue[3] = {1.5f, 2.5f, 3.5f};
    // Twelve bytes at a stride of 4 are three elements, which takes the padding path of
    // ConvertValue. Here the result is followed through AddEntry and the draw into register 6.
    ASSERT_EQ(
        m_spMap->AddEntry("Dir", CMEntry::MakeFlags(CMEntry::KIND_CONSTANT, 0), 0, 6, 1, nullptr, 12, 4, afValue, true),
        0u);
    EXPECT_EQ(Draw(), 0u);
    EXPECT_EQ(Register(6), (std::vector<std::uint32_t>{F(1.5f), F(2.5f), F(3.5f), F(1.0f)}));
}

TEST_F(NiD3DShaderConstantMapTest, WholeRegisterConstantsAreSentAsTheyLie)
{
    // One and four packed registers, copied or borrowed (also from an unaligned address), with the entry's
    // register count limiting what is sent.
    alignas(16) std::uint8_t abRaw[4 + 64];
    std::uint32_t auiValues[16];
    // The values run from 0.5 to 15.5, so none is zero and no two are equal. A register that was
    // not sent, or was sent from the wrong place, can then be told apart.
    for (std::uint32_t i = 0; i < 16; ++i)
        auiValues[i] = F(float(i) + 0.5f);
    // The buffer is aligned to 16, so one byte past its start is certain to be misaligned for a
    // float. The bytes go in by memcpy because storing words through such an address is not
    // allowed, and 1 + 64 bytes fit in the 68.
    std::memcpy(abRaw + 1, auiValues, sizeof(auiValues));
    struct Case
    {
        const char* pcKey;
        const void* pvData;
        std::uint32_t uiSize;
        std::uint32_t uiRegisterCount;
        // When false, the entry keeps the caller's pointer instead of a copy, so auiValues and
        // abRaw must stay alive and unchanged until the draw has read them.
        bool bCopy;
        std::uint32_t uiRegistersSent;
    };
    const Case akCases[] = {
        {"One", auiValues, 16, 1, true, 1},           {"Four", auiValues, 64, 4, true, 4},
        {"FourAsTwo", auiValues, 64, 2, false, 2},    {"Unaligned", abRaw + 1, 64, 4, false, 4},
        {"UnalignedOne", abRaw + 1, 16, 1, false, 1},
    };
    std::uint32_t uiRegister = 0;
    for (const Case& kCase : akCases)
    {
        ASSERT_EQ(m_spMap->AddEntry(kCase.pcKey, CMEntry::MakeFlags(CMEntry::KIND_CONSTANT, 0), 0, uiRegister,
                                    kCase.uiRegisterCount, nullptr, kCase.uiSize, 4, kCase.pvData, kCase.bCopy),
                  0u)
            << kCase.pcKey;
        // Each case owns a block of four registers. Sending too many would show up inside its own
        // block: "FourAsTwo" starts at register 8, so 8 and 9 hold values while 10 and 11 must
        // stay zero.
        uiRegister += 4;
    }
    EXPECT_EQ(Draw(), 0u);
    uiRegister = 0;
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcKey);
        for (std::uint32_t i = 0; i < 4; ++i)
        {
            // Registers beyond the count are expected to be zero, which relies on the shadow
            // starting out zeroed for the test and on no other case writing into this block.
            const std::vector<std::uint32_t> kExpected =
                i < kCase.uiRegistersSent ? std::vector<std::uint32_t>(auiValues + i * 4, auiValues + i * 4 + 4)
                                          : std::vector<std::uint32_t>(4, 0);
            EXPECT_EQ(Register(uiRegister + i), kExpected) << i;
        }
        uiRegister += 4;
    }
}

TEST_F(NiD3DShaderConstantMapTest, AttributesComeFromTheGeometryOrTheirDefault)
{
    const float afDefault[4] = {9, 9, 9, 9};
    // Unlike the constants above, an attribute states its type in the flags, because the value
    // comes from the geometry later and has to fit that type.
    const std::uint32_t uiPoint4 = CMEntry::MakeFlags(CMEntry::KIND_ATTRIBUTE, CMEntry::TYPE_POINT4);
    ASSERT_EQ(m_spMap->AddEntry("Glow", uiPoint4, 0, 1, 1, nullptr, 16, 4, afDefault, true), 0u);
    ASSERT_EQ(m_spMap->AddEntry("Short", uiPoint4, 0, 2, 1, nullptr, 16, 4, afDefault, true), 0u);

    // Missing on the geometry: the default.
    EXPECT_EQ(Draw(), 0u);
    EXPECT_EQ(Register(1), (std::vector<std::uint32_t>{F(9), F(9), F(9), F(9)}));

    // The datum is found by name: it is attached under "Glow", the key of the entry, and then
    // takes the place of the default.
    NiRefPtr<NiColorExtraData> spGlow = new NiColorExtraData(NiColorA(0.1f, 0.2f, 0.3f, 0.4f));
    m_spShape->AddExtraData("Glow", spGlow);
    // Two values where four are needed count as missing.
    NiRefPtr<NiFloatsExtraData> spShort = new NiFloatsExtraData;
    const float afTwo[2] = {5, 6};
    spShort->SetArray(2, afTwo);
    m_spShape->AddExtraData("Short", spShort);
    EXPECT_EQ(Draw(), 0u);
    EXPECT_EQ(Register(1), (std::vector<std::uint32_t>{F(0.1f), F(0.2f), F(0.3f), F(0.4f)}));
    EXPECT_EQ(Register(2), (std::vector<std::uint32_t>{F(9), F(9), F(9), F(9)}));

    // Neither the datum nor a default: not found.
    ASSERT_EQ(m_spMap->AddEntry("Absent", uiPoint4, 0, 3, 1, nullptr, 0, 0, nullptr, false), 0u);
    // An attribute without a default can be added. The lack of a value shows only at the draw,
    // which reports it as 1, so the entry is set directly below to see the more exact code 16.
    EXPECT_EQ(Draw(), 1u);
    NiD3DConstantMapArgs kArgs;
    kArgs.pkProgram = m_spProgram;
    kArgs.pkGeometry = m_spShape;
    EXPECT_EQ(m_spMap->SetAttributeConstant(*m_spMap->GetEntry("Absent"), kArgs), 16u);
    // Without geometry the call fails with 1 even for "Glow", which has a default. The default
    // replaces a missing datum, not a missing object.
    kArgs.pkGeometry = nullptr;
    EXPECT_EQ(m_spMap->SetAttributeConstant(*m_spMap->GetEntry("Glow"), kArgs), 1u);
}

TEST_F(NiD3DShaderConstantMapTest, AttributesAreReadThroughThePerObjectRecordFirst)
{
    // The interned record name outlives this test, so its state is noted first and put back at the
    // end only if the test itself interned it.
    const bool bInterned = NiSCMExtraData::GetRecordName().Exists();
    NiSCMExtraData::InternRecordName();
    const std::uint32_t uiPoint4 = CMEntry::MakeFlags(CMEntry::KIND_ATTRIBUTE, CMEntry::TYPE_POINT4);
    // There is no default here, so a draw that returns 0 proves the value was found on the record
    // or the geometry.
    ASSERT_EQ(m_spMap->AddEntry("Glow", uiPoint4, 0, 1, 1, nullptr, 0, 0, nullptr, false), 0u);
    NiRefPtr<NiColorExtraData> spGlow = new NiColorExtraData(NiColorA(0.1f, 0.2f, 0.3f, 0.4f));
    m_spShape->AddExtraData("Glow", spGlow);
    NiRefPtr<NiSCMExtraData> spRecord = new NiSCMExtraData(NiSCMExtraData::GetRecordName(), 1, 0);
    m_spShape->AddExtraData(spRecord);

    // An empty record misses: the geometry is searched and what was found is stored at the cursor.
    EXPECT_EQ(Draw(), 0u);
    EXPECT_EQ(Register(1), (std::vector<std::uint32_t>{F(0.1f), F(0.2f), F(0.3f), F(0.4f)}));
    // The one attribute moved the cursor on by one place. It has to be rewound before the stored
    // datum can be taken again, which is why Reset comes before each TakeEntry and before each
    // further draw.
    EXPECT_EQ(spRecord->GetCursor(0), 1u);
    spRecord->Reset();
    // The pointer is compared, not the colour: the record holds the geometry's own object and not
    // a copy of its value.
    EXPECT_EQ(spRecord->TakeEntry(1, 0, 0, false), spGlow.Get());

    // A hit is used without a search: a datum of that name held by the record wins over the geometry's.
    NiRefPtr<NiColorExtraData> spHeld = new NiColorExtraData(NiColorA(0.5f, 0.6f, 0.7f, 0.8f));
    // A datum from the record is checked against the entry's name, so it must be called "Glow" to
    // count as a hit.
    spHeld->SetName("Glow");
    // The first rewind puts the new datum in the place of the stored one, and the second lets the
    // draw begin at that place instead of behind it.
    spRecord->Reset();
    spRecord->AddEntry(1, 0, 0, spHeld, false);
    spRecord->Reset();
    EXPECT_EQ(Draw(), 0u);
    EXPECT_EQ(Register(1), (std::vector<std::uint32_t>{F(0.5f), F(0.6f), F(0.7f), F(0.8f)}));

    // A held datum that no longer carries the entry's name is a miss, replaced by the geometry's.
    spHeld->SetName("Renamed");
    spRecord->Reset();
    EXPECT_EQ(Draw(), 0u);
    EXPECT_EQ(Register(1), (std::vector<std::uint32_t>{F(0.1f), F(0.2f), F(0.3f), F(0.4f)}));
    spRecord->Reset();
    EXPECT_EQ(spRecord->TakeEntry(1, 0, 0, false), spGlow.Get());

    if (!bInterned)
    {
        // The record carries the interned name, so both the shape's reference and the local one go
        // before the name is released.
        m_spShape->RemoveAllExtraData();
        spRecord = nullptr;
        NiSCMExtraData::ReleaseRecordName();
    }
}

TEST_F(NiD3DShaderConstantMapTest, AFailedEntryFailsTheDrawButLaterEntriesAreSet)
{
    const float afValue[4] = {1, 2, 3, 4};
    const std::uint32_t uiConstant = CMEntry::MakeFlags(CMEntry::KIND_CONSTANT, 0);
    // A register of -1 marks an entry that has no place in the program. The draw passes over it
    // and still returns 0.
    ASSERT_EQ(m_spMap->AddEntry("NoRegister", uiConstant, 0, std::uint32_t(-1), 1, nullptr, 16, 4, afValue, true), 0u);
    EXPECT_EQ(Draw(), 0u); // skipped, not failed
    // AddEntry checks neither the stride nor the register range, so both bad entries are accepted
    // and fail only when they are set. "Good" is added last on purpose: its values can arrive only
    // if the pass goes on after the failures.
    ASSERT_EQ(m_spMap->AddEntry("BadStride", uiConstant, 0, 0, 1, nullptr, 16, 0, afValue, true), 0u);
    ASSERT_EQ(m_spMap->AddEntry("PastTheShadow", uiConstant, 0, 100000, 1, nullptr, 16, 4, afValue, true), 0u);
    ASSERT_EQ(m_spMap->AddEntry("Good", uiConstant, 0, 4, 1, nullptr, 16, 4, afValue, true), 0u);
    EXPECT_EQ(Draw(), 1u);
    EXPECT_TRUE(Dirty(4));
    // Register 0 belongs to "BadStride". A conversion that fails must write nothing, so the
    // register stays outside the dirty span.
    EXPECT_FALSE(Dirty(0));
    EXPECT_EQ(Register(4), (std::vector<std::uint32_t>{F(1), F(2), F(3), F(4)}));

    NiD3DConstantMapArgs kArgs;
    kArgs.pkProgram = m_spProgram;
    // Set one at a time, the entries tell their failures apart: 1 for a value that cannot be
    // converted, 80 for a register outside the shadow. The draw reduces both to 1.
    EXPECT_EQ(m_spMap->SetConstantEntry(*m_spMap->GetEntry("BadStride"), kArgs), 1u);
    EXPECT_EQ(m_spMap->SetConstantEntry(*m_spMap->GetEntry("PastTheShadow"), kArgs), 80u);
}

TEST_F(NiD3DShaderConstantMapTest, GlobalsAreReadFromTheShaderFactory)
{
    const NiInternedString kName("SunColour");
    const float afFirst[4] = {1, 0, 0, 1};
    const std::uint32_t uiGlobal = CMEntry::MakeFlags(CMEntry::KIND_GLOBAL, CMEntry::TYPE_COLOR);
    // For a global the value passed here goes to the shared registry under the entry's name, and
    // the draw reads it from there.
    ASSERT_EQ(m_spMap->AddEntry("SunColour", uiGlobal, 0, 7, 1, nullptr, 16, 16, afFirst, false), 0u);
    EXPECT_NE(NiShaderRegistry::GetGlobalShaderConstantEntry(kName), nullptr);
    EXPECT_EQ(Draw(), 0u);
    EXPECT_EQ(Register(7), (std::vector<std::uint32_t>{F(1), F(0), F(0), F(1)}));

    const float afSecond[4] = {0, 1, 0, 1};
    // The entry itself is not touched. The new colour shows up at the next draw because the
    // registry is read again on each pass.
    NiShaderRegistry::SetGlobalShaderConstant(kName, 16, afSecond);
    EXPECT_EQ(Draw(), 0u);
    EXPECT_EQ(Register(7), (std::vector<std::uint32_t>{F(0), F(1), F(0), F(1)}));

    // A global of the same name and another type is left alone and not given back by this map.
    NiRefPtr<CMap> spOther = new CMap(1, m_spRenderer);
    const float fScalar = 2.0f;
    // This global is registered by the test itself, so the reference is the test's to release. The
    // map then asks for the same name as a single float and still gets 0, although the types
    // disagree.
    NiShaderRegistry::AddGlobalShaderConstant("Scalar", CMEntry::TYPE_POINT4, 16, afFirst);
    EXPECT_EQ(spOther->AddEntry("Scalar", CMEntry::MakeFlags(CMEntry::KIND_GLOBAL, CMEntry::TYPE_FLOAT), 0, 0, 1,
                                nullptr, 4, 4, &fScalar, true),
              0u);
    // Dropping the only reference destroys the second map. If it had wrongly counted itself as a
    // holder of "Scalar", the global would be gone before the test releases it.
    spOther = nullptr;
    EXPECT_NE(NiShaderRegistry::GetGlobalShaderConstantEntry("Scalar"), nullptr);
    NiShaderRegistry::ReleaseGlobalShaderConstant("Scalar");

    // The map's reference goes with the entry.
    EXPECT_EQ(m_spMap->RemoveEntry("SunColour"), 0u);
    EXPECT_EQ(NiShaderRegistry::GetGlobalShaderConstantEntry(kName), nullptr);
}
} // namespace
