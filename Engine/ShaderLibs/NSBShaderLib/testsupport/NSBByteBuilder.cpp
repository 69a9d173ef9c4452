/*
 * Serialises an in-memory shader description into the binary layout of a chosen format version.
 * Build makes a builder and hands the shader to Write, whose overloads call each other down the
 * record tree and end in U32, String and Data, which append to one shared byte vector. Bytes are
 * appended and not patched later, so the order of the calls is the file layout. Version and byte
 * order are fixed at construction, and version tests inside the overloads decide which fields
 * appear. Sample returns a filled shader to pass to Build.
 */
#include "NSBByteBuilder.h"

std::vector<std::uint8_t> NSBByteBuilder::Build(const Shader& kShader, std::uint32_t uiVersion, bool bBigEndian)
{
    NSBByteBuilder kBuilder(uiVersion, bBigEndian);
    kBuilder.Write(kShader);
    return kBuilder.m_kBytes;
}

// The version goes out low byte first in both byte orders, because it has to be read before the
// order flag: 0x00010011 gives 11 00 01 00. The flag byte, 0 for big endian and 1 for little,
// exists from 0x00010010 on.
void NSBByteBuilder::Header()
{
    const std::uint8_t aucMagic[4] = {'n', 's', 'b', 0};
    m_kBytes.insert(m_kBytes.end(), aucMagic, aucMagic + 4);
    for (int i = 0; i < 4; ++i)
        m_kBytes.push_back(std::uint8_t(m_uiVersion >> (8 * i)));
    if (m_uiVersion >= 0x00010010)
        m_kBytes.push_back(m_bBigEndian ? 0 : 1);
}

// Big endian starts with the top byte: 0x11223344 becomes 11 22 33 44, and 44 33 22 11 in little
// endian.
void NSBByteBuilder::U32(std::uint32_t uiValue)
{
    for (int i = 0; i < 4; ++i)
        m_kBytes.push_back(std::uint8_t(uiValue >> (m_bBigEndian ? 8 * (3 - i) : 8 * i)));
}

void NSBByteBuilder::Float(float fValue)
{
    U32(Bits(fValue));
}

// A byte count comes first and no terminator follows, so an empty string takes four zero bytes and
// embedded nulls survive.
void NSBByteBuilder::String(const std::string& kText)
{
    U32(std::uint32_t(kText.size()));
    m_kBytes.insert(m_kBytes.end(), kText.begin(), kText.end());
}

// The byte order applies to the length alone. Multi-byte values inside the data must already be in
// the order the fixture needs.
void NSBByteBuilder::Data(const std::vector<std::uint8_t>& kData)
{
    U32(std::uint32_t(kData.size()));
    m_kBytes.insert(m_kBytes.end(), kData.begin(), kData.end());
}

void NSBByteBuilder::Write(const Shader& kShader)
{
    Header();
    String(kShader.m_kName);
    String(kShader.m_kDescription);
    if (m_uiVersion >= 0x00010006)
        Optional(kShader.m_kUserData);
    // Global attributes go before the shader's own. Both tables use the same record, and each has
    // its own count.
    for (const auto* pkTable : {&kShader.m_kGlobalAttributes, &kShader.m_kAttributes})
    {
        U32(std::uint32_t(pkTable->size()));
        for (const Attribute& kAttribute : *pkTable)
            Write(kAttribute);
    }
    U32(std::uint32_t(kShader.m_kPackingDefs.size()));
    for (const PackingDef& kDef : kShader.m_kPackingDefs)
        Write(kDef);
    U32(std::uint32_t(kShader.m_kImplementations.size()));
    for (const Implementation& kImpl : kShader.m_kImplementations)
        Write(kImpl);
}

// No word count is written, so the layout holds only if the caller supplies as many words as the
// type calls for. m_bHasText decides whether the string is there at all: true with an empty text
// still writes a zero length.
void NSBByteBuilder::Write(const Attribute& kAttribute)
{
    String(kAttribute.m_kName);
    String(kAttribute.m_kDescription);
    U32(kAttribute.m_uiFlags);
    U32(kAttribute.m_uiType);
    for (std::uint32_t uiWord : kAttribute.m_kWords)
        U32(uiWord);
    if (kAttribute.m_bHasText)
        String(kAttribute.m_kText);
    for (std::uint32_t uiWord : kAttribute.m_kTrailingWords)
        U32(uiWord);
}

void NSBByteBuilder::Write(const PackingDef& kDef)
{
    String(kDef.m_kName);
    Bool(kDef.m_bFixedFunction);
    // The entry count is the only length written here; an entry with more or fewer than seven
    // words shifts whatever follows it.
    U32(std::uint32_t(kDef.m_kEntries.size()));
    for (const auto& kEntry : kDef.m_kEntries)
    {
        for (std::uint32_t uiWord : kEntry)
            U32(uiWord);
    }
}

void NSBByteBuilder::Write(const Implementation& kImpl)
{
    String(kImpl.m_kName);
    String(kImpl.m_kDescription);
    if (m_uiVersion >= 0x00010005)
        String(kImpl.m_kClassName);
    U32(kImpl.m_uiIndex);
    // The word is written as given, so a fixture can hold a value other than 0 or 1.
    U32(kImpl.m_uiRequirementsWord);
    if (kImpl.m_uiRequirementsWord == 1)
        Write(kImpl.m_kRequirements);
    if (m_uiVersion >= 0x00010006)
        Optional(kImpl.m_kUserData);
    String(kImpl.m_kPackingDef);
    Optional(kImpl.m_kRenderStates);
    Optional(kImpl.m_kPixelMap);
    Optional(kImpl.m_kVertexMap);
    U32(std::uint32_t(kImpl.m_kPasses.size()));
    for (const Pass& kPass : kImpl.m_kPasses)
        Write(kPass);
    if (m_uiVersion >= 0x00010007)
        Bool(kImpl.m_bSoftwareVP);
}

void NSBByteBuilder::Write(const Requirements& kReq)
{
    for (std::uint32_t uiWord : {kReq.m_uiPS, kReq.m_uiVS, kReq.m_uiUser, kReq.m_uiPlatform})
        U32(uiWord);
    Bool(kReq.m_bRenderState);
    Bool(kReq.m_bLightState);
    for (std::uint32_t uiWord : {kReq.m_uiBones, kReq.m_uiBoneRows, kReq.m_uiBoneKind, kReq.m_uiBTMethod})
        U32(uiWord);
    // The newer field sits in front of the older pair: at 0x00010010 the two flags follow
    // m_uiBTMethod directly, at 0x00010011 m_uiBTSource comes between them.
    if (m_uiVersion >= 0x00010011)
        U32(kReq.m_uiBTSource);
    if (m_uiVersion >= 0x00010007)
    {
        Bool(kReq.m_bSWFallback);
        Bool(kReq.m_bSWRequired);
    }
}

void NSBByteBuilder::Write(const Pass& kPass)
{
    String(kPass.m_kName);
    if (m_uiVersion >= 0x00010006)
        Optional(kPass.m_kUserData);
    Optional(kPass.m_kRenderStates);
    Write(kPass.m_kPixelProgram, true);
    Optional(kPass.m_kPixelMap);
    Write(kPass.m_kVertexProgram, false);
    Optional(kPass.m_kVertexMap);
    Bool(kPass.m_bSoftwareVP);
    U32(std::uint32_t(kPass.m_kStages.size()));
    for (const Stage& kStage : kPass.m_kStages)
        Write(kStage);
}

// There are three layouts. Version 0x00010001 has one file, with entry point and target for vertex
// programs only; other versions below 0x00010008 put two extra strings before a single file; later
// ones hold two files.
void NSBByteBuilder::Write(const Program& kProgram, bool bPixel)
{
    if (m_uiVersion == 0x00010001)
    {
        String(kProgram.m_kFile);
        if (!bPixel)
        {
            String(kProgram.m_kEntryPoint);
            String(kProgram.m_kTarget);
        }
        return;
    }
    if (m_uiVersion < 0x00010008)
    {
        String(kProgram.m_kDiscard1);
        String(kProgram.m_kDiscard2);
        String(kProgram.m_kFile);
    }
    else
    {
        String(kProgram.m_kFile);
        String(kProgram.m_kFile2);
    }
    String(kProgram.m_kEntryPoint);
    String(kProgram.m_kTarget);
}

void NSBByteBuilder::Write(const Stage& kStage)
{
    String(kStage.m_kName);
    U32(kStage.m_uiStage);
    U32(kStage.m_uiTextureFlags);
    Optional(kStage.m_kStageStates);
    Optional(kStage.m_kSamplerStates);
    Bool(kStage.m_bUseTransform);
    // The 16 floats are written even when m_bUseTransform is false, so the record keeps its 64
    // bytes of matrix.
    for (float fValue : kStage.m_afTransform)
        Float(fValue);
    U32(kStage.m_uiTransformFlags);
    String(kStage.m_kGlobalName);
    if (m_uiVersion >= 0x00010009)
        U32(kStage.m_uiObjectTextureFlags);
}

void NSBByteBuilder::Write(const StateGroup& kGroup)
{
    U32(std::uint32_t(kGroup.size()));
    for (const State& kState : kGroup)
    {
        U32(kState.m_uiFlags);
        U32(kState.m_uiState);
        U32(kState.m_uiValue);
        String(kState.m_kText);
    }
}

void NSBByteBuilder::Write(const ConstantMap& kMap)
{
    U32(kMap.m_uiProgramType);
    auto List = [this](const std::vector<Entry>& kList)
    {
        U32(std::uint32_t(kList.size()));
        for (const Entry& kEntry : kList)
            Write(kEntry);
    };
    List(kMap.m_kCommon);
    if (m_uiVersion < 0x00010004)
        return;
    // Old layouts put a list on each side of the DX9 one and leave m_kXenon out; from 0x00010008
    // on the order is common, DX9, Xenon.
    bool bOld = m_uiVersion < 0x00010008;
    if (bOld)
        List(kMap.m_kDiscardBefore);
    List(kMap.m_kDX9);
    List(bOld ? kMap.m_kDiscardAfter : kMap.m_kXenon);
}

void NSBByteBuilder::Write(const Entry& kEntry)
{
    String(kEntry.m_kKey);
    U32(kEntry.m_uiFlags);
    U32(kEntry.m_uiExtra);
    U32(kEntry.m_uiRegister);
    U32(kEntry.m_uiRegisterCount);
    if (m_uiVersion != 0x00010001)
        String(kEntry.m_kVariable);
    // The data size is written twice, here and again as the length prefix in Data: four bytes with
    // stride 4 give 4, 4, 4 and then the bytes.
    U32(std::uint32_t(kEntry.m_kData.size()));
    U32(kEntry.m_uiStride);
    Data(kEntry.m_kData);
}

void NSBByteBuilder::Write(const UserData& kData)
{
    U32(std::uint32_t(kData.size()));
    for (const Block& kBlock : kData)
    {
        String(kBlock.m_kName);
        Write(kBlock.m_kMap);
    }
}

NSBByteBuilder::Shader NSBByteBuilder::Sample()
{
    Shader kShader;
    kShader.m_kName = "SampleShader";
    kShader.m_kDescription = "every record kind";
    // The data bytes are 1.0f in little endian, and 2.0f in the entry below. Data copies them
    // unswapped, so a big-endian build holds the same bytes.
    Entry kEntry{"Tint@@ps", 0x10000000u | 4, 0, 2, 1, "gTint", 4, {0, 0, 0x80, 0x3F}};
    Entry kGlobal{"g_Time", 0x40000000u | 4, 0, 3, 1, "", 4, {0, 0, 0, 0x40}};
    kShader.m_kUserData = UserData{{"Block", {0, {kEntry}, {}, {}, {}, {}}}};
    kShader.m_kGlobalAttributes = {{"g_TexTransform", "", 0, 9, std::vector<std::uint32_t>(16, Bits(0.5f))}};
    kShader.m_kAttributes = {
        {"Enabled", "a bool", 0, 1, {1}},
        {"Label", "", 1, 2, {}, true, "text", {7}},
        {"Count", "", 1, 3, {5, 1, 9}},
        {"Scale", "", 1, 4, {Bits(0.5f), Bits(0.0f), Bits(1.0f)}},
        {"Offset", "", 0, 5, {Bits(1), Bits(2)}},
        {"Dir", "", 2, 6, {Bits(0), Bits(0), Bits(1)}},
        {"P4", "", 0, 7, {Bits(1), Bits(2), Bits(3), Bits(4)}},
        {"M3", "", 0, 8, {Bits(1), Bits(2), Bits(3), Bits(4), Bits(5), Bits(6), Bits(7), Bits(8), Bits(9)}},
        {"Colour", "", 1, 10, {Bits(1), Bits(0), Bits(0), Bits(1), 0, 0, 0, 0, Bits(1), Bits(1), Bits(1), Bits(1)}},
        {"BaseMap", "", 0, 11, {2}, true, "base.dds", {}},
        {"Weights",
         "",
         1,
         14,
         {2, 5, 8, Bits(1), Bits(2), Bits(3), Bits(4), Bits(9), Bits(9), Bits(9), Bits(9), 0, 0, 0, 0}},
        {"Odd", "", 0, 12, {}},
    };
    // In name order, the order the library writes them in.
    kShader.m_kPackingDefs = {{"Another", true, {}},
                              {"Pack", false, {{0, 0, 0, 2, 0, 0, 0}, {0, 1, 3, 2, 0, 3, 0}, {1, 2, 5, 1, 0, 14, 0}}}};
    Implementation kImpl;
    kImpl.m_kName = "Main";
    kImpl.m_kDescription = "main path";
    kImpl.m_kClassName = "";
    kImpl.m_kRequirements = {0xFFFF0101u, 0xFFFE0101u, 0, 2, true, false, 20, 4, 1, 0x1000, 0, false, false};
    // Present but empty: this writes a presence word of 1 and a count of 0, where an unset
    // optional writes a lone 0.
    kImpl.m_kUserData = UserData{};
    kImpl.m_kPackingDef = "Pack";
    kImpl.m_kRenderStates = StateGroup{{1, 7, 1, ""}, {2, 13, 0, "skipped"}};
    kImpl.m_kPixelMap = ConstantMap{1, {kEntry}, {kGlobal}, {kEntry}, {}, {}};
    Pass kPass;
    kPass.m_kName = "P0";
    kPass.m_kRenderStates = StateGroup{{0, 6, 4, ""}};
    kPass.m_kPixelProgram = {"a.psh", "a.psh", "main", "ps_2_0"};
    kPass.m_kVertexProgram = {"a.vsh", "a.vsh", "vmain", "vs_2_0"};
    kPass.m_kVertexMap = ConstantMap{0, {}, {kEntry}, {}, {}, {}};
    Stage kStage;
    kStage.m_kName = "S0";
    kStage.m_uiTextureFlags = 0x1000;
    kStage.m_kStageStates = StateGroup{{0, 0, 3, ""}, {0, 2, 5, ""}};
    kStage.m_kSamplerStates = StateGroup{{0, 0, 0, ""}, {4, 5, 0, ""}};
    kStage.m_uiTransformFlags = 0x10000000u;
    kStage.m_kGlobalName = "g_TexTransform";
    kStage.m_uiObjectTextureFlags = 0x0102;
    // The two stages are copies that differ only in the index set on the next line.
    kPass.m_kStages = {kStage, kStage};
    kPass.m_kStages[1].m_uiStage = 1;
    kImpl.m_kPasses = {kPass};
    kImpl.m_bSoftwareVP = false;
    Implementation kSecond;
    kSecond.m_kName = "Fallback";
    kSecond.m_uiIndex = 1;
    // No requirement record follows for this implementation, which covers the other branch of the
    // presence word.
    kSecond.m_uiRequirementsWord = 0;
    kShader.m_kImplementations = {kImpl, kSecond};
    return kShader;
}
