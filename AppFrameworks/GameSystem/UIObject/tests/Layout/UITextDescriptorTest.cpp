/*
 * Checks how static texts and text boxes are read from layout XML and written back: text, key
 * lookup, font, style, alignment and data link. The fixture loads a string table with one entry
 * before each test, so BTN_OK turns into Confirm where keyword is set. Tests look at the built
 * object first and then search the text from RoundTrip or Write. The two classes treat keys
 * differently: a static text writes the key again, while a text box writes the text the key stood
 * for.
 */
#include "UITextDescriptor.h"
#include "CAppScalarData.h"
#include "UILayoutTestSupport.h"
#include "UIStaticText.h"
#include "UITextBox.h"

class UITextDescriptorTest : public UIGameLayoutTest
{
protected:
    void SetUp() override
    {
        UIGameLayoutTest::SetUp();
        std::vector<std::uint8_t> kImage;
        // The row has four fields separated by tabs; the tests use the third as the key and the
        // fourth as its text. BuildFileImage turns the row into the bytes that LoadFromMemory
        // takes. If either assertion fails, GoogleTest does not run the test body.
        ASSERT_TRUE(CAppStringTable::BuildFileImage("1\tNORMAL\tBTN_OK\tConfirm\r\n", kImage));
        ASSERT_TRUE(CAppStringTable::Get()->LoadFromMemory(kImage.data(), static_cast<std::uint32_t>(kImage.size())));
    }

    // Callers use the result without a null check, so pass only objects known to be static texts.
    static UIStaticText* Text(UIObjectBase* pkObject) { return NiCastTo<UIStaticText>(pkObject); }
};

TEST_F(UITextDescriptorTest, StaticTextResolvesItsKeyWhateverTheOrder)
{
    // Both elements hold the same four attributes. The second puts keyword before data and font
    // last, so the text and the font must come from the whole element and not from the attributes
    // as they arrive.
    const char* const apcInfos[] = {
        "<TextInfo font=\"TestFace\" size=\"14\" data=\"BTN_OK\" keyword=\"TRUE\"/>",
        "<TextInfo keyword=\"TRUE\" size=\"14\" data=\"BTN_OK\" font=\"TestFace\"/>",
    };
    for (const char* pcInfo : apcInfos)
    {
        NiRefPtr<UIObjectBase> spText =
            Build((std::string("<class name=\"UIStaticText\">") + pcInfo + "</class>").c_str());
        ASSERT_TRUE(spText);
        EXPECT_STREQ(Text(spText)->GetText(), "Confirm");
        ASSERT_NE(Text(spText)->GetFont(), nullptr);
        EXPECT_EQ(Text(spText)->GetFont()->GetHeight(), 14);
        const std::string kWritten = RoundTrip(spText);
        // The same two fragments are expected for both inputs, so the writer uses its own
        // attribute order and not the one that was read.
        EXPECT_NE(PosOf(kWritten, "font=\"TestFace\" size=\"14\""), std::string::npos) << kWritten;
        EXPECT_NE(PosOf(kWritten, "data=\"BTN_OK\" keyword=\"TRUE\""), std::string::npos) << kWritten;
    }
}

TEST_F(UITextDescriptorTest, StaticTextDefaultsAndWhatIsWritten)
{
    NiRefPtr<UIObjectBase> spText = Build("<class name=\"UIStaticText\"><TextInfo data=\"Hello\"/></class>");
    ASSERT_TRUE(spText);
    // The default font completes the element and is not written back.
    EXPECT_EQ(Text(spText)->GetFont(), CAppFontManager::GetInstance()->GetDefaultFont());
    const std::string kWritten = RoundTrip(spText);
    EXPECT_EQ(PosOf(kWritten, "font="), std::string::npos) << kWritten;
    EXPECT_EQ(PosOf(kWritten, "size="), std::string::npos);
    // The constructor's style is written as it is.
    EXPECT_NE(PosOf(kWritten, "style=\"outline\""), std::string::npos);
    // The keyword attribute is written as FALSE even though the input left it out, unlike the
    // colour and alignment below, which stay absent when not set.
    EXPECT_NE(PosOf(kWritten, "data=\"Hello\" keyword=\"FALSE\""), std::string::npos);
    EXPECT_EQ(PosOf(kWritten, "disableColor"), std::string::npos);
    EXPECT_EQ(PosOf(kWritten, "AlignInfo"), std::string::npos);

    // The bold style takes the place of the constructor's outline and is not added to it. Only hor
    // is given for the alignment, and ver is filled in as NOALIGN when written.
    NiRefPtr<UIObjectBase> spBold = Build("<class name=\"UIStaticText\"><TextInfo style=\"bold\" "
                                          "disableColor=\"#RGBA(0.5, 0.5, 0.5, 1)\" data=\"x\"/>"
                                          "<AlignInfo hor=\"CENTER\"/></class>");
    ASSERT_TRUE(spBold);
    const std::string kBold = RoundTrip(spBold);
    EXPECT_NE(PosOf(kBold, "style=\"bold\""), std::string::npos) << kBold;
    EXPECT_NE(PosOf(kBold, "disableColor=\"#RGBA("), std::string::npos);
    EXPECT_NE(PosOf(kBold, "<AlignInfo ver=\"NOALIGN\" hor=\"CENTER\" />"), std::string::npos);

    // A new static text gets the default font.
    NiRefPtr<UIObjectBase> spNamed;
    // This text is created by name through the registry with no XML, so its font does not come
    // from reading a TextInfo element.
    Registry()->CreateNamedObject(spNamed, "UIStaticText", -1, "label");
    ASSERT_TRUE(spNamed);
    ASSERT_NE(Text(spNamed)->GetFont(), nullptr);
    EXPECT_EQ(Text(spNamed)->GetFont()->GetHeight(), DefaultHeight());
}

TEST_F(UITextDescriptorTest, StaticTextShowsItsItemRightAfterReading)
{
    CAppDataItem* pkItem = CAppDataRegistry::GetInstance()->GetOrCreate("DID_LEVEL", eINT);
    ASSERT_NE(pkItem, nullptr);
    // The value is set before the text is built and does not change afterwards, so the 42 has to
    // be fetched during the build. It replaces the "-" from TextInfo.
    pkItem->SetIntValue(42);
    NiRefPtr<UIObjectBase> spText = Build("<class name=\"UIStaticText\"><TextInfo data=\"-\"/>"
                                          "<DataLinkInfo id=\"DID_LEVEL\" type=\"eINT\"/></class>");
    ASSERT_TRUE(spText);
    EXPECT_STREQ(Text(spText)->GetText(), "42");
    EXPECT_NE(PosOf(Write(spText), "<DataLinkInfo id=\"DID_LEVEL\" type=\"eINT\" />"), std::string::npos);

    // The property names only the first of the observed items.
    CAppDataRegistry::GetInstance()->GetOrCreate("DID_OTHER", eUINT);
    // One link observes two items, but the property has room for one id. DID_LEVEL was added
    // first, so its id and its type eINT are expected, not the eUINT of DID_OTHER.
    UIStaticTextDataLink* pkLink = new UIStaticTextDataLink;
    ASSERT_TRUE(CAppDataRegistry::GetInstance()->AddObserver("DID_LEVEL", pkLink));
    ASSERT_TRUE(CAppDataRegistry::GetInstance()->AddObserver("DID_OTHER", pkLink));
    spText->SetDataLink(pkLink);
    NiRefString kValue;
    Registry()->FindDescriptor("UIStaticText")->GetPropertyValue(kValue, spText, "DataLinkInfo", "DataLinkInfo");
    EXPECT_EQ(kValue, "id:DID_LEVEL type:eINT");

    // A name without an item leaves the text without any link.
    Registry()
        ->FindDescriptor("UIStaticText")
        ->SetPropertyValue(spText, "DataLinkInfo", "DataLinkInfo", "id:DID_NOTHING type:eINT");
    // Until this call the text held pkLink. A failed lookup does not leave that earlier link in
    // place.
    EXPECT_EQ(spText->GetDataLink(), nullptr);
}

TEST_F(UITextDescriptorTest, TextBoxKeepsTheDisplayTextAndItsFont)
{
    NiRefPtr<UIObjectBase> spBox =
        Build("<class name=\"UITextBox\"><BaseInfo ltwh=\"0, 0, 200, 100\"/>"
              "<TextInfo font=\"TestFace\" size=\"15\" keyword=\"TRUE\" data=\"BTN_OK\" color=\"#RGBA(1, 0, 0, 1)\"/>"
              "<AlignInfo hor=\"RIGHT\"/></class>");
    ASSERT_TRUE(spBox);
    UITextBox* pkBox = NiCastTo<UITextBox>(spBox.Get());
    ASSERT_NE(pkBox, nullptr);
    EXPECT_STREQ(pkBox->GetLayoutText(), "Confirm");
    EXPECT_GT(pkBox->GetLineCount(), 0u);
    std::int32_t iVertical = 0;
    std::int32_t iHorizontal = 0;
    pkBox->GetTextAlign(iVertical, iHorizontal);
    // The value RIGHT in the XML reads back as 3 here.
    EXPECT_EQ(iHorizontal, 3);
    const std::string kWritten = RoundTrip(pkBox);
    // A font other than the default is written too, and the key's text stands for the key.
    EXPECT_NE(PosOf(kWritten, "font=\"TestFace\" size=\"15\" data=\"Confirm\""), std::string::npos) << kWritten;
    // The written data is already the plain text Confirm, so no keyword goes with it and it is not
    // looked up as a key when read again. The alignment, although applied to the box, is not
    // written either.
    EXPECT_EQ(PosOf(kWritten, "keyword"), std::string::npos);
    EXPECT_EQ(PosOf(kWritten, "AlignInfo"), std::string::npos);

    // A TextInfo with no attributes at all still gives a box that can be written and read back.
    NiRefPtr<UIObjectBase> spEmpty = Build("<class name=\"UITextBox\"><TextInfo/></class>");
    ASSERT_TRUE(spEmpty);
    EXPECT_STREQ(NiCastTo<UITextBox>(spEmpty.Get())->GetLayoutText(), "");
    RoundTrip(spEmpty);
}
