#include "CAppFlatXmlDocument.h"

#include <string>

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace
{
// What the plain reader makes of a text, checked against TinyXML: a document the plain reader takes must be one
// TinyXML reads without error into the same elements; one it refuses stays unchanged.
enum eOutcome
{
    ePlain,       // read by the plain reader
    eFullReader,  // left to TinyXML, which reads it
    eFullRefuses, // left to TinyXML, which refuses it
};

eOutcome Read(const std::string& kXml)
{
    std::string kText = kXml;
    CAppFlatXmlDocument kPlain;
    const bool bPlain = kPlain.ReadPlain(kText.data());
    TiXmlDocument kDocument;
    kDocument.SetTabSize(0);
    kDocument.Parse(kXml.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (!bPlain)
    {
        EXPECT_EQ(kText, kXml);
        EXPECT_EQ(kPlain.GetElementCount(), 0);
        return kDocument.Error() ? eFullRefuses : eFullReader;
    }
    EXPECT_FALSE(kDocument.Error()) << kDocument.ErrorDesc();
    CAppFlatXmlDocument kFull;
    kFull.TakeElements(kDocument);
    EXPECT_TRUE(kPlain.HasSameElements(kFull));
    EXPECT_EQ(kPlain.GetElementCount(), kFull.GetElementCount());
    return ePlain;
}
} // namespace

TEST(CAppFlatXmlDocumentTest, PlainDocumentsReadAsTinyXmlReadsThem)
{
    struct Case
    {
        const char* m_pcXml;
        eOutcome m_eOutcome;
    };
    const Case akCases[] = {
        {"<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<L>\r\n\t<a N=\"1\" M='2'>\n<S/></a><b/></L>", ePlain},
        {"<?XML Version='1.0' other=x?><a/>", ePlain},
        {"<!-- c --><a x=\"<>\xB0\xA1\"><!-- -- --></a ><b/>  <c></c>", ePlain},
        {"<a x=\"1\"y=\"2\" z = \"3\"/>", ePlain},
        {"<a><a><a/></a></a>", ePlain},
        {"<_a-b.c:d e.f=\"\"/>", ePlain},
        // TinyXML reads these, with texts, entities, unknown nodes or names the plain reader does not take.
        {"<a>text</a>", eFullReader},
        {"<a x=\"&amp;\"/>", eFullReader},
        {"<a x=unquoted/>", eFullReader},
        {"<a><![CDATA[x]]></a>", eFullReader},
        {"<!DOCTYPE a><a/>", eFullReader},
        {"<a\xB0 x=\"1\"/>", eFullReader},
        {"<a/>trailing", eFullReader},
        {"<a/></b>", eFullReader},
        {"<?xml version ?><a/>", eFullReader},
        {"<!-- open <a/>", eFullReader},
        {"<a><?xml version=\"1.0\"?></a>", eFullReader},
        // TinyXML refuses these; the plain reader leaves them to it.
        {"", eFullRefuses},
        {"  \r\n", eFullRefuses},
        {"<a x=\"1\" x=\"2\"/>", eFullRefuses},
        {"<a><b></a></b>", eFullRefuses},
        {"<a></ab>", eFullRefuses},
        {"<a>", eFullRefuses},
        {"<a x=\"1\"", eFullRefuses},
        {"<a x=\"1\"/", eFullRefuses},
        {"<a x/>", eFullRefuses},
        {"<a><!-- open </a>", eFullRefuses},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_pcXml);
        EXPECT_EQ(Read(kCase.m_pcXml), kCase.m_eOutcome);
    }
}

TEST(CAppFlatXmlDocumentTest, ElementsAttributesAndValuesInPlace)
{
    std::string kText = "<?xml version=\"1.0\"?><Other/><L><a N=\"x\" M='-3'><S/><S T=\"\"/></a><b/></L><L/>";
    CAppFlatXmlDocument kDocument;
    ASSERT_TRUE(kDocument.ReadPlain(kText.data()));
    const int32_t iList = kDocument.FirstChild(CAppFlatXmlDocument::NONE, "L");
    ASSERT_NE(iList, CAppFlatXmlDocument::NONE);
    EXPECT_EQ(kDocument.FirstChild(CAppFlatXmlDocument::NONE, "Missing"), CAppFlatXmlDocument::NONE);
    const int32_t iStore = kDocument.FirstChild(iList);
    EXPECT_EQ(kDocument.GetName(iStore), "a");
    EXPECT_STREQ(kDocument.GetAttribute(iStore, "N"), "x");
    EXPECT_STREQ(kDocument.GetAttribute(iStore, "M"), "-3");
    EXPECT_EQ(kDocument.GetAttribute(iStore, "n"), nullptr);
    const int32_t iSection = kDocument.FirstChild(iStore);
    EXPECT_EQ(kDocument.FirstChild(iSection), CAppFlatXmlDocument::NONE);
    EXPECT_STREQ(kDocument.GetAttribute(kDocument.NextSibling(iSection), "T"), "");
    EXPECT_EQ(kDocument.NextSibling(kDocument.NextSibling(iSection)), CAppFlatXmlDocument::NONE);
    EXPECT_EQ(kDocument.GetName(kDocument.NextSibling(iStore)), "b");
    EXPECT_EQ(kDocument.GetElementCount(), 7);
    // The values end where their closing quotes were.
    EXPECT_EQ(kText.find('\''), kText.find("-3") - 1);
    EXPECT_EQ(kText.find("-3'"), std::string::npos);
}
