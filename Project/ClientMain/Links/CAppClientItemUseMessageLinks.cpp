#include "CAppClientItemUseMessageLinks.h"

#include "CAppClientItemUseSupport.h"

#include "AppTextUtil.h"
#include "CAppEventSound.h"
#include "CAppGameMessageDispatcher.h"
#include "CAppStringEntry.h"
#include "CAppStringTable.h"
#include "CAppWordFilter.h"
#include "UICenterSysMsgManager.h"
#include "UIMessageBoxManager.h"
#include "windows.h"

void CAppClientItemUseMessageLinks::ShowMessage(const char* pcKey, const char* pcArgument)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    if (!pkTable)
        return;
    if (!pcArgument)
    {
        CAppGameMessageDispatcher::GetInstance()->Dispatch(pkTable->GetEntry(pcKey));
        return;
    }
    const CAppStringEntry* pkEntry = pkTable->GetEntry(pcKey);
    CAppStringEntry kEntry(pcKey, item_use::KeyText(pcKey, pcArgument).c_str(),
                           pkEntry ? pkEntry->GetOutputType() : CAppStringEntry::eNormal);
    CAppGameMessageDispatcher::GetInstance()->Dispatch(&kEntry);
}

void CAppClientItemUseMessageLinks::ShowCenterMessage(const char* pcKey)
{
    if (UICenterSysMsgManager* pkCentre = UICenterSysMsgManager::GetInstancePointer())
        pkCentre->AddMessage(item_use::KeyText(pcKey, nullptr).c_str());
}

void CAppClientItemUseMessageLinks::ShowBox(const char* pcKey, const char* pcCaption)
{
    if (UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstance())
        pkBoxes->ShowMessageBox(pcCaption ? pcCaption : "", item_use::KeyText(pcKey, nullptr).c_str(), item_use::BOX_OK,
                                item_use::BOX_CENTRED, false);
}

void CAppClientItemUseMessageLinks::PlaySound(const char* pcName)
{
    if (CAppEventSound* pkSounds = CAppEventSound::GetInstancePointer())
        pkSounds->Play(pcName);
}

std::string CAppClientItemUseMessageLinks::GetText(const char* pcKey)
{
    return item_use::KeyText(pcKey, nullptr);
}

bool CAppClientItemUseMessageLinks::IsFilteredText(const std::string& kText)
{
    const CAppWordFilter* pkFilter = CAppWordFilter::GetKeywordFilter();
    if (!pkFilter)
        return false;
    std::u16string kWide;
    for (const WCHAR* pwc = ConvertToWide(kText.c_str(), false); pwc && *pwc; ++pwc)
        kWide.push_back(static_cast<char16_t>(*pwc));
    return pkFilter->ContainsForbiddenWord(kWide) || pkFilter->ReplaceForbiddenWords(kWide) != kWide;
}
