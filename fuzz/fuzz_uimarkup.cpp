// Fuzzes the inline tags of UI texts: any bytes go through UIStaticText::SetText and UITextBox::SetText in the box
// face, with fake item names, 18 x 18 emoticon pictures and the two link commands registered; what they made is
// then used: realigned, faded, clipped, scrolled, cloned, drawn without a renderer, and set again through a
// string item. The first byte picks the box width.
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppFontManager.h"
#include "CAppScalarData.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "UIEmoticonSource.h"
#include "UIObjectBase.h"
#include "UIStaticImage.h"
#include "UIStaticText.h"
#include "UITextBox.h"
#include "UITextTag.h"
#include "Win32Detail.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
class FuzzCommand : public CAppCommandBase
{
    AppDeclareCommand(FuzzCommand, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override
    {
        return pcArgument != nullptr;
    }
    std::int32_t Execute() override { return 0; }
};

const char* FakeItemName(std::int32_t iKind, std::uint16_t usIndex)
{
    static const char* const s_apcNames[] = {"Rope", "Long Sword of the Sea", "", "W"};
    return (iKind + usIndex) % 5 == 4 ? nullptr : s_apcNames[(iKind + usIndex) % 4];
}

void CloneEmoticon(std::int32_t iNumber, NiRefPtr<UIObjectBase>& spOut)
{
    if (iNumber < 0 || iNumber > 40)
        return;
    NiRefPtr<UIStaticImage> spImage = new UIStaticImage;
    spImage->CreateSolid(18, 18, 1.0f, 1.0f, 1.0f, 1.0f);
    spOut = spImage.Get();
}

void SetUpOnce()
{
    static const bool s_bDone = []
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        detail::RegisterBoxFace("FuzzBox");
        CAppCommandManager::Create();
        CAppCommandManager::GetInstance()->Register("CID_CHATITEMINFOTOOLTIPSHOW", new FuzzCommand);
        CAppCommandManager::GetInstance()->Register("CID_CHATNAMEINFOTOOLTIPSHOW", new FuzzCommand);
        UISetItemNameLookup(&FakeItemName);
        UISetEmoticonCloner(&CloneEmoticon);
        UIObjectBase::SetScreenSize(1024, 768);
        return true;
    }();
    (void)s_bDone;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetUpOnce();
    const std::int16_t sWidth = static_cast<std::int16_t>(size > 0 ? 20 + data[0] : 100);
    const std::string kInput(reinterpret_cast<const char*>(data), size);

    NiRefPtr<UIStaticText> spText = new UIStaticText;
    UIRect kRect;
    kRect.Set(-10, 5, sWidth, 16);
    spText->SetRect(kRect);
    spText->SetFont("FuzzBox", 8);
    spText->SetText(kInput.c_str(), true);
    // Every tag is at least three bytes and makes at most one child.
    if (spText->GetChildCount() > size / 3 + 1)
        std::abort();
    spText->SetTextAlign(5, 5);
    spText->SetAlpha(0.5f);
    spText->ClipToHorizontalRange(0, 0, 50, 16);
    spText->Draw(nullptr);
    NiRefPtr<UIObjectBase> spCopy;
    spText->Clone(spCopy);
    if (!spCopy)
        std::abort();
    CAppStringData kItem(1);
    kItem.m_kText = kInput.c_str();
    spText->OnDataChanged(&kItem);
    spText->SetText(kInput.c_str(), false);

    NiRefPtr<UITextBox> spBox = new UITextBox;
    kRect.Set(0, 0, sWidth, 40);
    spBox->SetRect(kRect);
    spBox->SetFontName("FuzzBox");
    spBox->SetFontSize(8);
    spBox->SetAutoHeight((size & 1) != 0);
    spBox->LoadFont();
    spBox->SetTextAlign(0, (size & 2) != 0 ? 5 : 3);
    spBox->SetText(kInput.c_str());
    spBox->SetFirstLine(1);
    spBox->ScrollDown();
    spBox->ScrollUp();
    spBox->SetAlpha(0.5f);
    spBox->Draw(nullptr);
    spBox->Clone(spCopy);
    if (!spCopy)
        std::abort();
    return 0;
}
