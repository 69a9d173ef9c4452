// Fuzzes the text-key events of the skill effect files: the bytes are parsed as an "Animation" element and each
// "AniInfo" child is read into a binding, which is then used as the skill controller and the tools use it (every
// list and event walked, cloned, copied into another binding), written and read back: the binding read back must
// hold the same lists and events. Nothing may crash or leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <tinyxml.h>

#include "AppTextKeyXml.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"

namespace
{
volatile int64_t s_iSink = 0;

std::string WriteBinding(const AppTextKeyXml::CAppTextKeyEventBinding& kBinding)
{
    TiXmlDocument kDocument;
    kBinding.WriteXml(&kDocument);
    TiXmlPrinter kPrinter;
    kDocument.Accept(&kPrinter);
    return kPrinter.CStr();
}
// The same lists under the same names with the same events in the same order (lists sharing a bucket change
// places when read back, so the texts may list them in another order).
bool SameBinding(const AppTextKeyXml::CAppTextKeyEventBinding& kA, const AppTextKeyXml::CAppTextKeyEventBinding& kB)
{
    if (kA.GetSequenceId() != kB.GetSequenceId() || kA.GetWeaponType() != kB.GetWeaponType() ||
        kA.GetListCount() != kB.GetListCount())
        return false;
    for (const AppTextKeyXml::CAppTextKeyEventList* pkList : kA.GetLists())
    {
        const AppTextKeyXml::CAppTextKeyEventList* pkOther = kB.GetList(pkList->GetName());
        if (!pkOther || pkOther->GetCount() != pkList->GetCount())
            return false;
        for (int32_t i = 0; i < pkList->GetCount(); i++)
        {
            const AppTextKeyXml::CAppTextKeyEvent& kE = *pkList->GetEvent(i);
            const AppTextKeyXml::CAppTextKeyEvent& kF = *pkOther->GetEvent(i);
            if (kE.m_iEventType != kF.m_iEventType || kE.m_iTargetType != kF.m_iTargetType ||
                kE.m_iShakeType != kF.m_iShakeType || std::strcmp(kE.m_acEffectName, kF.m_acEffectName) != 0 ||
                std::strcmp(kE.m_acDummyName, kF.m_acDummyName) != 0)
                return false;
        }
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibrary::Register();
    NiEngineStartup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t stSize)
{
    if (stSize > 1 << 16)
        return 0;
    const std::string kText(reinterpret_cast<const char*>(pucData), stSize);
    TiXmlDocument kDocument;
    kDocument.Parse(kText.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    const TiXmlElement* pkAnimation = kDocument.FirstChildElement("Animation");
    if (!pkAnimation)
        return 0;
    int64_t iSum = 0;
    for (const TiXmlElement* pkInfo = pkAnimation->FirstChildElement("AniInfo"); pkInfo;
         pkInfo = pkInfo->NextSiblingElement("AniInfo"))
    {
        std::unique_ptr<AppTextKeyXml::CAppTextKeyEventBinding> pkBinding(AppTextKeyXml::ReadAniInfo(pkInfo));
        for (const AppTextKeyXml::CAppTextKeyEventList* pkList : pkBinding->GetLists())
        {
            iSum += pkList->GetName()[0];
            for (int32_t i = 0; i < pkList->GetCount(); i++)
            {
                const AppTextKeyXml::CAppTextKeyEvent* pkEvent = pkList->GetEvent(i);
                iSum += pkEvent->m_iEventType + pkEvent->m_iShakeType + pkEvent->m_acEffectName[0] +
                        pkList->FindEvent(pkEvent->m_iEventType, pkEvent->m_acEffectName, pkEvent->m_acDummyName,
                                          pkEvent->m_iTargetType);
            }
        }
        std::unique_ptr<AppTextKeyXml::CAppTextKeyEventBinding> pkClone(pkBinding->Clone());
        AppTextKeyXml::CAppTextKeyEventBinding kCopy;
        pkBinding->CopyListsTo(kCopy);
        iSum += kCopy.GetListCount() + pkClone->GetListCount();

        const std::string kWritten = WriteBinding(*pkBinding);
        TiXmlDocument kAgain;
        kAgain.Parse(kWritten.c_str(), nullptr, TIXML_ENCODING_LEGACY);
        std::unique_ptr<AppTextKeyXml::CAppTextKeyEventBinding> pkRead(
            AppTextKeyXml::ReadAniInfo(kAgain.FirstChildElement("AniInfo")));
        if (!pkRead || !SameBinding(*pkBinding, *pkRead))
            std::abort();
    }
    s_iSink = iSum;
    return 0;
}
