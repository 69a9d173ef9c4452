// Fuzzes the link markup of screen text: any bytes go through SetLinkedText mode 1 on a text object in the box
// face with one registered command, and what it loaded is then used: laid out wrapped, printed back and read
// again (the same visible text must come back), split into first lines, clicked, and links removed.
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "NiEngineStartup.h"
#include "NiMBCLinkString2D.h"
#include "NiMainLibrary.h"
#include "Win32Detail.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

NiMBCFont* Font()
{
    static NiMBCFont* s_pkFont = []
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        detail::RegisterBoxFace("FuzzBox");
        CAppCommandManager::Create();
        RegisterCommand("CID_OPEN", new FuzzCommand);
        auto* pkFont = new NiMBCFont(8, "FuzzBox", 128);
        pkFont->AddRef(); // kept for the whole run
        return pkFont;
    }();
    return s_pkFont;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    NiMBCFont* pkFont = Font();
    const std::string kInput(reinterpret_cast<const char*>(data), size);
    NiMBCLinkString2DPtr spText = new NiMBCLinkString2D(pkFont, 3, 4);
    spText->SetMaxExtent(60, 200);
    spText->SetLinkedText(1, kInput.c_str(), 3, NiColorA(1, 1, 1, 1));

    // Printed back and read again, the visible text stays the same.
    NiRefString kPrinted;
    spText->GetLinkedText(1, kPrinted);
    NiMBCLinkString2DPtr spAgain = new NiMBCLinkString2D(pkFont, 0, 0);
    spAgain->SetLinkedText(1, kPrinted.GetText(), 3, NiColorA(1, 1, 1, 1));
    if (!(spAgain->GetTextString() == spText->GetTextString()))
        __builtin_trap();

    // Clicks over the text, then every link's rectangle.
    for (std::int16_t y = 0; y < 40; y += 5)
        for (std::int16_t x = 0; x < 80; x += 7)
            spText->ClickLink(x, y);
    CAppCommandQueue::GetInstance()->Clear();

    // Lines as a column of one-line objects would take them.
    const std::string kVisible = spText->GetText() ? spText->GetText() : "";
    NiMBCLinkString2DPtr spLine = new NiMBCLinkString2D(pkFont, 0, 0);
    spText->CopySettingsTo(spLine);
    const char* pcRest = kVisible.c_str();
    for (int i = 0; pcRest && i < 64; ++i)
    {
        const char* pcNext = spLine->SetTextFirstLine(pcRest, true);
        if (pcNext && (pcNext < pcRest || pcNext > kVisible.c_str() + kVisible.size()))
            __builtin_trap();
        if (pcNext == pcRest)
            break;
        pcRest = pcNext;
    }

    // Remove links one by one.
    for (int i = 0; i < 8 && spText->GetLinkCount() > 0; ++i)
    {
        const NiMBCTextSegment* pkSegment = spText->GetFirstSegment();
        while (pkSegment && !pkSegment->m_ucLink)
            pkSegment = pkSegment->m_pkNext;
        if (!pkSegment)
            break;
        const std::string kLink = pkSegment->m_kText.GetText();
        spText->RemoveLink(kLink.c_str());
    }
    NiRefString kLeft;
    spText->GetLinkedText(1, kLeft);
    return 0;
}
