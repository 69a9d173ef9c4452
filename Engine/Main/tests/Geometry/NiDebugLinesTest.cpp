/*
 * Checks the functions that format one debug line as an engine-allocated string, and the function
 * that frees a list of such lines. A table pairs each call with the text it must give, and one
 * parameterised body makes the call, compares the whole string and frees it. The integer cases sit
 * at the limits of their types, where the text is longest. The list test hands its lines to
 * NiFreeDebugLines instead of freeing them itself.
 */
#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiTArray.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <string>

namespace
{
struct LineCase
{
    const char* pcName;
    // Held as a function so that the line is allocated when its test runs; the test body then owns
    // it.
    std::function<char*()> kMake;
    std::string kExpected;
};

class NiDebugLinesTest : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(NiDebugLinesTest, FormatsTheWholeValue)
{
    char* pcLine = GetParam().kMake();
    // Stops here on null, since building a std::string from a null pointer is undefined.
    ASSERT_NE(pcLine, nullptr);
    EXPECT_EQ(std::string(pcLine), GetParam().kExpected);
    NiEngineFree(pcLine);
}

// The text of %p depends on the C library, so the expected line is printed at run time.
std::string PointerText(const void* pv)
{
    char acText[64];
    std::snprintf(acText, sizeof(acText), "p = %p", pv);
    return acText;
}

const void* const g_pvHighAddress = reinterpret_cast<const void*>(std::uintptr_t{0xFFFFFFFFFFFFFFF0u});

INSTANTIATE_TEST_SUITE_P(
    Formatters, NiDebugLinesTest,
    ::testing::Values(
        LineCase{"Header", [] { return NiDebugHeaderLine("NiNode"); }, "--- NiNode ---"},
        LineCase{"True", [] { return NiDebugBoolLine("m_bOn", true); }, "m_bOn = true"},
        LineCase{"False", [] { return NiDebugBoolLine("m_bOn", false); }, "m_bOn = false"},
        LineCase{"Byte", [] { return NiDebugByteLine("b", 255); }, "b = 255"},
        LineCase{"Short", [] { return NiDebugShortLine("s", -32768); }, "s = -32768"},
        LineCase{"UShort", [] { return NiDebugUShortLine("s", 65535); }, "s = 65535"},
        LineCase{"Int", [] { return NiDebugIntLine("i", std::numeric_limits<std::int32_t>::min()); },
                 "i = -2147483648"},
        LineCase{"UInt", [] { return NiDebugUIntLine("u", 4294967295u); }, "u = 4294967295"},
        LineCase{"Float", [] { return NiDebugFloatLine("f", 0.5f); }, "f = 0.5"},
        LineCase{"SmallFloat", [] { return NiDebugFloatLine("f", -1.17549435e-38f); }, "f = -1.17549e-38"},
        // A 64-bit address needs 18 characters; the line is sized for it.
        LineCase{"Pointer", [] { return NiDebugPointerLine("p", g_pvHighAddress); }, PointerText(g_pvHighAddress)},
        LineCase{"Text", [] { return NiDebugTextLine("m_kName", "Bip01"); }, "m_kName = Bip01"},
        LineCase{"NullText", [] { return NiDebugTextLine("m_kName", nullptr); }, "m_kName = NULL"},
        LineCase{"EmptyText", [] { return NiDebugTextLine("m_kName", ""); }, "m_kName = "}),
    [](const ::testing::TestParamInfo<LineCase>& kInfo) { return std::string(kInfo.param.pcName); });

TEST(NiDebugLinesListTest, FreeDebugLinesFreesAndEmpties)
{
    NiDebugLineList kLines(1, 1);
    kLines.Add(NiDebugHeaderLine("A"));
    // A null between two real lines: NiFreeDebugLines has to accept it.
    kLines.Add(nullptr);
    kLines.Add(NiDebugIntLine("x", 1));
    NiFreeDebugLines(kLines);
    EXPECT_EQ(kLines.GetSize(), 0u);
    EXPECT_EQ(kLines.GetEffectiveSize(), 0u);
}
} // namespace
