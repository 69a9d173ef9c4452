// Shader programs and the assembly and compiled-object creators on the recording device: creation from files
// and memory with their failure texts, the kept code and its recreation, and constants written into the shadow.
#include <cstring>

#include <gtest/gtest.h>
#include <unistd.h>

#include "NiD3DConstantMapEntry.h"
#include "NiD3DPixelShader.h"
#include "NiD3DShaderCoreFixture.h"
#include "NiD3DShaderProgramCreatorAsm.h"
#include "NiD3DShaderProgramCreatorObj.h"
#include "NiD3DVertexShader.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9ShaderConstantShadow.h"

namespace
{
// Runs the two creators against a device that records calls and can be told to fail them. The
// creators are members because a program keeps a pointer to its creator and goes back to it to
// recreate its handle; the programs are locals of the tests, so they are gone before the creators
// are.
class NiD3DShaderProgramTest : public NiD3DShaderCoreFixture
{
protected:
    NiDX9ShaderConstantShadow* ConstantShadow() { return m_spRenderer->GetDeviceState()->GetShaderConstantShadow(); }

    NiD3DShaderProgramCreatorObj m_kObj;
    NiD3DShaderProgramCreatorAsm m_kAsm;
};

TEST_F(NiD3DShaderProgramTest, CompiledFileMakesAProgramWithItsCodeAndHandle)
{
    // ProgramCode(false) gives vertex code and ProgramCode(true) pixel code. It counts in DWORDs,
    // hence the factor 4 wherever a size in bytes is wanted.
    const std::vector<DWORD> kCode = ProgramCode(false);
    const std::string kPath = WriteFile("prog.vso", kCode.data(), kCode.size() * 4);
    // The usage 7 and the software flag are plain markers here, read back below to show that the
    // creator hands them on to the program.
    NiD3DVertexShaderPtr spProgram =
        m_kObj.CreateVertexShaderFromFile(kPath.c_str(), "Prog", nullptr, nullptr, nullptr, 7, true, 1);
    ASSERT_NE(spProgram, nullptr);
    EXPECT_TRUE(Errors().empty());
    EXPECT_STREQ(spProgram->GetName(), "Prog");
    EXPECT_STREQ(spProgram->GetProgramFileName(), kPath.c_str());
    EXPECT_EQ(spProgram->GetCodeSize(), kCode.size() * 4);
    // The kept copy must match byte for byte, since the handle is made again from it and not from
    // the file.
    EXPECT_EQ(std::memcmp(spProgram->GetCode(), kCode.data(), kCode.size() * 4), 0);
    EXPECT_EQ(spProgram->GetCreator(), &m_kObj);
    EXPECT_NE(spProgram->GetShaderHandle(), nullptr);
    EXPECT_EQ(spProgram->GetUsage(), 7u);
    EXPECT_TRUE(spProgram->GetSoftwareVertexProcessing());
    EXPECT_EQ(spProgram->GetProgramType(), NiGPUProgram::PROGRAM_VERTEX);

    // The handle exists: nothing to recreate. Once given up, the creator makes it again from the kept code.
    EXPECT_EQ(Count("CreateVertexShader"), 1u);
    EXPECT_TRUE(spProgram->RecreateRendererData());
    EXPECT_EQ(Count("CreateVertexShader"), 1u);
    spProgram->DestroyRendererData();
    EXPECT_EQ(spProgram->GetShaderHandle(), nullptr);
    EXPECT_TRUE(spProgram->RecreateRendererData());
    EXPECT_NE(spProgram->GetShaderHandle(), nullptr);
    EXPECT_EQ(Count("CreateVertexShader"), 2u);
}

TEST_F(NiD3DShaderProgramTest, RefusedDeviceObjectGivesTwoMessagesAndNoProgram)
{
    const std::vector<DWORD> kCode = ProgramCode(false);
    // The script makes the device answer E_FAIL to the call, which is the 0x80004005 in the first
    // message.
    m_spRecording->Script("CreateVertexShader", {E_FAIL});
    NiD3DVertexShader* pkProgram = m_kObj.CreateVertexShaderFromBuffer(
        kCode.data(), std::uint32_t(kCode.size() * 4), "Broken", nullptr, nullptr, nullptr, 0, false, 0);
    EXPECT_EQ(pkProgram, nullptr);
    // The failure is reported twice, in this order: first for the device call with its error code,
    // then for the creation with the program's name. The vectors are compared whole, so an extra
    // message would fail as well.
    const std::vector<std::string> kExpected = {"Failed to create vertex shader\nError 0x80004005\n",
                                                "Failed CreateVertexShader call on Broken\n"};
    EXPECT_EQ(Errors(), kExpected);

    // Errors() gives access to the growing list itself. Without clearing it the vertex messages
    // would still stand before the pixel ones.
    Errors().clear();
    const std::vector<DWORD> kPixel = ProgramCode(true);
    m_spRecording->Script("CreatePixelShader", {E_FAIL});
    EXPECT_EQ(
        m_kObj.CreatePixelShaderFromBuffer(kPixel.data(), std::uint32_t(kPixel.size() * 4), "P", nullptr, nullptr, 0),
        nullptr);
    const std::vector<std::string> kPixelExpected = {"Failed to create pixel shader\nError 0x80004005\n",
                                                     "Failed CreatePixelShader call on P\n"};
    EXPECT_EQ(Errors(), kPixelExpected);
}

TEST_F(NiD3DShaderProgramTest, EmptyCompiledFileLoadsAsFourZeroBytesOfSizeZero)
{
    const std::string kPath = WriteFile("empty.vso", nullptr, 0);
    void* pvCode = nullptr;
    // The outputs start with junk values so that the checks prove they were written: the size goes
    // from 99 to 0, the extra pointer to null and the extra size from 5 to 0.
    void* pvExtra = reinterpret_cast<void*>(1);
    std::uint32_t uiSize = 99, uiExtra = 5;
    ASSERT_TRUE(m_kObj.LoadProgramFile(kPath.c_str(), pvCode, uiSize, pvExtra, uiExtra, 0));
    EXPECT_EQ(uiSize, 0u);
    EXPECT_EQ(pvExtra, nullptr);
    EXPECT_EQ(uiExtra, 0u);
    // An empty file still counts as loaded and still gives a buffer, so a caller has to look at
    // the size, not the pointer, to see that there is no code.
    ASSERT_NE(pvCode, nullptr);
    const unsigned char aucZero[4] = {};
    EXPECT_EQ(std::memcmp(pvCode, aucZero, 4), 0);
    // The loaded buffer belongs to the caller and goes back through the engine's own allocator.
    NiEngineFree(pvCode);
}

TEST_F(NiD3DShaderProgramTest, LoadFailuresReportTheirTexts)
{
    void* pvCode = nullptr;
    void* pvExtra = nullptr;
    std::uint32_t uiSize = 0, uiExtra = 0;
    // The order of the calls is the order of the expected texts below. A null name and an empty
    // one share a message, while a missing file is reported by its name.
    EXPECT_FALSE(m_kObj.LoadProgramFile(nullptr, pvCode, uiSize, pvExtra, uiExtra, 0));
    EXPECT_FALSE(m_kAsm.LoadProgramFile("", pvCode, uiSize, pvExtra, uiExtra, 0));
    EXPECT_FALSE(m_kAsm.LoadProgramFile("missing.vsh", pvCode, uiSize, pvExtra, uiExtra, 0));
    // A null buffer with a size and a real buffer without one are both refused before their
    // contents matter.
    EXPECT_FALSE(m_kObj.LoadProgramBuffer(nullptr, 4, pvCode, uiSize, pvExtra, uiExtra, 0));
    EXPECT_FALSE(m_kAsm.LoadProgramBuffer("vs_2_0", 0, pvCode, uiSize, pvExtra, uiExtra, 0));
    const std::vector<std::string> kExpected = {"Invalid shader file name\n", "Invalid shader file name\n",
                                                "Failed to find shader program file missing.vsh\n",
                                                "Invalid shader buffer\n", "Invalid shader buffer\n"};
    EXPECT_EQ(Errors(), kExpected);
    EXPECT_EQ(pvCode, nullptr);

    // Text the assembler refuses is reported with the assembler's own error text.
    Errors().clear();
    // The size passed below is sizeof minus 1, which leaves the closing zero of the literal out of
    // the text.
    const char acSource[] = "vs_2_0\nbogus r0\n";
    EXPECT_FALSE(m_kAsm.LoadProgramBuffer(acSource, sizeof(acSource) - 1, pvCode, uiSize, pvExtra, uiExtra, 0));
    ASSERT_EQ(Errors().size(), 1u);
    // A result of 0 from rfind at position 0 means that the message starts with this text. The
    // assembler's own wording after it is left open.
    EXPECT_EQ(Errors()[0].rfind("Failed to assemble shader from memory\nError: ", 0), 0u) << Errors()[0];
    // Loading only produces code. The device is not asked for a shader until a program is created.
    EXPECT_EQ(Count("CreateVertexShader"), 0u);
}

TEST_F(NiD3DShaderProgramTest, ConstantsGoToTheRegisterFileOfTheirType)
{
    // One entry is reused for all cases and both programs. The type picks float, bool or integer
    // registers, and the program picks the vertex or the pixel side.
    NiD3DVertexShaderPtr spVertex = new NiD3DVertexShader(m_spRenderer);
    NiD3DPixelShaderPtr spPixel = new NiD3DPixelShader(m_spRenderer);
    NiD3DConstantMapEntryPtr spEntry = new NiD3DConstantMapEntry;
    // Sixteen floats fill four registers, enough for the widest case below.
    const float afValue[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    using Shadow = NiD3DShaderConstantShadow;

    struct Case
    {
        std::uint32_t uiType;
        std::int32_t iRegister;
        std::uint32_t uiEntryCount;
        std::uint32_t uiCount;
        bool bPixel;
        Shadow::RegisterFile eFile;
        // The dirty range is half open: start is the first register written and end is one past
        // the last.
        std::uint32_t uiDirtyStart, uiDirtyEnd;
    };
    // A count of 0 falls back to the entry's register count, and any other count replaces it. The
    // matrix at register 2 with four registers marks 2 to 6 with count 0, but 2 to 5 with count 3.
    const Case akCases[] = {
        // Register count 0 and count 0: one register.
        {NiD3DConstantMapEntry::TYPE_POINT4, 5, 0, 0, false, Shadow::VERTEX_FLOAT, 5, 6},
        {NiD3DConstantMapEntry::TYPE_MATRIX4, 2, 4, 0, true, Shadow::PIXEL_FLOAT, 2, 6},
        {NiD3DConstantMapEntry::TYPE_MATRIX4, 2, 4, 3, false, Shadow::VERTEX_FLOAT, 2, 5},
        {NiD3DConstantMapEntry::TYPE_BOOL, 1, 1, 0, false, Shadow::VERTEX_BOOL, 1, 2},
        {NiD3DConstantMapEntry::TYPE_UNSIGNEDINT, 3, 1, 0, true, Shadow::PIXEL_INT, 3, 4},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.uiType);
        // Committing empties the dirty ranges. Otherwise a range from an earlier case would widen
        // this one, as two of the cases write to the same vertex floats.
        ConstantShadow()->CommitConstants();
        spEntry->SetFlags(NiD3DConstantMapEntry::MakeFlags(NiD3DConstantMapEntry::KIND_CONSTANT, kCase.uiType));
        spEntry->SetShaderRegister(kCase.iRegister);
        spEntry->SetRegisterCount(kCase.uiEntryCount);
        // The cast gives the conditional a common type, because pointers to the two program
        // classes do not convert to each other.
        NiD3DShaderProgram* pkProgram = kCase.bPixel ? static_cast<NiD3DShaderProgram*>(spPixel) : spVertex.Get();
        EXPECT_TRUE(pkProgram->SetShaderConstant(spEntry, afValue, kCase.uiCount));
        EXPECT_EQ(ConstantShadow()->GetDirtyStart(kCase.eFile), kCase.uiDirtyStart);
        EXPECT_EQ(ConstantShadow()->GetDirtyEnd(kCase.eFile), kCase.uiDirtyEnd);
    }

    // The entry's own data is never read past its end: 16 bytes for four registers send one.
    ConstantShadow()->CommitConstants();
    spEntry->SetFlags(NiD3DConstantMapEntry::MakeFlags(NiD3DConstantMapEntry::KIND_CONSTANT, 7));
    spEntry->SetShaderRegister(0);
    spEntry->SetRegisterCount(4);
    spEntry->SetData(16, 4, afValue, true);
    // This form takes the value from the entry instead of an argument. Four registers would need
    // 64 bytes, so the range ends at 1 and not at 4.
    EXPECT_TRUE(spVertex->SetShaderConstant(spEntry));
    EXPECT_EQ(ConstantShadow()->GetDirtyEnd(Shadow::VERTEX_FLOAT), 1u);

    // No register: nothing is written. Arrays are for matrices only.
    spEntry->SetShaderRegister(-1);
    EXPECT_FALSE(spVertex->SetShaderConstant(spEntry, afValue, 1));
    spEntry->SetShaderRegister(0);
    // The indices choose the order in which the array's elements are written, here the second
    // element before the first.
    const std::uint16_t ausIndices[2] = {1, 0};
    EXPECT_FALSE(spVertex->SetShaderConstantArray(spEntry, afValue, 2, 1, ausIndices));
    ConstantShadow()->CommitConstants();
    spEntry->SetFlags(NiD3DConstantMapEntry::MakeFlags(NiD3DConstantMapEntry::KIND_CONSTANT, 8));
    spEntry->SetShaderRegister(10);
    // Two elements of two registers each start at register 10, so the range is 10 to 14. An
    // element is 2 * 4 = 8 floats long, which puts element 1 at afValue[8], the value 9.
    EXPECT_TRUE(spVertex->SetShaderConstantArray(spEntry, afValue, 2, 2, ausIndices));
    EXPECT_EQ(ConstantShadow()->GetDirtyStart(Shadow::VERTEX_FLOAT), 10u);
    EXPECT_EQ(ConstantShadow()->GetDirtyEnd(Shadow::VERTEX_FLOAT), 14u);
    // The float shadow is one flat array with four floats to a register, so register 10 begins at
    // index 40 and register 12 at index 48.
    const float* pfShadow = static_cast<const float*>(ConstantShadow()->GetCurrent(Shadow::VERTEX_FLOAT));
    EXPECT_EQ(pfShadow[10 * 4], 9.0f); // element 1 first
    EXPECT_EQ(pfShadow[12 * 4], 1.0f);
}
} // namespace
