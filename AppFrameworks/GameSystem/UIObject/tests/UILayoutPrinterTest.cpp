// The layout printer against TinyXML's own printer: the same bytes for every kind of node and every byte that
// needs encoding, with the layout files' CR LF line break.
#include "UILayoutPrinter.h"

#include <gtest/gtest.h>
#include <string>
#include <tinyxml.h>

namespace
{
std::string TinyXmlText(const TiXmlNode& kNode)
{
    TiXmlPrinter kPrinter;
    kNode.Accept(&kPrinter);
    return kPrinter.CStr();
}

std::string LayoutText(const TiXmlNode& kNode, const char* pcLineBreak)
{
    std::string kText;
    UILayoutPrinter::Print(kNode, kText, pcLineBreak);
    return kText;
}

std::string WithCrLf(const std::string& kText)
{
    std::string kResult;
    for (char c : kText)
    {
        if (c == '\n')
            kResult += '\r';
        kResult += c;
    }
    return kResult;
}

// Every node kind the parser builds: declaration, comment, unknown, nested and empty elements, an element with
// a lone text (one line), mixed text and elements, CDATA, and values needing entities, control bytes and
// multi-byte text.
const char* const s_pcParsed =
    "<?xml version=\"1.0\" encoding=\"euc-kr\" standalone=\"yes\" ?>\n"
    "<!-- a comment -->\n"
    "<!DOCTYPE layout>\n"
    "<class name=\"UIForm\">\n"
    "  <BaseInfo id=\"UID_A\" ltwh=\"1, 2, 3, 4\" tip='say \"hi\"' q=\"it&apos;s &lt;&amp;&gt;\" />\n"
    "  <TextInfo data=\"line&#x0A;tab&#x09;end\" han=\"\xc7\xd1\xb1\xdb\" empty=\"\" />\n"
    "  <Lone>text &amp; more</Lone>\n"
    "  <Mixed>before<Inner a=\"1\"/>after</Mixed>\n"
    "  <Data><![CDATA[raw <text> & more]]></Data>\n"
    "  <class name=\"UIButton\"><class name=\"UIStaticText\"><TextInfo data=\"OK\"/></class></class>\n"
    "</class>\n"
    "<class name=\"UIForm\" />\n";

TEST(UILayoutPrinterTest, ParsedDocumentsPrintAsTinyXmlPrintsThem)
{
    TiXmlDocument kDocument;
    kDocument.Parse(s_pcParsed, nullptr, TIXML_ENCODING_LEGACY);
    ASSERT_FALSE(kDocument.Error()) << kDocument.ErrorDesc();
    const std::string kExpected = TinyXmlText(kDocument);
    EXPECT_EQ(LayoutText(kDocument, "\n"), kExpected);
    // None of the values holds a raw line break, so the layout's line break is the only difference.
    EXPECT_EQ(LayoutText(kDocument, "\r\n"), WithCrLf(kExpected));
    EXPECT_EQ(LayoutText(kDocument, nullptr).find('\n'), std::string::npos);
    // A single element prints alone, at depth 0.
    const TiXmlElement* pkForm = kDocument.FirstChildElement("class");
    ASSERT_NE(pkForm, nullptr);
    EXPECT_EQ(LayoutText(*pkForm, "\n"), TinyXmlText(*pkForm));
}

// Built trees hold what no parse gives: raw character references (encoded like any text), references cut
// short at the end of a value, every control byte, both quote kinds, texts that are CDATA or not, empty names.
TEST(UILayoutPrinterTest, BuiltTreesWithRawReferencesAndControlBytesPrintAsTinyXml)
{
    TiXmlDocument kDocument;
    kDocument.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    TiXmlElement* pkRoot = new TiXmlElement("root");
    kDocument.LinkEndChild(pkRoot);
    static const char* const s_apcValues[] = {"&#x41;b",   "&#x41",    "a&#x",    "&#x",       "&#",
                                              "x&#x;<",    "&#xZZ<>;", "'both\"", "plain",     "",
                                              "\x7f\xff&", "&amp;",    "a;&#x1;", "&#x2<\x01;"};
    int iIndex = 0;
    for (const char* pcValue : s_apcValues)
    {
        TiXmlElement* pkChild = new TiXmlElement("v");
        pkChild->SetAttribute(("a" + std::to_string(iIndex++)).c_str(), pcValue);
        pkChild->LinkEndChild(new TiXmlText(pcValue));
        pkRoot->LinkEndChild(pkChild);
    }
    std::string kControls;
    for (int c = 1; c < 32; ++c)
        kControls += static_cast<char>(c);
    pkRoot->SetAttribute("controls", kControls.c_str());
    TiXmlText* pkCData = new TiXmlText("<raw & text>");
    pkCData->SetCDATA(true);
    TiXmlElement* pkCDataHolder = new TiXmlElement("cdata");
    pkCDataHolder->LinkEndChild(pkCData);
    pkRoot->LinkEndChild(pkCDataHolder);
    pkRoot->LinkEndChild(new TiXmlText("loose & text"));
    pkRoot->LinkEndChild(new TiXmlComment("note"));
    TiXmlElement* pkTwoTexts = new TiXmlElement("two");
    pkTwoTexts->LinkEndChild(new TiXmlText("one"));
    pkTwoTexts->LinkEndChild(new TiXmlText("two"));
    pkRoot->LinkEndChild(pkTwoTexts);
    pkRoot->LinkEndChild(new TiXmlElement(""));

    EXPECT_EQ(LayoutText(kDocument, "\n"), TinyXmlText(kDocument));
}

TEST(UILayoutPrinterTest, PrintingAppendsToWhatTheBufferHolds)
{
    TiXmlElement kElement("e");
    kElement.SetAttribute("a", "1");
    std::string kText = "head|";
    UILayoutPrinter::Print(kElement, kText);
    EXPECT_EQ(kText, "head|<e a=\"1\" />\r\n");
    kText.clear();
    UILayoutPrinter::AppendEncoded(kText, "a<b\0c", 5);
    EXPECT_EQ(kText, std::string("a&lt;b&#x00;c"));
}
} // namespace
