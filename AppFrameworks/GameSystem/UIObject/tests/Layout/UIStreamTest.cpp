// The layout stream: document-level elements, includes, templates, saving, and hostile documents.
#include "UIStream.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "CAppPakArchive.h"
#include "CAppPathManager.h"
#include "NiEngineFile.h"
#include "TestFolder.h"
#include "UILayer.h"
#include "UILayoutTestSupport.h"

namespace
{
// Gives each test its own scratch folder, points the UI layout path at it, and offers helpers for
// writing files there and for listing what a stream holds.
class UIStreamTest : public UILayoutTest
{
protected:
    void SetUp() override
    {
        UILayoutTest::SetUp();
        ASSERT_TRUE(m_kScratch.IsValid());
        CAppPathManager::Create();
        // The trailing slash lets a file name be appended directly. snprintf cuts the text to
        // PATH_SIZE, terminator included.
        std::snprintf(g_pkAppPathManager->m_szUIXmlPath, CAppPathManager::PATH_SIZE, "%s/", m_kFolder.c_str());
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse, so the path manager goes before the base fixture.
        CAppPathManager::Destroy();
        UILayoutTest::TearDown();
    }

    std::string Path(const char* pcName) const { return m_kFolder + "/" + pcName; }
    void WriteFile(const char* pcName, const std::string& kText) const
    {
        // Binary mode keeps line ends and Korean bytes as given. The temporary stream closes at
        // the end of the statement, so the file is complete before a test loads it.
        std::ofstream(Path(pcName), std::ios::binary) << kText;
    }
    std::string ReadFile(const char* pcName) const
    {
        std::ifstream kFile(Path(pcName), std::ios::binary);
        // Binary mode again, so that a carriage return before a line feed remains visible to the
        // caller. A file that cannot be opened reads as an empty string.
        return std::string(std::istreambuf_iterator<char>(kFile), std::istreambuf_iterator<char>());
    }
    static std::string Button(const char* pcName)
    {
        return std::string("<class name=\"UIButton\"><BaseInfo name=\"") + pcName + "\"/></class>";
    }
    static std::string Include(const std::string& kChildren)
    {
        return "<include name=\"UIInclude\">" + kChildren + "</include>";
    }
    static std::vector<std::string> Names(const UIStream& kStream)
    {
        std::vector<std::string> kNames;
        for (std::uint32_t i = 0; i < kStream.GetNumObject(); ++i)
        {
            NiRefPtr<UIObjectBase> spObject = kStream.GetObjectAt(i);
            // A stream may count an entry that holds no object. Showing it as "<empty>" keeps the
            // positions of the others intact.
            kNames.push_back(spObject ? spObject->GetName().GetText() : "<empty>");
        }
        return kNames;
    }

    // Must stay declared before m_kFolder: members are initialised in declaration order, and
    // m_kFolder calls Root() on this one.
    TestFolder m_kScratch;
    const std::string m_kFolder = m_kScratch.Root();
};

TEST_F(UIStreamTest, OnlyClassTemplateAndIncludeElementsCountAtDocumentLevel)
{
    // The declaration, the comment, the form element and the capitalised Class are all passed over
    // without an error, which leaves one object.
    WriteFile("one.xml", "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n<!-- a window -->\r\n" + Button("a") +
                             "<form name=\"UIButton\"/><Class name=\"UIButton\"/>");
    UIStream kStream;
    ASSERT_TRUE(kStream.Load(Path("one.xml").c_str()));
    EXPECT_EQ(Names(kStream), std::vector<std::string>{"a"});
    EXPECT_EQ(kStream.GetObjectAt(1), nullptr);
    EXPECT_FALSE(kStream.GetObjectAt(0)->IsTemplate());

    // One stream takes four failing loads in a row: a missing file, a null path, an unclosed
    // element and an empty file. It holds no objects after the last.
    UIStream kMissing;
    EXPECT_FALSE(kMissing.Load(Path("missing.xml").c_str()));
    EXPECT_FALSE(kMissing.Load(nullptr));
    WriteFile("broken.xml", Button("b") + "<class name=\"UIButton\">");
    EXPECT_FALSE(kMissing.Load(Path("broken.xml").c_str()));
    WriteFile("empty.xml", "");
    EXPECT_FALSE(kMissing.Load(Path("empty.xml").c_str()));
    EXPECT_EQ(kMissing.GetNumObject(), 0u);
}

TEST_F(UIStreamTest, ObjectElementsNeedANameFirstAndARegisteredClass)
{
    struct FailCase
    {
        const char* m_pcElement;
    };
    // The name must be the first attribute, for class and Template alike. UITabPane, UINode and
    // UIObjectBase are names that cannot be built, and the last case shows that a bad child fails
    // the form around it.
    const FailCase akCases[] = {
        {"<class id=\"1\" name=\"UIButton\"/>"},
        {"<class/>"},
        {"<class name=\"UITabPane\"/>"},
        {"<class name=\"UINode\"/>"},
        {"<Template id=\"1\" name=\"UIButton\"/>"},
        {"<Template name=\"UIObjectBase\"/>"},
        {"<class name=\"UIForm\"><class name=\"UITabPane\"/></class>"},
    };
    for (const FailCase& kCase : akCases)
    {
        // The bad element stands between two good ones, so the names left in the stream show where
        // reading stopped.
        WriteFile("fail.xml", Button("before") + kCase.m_pcElement + Button("after"));
        UIStream kStream;
        EXPECT_FALSE(kStream.Load(Path("fail.xml").c_str())) << kCase.m_pcElement;
        // A false result does not mean an empty stream: what was read before the failure stays,
        // and "after" is never reached.
        EXPECT_EQ(Names(kStream), std::vector<std::string>{"before"}) << kCase.m_pcElement;
    }
}

TEST_F(UIStreamTest, IncludedObjectsTakeThePlaceOfTheirList)
{
    WriteFile("shared.xml", Button("s1") + Button("s2"));
    // This file breaks off in the middle, so it contributes p1 but not p2.
    WriteFile("partial.xml", Button("p1") + "<class name=\"UITabPane\"/>" + Button("p2"));
    // In the first list, the other element, the include with a file attribute and the missing file
    // add nothing. Naming shared.xml twice is no cycle, so s1 and s2 appear twice. The last two
    // lists are skipped because their first attribute is not name="UIInclude".
    WriteFile("main.xml", Button("first") +
                              Include("<include name=\"shared.xml\"/><other name=\"shared.xml\"/>"
                                      "<include file=\"shared.xml\"/><include name=\"missing.xml\"/>"
                                      "<include name=\"partial.xml\"/><include name=\"shared.xml\"/>") +
                              "<include name=\"Other\"><include name=\"shared.xml\"/></include>"
                              "<include kind=\"x\" name=\"UIInclude\"><include name=\"shared.xml\"/></include>" +
                              Button("last"));
    UIStream kStream;
    // A missing or failing include does not fail the document that names it.
    ASSERT_TRUE(kStream.Load(Path("main.xml").c_str()));
    EXPECT_EQ(Names(kStream), (std::vector<std::string>{"first", "s1", "s2", "p1", "s1", "s2", "last"}));
}

TEST_F(UIStreamTest, IncludeCyclesAndDeepChainsStop)
{
    // a.xml names itself in capitals, and b.xml names both a.xml and itself, so there are direct
    // and indirect cycles. Each file may contribute its button once.
    WriteFile("a.xml", Button("a") + Include("<include name=\"A.XML\"/><include name=\"b.xml\"/>"));
    WriteFile("b.xml", Button("b") + Include("<include name=\"a.xml\"/><include name=\"b.xml\"/>"));
    UIStream kCycle;
    ASSERT_TRUE(kCycle.Load(Path("a.xml").c_str()));
    EXPECT_EQ(Names(kCycle), (std::vector<std::string>{"a", "b"}));

    // chain0 includes chain1 includes ... chain29: only MAX_INCLUDE_DEPTH levels below the first are read.
    for (int i = 0; i < 30; ++i)
    {
        const std::string kName = "chain" + std::to_string(i) + ".xml";
        // With one button per file, the number of objects equals the number of files read.
        WriteFile(kName.c_str(), Button(std::to_string(i).c_str()) +
                                     Include("<include name=\"chain" + std::to_string(i + 1) + ".xml\"/>"));
    }
    UIStream kChain;
    ASSERT_TRUE(kChain.Load(Path("chain0.xml").c_str()));
    // The extra one is chain0.xml, which is loaded directly and does not count as an include
    // level.
    EXPECT_EQ(kChain.GetNumObject(), UIStream::MAX_INCLUDE_DEPTH + 1);
}

TEST_F(UIStreamTest, PackModeReadsLayoutsAndIncludesFromTheFolderArchive)
{
    // The folder is left empty. Both layouts exist only inside Xml.Pak, so a successful load must
    // have used the archive. The entries are named without the folder, while the paths carry it:
    // "Xml\main.xml" is entry main.xml of Xml.Pak.
    std::filesystem::create_directories(Path("Xml"));
    const std::string kMain = Button("packed") + Include("<include name=\"Xml\\inc.xml\"/>");
    const std::string kIncluded = Button("included");
    {
        CAppPakArchive kArchive;
        ASSERT_TRUE(kArchive.CreateNew(Path("Xml.Pak").c_str()));
        ASSERT_TRUE(kArchive.AddEntry("main.xml", kMain.data(), static_cast<std::uint32_t>(kMain.size()), nullptr));
        ASSERT_TRUE(
            kArchive.AddEntry("inc.xml", kIncluded.data(), static_cast<std::uint32_t>(kIncluded.size()), nullptr));
        // The archive is closed, and its object gone at the end of this block, before the stream
        // reads the same file.
        ASSERT_TRUE(kArchive.Close());
    }
    NiEngineFile::SetPakMode(true);
    UIStream kStream;
    const bool bLoaded = kStream.Load(Path("Xml\\main.xml").c_str());
    // The mode is a static switch that outlives this test. It is turned off before the result is
    // asserted, because a failing ASSERT returns at once and would leave it on for later tests.
    NiEngineFile::SetPakMode(false);
    ASSERT_TRUE(bLoaded);
    EXPECT_EQ(Names(kStream), (std::vector<std::string>{"packed", "included"}));
}

TEST_F(UIStreamTest, TemplatesThatCannotBeBuiltLeaveEmptyEntries)
{
    // The second template names a valid class but has a child that cannot be built. It keeps its
    // place as an empty entry and loading goes on, whereas a class element with such a child fails
    // the load.
    WriteFile("templates.xml", "<Template name=\"UIButton\"><BaseInfo id=\"TID_ROW\" name=\"row\"/></Template>"
                               "<Template name=\"UIForm\"><class name=\"UITabPane\"/></Template>" +
                                   Button("plain"));
    UIStream kStream;
    ASSERT_TRUE(kStream.Load(Path("templates.xml").c_str()));
    EXPECT_EQ(Names(kStream), (std::vector<std::string>{"row", "<empty>", "plain"}));
    EXPECT_EQ(kStream.GetNumObject(), 3u);
    EXPECT_TRUE(kStream.GetObjectAt(0)->IsTemplate());
    EXPECT_EQ(kStream.GetObjectAt(0)->GetID(), UIIDRegistry::GetInstance()->GetID("TID_ROW"));
    EXPECT_LT(kStream.GetObjectAt(0)->GetID(), -2);
    EXPECT_EQ(kStream.GetObjectAt(3), nullptr);

    ASSERT_TRUE(kStream.SaveTemplates(Path("saved.xml").c_str()));
    UIStream kBack;
    ASSERT_TRUE(kBack.Load(Path("saved.xml").c_str()));
    // The empty entry is not saved, so "plain" moves from index 2 to index 1.
    EXPECT_EQ(Names(kBack), (std::vector<std::string>{"row", "plain"}));
    // "plain" was read from a class element, but SaveTemplates writes it as a Template, so it
    // comes back as one.
    EXPECT_TRUE(kBack.GetObjectAt(1)->IsTemplate());
}

TEST_F(UIStreamTest, SavingALayerNeedsADescriptorForEveryForm)
{
    UILayer kLayer(2);
    NiRefPtr<UIForm> spForm = Form(10, 20, 300, 200, "UID_SAVEDFORM");
    Control(spForm, 5, 5, 20, 20)->SetName("child");
    NiRefPtr<UIForm> spMenu = new UIMenuBar;
    spMenu->SetName("menu");
    kLayer.Add(spForm);
    kLayer.Add(spMenu);
    // A single form without a descriptor, here the menu bar, fails the save of the whole layer and
    // leaves no file behind.
    EXPECT_FALSE(UIStream::Save(Path("layer.xml").c_str(), kLayer));
    EXPECT_FALSE(std::filesystem::exists(Path("layer.xml")));

    UIStream kStream;
    WriteFile("two.xml", "<Template name=\"UIForm\"><BaseInfo name=\"form\"/></Template>");
    ASSERT_TRUE(kStream.Load(Path("two.xml").c_str()));
    // With the menu bar gone, the same layer can be saved.
    kLayer.Remove(spMenu);
    ASSERT_TRUE(UIStream::Save(Path("layer.xml").c_str(), kLayer));
    UIStream kBack;
    ASSERT_TRUE(kBack.Load(Path("layer.xml").c_str()));
    ASSERT_EQ(kBack.GetNumObject(), 1u);
    NiRefPtr<UIObjectBase> spRead = kBack.GetObjectAt(0);
    EXPECT_EQ(spRead->GetID(), spForm->GetID());
    // The form was made from left, top, width and height, while UIRect holds the edges: 10 + 300 =
    // 310 and 20 + 200 = 220.
    EXPECT_EQ(spRead->GetRect(), UIRect(10, 20, 310, 220));
    ASSERT_EQ(static_cast<UIForm*>(spRead.Get())->GetChildCount(), 0u); // the test control has no descriptor

    // Missing folders are not created for the caller; the save just reports failure.
    EXPECT_FALSE(UIStream::Save(Path("no/such/folder/layer.xml").c_str(), kLayer));
}

TEST_F(UIStreamTest, WrittenFilesDeclareEucKrUseCrLfAndKeepTheBytes)
{
    // "Hangul" in CP949, as hex escapes.
    const std::string kName = "\xC7\xD1\xB1\xDB";
    WriteFile("text.xml",
              "<Template name=\"UIForm\"><BaseInfo name=\"" + kName + "\"/>" + Button("ok") + "</Template>");
    UIStream kStream;
    ASSERT_TRUE(kStream.Load(Path("text.xml").c_str()));
    ASSERT_EQ(kStream.GetNumObject(), 1u);
    // The name is compared byte for byte, so a conversion to another encoding on reading would
    // show here.
    EXPECT_EQ(kStream.GetObjectAt(0)->GetName().GetText(), kName);

    ASSERT_TRUE(kStream.SaveTemplates(Path("written.xml").c_str()));
    const std::string kWritten = ReadFile("written.xml");
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test of the file's first lines.
    EXPECT_EQ(kWritten.rfind("<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n<Template name=\"UIForm\">\r\n", 0), 0u)
        << kWritten;
    EXPECT_NE(kWritten.find("name=\"" + kName + "\""), std::string::npos);
    for (std::size_t i = 0; i < kWritten.size(); ++i)
    {
        if (kWritten[i] == '\n')
        {
            // The test for i > 0 comes first, so a line feed at the very start fails cleanly
            // instead of indexing before the string.
            EXPECT_TRUE(i > 0 && kWritten[i - 1] == '\r') << i;
        }
    }
    UIStream kBack;
    ASSERT_TRUE(kBack.Load(Path("written.xml").c_str()));
    EXPECT_EQ(kBack.GetObjectAt(0)->GetName().GetText(), kName);
}

TEST_F(UIStreamTest, DeeplyNestedDocumentsAreRefusedBeforeParsing)
{
    // Unclosed nests, some hiding their closing tags where the parser does not read tags.
    const char* const apcOpens[] = {"<a>", "<a x=\"/>\">", "<a x = '</a>'>",
                                    "<a><!-- </a> --><?xml v=\"</a>\"?><![CDATA[</a>]]>", "<\xC7\xD1>"};
    // A depth count that took the hidden closing tags for real ones would be misled: with "<a x =
    // '</a>'>" it would stay near 0 instead of reaching 200000.
    for (const char* pcOpen : apcOpens)
    {
        std::string kXml = Button("top");
        for (int i = 0; i < 200000; ++i)
            kXml += pcOpen;
        UIStream kStream;
        EXPECT_FALSE(kStream.LoadFromMemory(kXml.data(), kXml.size(), "deep.xml")) << pcOpen;
        // Even the complete button at the start is not kept, since the whole document is refused
        // before any object is made.
        EXPECT_EQ(kStream.GetNumObject(), 0u) << pcOpen;
    }
    // Closed nests up to the limit parse and are walked; one level more is refused.
    for (std::uint32_t uiLevels : {UIStream::MAX_ELEMENT_DEPTH, UIStream::MAX_ELEMENT_DEPTH + 1})
    {
        // The button is closed before the nest begins, so it adds nothing to the depth of the
        // nest.
        std::string kXml = Button("top");
        for (std::uint32_t i = 0; i < uiLevels; ++i)
            kXml += "<a k='v'>";
        for (std::uint32_t i = 0; i < uiLevels; ++i)
            kXml += "</a>";
        UIStream kStream;
        // The result must be true for exactly MAX_ELEMENT_DEPTH levels and false for one more. The
        // document name is null here, and the load works without it.
        EXPECT_EQ(kStream.LoadFromMemory(kXml.data(), kXml.size(), nullptr), uiLevels == UIStream::MAX_ELEMENT_DEPTH)
            << uiLevels;
    }
}

TEST_F(UIStreamTest, TheUIManagerLoadsLayoutsThroughTheStream)
{
    WriteFile("window.xml", "<class name=\"UIForm\"><BaseInfo id=\"UID_LOADEDWINDOW\" ltwh=\"1, 2, 30, 40\"/>"
                            "<class name=\"UIButton\"><BaseInfo id=\"UID_LOADEDBUTTON\"/></class></class>");
    WriteFile("notaform.xml", Button("x"));
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    ASSERT_TRUE(pkUI->LoadLayout(Path("window.xml").c_str(), 2));
    UIForm* pkForm = pkUI->FindForm("UID_LOADEDWINDOW");
    ASSERT_NE(pkForm, nullptr);
    // Left 1 plus width 30 gives the right edge 31, and top 2 plus height 40 gives the bottom edge
    // 42.
    EXPECT_EQ(pkForm->GetRect(), UIRect(1, 2, 31, 42));
    // Looking up by ID also reaches a control nested inside a loaded form.
    EXPECT_NE(pkUI->FindObject("UID_LOADEDBUTTON"), nullptr);
    // The file is a valid layout for a stream, but its top-level object is a button, and the
    // manager accepts only forms there.
    EXPECT_FALSE(pkUI->LoadLayout(Path("notaform.xml").c_str(), 2));
    EXPECT_FALSE(pkUI->LoadLayout(Path("missing.xml").c_str(), 2));
}
} // namespace
