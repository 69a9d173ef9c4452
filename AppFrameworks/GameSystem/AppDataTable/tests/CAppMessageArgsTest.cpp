// Named message arguments, the argument and column sizes, and writing a record's field by column name.
#include "CAppMessageArgs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CAppDataTable.h"

namespace
{
template <class... T> std::string FormatWith(const CAppMessageArgs& kArgs, const char* pcTemplate, const T&... kValues)
{
    NiRefString kOut;
    return kArgs.Format(kOut, pcTemplate, kValues...);
}

TEST(CAppMessageArgsTest, DeclarationsAndPlaceholders)
{
    CAppMessageArgs kArgs;
    ASSERT_TRUE(kArgs.Parse("item=%s  count=%03d gold=%I64d"));
    EXPECT_EQ(kArgs.GetCount(), 3u);
    EXPECT_EQ(kArgs.FindIndex("count"), 1);
    EXPECT_EQ(FormatWith(kArgs, "&<count> x &<item> for &<gold> (&<who>)", "Sword", 7, 1LL << 40),
              "007 x Sword for 1099511627776 (who)");
    // Widths and precisions taken from the values are bounded like written ones (three digits).
    CAppMessageArgs kStars;
    kStars.Parse("w=%*d p=%.*s");
    EXPECT_EQ(FormatWith(kStars, "[&<w>][&<p>]", 1 << 30, 5, -1, "abc"),
              "[" + std::string(255, ' ') + "][abc]"); // 999 wide, cut to 255
    // A placeholder without its ">" names the rest of the text.
    EXPECT_EQ(FormatWith(kArgs, "[&<item", "Axe", 1, 2LL), "[Axe");

    CAppMessageArgs kBare;
    kBare.Parse("alone");
    EXPECT_EQ(kBare.GetCount(), 1u);
    EXPECT_STREQ(kBare.GetFormat(0), "");
    EXPECT_EQ(FormatWith(kBare, "<&<alone>>", 5), "<>");

    // Add puts a format at a position, appending when the position lies beyond the list.
    CAppMessageArgs kAdded;
    kAdded.Add("b", "%d", 7);
    kAdded.Add("a", "%s", 0);
    EXPECT_EQ(kAdded.GetCount(), 1u);
    EXPECT_EQ(kAdded.FindIndex("b"), 0);
    EXPECT_EQ(FormatWith(kAdded, "&<a>", "text"), "text");
}

TEST(CAppMessageArgsTest, ConversionsTakeOnlyValuesOfTheirKind)
{
    // The declarations come from the string file: a conversion that does not match the caller's value, or has
    // none, prints nothing and the other arguments keep their places.
    struct Case
    {
        const char* pcDeclarations;
        std::string kExpected;
    };
    const Case akCases[] = {
        {"n=%s", "left "},      // an integer where the file says text
        {"n=%f", "left "},      // an integer where the file says float
        {"n=%p", "left "},      // an integer is no pointer
        {"n=%d", "left 90"},    // the matching declaration
        {"n=%c", "left Z"},     // characters are integers
        {"n=%lld", "left 90"},  // any integer width
        {"m=%d n=%s", "left "}, // a declaration without a value: nothing
        {"n=%*s", "left "},     // the width takes the integer, the text is missing
        {"n=%n", "left "},      // never written through, takes any value
    };
    for (const Case& kCase : akCases)
    {
        CAppMessageArgs kArgs;
        kArgs.Parse(kCase.pcDeclarations);
        const int iValue = kCase.kExpected == "left Z" ? 'Z' : 90;
        EXPECT_EQ(FormatWith(kArgs, "left &<n>", iValue), kCase.kExpected) << kCase.pcDeclarations;
    }

    CAppMessageArgs kMixed;
    kMixed.Parse("who=%s gold=%d rate=%.1f");
    // The text and the float are swapped: each prints nothing, the integer in between still prints.
    EXPECT_EQ(FormatWith(kMixed, "&<who>|&<gold>|&<rate>", 2.5, 7, "Ann"), "|7|");
    EXPECT_EQ(FormatWith(kMixed, "&<who>|&<gold>|&<rate>", "Ann", 7, 2.5f), "Ann|7|2.5");
    EXPECT_EQ(FormatWith(kMixed, "&<who>|&<gold>|&<rate>", std::string("Bo"), 7u, 1.0), "Bo|7|1.0");
    const char* pcNull = nullptr;
    EXPECT_EQ(FormatWith(kMixed, "&<who>", pcNull), "(null)");
    EXPECT_EQ(FormatWith(kMixed, "&<who>|&<gold>|&<rate>"), "||");
}

TEST(CAppMessageArgsTest, CopyUntilStopsAtThePattern)
{
    const struct
    {
        const char* pcText;
        const char* pcPattern;
        const char* pcCopied;
        size_t uiPosition;
    } akCases[] = {
        {"ab&<cd>", "&<", "ab", 4},
        {"name>rest", ">", "name", 5},
        {"no pattern", "&<", "no pattern", 10},
        {"", ">", "", 0},
        {"xyz", "", "", 0},
    };
    for (const auto& kCase : akCases)
    {
        std::string kOut = "=";
        EXPECT_EQ(CopyUntil(kCase.pcText, kOut, kCase.pcPattern), kCase.uiPosition) << kCase.pcText;
        EXPECT_EQ(kOut, std::string("=") + kCase.pcCopied) << kCase.pcText;
    }
}

TEST(CAppMessageArgsTest, ArgumentAndColumnSizes)
{
    const struct
    {
        const char* pcFormat;
        uint32_t uiSize;
    } akArguments[] = {
        {"%I64d", 8},  {"%*d", 8},      {"%%", 0},    {"%d items of %s", 8},
        {"%5.2f", 8},  {"%.*s", 8},     {"%-08x", 4}, {"%lld", 8},
        {"%hd", 4},    {"%I32u", 4},    {"%C", 4},    {"%ls", 4},
        {"%G%e", 16},  {"%n%z", 8},     {"plain", 0}, {"%", 0},
        {"%*.*f", 16}, {"%I64X%p", 12},
    };
    for (const auto& kCase : akArguments)
        EXPECT_EQ(GetArgumentSize(kCase.pcFormat), kCase.uiSize) << kCase.pcFormat;

    const uint32_t auiColumns[] = {4, 4, 4, 12, 32, 128, 0};
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_EQ(GetColumnTypeSize(i), auiColumns[i]) << i;
    EXPECT_EQ(GetColumnTypeSize(-1), 0u);
}

TEST(CAppMessageArgsTest, SetRecordFieldByNameWritesWhatFits)
{
    // Head, a 12-byte text, an integer and a float.
    const std::vector<CAppTableColumn> kFileColumns = {
        CAppTableFile::MakeColumn("code", eColumnText12), CAppTableFile::MakeColumn("name", eColumnText12),
        CAppTableFile::MakeColumn("level", eColumnInt), CAppTableFile::MakeColumn("speed", eColumnFloat)};
    std::vector<uint8_t> kRecord(16 + 12 + 4 + 4, 0);
    std::memcpy(kRecord.data() + 4, "a", 1);
    std::vector<uint8_t> kBytes;
    ASSERT_TRUE(CAppTableFile::Build(kFileColumns, int32_t(kRecord.size()), {kRecord}, kBytes));
    const CAppTableColumnSpec akSpec[] = {
        {"code", eColumnText12}, {"name", eColumnText12}, {"level", eColumnInt}, {"speed", eColumnFloat}};
    CAppDataTable kTable;
    ASSERT_TRUE(kTable.LoadFromMemory(kBytes.data(), uint32_t(kBytes.size()), "t.bin", 4, akSpec, 36));

    EXPECT_TRUE(SetRecordFieldByName(&kTable, 0, "name", "eleven char", akSpec, 4));
    EXPECT_STREQ(reinterpret_cast<const char*>(kTable.GetRecord(0) + 16), "eleven char");
    EXPECT_FALSE(SetRecordFieldByName(&kTable, 0, "name", "twelve chars", akSpec, 4));
    EXPECT_STREQ(reinterpret_cast<const char*>(kTable.GetRecord(0) + 16), "eleven char"); // unchanged
    EXPECT_TRUE(SetRecordFieldByName(&kTable, 0, "level", "42", akSpec, 4));
    EXPECT_TRUE(SetRecordFieldByName(&kTable, 0, "speed", "2.5", akSpec, 4));
    int32_t iLevel = 0;
    float fSpeed = 0.0f;
    std::memcpy(&iLevel, kTable.GetRecord(0) + 28, 4);
    std::memcpy(&fSpeed, kTable.GetRecord(0) + 32, 4);
    EXPECT_EQ(iLevel, 42);
    EXPECT_EQ(fSpeed, 2.5f);

    const struct
    {
        int32_t iRecord;
        const char* pcName;
        int32_t iColumns;
    } akRefused[] = {{1, "level", 4}, {-1, "level", 4}, {65536, "level", 4},
                     {0, "nope", 4},  {0, "level", 1},  {0, "Level", 4}};
    for (const auto& kCase : akRefused)
        EXPECT_FALSE(SetRecordFieldByName(&kTable, kCase.iRecord, kCase.pcName, "1", akSpec, kCase.iColumns))
            << kCase.iRecord << " " << kCase.pcName;

    // A column list that reaches past the record is refused there.
    const CAppTableColumnSpec akLonger[] = {{"code", eColumnText12},
                                            {"name", eColumnText12},
                                            {"level", eColumnInt},
                                            {"speed", eColumnFloat},
                                            {"notes", eColumnText128}};
    EXPECT_FALSE(SetRecordFieldByName(&kTable, 0, "notes", "x", akLonger, 5));
    EXPECT_FALSE(SetRecordFieldByName(nullptr, 0, "level", "1", akSpec, 4));
}
} // namespace
