/*
 * Turns an animation image's layout element into an object and back. Reading walks the child
 * elements in document order and fills one new image with textures, frames and tracks; writing
 * emits the same elements from the image, tracks last. Enumeration names pass through two lookup
 * tables that the constructor fills by way of RegisterProperties, so both directions depend on
 * that call. Key values need one more step, because layout text differs from a key's own
 * comma-separated text: KeyTextFromLayout converts on reading and LayoutTextFromKey on writing.
 */
#include "UIAnimationImageDescriptor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tinyxml.h>

#include "NiScreenTexture.h"
#include "NiSourceTexture.h"
#include "UIAnimationImage.h"
#include "UIAnimationKey.h"
#include "UIAnimationTrack.h"
#include "UIDescriptorFamilies.h"
#include "UIIDRegistry.h"
#include "UILayoutElement.h"
#include "UITextureCache.h"

namespace
{
// Exact, case-sensitive comparison, used for element names, attribute names and the "object"
// attribute value alike.
bool IsAnimationElement(const char* pcName, const char* pcWanted)
{
    return std::strcmp(pcName, pcWanted) == 0;
}

// Clamps instead of wrapping: 40000 becomes 32767 and -40000 becomes -32768, where a plain cast
// would turn 40000 into -25536.
std::int16_t ToShort(std::int32_t iValue)
{
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(iValue, -32768, 32767));
}

// The frame list: its text is the count "0", and setting any text removes every frame.
class UIAnimationFramesProperty : public UIListProperty
{
public:
    UIAnimationFramesProperty() : UIListProperty("ImageInfo", eUIPROP_IMAGELIST, "ImageInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase*) override
    {
        // The property is one static object shared by all images, so its item list is emptied on
        // each read rather than left with entries from an earlier use.
        ClearItems();
        kOut = "0";
    }
    void SetValue(UIObjectBase* pkObject, const char*) override
    {
        if (UIAnimationImage* pkImage = NiCastTo<UIAnimationImage>(pkObject))
            pkImage->ClearPieces();
    }
};

// The tracks are read and written by the descriptor only.
class UIAnimationTracksProperty : public UIListProperty
{
public:
    UIAnimationTracksProperty() : UIListProperty("KeyFrameInfo", eUIPROP_KEYFRAMES, "KeyFrameInfo") {}
};

// AddProperty is given the addresses of these two objects, so they need static storage and must
// not become locals of RegisterProperties.
UIAnimationFramesProperty s_kAnimationFrames;
UIAnimationTracksProperty s_kAnimationTracks;

// Key values: a layout writes them in the value-text forms; a key reads and writes comma-separated numbers.
std::string KeyTextFromLayout(std::int32_t iKind, const char* pcData)
{
    // The colour case is the longest: a finite float in "%.9g" takes at most 15 characters, as in
    // "-1.17549435e-38", so four of them, three commas and the terminator need 64 of the 160
    // bytes.
    char acText[160];
    switch (iKind)
    {
    case UIAnimationKey::eCOLOR:
    {
        NiColorA kColor(0.0f, 0.0f, 0.0f, 0.0f);
        ParseColor(pcData, kColor);
        // Nine significant digits are enough to bring any float back unchanged, so no precision is
        // lost between the parsed colour and the key.
        std::snprintf(acText, sizeof(acText), "%.9g,%.9g,%.9g,%.9g", kColor.r, kColor.g, kColor.b, kColor.a);
        break;
    }
    case UIAnimationKey::eALPHA:
        std::snprintf(acText, sizeof(acText), "%.9g", ParseFloat(pcData));
        break;
    case UIAnimationKey::eSIZE:
    {
        std::int16_t sWidth = 0;
        std::int16_t sHeight = 0;
        ParseSizeText(pcData, sWidth, sHeight);
        std::snprintf(acText, sizeof(acText), "%d,%d", sWidth, sHeight);
        break;
    }
    case UIAnimationKey::ePOSITION:
    {
        const UIPoint kPoint = ParsePoint(pcData);
        std::snprintf(acText, sizeof(acText), "%d,%d", kPoint.x, kPoint.y);
        break;
    }
    // Frame keys come here, as does any kind without a case of its own; the value is then a single
    // integer.
    default:
        std::snprintf(acText, sizeof(acText), "%d", ParseInt(pcData));
        break;
    }
    return acText;
}

// The reverse of KeyTextFromLayout: splits the key's text into at most four numbers, then formats
// as many of them as the kind uses. A new key kind with its own text form needs a case in both
// functions.
NiRefString LayoutTextFromKey(const UIAnimationKey& kKey)
{
    const std::string kText = kKey.WriteValue();
    double adValue[4] = {0.0, 0.0, 0.0, 0.0};
    const char* pcAt = kText.c_str();
    // Stops at the first number not followed by a comma, and numbers not reached stay 0. For
    // "12,34" the first pass stores 12 and moves past the comma, the second stores 34 and stops at
    // the end of the text, leaving 12, 34, 0, 0.
    for (double& dValue : adValue)
    {
        char* pcEnd = nullptr;
        dValue = std::strtod(pcAt, &pcEnd);
        if (pcEnd == pcAt || *pcEnd != ',')
            break;
        pcAt = pcEnd + 1;
    }
    // The double is clamped before the cast because converting an out-of-range double to an
    // integer is undefined. The cast then drops the fraction, so 3.9 gives 3 and -3.9 gives -3.
    const auto Short = [](double dValue)
    { return ToShort(static_cast<std::int32_t>(std::clamp(dValue, -32768.0, 32767.0))); };
    switch (kKey.GetKind())
    {
    case UIAnimationKey::eCOLOR:
        return ColorToText(NiColorA(static_cast<float>(adValue[0]), static_cast<float>(adValue[1]),
                                    static_cast<float>(adValue[2]), static_cast<float>(adValue[3])));
    case UIAnimationKey::eALPHA:
        return FloatToText(static_cast<float>(adValue[0]));
    case UIAnimationKey::eSIZE:
        return SizeToText(Short(adValue[0]), Short(adValue[1]));
    case UIAnimationKey::ePOSITION:
        return PointToText(UIPoint(Short(adValue[0]), Short(adValue[1])));
    default:
        return IntToText(Short(adValue[0]));
    }
}

// A name the table lacks gives 0, which callers cannot tell from a name whose value is 0.
std::int32_t FindTableValue(const UIListProperty& kTable, const char* pcName)
{
    double dValue = 0.0;
    return kTable.FindValue(pcName, dValue) ? static_cast<std::int32_t>(dValue) : 0;
}

// The reverse lookup; a value without a name gives an empty string, never null, so the result can
// go straight into SetAttribute.
const char* FindTableName(const UIListProperty& kTable, std::int32_t iValue)
{
    const char* pcName = "";
    return kTable.FindName(iValue, pcName) ? pcName : "";
}
} // namespace

// The two tables get empty names because they are used only for lookups here and are never passed
// to AddProperty. Inside the constructor the virtual call runs this class's own
// RegisterProperties.
UIAnimationImageDescriptor::UIAnimationImageDescriptor()
    : UIClassDescriptor("UIAnimationImage"), m_kCycleTypes("", eUIPROP_ENUM, ""), m_kKeyTypes("", eUIPROP_ENUM, "")
{
    RegisterProperties();
}

UIAnimationImageDescriptor::~UIAnimationImageDescriptor()
{
    m_kCycleTypes.ReleaseItems();
    m_kKeyTypes.ReleaseItems();
}

void UIAnimationImageDescriptor::RegisterProperties()
{
    UIClassDescriptor::RegisterProperties();
    AddProperty(&s_kAnimationFrames);
    AddProperty(&s_kAnimationTracks);
    // Both tables are emptied before they are filled, so calling this method again does not list
    // the names twice. The strings are the exact spellings used in layout files; changing one
    // stops existing files from matching it.
    m_kCycleTypes.ClearItems();
    m_kCycleTypes.AddItem("eCycleOnce", UIAnimationTrack::eCycleOnce);
    m_kCycleTypes.AddItem("eCycleClamp", UIAnimationTrack::eCycleClamp);
    m_kCycleTypes.AddItem("eCycleLoop", UIAnimationTrack::eCycleLoop);
    m_kCycleTypes.AddItem("eCycleReverse", UIAnimationTrack::eCycleReverse);
    m_kKeyTypes.ClearItems();
    m_kKeyTypes.AddItem("eFRAME", UIAnimationKey::eFRAME);
    m_kKeyTypes.AddItem("eCOLOR", UIAnimationKey::eCOLOR);
    m_kKeyTypes.AddItem("eALPHA", UIAnimationKey::eALPHA);
    m_kKeyTypes.AddItem("eSIZE", UIAnimationKey::eSIZE);
    m_kKeyTypes.AddItem("ePOSITION", UIAnimationKey::ePOSITION);
}

// Children with unknown names are skipped, and a null element gives an image with nothing in it.
// Nothing here rejects the object, so spOut always receives an image.
void UIAnimationImageDescriptor::CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    NiRefPtr<UIAnimationImage> spImage = new UIAnimationImage;
    for (const TiXmlElement* pkChild = pkElement ? pkElement->FirstChildElement() : nullptr; pkChild;
         pkChild = pkChild->NextSiblingElement())
    {
        const char* pcName = pkChild->Value();
        if (IsAnimationElement(pcName, "BaseInfo"))
        {
            ReadBaseInfo(pkChild, spImage);
        }
        else if (IsAnimationElement(pcName, "TooltipInfo"))
        {
            ReadTooltipInfo(pkChild, spImage);
        }
        else if (IsAnimationElement(pcName, "ImageInfo"))
        {
            const char* pcFile = "";
            std::int32_t iNumber = 0;
            for (const TiXmlAttribute* pkAttribute = pkChild->FirstAttribute(); pkAttribute;
                 pkAttribute = pkAttribute->Next())
            {
                if (IsAnimationElement(pkAttribute->Name(), "name"))
                    pcFile = pkAttribute->Value();
                else if (IsAnimationElement(pkAttribute->Name(), "id"))
                    iNumber = ParseInt(pkAttribute->Value());
            }
            NiRefPtr<NiSourceTexture> spTexture =
                UITextureCache::GetInstance()->GetTexture(UILocalizedImagePath(pcFile).GetText());
            // Only the low byte of the id selects the texture, so ids 1 and 257 name the same slot
            // and -1 means slot 255.
            spImage->SetTexture(static_cast<std::uint8_t>(iNumber & 0xFF), spTexture);
        }
        else if (IsAnimationElement(pcName, "RectInfo"))
        {
            UIRect kRect;
            UIPoint kTexel;
            std::int32_t iID = 0;
            bool bObject = false;
            // A frame without a "color" attribute is added with all four components at zero.
            NiColorA kColor(0.0f, 0.0f, 0.0f, 0.0f);
            for (const TiXmlAttribute* pkAttribute = pkChild->FirstAttribute(); pkAttribute;
                 pkAttribute = pkAttribute->Next())
            {
                const char* pcAttribute = pkAttribute->Name();
                if (IsAnimationElement(pcAttribute, "ltwh_lt"))
                {
                    ParseRectOffset(pkAttribute->Value(), kRect, kTexel);
                }
                else if (IsAnimationElement(pcAttribute, "id"))
                {
                    iID = ParseInt(pkAttribute->Value());
                }
                else if (IsAnimationElement(pcAttribute, "color"))
                {
                    ParseColor(pkAttribute->Value(), kColor);
                }
                else if (IsAnimationElement(pcAttribute, "object"))
                {
                    // An empty name marks a control frame whose id has no name: the id read stays.
                    bObject = true;
                    if (!*pkAttribute->Value())
                        continue;
                    UIIDRegistry* pkIDs = UIIDRegistry::GetInstance();
                    // A control is named in the file but stored by number. A name the registry
                    // does not know yet, reported as -1, is registered on the spot, so a frame may
                    // refer to a control that has not been read. The result replaces an "id" read
                    // earlier in the same element.
                    iID = pkIDs->GetID(pkAttribute->Value());
                    if (iID == -1)
                        iID = pkIDs->RegisterID(pkAttribute->Value());
                    bObject = true;
                }
            }
            spImage->AddPiece(iID, bObject ? UIAnimationPiece::KIND_CONTROL : UIAnimationPiece::KIND_TEXTURE, kTexel.x,
                              kTexel.y, kRect, kColor);
        }
        else if (IsAnimationElement(pcName, "KeyFrameInfo"))
        {
            // The track is filled completely, attributes first and keys second, and handed to the
            // image only after the last key.
            UIAnimationTrack* pkTrack = new UIAnimationTrack;
            // Set by "type" and used as soon as "index" is met, so "type" must come before "index"
            // in the element, the order WriteObject produces. With "index" first, the track would
            // be given a texture target.
            bool bObject = false;
            for (const TiXmlAttribute* pkAttribute = pkChild->FirstAttribute(); pkAttribute;
                 pkAttribute = pkAttribute->Next())
            {
                const char* pcAttribute = pkAttribute->Name();
                if (IsAnimationElement(pcAttribute, "cycleType"))
                    pkTrack->SetCycleType(FindTableValue(m_kCycleTypes, pkAttribute->Value()));
                else if (IsAnimationElement(pcAttribute, "frequency"))
                    pkTrack->SetFrequency(ParseFloat(pkAttribute->Value()));
                else if (IsAnimationElement(pcAttribute, "bias"))
                    pkTrack->SetBias(ParseFloat(pkAttribute->Value()));
                else if (IsAnimationElement(pcAttribute, "type") && IsAnimationElement(pkAttribute->Value(), "object"))
                    bObject = true;
                else if (IsAnimationElement(pcAttribute, "index"))
                    pkTrack->SetTarget(bObject ? 1 : 0, ToShort(ParseInt(pkAttribute->Value())));
            }
            for (const TiXmlElement* pkKeyElement = pkChild->FirstChildElement("FrameInfo"); pkKeyElement;
                 pkKeyElement = pkKeyElement->NextSiblingElement("FrameInfo"))
            {
                std::int32_t iKind = 0;
                std::int16_t sFrame = 0;
                const char* pcData = "";
                for (const TiXmlAttribute* pkAttribute = pkKeyElement->FirstAttribute(); pkAttribute;
                     pkAttribute = pkAttribute->Next())
                {
                    const char* pcAttribute = pkAttribute->Name();
                    if (IsAnimationElement(pcAttribute, "aniType"))
                        iKind = FindTableValue(m_kKeyTypes, pkAttribute->Value());
                    else if (IsAnimationElement(pcAttribute, "frame"))
                        sFrame = ToShort(ParseInt(pkAttribute->Value()));
                    else if (IsAnimationElement(pcAttribute, "data"))
                        pcData = pkAttribute->Value();
                }
                // A kind for which no key can be created skips just this "FrameInfo"; the rest of
                // the track is still read.
                UIAnimationKey* pkKey = UIAnimationKey::Create(iKind);
                if (!pkKey)
                    continue;
                pkKey->SetFrame(sFrame);
                // Converted only after the attribute loop, because the meaning of "data" depends
                // on "aniType" and the two may come in either order.
                pkKey->ReadValue(KeyTextFromLayout(iKind, pcData).c_str());
                // The key is added with the image as filled so far, so textures and frames belong
                // before the tracks in the file, as WriteObject places them.
                pkTrack->AddKey(pkKey, spImage);
            }
            spImage->AddTrack(pkTrack);
        }
    }
    spOut = spImage.Get();
}

void UIAnimationImageDescriptor::CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID)
{
    spOut = new UIAnimationImage;
    spOut->SetID(iID);
    spOut->SetName(pcName);
}

// Writes nothing when the object is not an animation image or there is no parent. Otherwise the
// element is built completely and linked to the parent as the last step.
void UIAnimationImageDescriptor::WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent,
                                             const char* pcElementName)
{
    UIAnimationImage* pkImage = NiCastTo<UIAnimationImage>(pkObject);
    if (!pkImage || !pkParent)
        return;
    UILayoutElement* pkElement = NewObjectElement(pkParent, pcElementName);
    WriteBaseInfo(pkElement, pkImage);
    WriteTooltipInfo(pkElement, pkImage);
    // Textures, frames and tracks are written in this order because CreateObject processes
    // elements as it meets them and passes the partly filled image to each key.
    for (const auto& kEntry : pkImage->GetTextures())
    {
        UILayoutElement* pkTexture = pkParent->NewElement("ImageInfo");
        pkTexture->SetAttribute("name", UIScreenTextureName(kEntry.second).GetText());
        pkTexture->SetAttribute("id", IntToText(kEntry.first).GetText());
        pkElement->LinkEndChild(pkTexture);
    }
    for (std::uint32_t i = 0; i < pkImage->GetPieceCount(); ++i)
    {
        const UIAnimationPiece* pkPiece = pkImage->GetPiece(i);
        UILayoutElement* pkFrame = pkParent->NewElement("RectInfo");
        pkFrame->SetAttribute(
            "ltwh_lt", RectOffsetToText(pkPiece->m_kRect, UIPoint(pkPiece->m_sTexLeft, pkPiece->m_sTexTop)).GetText());
        pkFrame->SetAttribute("id", IntToText(pkPiece->m_iID).GetText());
        pkFrame->SetAttribute("color", ColorToText(pkPiece->m_kColor).GetText());
        // Only control frames get "object", since its mere presence makes the reader choose a
        // control. An id without a name is written as an empty string, which keeps the kind while
        // the "id" attribute carries the number.
        if (pkPiece->m_iKind == UIAnimationPiece::KIND_CONTROL)
        {
            const char* pcName = UIIDRegistry::GetInstance()->GetName(pkPiece->m_iID);
            pkFrame->SetAttribute("object", pcName ? pcName : "");
        }
        pkElement->LinkEndChild(pkFrame);
    }
    for (std::uint32_t i = 0; i < pkImage->GetTrackCount(); ++i)
    {
        const UIAnimationTrack* pkTrack = pkImage->GetTrack(i);
        UILayoutElement* pkKeys = pkParent->NewElement("KeyFrameInfo");
        pkKeys->SetAttribute("cycleType", FindTableName(m_kCycleTypes, pkTrack->GetCycleType()));
        pkKeys->SetAttribute("frequency", FloatToText(pkTrack->GetFrequency()).GetText());
        pkKeys->SetAttribute("bias", FloatToText(pkTrack->GetBias()).GetText());
        // Has to be set before "index", because the reader applies the target at the moment it
        // meets "index".
        pkKeys->SetAttribute("type", pkTrack->GetObjectFlag() ? "object" : "texture");
        pkKeys->SetAttribute("index", IntToText(pkTrack->GetTarget()).GetText());
        // A track is written through its start and end keys, in that order; a missing one is left
        // out, so a track may have no "FrameInfo" at all.
        for (const UIAnimationKey* pkKey : {pkTrack->GetStartKey(), pkTrack->GetEndKey()})
        {
            if (!pkKey)
                continue;
            UILayoutElement* pkFrameInfo = pkParent->NewElement("FrameInfo");
            pkFrameInfo->SetAttribute("aniType", FindTableName(m_kKeyTypes, pkKey->GetKind()));
            pkFrameInfo->SetAttribute("frame", IntToText(pkKey->GetFrame()).GetText());
            pkFrameInfo->SetAttribute("data", LayoutTextFromKey(*pkKey).GetText());
            pkKeys->LinkEndChild(pkFrameInfo);
        }
        pkElement->LinkEndChild(pkKeys);
    }
    pkParent->LinkEndChild(pkElement);
}
