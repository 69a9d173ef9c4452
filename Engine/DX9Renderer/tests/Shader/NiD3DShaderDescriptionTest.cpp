// Shader descriptions and the library base: implementation slots, attribute look-ups and the description's
// reference.
#include <gtest/gtest.h>

#include "NiD3DShaderDescription.h"
#include "NiD3DShaderLibraryBase.h"

namespace
{
// The returned pointer keeps the attribute alive, so a test can add it to a description and still
// compare addresses afterwards.
NiRefPtr<NiShaderAttributeDescription> MakeShaderAttribute(const char* pcName, float fValue)
{
    NiRefPtr<NiShaderAttributeDescription> spAttribute = new NiShaderAttributeDescription;
    spAttribute->SetName(pcName);
    spAttribute->SetValueFloat(fValue);
    return spAttribute;
}

TEST(NiD3DShaderDescriptionTest, ImplementationSlotsGrowToTheIndex)
{
    NiD3DShaderDescriptionPtr spDesc = new NiD3DShaderDescription;
    NiShaderDescriptionPtr spImpl = new NiShaderDescription;
    // Setting index 5 on an empty description makes six slots, 0 to 5. Size counts the five null
    // slots below the index as well, while the slots-used count is 1.
    spDesc->SetImplementationDescription(5, spImpl);
    EXPECT_EQ(spDesc->GetImplementationCapacity(), 6u);
    EXPECT_EQ(spDesc->GetImplementationSize(), 6u);
    EXPECT_EQ(spDesc->GetImplementationSlotsUsed(), 1u);
    for (std::uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(spDesc->GetImplementationDescription(i), nullptr);
    EXPECT_EQ(spDesc->GetImplementationDescription(5), spImpl);
    // One past the last slot reads as null, the same answer as for an unset slot.
    EXPECT_EQ(spDesc->GetImplementationDescription(6), nullptr);

    // The description holds its implementations and lets them go with itself.
    EXPECT_EQ(spImpl->GetRefCount(), 2u);
    // The two references are spImpl and slot 5, so dropping the description leaves just the one
    // held here.
    spDesc = nullptr;
    EXPECT_EQ(spImpl->GetRefCount(), 1u);
}

TEST(NiD3DShaderDescriptionTest, AttributesAreFoundByExactNameFirstMatchFirst)
{
    NiD3DShaderDescriptionPtr spDesc = new NiD3DShaderDescription;
    auto spFirst = MakeShaderAttribute("Gloss", 1.0f);
    auto spSecond = MakeShaderAttribute("Gloss", 2.0f);
    spDesc->AddAttributeDescription(spFirst);
    // A null attribute is ignored, which is why three add calls give a count of 2.
    spDesc->AddAttributeDescription(nullptr);
    spDesc->AddAttributeDescription(spSecond);
    EXPECT_EQ(spDesc->GetAttributeCount(), 2u);
    EXPECT_EQ(spDesc->FindAttributeDescription("Gloss"), spFirst);
    EXPECT_EQ(spDesc->FindAttributeDescription("gloss"), nullptr);
    EXPECT_EQ(spDesc->FindAttributeDescription(nullptr), nullptr);
}

TEST(NiD3DShaderDescriptionTest, LibraryKeepsOneReferenceToItsDescription)
{
    NiRefPtr<NiD3DShaderLibraryBase> spLibrary = new NiD3DShaderLibraryBase("Lib");
    NiShaderLibraryDescriptionPtr spDesc = new NiShaderLibraryDescription;
    spLibrary->SetShaderLibraryDesc(spDesc);
    EXPECT_EQ(spDesc->GetRefCount(), 2u);
    // Setting the same description again must not add a reference: the count stays at 2, one for
    // spDesc and one for the library.
    spLibrary->SetShaderLibraryDesc(spDesc);
    EXPECT_EQ(spDesc->GetRefCount(), 2u);
    EXPECT_EQ(spLibrary->GetShaderLibraryDesc(), spDesc);
    EXPECT_EQ(spLibrary->GetShader(nullptr, "x", 0), nullptr);
    spLibrary = nullptr;
    EXPECT_EQ(spDesc->GetRefCount(), 1u);
}
} // namespace
