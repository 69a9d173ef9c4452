// The text shader scanner and the parser of the shader-level blocks, checked against shaders built in code.
#include "NSFParser.h"
#include "NSBConstantMap.h"
#include "NSBImplementation.h"
#include "NSBPass.h"
#include "NSBRenderStates.h"
#include "NSBRequirements.h"
#include "NSBStateGroup.h"
#include "NSBTextureStage.h"
#include "NSBUserDefinedDataBlock.h"
#include "NSBUserDefinedDataSet.h"
#include "NSFScanner.h"
#include "NSFTestBytes.h"
#include "NiMemStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace
{
// Gathers the tokens of one text until the scanner reports its end or an unclosed comment. Neither
// closing token is returned, so a caller sees the same list for both. When piLine is given, it
// receives the scanner's line number after the last read.
std::vector<NSFScanner::Token> Scan(const std::string& kText, int* piLine = nullptr)
{
    NSFScanner kScanner;
    kScanner.SetInput(kText.data(), kText.size());
    std::vector<NSFScanner::Token> kTokens;
    for (;;)
    {
        NSFScanner::Token kToken;
        kScanner.Next(kToken);
        if (kToken.m_eKind == NSFScanner::TOKEN_END || kToken.m_eKind == NSFScanner::TOKEN_BAD_COMMENT)
            break;
        kTokens.push_back(kToken);
    }
    if (piLine)
        *piLine = kScanner.GetLine();
    return kTokens;
}

// Joins the token names with single spaces, so a whole token sequence can be compared as one
// string. An empty list gives an empty string.
std::string Names(const std::vector<NSFScanner::Token>& kTokens)
{
    std::string kNames;
    for (const NSFScanner::Token& kToken : kTokens)
        kNames += (kNames.empty() ? "" : " ") + kToken.m_kName;
    return kNames;
}

// What the writer wrote reads back into a shader that writes the same bytes.
void ExpectReadsBack(const NSBShader& kShader)
{
    const std::vector<std::uint8_t> kWritten = NSFTestBytes(kShader);
    NiMemStream kStream(kWritten.data(), std::uint32_t(kWritten.size()));
    NSBShaderPtr spReread = new NSBShader;
    // ASSERT_TRUE leaves only this helper: when loading fails the comparison below is skipped, but
    // the calling test goes on.
    ASSERT_TRUE(spReread->LoadBinary(kStream));
    const std::vector<std::uint8_t> kAgain = NSFTestBytes(*spReread);
    // Walks to the first differing byte, or to the end of the shorter array, so that a failure
    // names an offset instead of printing two whole arrays.
    std::size_t st = 0;
    while (st < kAgain.size() && st < kWritten.size() && kAgain[st] == kWritten[st])
        ++st;
    EXPECT_EQ(st, kWritten.size()) << "first difference at byte " << st << " of " << kWritten.size();
}

// Parses text from memory with a new parser for each call, so no parser state carries from one
// text to the next. Returns the number of counted errors; the shaders arrive in kShaders.
int ParseText(const std::string& kText, std::vector<NSBShaderPtr>& kShaders)
{
    NSFParser kParser;
    return kParser.Parse("test.nsf", kText.data(), kText.size(), kShaders);
}
} // namespace

TEST(NSFScanner, TokensOfTexts)
{
    struct Case
    {
        std::string m_kText;
        std::string m_kNames;
    };
    // Keywords match in any letter case, and some spellings share a token, as PDP_DIFFUSE does
    // with PDP_COLOR. Small differences decide the kind: "-5" is one integer but "- 5" is two
    // tokens, an exponent makes a float only after a dot, and "/ab" is a path while "/a" splits.
    // An unknown character such as ~ is skipped, but the byte 0xFF ends the scan, so the b behind
    // it never appears. The space after \xFF also keeps that b out of the C++ hex escape.
    const Case akCases[] = {
        {"NSFSHADER nsfshader NsfShader", "NSFSHADER NSFSHADER NSFSHADER"},
        {"-5", "N_INT"},
        {"- 5", "MINUS N_INT"},
        {"1e5", "N_STRING"},
        {"1.e5", "N_FLOAT"},
        {"1.0a", "PATH"},
        {"/ab", "PATH"},
        {"/a", "FORWARDSLASH N_STRING"},
        {"a.b.c", "PATH N_STRING"},
        {"v2.0 0x1F", "N_VERSION N_HEX"},
        {"TRUE false", "N_BOOL N_BOOL"},
        {"TEXF_GAUSSIANQUAD", "N_STRING"},
        {"GLOBAL_ATTRIBUTES PDP_DIFFUSE PDT_D3DCOLOR", "GLOBALATTRIBUTES PDP_COLOR PDT_UBYTECOLOR"},
        {"\"a b\" _ |", "N_QUOTE UNDERSCORE OR"},
        {"a /* x\ny */ b // c", "N_STRING N_STRING"},
        {std::string("a \xFF b"), "N_STRING"},
        {"a ~ b", "N_STRING N_STRING"},
    };
    for (const Case& kCase : akCases)
        EXPECT_EQ(Names(Scan(kCase.m_kText)), kCase.m_kNames) << kCase.m_kText;

    EXPECT_EQ(Scan("-5")[0].m_iValue, -5);
    EXPECT_EQ(Scan("0x1F")[0].m_uiValue, 31u);
    EXPECT_EQ(Scan("0xFFFFFFFF")[0].m_uiValue, 4294967295u);
    // Nine hex digits do not fit 32 bits; the low eight stay, so the leading 1 is lost.
    EXPECT_EQ(Scan("0x123456789")[0].m_uiValue, 0x23456789u);
    // The major version stands in the second-lowest byte and the minor version in the lowest,
    // below the vertex shader prefix 0xFFFE. A PSVERSION requirement has the prefix 0xFFFF
    // instead, as the implementation test below expects.
    EXPECT_EQ(Scan("v2.0")[0].m_uiValue, 0xFFFE0200u);
    EXPECT_FLOAT_EQ(Scan("1.e5")[0].m_fValue, 1e5f);
    EXPECT_EQ(Scan("\"ab\"")[0].m_kText, "ab");
}

TEST(NSFScanner, LineCounting)
{
    int iLine = 0;
    // Counting starts at 1. The newline after a makes 2, and the closing comment adds one more
    // although the text ends without a newline.
    Scan("a\n// closing comment without newline", &iLine);
    EXPECT_EQ(iLine, 3);
    // Newlines inside a quoted string are not counted.
    Scan("\"two\nlines\"\nb", &iLine);
    EXPECT_EQ(iLine, 2);
    // Newlines inside a block comment do count: two of them take the line from 1 to 3.
    Scan("/* one\ntwo\n*/", &iLine);
    EXPECT_EQ(iLine, 3);
}

// Builds the shader that the text describes through the classes' own calls and compares the
// written bytes of both, so a difference in anything the binary format carries fails the test.
TEST(NSFParser, ShaderLevelBlocksMatchAShaderBuiltInCode)
{
    const std::string kText = R"(
// A shader with every shader-level block.
NSFShader Sample
{
    "ab" "cd"
    attributes
    {
        ATTRIB_BOOL Flag ARTIST TRUE
        ATTRIB_UINT Count HIDDEN 3 [0.7 10.9]
        ATTRIB_FLOAT Scale ARTIST 1.5 [0.0 2.0]
        ATTRIB_POINT2 Offset ARTIST 1.0, 2.0 [(0.0, 0.0) (4.0, 4.0)]
        ATTRIB_COLOR Tint ARTIST 1.0, 0.5, 0.25
        ATTRIB_COLOR TintA ARTIST 1.0, 0.5, 0.25, 1.0
        ATTRIB_MATRIX3 Rot HIDDEN 1.0,0.0,0.0, 0.0,1.0,0.0, 0.0,0.0,1.0
        ATTRIB_TEXTURE Base ARTIST 2 textures/base.dds
        ATTRIB_BOOL Flag ARTIST FALSE
    }
    GLOBAL_ATTRIBUTES
    {
        ATTRIB_UINT GCount ARTIST 1 [0 10]
    }
    OBJECTS
    {
        EFFECT_SPOTLIGHT 0 Spot
    }
    PACKINGDEF Def
    {
        PDP_POSITION 0 PDT_FLOAT3
        PDP_EXTRADATA 3 7 PDT_FLOAT4 PDTESS_DEFAULT PDU_TEXCOORD 1
        PD_STREAM 1
        PD_FIXEDFUNCTION TRUE
    }
    PACKINGDEF Later
    {
        PDP_NORMAL 1 PDT_FLOAT3
    }
    USERDEFINEDDATA Data
    {
        Name = "abc"
        Count = 4
        Pair = 1.0, 2.0
    }
}
NSFSHADER Second { }
)";
    std::vector<NSBShaderPtr> kShaders;
    ASSERT_EQ(ParseText(kText, kShaders), 0);
    ASSERT_EQ(kShaders.size(), 2u);

    NSBShaderPtr spExpected = new NSBShader;
    spExpected->SetName("Sample");
    // Adjacent quoted strings join without a separator: "ab" "cd" becomes "abcd".
    spExpected->SetDescription("abcd");
    NSBAttributeTable* pkTable = spExpected->GetAttributeTable();
    const float afPoint[] = {1.0f, 2.0f};
    const float afLow[] = {0.0f, 0.0f};
    const float afHigh[] = {4.0f, 4.0f};
    const float afTint[] = {1.0f, 0.5f, 0.25f, 1.0f};
    const float afRot[] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The third argument is the hidden flag: HIDDEN in the text passes true, ARTIST false. The
    // text defines Flag twice; the first definition with TRUE stays, and the repeat with FALSE is
    // dropped without a counted error.
    ASSERT_TRUE(pkTable->AddAttribDesc_Bool("Flag", nullptr, false, true));
    // The range is written as [0.7 10.9]; an unsigned attribute drops the fractions, which leaves
    // 0 and 10.
    ASSERT_TRUE(pkTable->AddAttribDesc_UnsignedInt("Count", nullptr, true, 3, 0, 10));
    ASSERT_TRUE(pkTable->AddAttribDesc_Float("Scale", nullptr, false, 1.5f, 0.0f, 2.0f));
    ASSERT_TRUE(pkTable->AddAttribDesc_Point2("Offset", nullptr, false, afPoint, afLow, afHigh));
    // Tint gives three components in the text and TintA four, which decides between the Color and
    // ColorA types under the single keyword ATTRIB_COLOR.
    ASSERT_TRUE(pkTable->AddAttribDesc_Color("Tint", nullptr, false, afTint, nullptr, nullptr));
    ASSERT_TRUE(pkTable->AddAttribDesc_ColorA("TintA", nullptr, false, afTint, nullptr, nullptr));
    ASSERT_TRUE(pkTable->AddAttribDesc_Matrix3("Rot", nullptr, true, afRot));
    ASSERT_TRUE(pkTable->AddAttribDesc_Texture("Base", nullptr, false, 2, "textures/base.dds"));
    // Global tables drop unsigned-integer ranges.
    ASSERT_TRUE(spExpected->GetGlobalAttributeTable()->AddAttribDesc_UnsignedInt("GCount", nullptr, false, 1, 0, 0));
    ASSERT_TRUE(spExpected->GetObjectTable()->AddObject("Spot", 4, 0));
    NSBPackingDef* pkDef = spExpected->GetPackingDef("Def", true);
    // The arguments begin with the stream, the register, the parameter code and the type code. The
    // text names no usage here, and 14 stands in its place.
    ASSERT_TRUE(pkDef->AddPackingEntry(0, 0, 0, 2, 0, 14, 0));
    // PDP_EXTRADATA 3 7 is extra data number 3 in register 7: the number goes into the parameter
    // code with the top bit set, giving 0x80000003. PDU_TEXCOORD 1 supplies the last two values, 5
    // and 1. The entry is still in stream 0 because PD_STREAM 1 comes after it.
    ASSERT_TRUE(pkDef->AddPackingEntry(0, 7, 0x80000003u, 3, 0, 5, 1));
    pkDef->SetFixedFunction(true);
    // The stream set in the first definition carries into the next.
    ASSERT_TRUE(spExpected->GetPackingDef("Later", true)->AddPackingEntry(1, 1, 3, 2, 0, 14, 0));
    NiRefPtr<NSBUserDefinedDataSet> spSet = new NSBUserDefinedDataSet;
    spExpected->SetUserDefinedDataSet(spSet);
    NSBUserDefinedDataBlock* pkBlock = spSet->GetBlock("Data", true);
    const std::int32_t iFour = 4;
    // The two sizes are the whole value and one element. The string counts its three characters
    // without the terminating zero, while Pair below holds two floats, so 8 bytes in elements of
    // 4.
    ASSERT_TRUE(pkBlock->AddEntry("Name", 0x30000002u, 3, 3, "abc", true));
    ASSERT_TRUE(pkBlock->AddEntry("Count", 0x30000003u, 4, 4, &iFour, true));
    ASSERT_TRUE(pkBlock->AddEntry("Pair", 0x30000005u, 8, 4, afPoint, true));

    EXPECT_EQ(NSFTestBytes(*kShaders[0]), NSFTestBytes(*spExpected));
    EXPECT_STREQ(kShaders[1]->GetName(), "Second");

    ExpectReadsBack(*kShaders[0]);
}

// Each faulty text here yields exactly one error, so a single mistake does not set off a chain of
// further counts.
TEST(NSFParser, SyntaxErrorsAreCounted)
{
    struct Case
    {
        const char* m_pcText;
        int m_iErrors;
    };
    // An integer is not accepted where a float is required, hence the pair with 1 and 1.0. A
    // keyword cannot serve as a shader name, and a text without any shader is an error too. An
    // object name used twice, in contrast, is not counted.
    const Case akCases[] = {
        {"NSFSHADER A { ATTRIBUTES { ATTRIB_FLOAT F ARTIST 1 } }", 1},
        {"NSFSHADER A { ATTRIBUTES { ATTRIB_FLOAT F ARTIST 1.0 } }", 0},
        {"NSFSHADER A {", 1},
        {"NSFSHADER A { ATTRIBUTES { ATTRIB_STRING S ARTIST \"x\" } }", 1},
        {"NSFSHADER A { ATTRIB }", 1},
        {"NSFSHADER PROJECTED { }", 1},
        {"NSFSHADER A { _ }", 1},
        {"NSFSHADER A { } /* open", 1},
        {"", 1},
        {"NSFSHADER A { OBJECTS { EFFECT_POINTLIGHT 0 L EFFECT_POINTLIGHT 1 L } }", 0},
    };
    for (const Case& kCase : akCases)
    {
        std::vector<NSBShaderPtr> kShaders;
        EXPECT_EQ(ParseText(kCase.m_pcText, kShaders), kCase.m_iErrors) << kCase.m_pcText;
    }
}

// The name alone decides what a duplicate is: the second B has another type and is still dropped.
// As nothing is counted, a file with such a repeat still passes as cleanly parsed.
TEST(NSFParser, DuplicateAttributeIsSkippedAndTheShaderKept)
{
    std::vector<NSBShaderPtr> kShaders;
    ASSERT_EQ(ParseText("NSFSHADER A { ATTRIBUTES { ATTRIB_BOOL B ARTIST TRUE ATTRIB_UINT B ARTIST 1 } }", kShaders),
              0);
    // Must be an ASSERT, because the next line indexes the first shader.
    ASSERT_EQ(kShaders.size(), 1u);
    EXPECT_EQ(kShaders[0]->GetAttributeTable()->GetAttributeCount(), 1u);
}

// Covers requirements, the forms of program entries, pass numbering and packing definitions used
// before they are defined. The unknown requirement and the unresolved packing definition both
// leave the error count at 0.
TEST(NSFParser, ImplementationsMatchAShaderBuiltInCode)
{
    const std::string kText = R"(
NSFSHADER Impl
{
    PACKINGDEF Def { PDP_POSITION 0 PDT_FLOAT3 }
    IMPLEMENTATION Main
    {
        "main " "path"
        REQUIREMENTS
        {
            VSVERSION = v1.1
            PSVERSION = v2.0
            USERVERSION = v1.0
            PLATFORM = DX9 | XENON
            BONESPERPARTITION = 4
            BINORMALTANGENTMETHOD = NBTMETHOD_MAX
            UsesNiRenderState = TRUE
            SoftwareVPFallback = TRUE
            Unknown = TRUE
        }
        PACKINGDEF Def
        CLASSNAME = "MyClass"
        PASS First
        {
            VSPROGRAM shaders/skin.vsh main vs_1_1
            PSPROGRAM { PLATFORM = XENON PROGRAM = x.psh ENTRYPOINT = pmain }
        }
        PASS { VSPROGRAM { PLATFORM = dx9 PROGRAM = "b.vsh" SOFTWAREVP = TRUE } }
        PASS { USERDEFINEDDATA U { k = 1 } }
    }
    IMPLEMENTATION Other
    {
        PACKINGDEF Later
        PASS { PSPROGRAM p }
    }
    PACKINGDEF Later { PDP_NORMAL 1 }
}
)";
    std::vector<NSBShaderPtr> kShaders;
    ASSERT_EQ(ParseText(kText, kShaders), 0);
    ASSERT_EQ(kShaders.size(), 1u);

    NSBShaderPtr spExpected = new NSBShader;
    spExpected->SetName("Impl");
    ASSERT_TRUE(spExpected->GetPackingDef("Def", true)->AddPackingEntry(0, 0, 0, 2, 0, 14, 0));
    NSBImplementation* pkMain = spExpected->GetOrCreateImplementation("Main", true, 0);
    pkMain->SetDescription("main path");
    NSBRequirements* pkReq = pkMain->GetRequirements();
    pkReq->m_uiVSVersion = 0xFFFE0101u;
    pkReq->m_uiPSVersion = 0xFFFF0200u;
    // USERVERSION keeps the 0xFFFE prefix that a scanned version has; v1.0 gives 0xFFFE0100.
    pkReq->m_uiUserVersion = 0xFFFE0100u;
    // DX9 is 2 and XENON is 8, combined to 10.
    pkReq->m_uiPlatformFlags = 10;
    pkReq->m_uiBonesPerPartition = 4;
    pkReq->m_uiBinormalTangentMethod = 0x1000;
    pkReq->m_bUsesNiRenderState = true;
    pkReq->m_bSoftwareVPFallback = true;
    spExpected->AddRequirements(*pkReq);
    pkMain->SetPackingDef("Def");
    pkMain->SetClassName("MyClass");
    NSBPass* pkPass = pkMain->GetPass(0, true);
    // The four members are the DX9 path, the Xenon path, the entry point and the target. The short
    // form without a platform block fills both paths with the same file. The pass name First
    // appears nowhere in the expected shader, so it must not change the written bytes.
    pkPass->GetVertexProgram() = {"shaders/skin.vsh", "shaders/skin.vsh", "main", "vs_1_1"};
    // A platform block fills only the path of the platform it names, so the DX9 path stays empty
    // here.
    pkPass->GetPixelProgram() = {"", "x.psh", "pmain", ""};
    pkPass = pkMain->GetPass(1, true);
    pkPass->GetVertexProgram() = {"b.vsh", "", "", ""};
    // SOFTWAREVP = TRUE acts in two places: it marks this pass, and it sets m_bSoftwareVPRequired
    // in the requirements of the whole implementation. Both are needed for equal bytes.
    pkPass->SetSoftwareVertexProcessing(true);
    pkReq->m_bSoftwareVPRequired = true;
    pkPass = pkMain->GetPass(2, true);
    NiRefPtr<NSBUserDefinedDataSet> spSet = new NSBUserDefinedDataSet;
    pkPass->SetUserDefinedDataSet(spSet);
    const std::int32_t iOne = 1;
    ASSERT_TRUE(spSet->GetBlock("U", true)->AddEntry("k", 0x30000003u, 4, 4, &iOne, true));
    // The second implementation's passes start again at 0; its packing definition stood later: not found.
    NSBImplementation* pkOther = spExpected->GetOrCreateImplementation("Other", true, 1);
    // A program given by its path alone fills both platform paths and leaves the entry point and
    // target empty.
    pkOther->GetPass(0, true)->GetPixelProgram() = {"p", "p", "", ""};
    // PDP_NORMAL 1 names no data type, which is stored as 0x7FFFFFFF.
    ASSERT_TRUE(spExpected->GetPackingDef("Later", true)->AddPackingEntry(0, 1, 3, 0x7FFFFFFFu, 0, 14, 0));

    EXPECT_EQ(NSFTestBytes(*kShaders[0]), NSFTestBytes(*spExpected));
    // Other states no requirements, so the maximum over the shader is the v1.1 of Main.
    EXPECT_EQ(kShaders[0]->GetMaxVertexShaderVersion(), 0xFFFE0101u);
    ExpectReadsBack(*kShaders[0]);
}

TEST(NSFParser, PlatformNames)
{
    // Names match in any letter case and their flags are combined. An unknown name adds nothing
    // and is no error, so "Other" alone gives 0 and the trailing a and b leave 10 unchanged.
    const std::pair<const char*, std::uint32_t> akCases[] = {
        {"DX9 | XENON", 10}, {"dx9", 2}, {"Other", 0}, {"xenon | dx9 | a | b", 10}};
    for (const auto& [pcList, uiFlags] : akCases)
    {
        std::vector<NSBShaderPtr> kShaders;
        const std::string kText =
            std::string("NSFSHADER S { IMPLEMENTATION I { REQUIREMENTS { PLATFORM = ") + pcList + " } } }";
        ASSERT_EQ(ParseText(kText, kShaders), 0) << pcList;
        EXPECT_EQ(kShaders[0]->GetImplementation(0)->GetRequirements()->m_uiPlatformFlags, uiFlags) << pcList;
    }
}

// Mixes valid assignments with ones that must leave no trace: an unknown render state, attribute
// references where a plain value is needed, and stage or sampler values that are not taken over.
// None of them is counted, so the text still parses with 0 errors.
TEST(NSFParser, StatesStagesAndSamplersMatchAShaderBuiltInCode)
{
    const std::string kText = R"(
NSFSHADER States
{
    ATTRIBUTES { ATTRIB_TEXTURE Tex ARTIST 3 }
    OBJECTS { EFFECT_ENVIRONMENTMAP 2 Env EFFECT_POINTLIGHT 0 Light }
    IMPLEMENTATION Main
    {
        RENDERSTATES
        {
            ZENABLE = TRUE SAVE
            NOSUCHSTATE = TRUE
            SRCBLEND = SRCALPHA
            ALPHAREF = <Tex>
            ALPHAREF = 0x20
        }
        PASS
        {
            RENDERSTATES { FOGDENSITY = 0.5 }
            STAGE 0 Base
            {
                TSS_COLOROP = TOP_MODULATE SAVE
                TSS_COLORARG1 = TA_TEXTURE TA_COMPLEMENT
                TSS_ALPHAARG2 = TA_DIFFUSE TA_ALPHAREPLICATE TA_COMPLEMENT
                TSS_TEXCOORDINDEX = TCI_CAMERASPACEREFLECT 1
                TSS_TEXTURETRANSFORMFLAGS = TTFF_COUNT3 TTFF_PROJECTED
                TSS_BUMPENVMAT00 = 0.25
                TSS_BUMPENVMAT01 = <Tex>
                TSS_CONSTANT = 0x1
                TSS_TEXTURE = NTM_DECAL 2
                TSS_TEXTRANSMATRIX = TTSRC_GLOBAL TT_WORLDPARALLEL GlobalMatrix
            }
            SAMPLER 0
            {
                TSAMP_MINFILTER = TEXF_QUASSIANQUAD
                TSAMP_ADDRESSW = USEMAPVALUE
                TSAMP_ADDRESSU = TADDR_CLAMP
                TSAMP_ADDRESSV = USEMAPVALUE SAVE
                TSAMP_MAGFILTER = TEXF_MAX
                TSAMP_BORDERCOLOR = 0xFF00FF00
                TSAMP_MAXANISOTROPY = 4
                TSAMP_ALPHAKILL = TAK_ENABLE
            }
            STAGE 1 { TSS_TEXCOORDINDEX = USEMAPINDEX TSS_TEXTURE = <Tex> }
            SAMPLER 2 { TSS_TEXTURE = <Env> }
            STAGE 3 { TSS_TEXTURE = NTM_GLOW TSS_TEXTURE = <Light> TSS_TEXTURE = <Nothing> }
        }
    }
}
)";
    std::vector<NSBShaderPtr> kShaders;
    ASSERT_EQ(ParseText(kText, kShaders), 0);
    ASSERT_EQ(kShaders.size(), 1u);

    NSBShaderPtr spExpected = new NSBShader;
    spExpected->SetName("States");
    ASSERT_TRUE(spExpected->GetAttributeTable()->AddAttribDesc_Texture("Tex", nullptr, false, 3, ""));
    ASSERT_TRUE(spExpected->GetObjectTable()->AddObject("Env", 5, 2));
    ASSERT_TRUE(spExpected->GetObjectTable()->AddObject("Light", 2, 0));
    NSBImplementation* pkImpl = spExpected->GetOrCreateImplementation("Main", true, 0);
    NSBStateGroup* pkRender = pkImpl->GetRenderStateGroup(true);
    // The third argument is the save flag, which the word SAVE after a value turns on.
    pkRender->SetState(0, 1, true);
    pkRender->SetState(NSFRenderStateFromName("SRCBLEND"), 4, false);
    // The reference <Tex> on the line before leaves nothing behind; only the later 0x20 remains.
    pkRender->SetState(NSFRenderStateFromName("ALPHAREF"), 0x20, false);
    NSBPass* pkPass = pkImpl->GetPass(0, true);
    const float fHalf = 0.5f;
    std::uint32_t uiBits = 0;
    // A state value is 32 bits wide, so a float state holds the float's bit pattern rather than a
    // converted number: 0.5 is stored as 0x3F000000, and 0.25 further down as 0x3E800000.
    std::memcpy(&uiBits, &fHalf, 4);
    pkPass->GetRenderStateGroup(true)->SetState(NSFRenderStateFromName("FOGDENSITY"), uiBits, false);
    NSBTextureStage* pkStage = pkPass->GetStage(0, true);
    NSBStateGroup* pkStates = pkStage->GetTextureStageGroup(true);
    pkStates->SetState(0, 3, true);
    pkStates->SetState(2, 0x80000005u, false);
    // Modifiers are bits added to the argument: TA_DIFFUSE is 1, TA_ALPHAREPLICATE 0x40000000 and
    // TA_COMPLEMENT 0x80000000, together 0xC0000001.
    pkStates->SetState(7, 0xC0000001u, false);
    pkStates->SetState(15, 0x30000001u, false);
    // TTFF_COUNT3 is 3 and TTFF_PROJECTED is 0x100, so both together give 0x103.
    pkStates->SetState(16, 0x103u, false);
    const float fQuarter = 0.25f;
    std::memcpy(&uiBits, &fQuarter, 4);
    pkStates->SetState(9, uiBits, false);
    // The low part holds the map index 2 that follows NTM_DECAL; the high bit stands for the decal
    // map itself.
    pkStage->SetTextureFlags(0x1000002u);
    // One TSS_TEXTRANSMATRIX line fills three settings: its source and kind share this flag word,
    // the matrix name is kept apart, and the transformation is switched on.
    pkStage->SetTextureTransformFlags(0x10000001u);
    pkStage->SetGlobalName("GlobalMatrix");
    pkStage->SetUseTextureTransformation(true);
    NSBStateGroup* pkSamplers = pkStage->GetSamplerStageGroup(true);
    pkSamplers->SetState(5, 5, false);
    pkSamplers->SetState(0, 2, false);
    // USEMAPVALUE stores the placeholder 0x7FFFFFFF and sets the fourth argument, which marks the
    // value as coming from the map. ADDRESSU accepts a fixed value as well, but the same word on
    // ADDRESSW leaves no state.
    pkSamplers->SetState(1, 0x7FFFFFFFu, true, true);
    pkSamplers->SetState(3, 0xFF00FF00u, false);
    pkSamplers->SetState(9, 4, false);
    pkStage = pkPass->GetStage(1, true);
    // USEMAPINDEX gives no number of its own, so the coordinate index is stored as 0 and the
    // texture flags carry the rest.
    pkStage->GetTextureStageGroup(true)->SetState(15, 0, false);
    // The low 3 is the texture index that the attribute Tex was declared with; the two high bits
    // come from the stage's USEMAPINDEX and its attribute reference.
    pkStage->SetTextureFlags(0x10000000u | 0x2000000u | 3u);
    pkStage = pkPass->GetStage(2, true);
    // Opening a SAMPLER block creates its state group even when no sampler state follows, so the
    // expected stage needs the empty group too.
    pkStage->GetSamplerStageGroup(true);
    // An object reference packs the object's type and index: the environment map is type 5 and Env
    // has index 2, giving 5 * 256 + 2 = 1282.
    pkStage->SetObjTextureFlags(5 * 256 + 2);
    pkStage = pkPass->GetStage(3, true);
    pkStage->GetTextureStageGroup(true);
    // The value of NTM_GLOW survives the two lines after it: a point light supplies no texture and
    // Nothing is not defined, so neither reference changes the flags.
    pkStage->SetTextureFlags(0x600000u);

    EXPECT_EQ(NSFTestBytes(*kShaders[0]), NSFTestBytes(*spExpected));
    ExpectReadsBack(*kShaders[0]);
}

// The scanner knows the filter only as TEXF_QUASSIANQUAD. The other spelling comes out as an
// ordinary string, which the grammar does not accept as a filter value.
TEST(NSFParser, GaussianSpellingIsASyntaxError)
{
    std::vector<NSBShaderPtr> kShaders;
    EXPECT_EQ(
        ParseText("NSFSHADER S { IMPLEMENTATION I { PASS { SAMPLER 0 { TSAMP_MINFILTER = TEXF_GAUSSIANQUAD } } } }",
                  kShaders),
        1);
}

TEST(NSFParser, UnsignedRangesFromFloatsDropTheFractionAndStayInRange)
{
    // Limits outside the unsigned range are held at its ends: -5.0 becomes 0, and both
    // 5000000000.0 and 1.0e40, which exceeds even a float, become 0xFFFFFFFF. Converting such a
    // value directly would be undefined in C++, so the limit has to be applied first.
    const std::tuple<const char*, std::uint32_t, std::uint32_t> akCases[] = {
        {"[0 10]", 0, 10}, {"[0.7 10.9]", 0, 10}, {"[-5.0 1.0e40]", 0, 0xFFFFFFFFu}, {"[-5.0 5000000000.0]", 0, 0xFFFFFFFFu}};
    for (const auto& [pcRange, uiLow, uiHigh] : akCases)
    {
        std::vector<NSBShaderPtr> kShaders;
        const std::string kText = std::string("NSFSHADER S { ATTRIBUTES { ATTRIB_UINT U ARTIST 1 ") + pcRange + " } }";
        ASSERT_EQ(ParseText(kText, kShaders), 0) << pcRange;
        std::uint32_t uiGotLow = 0;
        std::uint32_t uiGotHigh = 0;
        ASSERT_TRUE(kShaders[0]->GetAttributeTable()->GetAttributeByName("U")->GetRange_UnsignedInt(uiGotLow, uiGotHigh));
        EXPECT_EQ(uiGotLow, uiLow) << pcRange;
        EXPECT_EQ(uiGotHigh, uiHigh) << pcRange;
    }
}

TEST(NSFParser, ConstantMapEntries)
{
    const std::string kText = R"(
NSFSHADER Maps
{
    ATTRIBUTES
    {
        ATTRIB_TRANSFORM M4 ARTIST 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.0,0.0,0.0,1.0
        ATTRIB_MATRIX3 M3 ARTIST 1.0,0.0,0.0, 0.0,1.0,0.0, 0.0,0.0,1.0
        ATTRIB_UINT U ARTIST 2
        ATTRIB_POINT4 P4 ARTIST 1.0, 2.0, 3.0, 4.0
    }
    GLOBAL_ATTRIBUTES { ATTRIB_COLOR GColor ARTIST 1.0, 0.5, 0.25 }
    OBJECTS { EFFECT_SPOTLIGHT 3 Spot }
    IMPLEMENTATION Main
    {
        VS_CONSTANTMAP
        {
            CM_DEFINED SKINBONEMATRIX3 10 0 20
            CM_OBJECT Spot Diffuse 4
            CM_ATTRIBUTE M4 5 4 0
            CM_ATTRIBUTE M3 6 3 0
            CM_ATTRIBUTE U 7 1 0
            CM_ATTRIBUTE P4 8 1 0
            CM_CONSTANT C 9 1 1.0, 2.0, 3.0, 4.0
            CM_GLOBAL NoSuchGlobal 11 1
            CM_GLOBAL GColor 12 1
            CM_OPERATOR Prod 13 4 M4 * P4 INVERSE TRANSPOSE
            CM_OPERATOR Scaled 14 3 M3 * U
            { PLATFORM = XENON CM_DEFINED Projection 15 0 }
        }
    }
}
)";
    std::vector<NSBShaderPtr> kShaders;
    ASSERT_EQ(ParseText(kText, kShaders), 0);
    NSBImplementation* pkImpl = kShaders[0]->GetImplementation(0);
    NSBConstantMap* pkMap = pkImpl->GetVertexConstantMap(false);
    ASSERT_NE(pkMap, nullptr);
    // The text spells the mapping SKINBONEMATRIX3; the entry is found under this spelling all the
    // same.
    const NSBConstantMapEntry* pkBones = pkMap->GetEntryByKey("SkinBoneMatrix3");
    ASSERT_NE(pkBones, nullptr);
    // A bone entry packs its first bone into the low 16 bits and the bone count above them: 0 and
    // 20 give 20 * 65536.
    EXPECT_EQ(pkBones->GetExtra(), 20u * 65536u);
    EXPECT_EQ(pkBones->GetShaderRegister(), 10u);
    // Twenty bones at three registers each take 60 registers. The three per bone is also recorded
    // in the implementation's requirements, checked next.
    EXPECT_EQ(pkBones->GetRegisterCount(), 60u);
    EXPECT_EQ(pkImpl->GetRequirements()->m_uiBoneMatrixRegisters, 3u);
    EXPECT_EQ(pkImpl->GetRequirements()->m_uiBoneCalcMethod, 0u);
    // The key of an object entry is the object's attribute, then @@, then the object's name.
    const NSBConstantMapEntry* pkObject = pkMap->GetEntryByKey("Diffuse@@Spot");
    ASSERT_NE(pkObject, nullptr);
    // The object's type sits above the low byte, with 4 for a spotlight; the extra value checked
    // next is the index 3 from the OBJECTS block.
    EXPECT_EQ(pkObject->GetFlags(), 0x60000000u + 4u * 256u);
    EXPECT_EQ(pkObject->GetExtra(), 3u);
    // An unknown global is left out of the map without a counted error.
    EXPECT_EQ(pkMap->GetEntryByKey("NoSuchGlobal"), nullptr);
    const NSBConstantMapEntry* pkGlobal = pkMap->GetEntryByKey("GColor");
    ASSERT_NE(pkGlobal, nullptr);
    EXPECT_EQ(pkGlobal->GetFlags(), 0x4000000Au);
    // The colour was written with three components but takes four floats, 16 bytes.
    EXPECT_EQ(pkGlobal->GetDataSize(), 16u);
    // M4 stands at position 2, P4 at position 5.
    const NSBConstantMapEntry* pkProduct = pkMap->GetEntryByKey("Prod");
    ASSERT_NE(pkProduct, nullptr);
    EXPECT_EQ(pkProduct->GetFlags(), 0x50000000u + 7u);
    // An operator refers to its operands by their zero-based positions, the first in the low 12
    // bits and the second 12 bits higher: 2 + 5 * 4096 = 20482. The three high bits together
    // encode the multiplication, INVERSE and TRANSPOSE. Inserting an entry before the operands in
    // the text shifts these positions.
    EXPECT_EQ(pkProduct->GetExtra(), 2u + 5u * 4096u + 0x10000000u + 0x2000000u + 0x1000000u);
    EXPECT_EQ(pkMap->GetEntryByKey("Scaled")->GetFlags(), 0x50000000u + 8u);
    // The entry exists only for the platform its block names: 8 is XENON, while a lookup for DX9,
    // 2, finds nothing.
    EXPECT_EQ(pkMap->GetPlatformSpecificEntryByKey(8, "Projection")->GetShaderRegister(), 15u);
    EXPECT_EQ(pkMap->GetPlatformSpecificEntryByKey(2, "Projection"), nullptr);
    ExpectReadsBack(*kShaders[0]);
}

TEST(NSFParser, DefinedOperandsHaveTheirMappingsTypeInVertexMapsAndPoint4InPixelMaps)
{
    struct Case
    {
        const char* pcMap;
        const char* pcDefined;
        const char* pcOther;    // the attribute of the other operand
        std::uint32_t uiResult; // 0: refused
    };
    const Case akCases[] = {
        {"VS_CONSTANTMAP", "WorldViewProj", "P4", 7}, // matrix4 * point4
        {"VS_CONSTANTMAP", "World_3", "P3", 6},       // matrix3 * point3
        {"VS_CONSTANTMAP", "FogDensity", "P4", 7},    // point4 * point4
        {"VS_CONSTANTMAP", "ParallaxOffset", "F", 4}, // float * float
        {"VS_CONSTANTMAP", "WorldViewProj", "P3", 0}, // matrix4 * point3: no result
        {"VS_CONSTANTMAP", "NoSuchMapping", "P4", 0}, // no type
        {"PS_CONSTANTMAP", "World_3", "P4", 7},       // point4 in pixel maps
    };
    for (const Case& kCase : akCases)
    {
        // Both operands are entered into the map ahead of the operator, because it looks them up
        // by key; operands without an entry make it fail.
        const std::string kText =
            std::string("NSFSHADER S { ATTRIBUTES { ATTRIB_POINT4 P4 ARTIST 1.0, 2.0, 3.0, 4.0 ATTRIB_POINT3 P3 "
                        "ARTIST 1.0, 2.0, 3.0 ATTRIB_FLOAT F ARTIST 2.0 } IMPLEMENTATION I { ") +
            kCase.pcMap + " { CM_DEFINED " + kCase.pcDefined + " 0 0 CM_ATTRIBUTE " + kCase.pcOther +
            " 4 1 0 CM_OPERATOR R 8 1 " + kCase.pcDefined + " * " + kCase.pcOther + " } } }";
        std::vector<NSBShaderPtr> kShaders;
        const int iErrors = ParseText(kText, kShaders);
        if (kCase.uiResult == 0)
        {
            EXPECT_EQ(iErrors, 2) << kCase.pcDefined; // the operator's own error and the rule's
            continue;
        }
        ASSERT_EQ(iErrors, 0) << kCase.pcDefined;
        NSBImplementation* pkImpl = kShaders[0]->GetImplementation(0);
        NSBConstantMap* pkMap =
            kCase.pcMap[0] == 'V' ? pkImpl->GetVertexConstantMap(false) : pkImpl->GetPixelConstantMap(false);
        ASSERT_NE(pkMap, nullptr);
        ASSERT_NE(pkMap->GetEntryByKey("R"), nullptr) << kCase.pcDefined;
        EXPECT_EQ(pkMap->GetEntryByKey("R")->GetFlags(), 0x50000000u + kCase.uiResult) << kCase.pcDefined;
    }
}

TEST(NSFParser, ConstantMapCountedErrors)
{
    // A global texture cannot be a shader constant and counts once. A refused operator counts
    // twice, whether its operand types do not combine, as with a bool and an unsigned integer, or
    // its operands do not exist. A platform block inside another counts once.
    const std::pair<const char*, int> akCases[] = {
        {"GLOBAL_ATTRIBUTES { ATTRIB_TEXTURE T ARTIST 0 } IMPLEMENTATION I { PS_CONSTANTMAP { CM_GLOBAL T 0 1 } }", 1},
        {"ATTRIBUTES { ATTRIB_BOOL B ARTIST TRUE ATTRIB_UINT U ARTIST 1 } IMPLEMENTATION I { PS_CONSTANTMAP { "
         "CM_ATTRIBUTE B 0 1 0 CM_ATTRIBUTE U 1 1 0 CM_OPERATOR X 2 1 B * U } }",
         2},
        {"IMPLEMENTATION I { PS_CONSTANTMAP { CM_OPERATOR X 2 1 A * B } }", 2},
        {"IMPLEMENTATION I { PS_CONSTANTMAP { { PLATFORM = DX9 { PLATFORM = XENON CM_DEFINED Fog 0 0 } } } }", 1},
    };
    for (const auto& [pcBody, iErrors] : akCases)
    {
        std::vector<NSBShaderPtr> kShaders;
        const std::string kText = std::string("NSFSHADER S { ") + pcBody + " }";
        EXPECT_EQ(ParseText(kText, kShaders), iErrors) << pcBody;
        // Picks out the nested case, the only one whose text names XENON.
        if (std::string(pcBody).find("PLATFORM = XENON") != std::string::npos)
        {
            // The nested block's entry is kept.
            NSBConstantMap* pkMap = kShaders[0]->GetImplementation(0)->GetPixelConstantMap(false);
            ASSERT_NE(pkMap, nullptr);
            // The entry belongs to the inner block's platform, XENON, not to the DX9 of the block
            // around it.
            EXPECT_NE(pkMap->GetPlatformSpecificEntryByKey(8, "Fog"), nullptr);
        }
    }
}

// Nesting far beyond the limit must stop the parser instead of using up the call stack. The blocks
// are never closed, yet no error is added for that, because the overflow has already ended the
// parse.
TEST(NSFParser, DeeplyNestedPlatformBlocksEndTheParse)
{
    std::string kText = "NSFSHADER S { IMPLEMENTATION I { PS_CONSTANTMAP { ";
    for (int i = 0; i < 5000; ++i)
        kText += "{ PLATFORM = DX9 ";
    std::vector<NSBShaderPtr> kShaders;
    // One embedded-block error for each block inside another up to the limit, then the overflow.
    EXPECT_EQ(ParseText(kText, kShaders), NSFParser::MAX_PLATFORM_DEPTH);
}
