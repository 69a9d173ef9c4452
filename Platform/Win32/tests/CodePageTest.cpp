/*
 * Checks conversion between code-page bytes, UTF-16 and UTF-8 in both directions, along with
 * lead-byte queries and the errors for bad arguments. ToWide and FromWide wrap the platform's
 * two-step call, one to learn the size and one to fill, and the tests compare their results with
 * fixed byte and wide strings. Size, flag and buffer cases call the platform functions directly,
 * since the wrappers hide return values and the last error. The process code page is shared state:
 * CP_ACP checks expect 949, so the test that switches it also puts it back.
 */
#include <gtest/gtest.h>

#include <string>

#include "Win32Detail.h"
#include "windows.h"

namespace
{
const char kKorean949[] = "\xC7\xD1\xB1\xDB \xC5\xD7\xBD\xBA\xC6\xAE"; // "한글 테스트"
const char kKoreanUtf8[] = "\xED\x95\x9C\xEA\xB8\x80 \xED\x85\x8C\xEC\x8A\xA4\xED\x8A\xB8";
const char16_t kKoreanWide[] = u"한글 테스트";

// A refused conversion yields size 0 and hence an empty string, so it is the caller's comparison
// that exposes the failure.
std::u16string ToWide(UINT cp, const std::string& text)
{
    // The explicit length leaves the terminator out, so the size holds characters alone; the
    // second call must return the same count.
    const int size = MultiByteToWideChar(cp, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::u16string wide(static_cast<size_t>(size), u'\0');
    EXPECT_EQ(MultiByteToWideChar(cp, 0, text.data(), static_cast<int>(text.size()), wide.data(), size), size);
    return wide;
}

std::string FromWide(UINT cp, const std::u16string& wide)
{
    const int size =
        WideCharToMultiByte(cp, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(size), '\0');
    EXPECT_EQ(
        WideCharToMultiByte(cp, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr, nullptr),
        size);
    return text;
}
} // namespace

TEST(CodePageTest, KoreanRoundTripsThroughUtf16AndUtf8)
{
    EXPECT_EQ(GetACP(), 949u);
    EXPECT_EQ(ToWide(949, kKorean949), kKoreanWide);
    EXPECT_EQ(ToWide(CP_ACP, kKorean949), kKoreanWide);
    EXPECT_EQ(FromWide(CP_ACP, kKoreanWide), kKorean949);
    EXPECT_EQ(ToWide(CP_UTF8, kKoreanUtf8), kKoreanWide);
    EXPECT_EQ(FromWide(CP_UTF8, kKoreanWide), kKoreanUtf8);

    // The helpers take the UTF-8 route between the same two byte strings, so they must agree with
    // the UTF-16 route above.
    std::string utf8;
    ASSERT_TRUE(detail::ToUtf8(CP_ACP, kKorean949, utf8));
    EXPECT_EQ(utf8, kKoreanUtf8);
    std::string back;
    ASSERT_TRUE(detail::FromUtf8(949, utf8, back));
    EXPECT_EQ(back, kKorean949);

    // Characters outside the basic plane use surrogate pairs.
    EXPECT_EQ(ToWide(CP_UTF8, "\xF0\x9F\x98\x80"), u"\U0001F600");
    // One character here is two UTF-16 units but four UTF-8 bytes.
    EXPECT_EQ(FromWide(CP_UTF8, u"\U0001F600"), "\xF0\x9F\x98\x80");
}

TEST(CodePageTest, OtherCodePages)
{
    // Each row is one text in both forms, checked in both directions. The double-byte rows turn
    // four bytes into two characters; the 1252 row maps six bytes to six.
    struct Case
    {
        UINT cp;
        std::string bytes;
        std::u16string wide;
    };
    const Case cases[] = {
        {932, "\x93\xFA\x96\x7B", u"日本"},
        {936, "\xD6\xD0\xCE\xC4", u"中文"},
        {950, "\xA4\xA4\xA4\xE5", u"中文"},
        {1252, "caf\xE9 \x80", u"café €"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ToWide(c.cp, c.bytes), c.wide) << c.cp;
        EXPECT_EQ(FromWide(c.cp, c.wide), c.bytes) << c.cp;
    }
    EXPECT_TRUE(IsValidCodePage(1252));
    EXPECT_FALSE(IsValidCodePage(12345));
    EXPECT_EQ(MultiByteToWideChar(12345, 0, "a", 1, nullptr, 0), 0);
    // Read straight after the failing call, before another call can replace the error.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(CodePageTest, SizesTerminatorsAndSmallBuffers)
{
    // -1 converts the terminator too and counts it.
    EXPECT_EQ(MultiByteToWideChar(949, 0, kKorean949, -1, nullptr, 0), 7);
    // Five syllables of two bytes, one space and the terminator: 5 * 2 + 1 + 1 = 12. The wide form
    // counts 5 + 1 + 1 = 7.
    EXPECT_EQ(WideCharToMultiByte(949, 0, kKoreanWide, -1, nullptr, 0, nullptr, nullptr), 12);
    char16_t wide[16];
    ASSERT_EQ(MultiByteToWideChar(949, 0, kKorean949, -1, wide, 16), 7);
    EXPECT_EQ(wide[6], u'\0');

    char16_t small[3];
    // Seven units are needed and three offered: the result is 0, not a count of what would fit.
    EXPECT_EQ(MultiByteToWideChar(949, 0, kKorean949, -1, small, 3), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    char narrow[5];
    EXPECT_EQ(WideCharToMultiByte(949, 0, kKoreanWide, -1, narrow, 5, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

    // Zero-length input is an error on the platform.
    EXPECT_EQ(MultiByteToWideChar(949, 0, "", 0, wide, 16), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // Default characters cannot be asked for with UTF-8.
    BOOL used = FALSE;
    // Asking whether a default was used is enough to be refused, even with no default character
    // given.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, narrow, 5, nullptr, &used), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// The first literal is split after \xFF because a hex escape would otherwise take the following b
// as another digit.
TEST(CodePageTest, InvalidInputIsReplacedOrRefused)
{
    // 0xFF is no lead byte in 949; a lead byte at the end has no trail byte.
    EXPECT_EQ(ToWide(949, "a\xFF"
                          "b"),
              u"a\uFFFDb");
    EXPECT_EQ(ToWide(949, "a\xC7"), u"a\uFFFD");
    EXPECT_EQ(MultiByteToWideChar(949, MB_ERR_INVALID_CHARS, "a\xFF", 2, nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    EXPECT_EQ(ToWide(CP_UTF8, "\xC3"), u"\uFFFD");

    // A character the code page lacks becomes the default character.
    BOOL used = FALSE;
    char out[8];
    // The length 2 excludes a terminator, so none is written and n must bound the string built
    // from the buffer.
    const int n = WideCharToMultiByte(1252, 0, u"a한", 2, out, sizeof(out), "*", &used);
    EXPECT_EQ(std::string(out, static_cast<size_t>(n)), "a*");
    EXPECT_TRUE(used);
    // A lone surrogate becomes U+FFFD in UTF-8, or fails when asked to.
    const char16_t lone[] = {u'x', static_cast<char16_t>(0xD800), u'y'};
    // Three units become five bytes: one for x, three for the replacement character, one for y.
    EXPECT_EQ(FromWide(CP_UTF8, std::u16string(lone, 3)), "x\xEF\xBF\xBDy");
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone, 3, nullptr, 0, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
}

TEST(CodePageTest, LeadBytesPerCodePage)
{
    struct Case
    {
        UINT cp;
        BYTE byte;
        bool lead;
    };
    // The rows probe both sides of range edges. 949 has one range, 0x81 to 0xFE; 932 has two, with
    // 0xA0 to 0xDF between them not leading. UTF-8 has no double-byte lead bytes, even though 0xC3
    // starts a sequence there.
    const Case cases[] = {
        {949, 0x80, false}, {949, 0x81, true}, {949, 0xFE, true},   {949, 0xFF, false},
        {949, 0x41, false}, {932, 0x81, true}, {932, 0x9F, true},   {932, 0xA0, false},
        {932, 0xDF, false}, {932, 0xE0, true}, {932, 0xFC, true},   {932, 0xFD, false},
        {936, 0x81, true},  {950, 0xFE, true}, {1252, 0x81, false}, {CP_UTF8, 0xC3, false},
    };
    // The byte is printed as an int because a BYTE would come out as a raw character.
    for (const Case& c : cases)
        EXPECT_EQ(IsDBCSLeadByteEx(c.cp, c.byte) != FALSE, c.lead) << c.cp << " " << int(c.byte);
    EXPECT_TRUE(IsDBCSLeadByte(0xB0)); // the process code page, 949

    ASSERT_TRUE(detail::SetProcessCodePage(1252));
    EXPECT_EQ(GetACP(), 1252u);
    EXPECT_FALSE(IsDBCSLeadByte(0xB0));
    // A refused code page must leave the current one in force.
    EXPECT_FALSE(detail::SetProcessCodePage(4242));
    EXPECT_EQ(GetACP(), 1252u);
    // The checks since the switch are EXPECTs, which do not stop the test, so this restore is
    // still reached when one of them fails.
    ASSERT_TRUE(detail::SetProcessCodePage(949));

    CPINFO info;
    ASSERT_TRUE(GetCPInfo(949, &info));
    EXPECT_EQ(info.MaxCharSize, 2u);
    // LeadByte holds pairs of first and last lead byte, both inclusive.
    EXPECT_EQ(info.LeadByte[0], 0x81);
    EXPECT_EQ(info.LeadByte[1], 0xFE);
}
