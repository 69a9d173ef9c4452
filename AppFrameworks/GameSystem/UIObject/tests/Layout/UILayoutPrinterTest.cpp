// The layout element tree and its printer against TinyXML's own printer: the same elements and attributes built
// in both trees print the same bytes, for every byte that needs encoding, both quote kinds, replaced attributes,
// the layout files' CR LF line break and the stream form without line breaks or indentation.
#include "UILayoutPrinter.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <tinyxml.h>

#include "UILayoutDocument.h"

namespace
{
std::string TinyXmlText(const TiXmlNode& kNode, bool bStream = false)
{
    TiXmlPrinter kPrinter;
    if (bStream)
        kPrinter.SetStreamPrinting();
    kNode.Accept(&kPrinter);
    return kPrinter.CStr();
}

std::string LayoutText(const UILayoutElement& kNode, const char* pcLineBreak, const char* pcIndent = "    ")
{
    std::string kText;
    UILayoutPrinter::Print(kNode, kText, pcLineBreak, pcIndent);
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

// The elements and attributes of a TinyXML tree copied below pkTo.
void CopyElements(const TiXmlNode& kFrom, UILayoutElement* pkTo)
{
    for (const TiXmlElement* pkChild = kFrom.FirstChildElement(); pkChild; pkChild = pkChild->NextSiblingElement())
    {
        UILayoutElement* pkCopy = pkTo->NewElement(pkChild->Value());
        for (const TiXmlAttribute* pkAttribute = pkChild->FirstAttribute(); pkAttribute;
             pkAttribute = pkAttribute->Next())
            pkCopy->SetAttribute(pkAttribute->Name(), pkAttribute->Value());
        CopyElements(*pkChild, pkCopy);
        pkTo->LinkEndChild(pkCopy);
    }
}

// Nested and empty elements, values needing entities, control bytes and multi-byte text.
const char* const s_pcParsed =
    "<class name=\"UIForm\">\n"
    "  <BaseInfo id=\"UID_A\" ltwh=\"1, 2, 3, 4\" tip='say \"hi\"' q=\"it&apos;s &lt;&amp;&gt;\" />\n"
    "  <TextInfo data=\"line&#x0A;tab&#x09;end\" han=\"\xc7\xd1\xb1\xdb\" empty=\"\" />\n"
    "  <class name=\"UIButton\"><class name=\"UIStaticText\"><TextInfo data=\"OK\"/></class>"
    "<Inner/></class>\n"
    "</class>\n"
    "<class name=\"UIForm\" />\n";

TEST(UILayoutPrinterTest, ParsedDocumentsPrintAsTinyXmlPrintsThem)
{
    TiXmlDocument kParsed;
    kParsed.Parse(s_pcParsed, nullptr, TIXML_ENCODING_LEGACY);
    ASSERT_FALSE(kParsed.Error()) << kParsed.ErrorDesc();
    UILayoutDocument kDocument;
    CopyElements(kParsed, &kDocument);

    const std::string kExpected = TinyXmlText(kParsed);
    EXPECT_EQ(LayoutText(kDocument, "\n"), kExpected);
    // None of the values holds a raw line break, so the layout's line break is the only difference.
    EXPECT_EQ(LayoutText(kDocument, "\r\n"), WithCrLf(kExpected));
    EXPECT_EQ(LayoutText(kDocument, "", ""), TinyXmlText(kParsed, true));
    EXPECT_EQ(LayoutText(kDocument, nullptr, nullptr), TinyXmlText(kParsed, true));
    // A single element prints alone, at depth 0.
    const UILayoutElement* pkForm = kDocument.FirstChild();
    ASSERT_NE(pkForm, nullptr);
    EXPECT_EQ(LayoutText(*pkForm, "\n"), TinyXmlText(*kParsed.FirstChildElement()));
}

// Built trees hold what no parse gives: raw character references (encoded like any text), references cut short
// at the end of a value, every control byte, both quote kinds, special bytes in names, empty names, replaced
// attributes, numbers, and a value longer than an arena block.
TEST(UILayoutPrinterTest, BuiltTreesPrintAsTinyXmlPrintsThem)
{
    TiXmlDocument kTiny;
    TiXmlElement* pkTinyRoot = new TiXmlElement("root");
    kTiny.LinkEndChild(pkTinyRoot);
    UILayoutDocument kDocument;
    UILayoutElement* pkRoot = kDocument.NewElement("root");
    kDocument.LinkEndChild(pkRoot);

    std::string kControls;
    for (int c = 1; c < 32; ++c)
        kControls += static_cast<char>(c);
    const std::string kLong(40000, 'x');
    const char* const apcValues[] = {"&#x41;b",         "&#x41",      "a&#x",    "&#x",        "&#",
                                     "x&#x;<",          "&#xZZ<>;",   "'both\"", "plain",      "",
                                     "\x7f\xff&",       "&amp;",      "a;&#x1;", "&#x2<\x01;", "say \"hi\"",
                                     kControls.c_str(), kLong.c_str()};
    int iIndex = 0;
    for (const char* pcValue : apcValues)
    {
        const std::string kName = "a" + std::to_string(iIndex++);
        TiXmlElement* pkTinyChild = new TiXmlElement("v");
        pkTinyChild->SetAttribute(kName.c_str(), pcValue);
        pkTinyChild->SetAttribute("n<&>", pcValue);
        pkTinyRoot->LinkEndChild(pkTinyChild);
        UILayoutElement* pkChild = pkRoot->NewElement("v");
        pkChild->SetAttribute(kName.c_str(), pcValue);
        pkChild->SetAttribute("n<&>", pcValue);
        pkRoot->LinkEndChild(pkChild);
    }
    // A second value for an attribute keeps its place; numbers print in decimal.
    pkTinyRoot->SetAttribute("first", "1");
    pkTinyRoot->SetAttribute("second", INT_MIN);
    pkTinyRoot->SetAttribute("first", "again\"");
    pkTinyRoot->SetAttribute("third", -7);
    pkRoot->SetAttribute("first", "1");
    pkRoot->SetAttribute("second", INT_MIN);
    pkRoot->SetAttribute("first", "again\"");
    pkRoot->SetAttribute("third", -7);
    pkTinyRoot->LinkEndChild(new TiXmlElement(""));
    pkRoot->LinkEndChild(kDocument.NewElement(""));

    EXPECT_EQ(LayoutText(kDocument, "\n"), TinyXmlText(kTiny));
    EXPECT_EQ(LayoutText(kDocument, "", ""), TinyXmlText(kTiny, true));
    EXPECT_STREQ(pkRoot->Attribute("first"), "again\"");
    EXPECT_STREQ(pkRoot->Attribute("second"), "-2147483648");
    EXPECT_EQ(pkRoot->Attribute("missing"), nullptr);
}

// Each element has one place in the tree: linking it twice, below itself or below its own descendant, or linking
// the document or an element of another document, changes nothing; an element never linked is not printed.
TEST(UILayoutPrinterTest, ElementsAreLinkedOnceAndWithoutCycles)
{
    UILayoutDocument kDocument;
    UILayoutElement* pkOuter = kDocument.NewElement("outer");
    UILayoutElement* pkInner = kDocument.NewElement("inner");
    kDocument.LinkEndChild(pkOuter);
    pkOuter->LinkEndChild(pkInner);
    pkOuter->LinkEndChild(pkInner);
    kDocument.LinkEndChild(pkInner);
    pkInner->LinkEndChild(pkOuter);
    pkInner->LinkEndChild(pkInner);
    pkInner->LinkEndChild(&kDocument);
    pkInner->LinkEndChild(nullptr);
    UILayoutDocument kOther;
    pkInner->LinkEndChild(kOther.NewElement("foreign"));
    kDocument.NewElement("loose")->SetAttribute("a", "1");
    EXPECT_EQ(LayoutText(kDocument, "\n"), "<outer>\n    <inner />\n</outer>\n");
    EXPECT_EQ(kDocument.FirstChildElement("outer"), pkOuter);
    EXPECT_EQ(pkOuter->FirstChildElement("inner"), pkInner);
    EXPECT_EQ(pkOuter->FirstChildElement("outer"), nullptr);
    EXPECT_TRUE(kDocument.IsDocument());
    EXPECT_FALSE(pkOuter->IsDocument());
}

TEST(UILayoutPrinterTest, PrintingAppendsToWhatTheBufferHolds)
{
    UILayoutDocument kDocument;
    UILayoutElement* pkElement = kDocument.NewElement("e");
    pkElement->SetAttribute("a", "1");
    std::string kText = "head|";
    UILayoutPrinter::Print(*pkElement, kText);
    EXPECT_EQ(kText, "head|<e a=\"1\" />\r\n");
    kText = "x";
    UILayoutPrinter::AppendEncoded(kText, "a<b\0c", 5);
    EXPECT_EQ(kText, std::string("xa&lt;b&#x00;c"));
    EXPECT_EQ(UILayoutPrinter::EncodedLength("a<b\0c", 5), 13u);
}

// The plain test reads eight bytes at a time: every byte that needs encoding is found at every place of a text
// longer than a word, and the bytes next to them (and every byte from 128 up) are not.
TEST(UILayoutPrinterTest, EveryByteThatNeedsEncodingIsFoundWherever)
{
    for (int c = 0; c < 256; ++c)
    {
        const bool bSpecial = c < 32 || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'';
        for (std::size_t uiAt = 0; uiAt < 19; ++uiAt)
        {
            std::string kText(19, '!');
            kText[uiAt] = static_cast<char>(c);
            ASSERT_EQ(UILayoutPrinter::IsPlain(kText.data(), kText.size()), !bSpecial) << c << " at " << uiAt;
            std::string kEncoded;
            UILayoutPrinter::AppendEncoded(kEncoded, kText.data(), kText.size());
            ASSERT_EQ(kEncoded.size(), UILayoutPrinter::EncodedLength(kText.data(), kText.size()));
            ASSERT_EQ(kEncoded == kText, !bSpecial);
            // The same byte in a value set on an element, found while the value is copied.
            if (c == 0)
                continue;
            UILayoutDocument kDocument;
            UILayoutElement* pkElement = kDocument.NewElement("e");
            pkElement->SetAttribute("a", kText.c_str());
            const char cQuote = c == '"' ? '\'' : '"';
            ASSERT_EQ(LayoutText(*pkElement, ""), "<e a=" + std::string(1, cQuote) + kEncoded + cQuote + " />")
                << c << " at " << uiAt;
        }
    }
    EXPECT_TRUE(UILayoutPrinter::IsPlain("", 0));
}
} // namespace
