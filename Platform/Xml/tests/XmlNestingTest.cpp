#include "XmlNesting.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string Nested(std::uint32_t uiLevels)
{
    std::string kText;
    for (std::uint32_t i = 0; i < uiLevels; i++)
        kText += "<a>";
    for (std::uint32_t i = 0; i < uiLevels; i++)
        kText += "</a>";
    return kText;
}
} // namespace

TEST(XmlNestingTest, CountsElementsAsTheParserReadsThem)
{
    struct Case
    {
        std::string kText;
        std::uint32_t uiMax;
        bool bFirstOnly;
        bool bWithin;
    };
    const Case akCases[] = {
        {Nested(XML_MAX_DATA_DEPTH), XML_MAX_DATA_DEPTH, false, true},
        {Nested(XML_MAX_DATA_DEPTH + 1), XML_MAX_DATA_DEPTH, false, false},
        // Self-closing elements, comments, CDATA and the declaration add no level.
        {"<?xml version=\"1.0\"?><a><b/><b/><!-- <c><c><c> --><![CDATA[<d><d><d>]]></a>", 2, false, true},
        // A '>' inside a quoted value does not end the tag.
        {"<a v=\">\"><b/></a>", 2, false, true},
        {"<a><b><c>", 2, false, false},
        // One element at a time: what follows the first element is not read.
        {"<a><b/></a><c><c><c><c>", 2, true, true},
        {"<a><b><c></c></b></a>", 2, true, false},
    };
    for (const Case& kCase : akCases)
        EXPECT_EQ(IsXmlNestingWithin(kCase.kText.data(), kCase.kText.size(), kCase.uiMax, kCase.bFirstOnly),
                  kCase.bWithin)
            << kCase.kText;
    EXPECT_FALSE(IsXmlNestingWithin(nullptr, 0, 4));
}
