// The base properties every descriptor starts with: the "BaseInfo" attributes, the tooltip and the command
// links, one static property object each.
#include <cstring>
#include <string>

#include "CAppStringTable.h"
#include "UIClassDescriptor.h"
#include "UICommandLink.h"
#include "UIIDRegistry.h"
#include "UIObjectBase.h"
#include "UIProperty.h"

namespace
{
class UIPropertyBaseID : public UIProperty
{
public:
    UIPropertyBaseID() : UIProperty("id", eUIPROP_NAME, "BaseInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        // An id without a registered name is written as "UI_STATIC", so after saving and loading
        // the object carries that name's id, not its former number.
        const char* pcName = UIIDRegistry::GetInstance()->GetName(pkObject->GetID());
        kOut = pcName ? pcName : "UI_STATIC";
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        UIIDRegistry* pkRegistry = UIIDRegistry::GetInstance();
        std::int32_t iID = pkRegistry->GetID(pcText);
        // An unknown name is registered on the spot, so reading a layout can extend the registry;
        // a later object with the same name is meant to find that id through GetID.
        if (iID == -1)
            iID = pkRegistry->RegisterID(pcText);
        pkObject->SetID(iID);
    }
};

// "NONAME" marks an object without a name and is given out as empty text, which
// WriteInfoAttributes skips, so the marker is not saved as a name.
class UIPropertyBaseName : public UIProperty
{
public:
    UIPropertyBaseName() : UIProperty("name", eUIPROP_NAME, "BaseInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        // The object's own string is shared, not copied.
        if (pkObject->GetName() == "NONAME")
            kOut = NiRefString();
        else
            kOut = pkObject->GetName();
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override { pkObject->SetName(pcText); }
};

// Keeps no state of its own: the text is converted and the object holds the value, so one static
// instance can serve many descriptors. The disable, show and clipping properties work the same
// way.
class UIPropertyBaseFocus : public UIProperty
{
public:
    UIPropertyBaseFocus() : UIProperty("focus", eUIPROP_BOOL, "BaseInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override { kOut = BoolToText(pkObject->IsFocusEnable()); }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override { pkObject->SetFocusEnable(ParseBool(pcText)); }
};

class UIPropertyBaseDisable : public UIProperty
{
public:
    UIPropertyBaseDisable() : UIProperty("disable", eUIPROP_BOOL, "BaseInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override { kOut = BoolToText(pkObject->IsDisable()); }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override { pkObject->SetDisable(ParseBool(pcText)); }
};

class UIPropertyBaseShow : public UIProperty
{
public:
    UIPropertyBaseShow() : UIProperty("show", eUIPROP_BOOL, "BaseInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override { kOut = BoolToText(pkObject->IsShow()); }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override { pkObject->SetShow(ParseBool(pcText)); }
};

class UIPropertyBaseRect : public UIProperty
{
public:
    UIPropertyBaseRect() : UIProperty("ltwh", eUIPROP_RECT, "BaseInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override { kOut = RectToText(pkObject->GetRect()); }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override { pkObject->SetRect(ParseRect(pcText)); }
};

class UIPropertyBaseClipping : public UIProperty
{
public:
    UIPropertyBaseClipping() : UIProperty("clipping", eUIPROP_BOOL, "BaseInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override { kOut = BoolToText(pkObject->GetClipping()); }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override { pkObject->SetClipping(ParseBool(pcText)); }
};

// An enumeration whose item list is filled for the table, while reading and writing use the fixed names.
class UIPropertyBaseExplainType : public UIListProperty
{
public:
    UIPropertyBaseExplainType() : UIListProperty("explaintype", eUIPROP_ENUM, "BaseInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        kOut = ExplainTypeToName(pkObject->GetExplainType());
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        pkObject->SetExplainType(ParseExplainType(pcText));
    }
    void FillItems() override
    {
        // The list belongs to the one shared property object, so it is emptied first; otherwise a
        // second call would append the names again. The default entry leads, followed by the
        // values 0 to UI_EXPLAIN_TYPE_COUNT - 1.
        ClearItems();
        AddItem("eDefaultType", UI_EXPLAIN_DEFAULT);
        for (std::int32_t i = 0; i < UI_EXPLAIN_TYPE_COUNT; ++i)
            AddItem(ExplainTypeToName(i), i);
    }
};

class UIPropertyTooltipKeyword : public UIProperty
{
public:
    UIPropertyTooltipKeyword() : UIProperty("keyword", eUIPROP_BOOL, "TooltipInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        kOut = BoolToText(pkObject->IsTooltipKeyword());
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        pkObject->SetTooltipKeyword(ParseBool(pcText));
    }
};

// The object holds the resolved text, while a keyword tooltip is given out as its string-table
// key. GetValue maps text to key and SetValue maps key to text, both going by the object's keyword
// flag at the moment of the call.
class UIPropertyTooltipData : public UIProperty
{
public:
    UIPropertyTooltipData() : UIProperty("data", eUIPROP_TEXT, "TooltipInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        kOut = pkObject->GetTooltipData();
        if (pkObject->IsTooltipKeyword() && !kOut.IsEmpty())
        {
            // A text the table does not hold is written as it stands, so nothing is lost.
            if (const char* pcKey = CAppStringTable::Get()->FindKeyOfText(kOut.GetText()))
                kOut = pcKey;
        }
    }
    // The keyword flag must be set before this runs: while it is false a key is stored as literal
    // text, and setting the flag later does not look it up. ReadTooltipInfo avoids this dependence
    // by resolving after its loop.
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        const char* pcTooltip = pcText;
        if (pkObject->IsTooltipKeyword())
        {
            if (const char* pcFound = CAppStringTable::Get()->GetString(pcText))
                pcTooltip = pcFound;
        }
        pkObject->SetTooltipData(pcTooltip);
    }
};

// The links as entries "id:<CID_ name> data:<parameter>" joined by ';'.
class UIPropertyCommandLinks : public UIListProperty
{
public:
    UIPropertyCommandLinks() : UIListProperty("CommandLinkInfo", eUIPROP_COMMANDLINK, "CommandLinkInfo") {}
    // The entries go into the item list and the returned text is just their number: three links
    // with one null slot give two items and a count of 2. The list is shared and describes the
    // object asked last, so use it before the next call.
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        ClearItems();
        std::uint32_t uiCount = 0;
        if (const UICommandLinkList* pkLinks = pkObject->GetCommandLinkList())
        {
            for (std::uint32_t i = 0; i < pkLinks->GetCount(); ++i)
            {
                const UICommandLink* pkLink = pkLinks->GetAt(i);
                if (!pkLink)
                    continue;
                AddItem(CommandLinkToText(pkLink->GetCommandID(), pkLink->GetParam().GetText()).GetText(), 0);
                ++uiCount;
            }
        }
        kOut = UIntToText(uiCount);
    }
    // Replaces the object's links; null or empty text just clears them. It expects the joined
    // entries, not the count that GetValue returns.
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        pkObject->ClearCommandLinks();
        const std::string kText(pcText ? pcText : "");
        std::size_t uiStart = 0;
        // With "a;;b" the first entry spans 0 to 1, start 2 meets the ';' at 2 and is skipped as
        // empty, and start 3 runs to the size, 4. The next start, 5, ends the loop. After a
        // trailing ';' the start equals the size, and that empty rest is skipped too.
        while (uiStart <= kText.size())
        {
            std::size_t uiEnd = kText.find(';', uiStart);
            if (uiEnd == std::string::npos)
                uiEnd = kText.size();
            if (uiEnd > uiStart)
            {
                std::int32_t iCommandID = -1;
                NiRefString kParam;
                ParseCommandLinkText(kText.substr(uiStart, uiEnd - uiStart).c_str(), iCommandID, kParam);
                pkObject->AddCommandLink(iCommandID, kParam.GetText());
            }
            uiStart = uiEnd + 1;
        }
    }
};

// One instance of each property serves the whole program, and static storage keeps the addresses
// given to AddProperty valid until exit.
UIPropertyBaseID s_kBaseID;
UIPropertyBaseName s_kBaseName;
UIPropertyBaseFocus s_kBaseFocus;
UIPropertyBaseDisable s_kBaseDisable;
UIPropertyBaseShow s_kBaseShow;
UIPropertyBaseRect s_kBaseRect;
UIPropertyCommandLinks s_kCommandLinks;
UIPropertyTooltipKeyword s_kTooltipKeyword;
UIPropertyTooltipData s_kTooltipData;
UIPropertyBaseClipping s_kBaseClipping;
UIPropertyBaseExplainType s_kBaseExplainType;
} // namespace

// The keyword flag is added before the tooltip text, which is the order the text's SetValue needs
// if values are applied front to back.
void UIClassDescriptor::RegisterProperties()
{
    AddProperty(&s_kBaseID);
    AddProperty(&s_kBaseName);
    AddProperty(&s_kBaseFocus);
    AddProperty(&s_kBaseDisable);
    AddProperty(&s_kBaseShow);
    AddProperty(&s_kBaseRect);
    AddProperty(&s_kCommandLinks);
    AddProperty(&s_kTooltipKeyword);
    AddProperty(&s_kTooltipData);
    AddProperty(&s_kBaseClipping);
    AddProperty(&s_kBaseExplainType);
}
