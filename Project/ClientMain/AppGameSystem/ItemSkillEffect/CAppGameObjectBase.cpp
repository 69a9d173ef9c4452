/*
 * Keeps the list of links that stand for an object elsewhere and passes changes and ticks on to
 * them. The list holds plain pointers in the order they were added, without duplicates. A derived
 * class supplies CreateLink, and CreateAndAddLink registers what it returns; here it returns null,
 * which means no link.
 */
#include "CAppGameObjectBase.h"

#include <algorithm>
#include <cstring>

#include "CAppIconData.h"
#include "CAppLinkObjectBase.h"

CAppGameObjectBase::~CAppGameObjectBase() = default;

std::string CAppGameObjectBase::GetDebugString() const
{
    const char* pcName = GetName();
    return pcName ? pcName : "";
}

int32_t CAppGameObjectBase::AddLink(CAppLinkObjectBase* pkLink)
{
    auto kIt = std::find(m_kLinks.begin(), m_kLinks.end(), pkLink);
    // The position holds only until an earlier link is removed, since RemoveLink closes the gap
    // and moves the later ones down.
    if (kIt != m_kLinks.end())
        return int32_t(kIt - m_kLinks.begin());
    m_kLinks.push_back(pkLink);
    return int32_t(m_kLinks.size() - 1);
}

void CAppGameObjectBase::RemoveLink(CAppLinkObjectBase* pkLink)
{
    auto kIt = std::find(m_kLinks.begin(), m_kLinks.end(), pkLink);
    if (kIt != m_kLinks.end())
        m_kLinks.erase(kIt);
}

void CAppGameObjectBase::NotifyLinks(int32_t iA, int32_t iB, int32_t iC)
{
    // A link may not unregister itself while told; iterate over a copy all the same.
    const std::vector<CAppLinkObjectBase*> kLinks = m_kLinks;
    for (CAppLinkObjectBase* pkLink : kLinks)
        pkLink->OnLinkedObjectChanged(iA, iB, iC);
}

void CAppGameObjectBase::Update(float, float) {}

CAppLinkObjectBase* CAppGameObjectBase::CreateLink()
{
    return nullptr;
}

CAppLinkObjectBase* CAppGameObjectBase::CreateAndAddLink()
{
    CAppLinkObjectBase* pkLink = CreateLink();
    if (pkLink)
        AddLink(pkLink);
    return pkLink;
}

void CAppGameObjectBase::UpdateLinks(float fTime, float fDelta)
{
    // This walks the live list, not a copy as NotifyLinks does, so a link's Update must not add or
    // remove links of this object.
    for (CAppLinkObjectBase* pkLink : m_kLinks)
        pkLink->Update(fTime, fDelta);
}

bool IconNamePrefixMatches(const CAppIconData* pkIcon, const char* pcName)
{
    if (!pkIcon || !pcName)
        return false;
    // The seventh byte stays zero and ends the text, as neither copy writes more than six.
    // "ITM001" therefore matches an icon code "ITM00123", while a shorter name matches only a code
    // that ends at the same place.
    char acOwn[7] = {};
    std::strncpy(acOwn, pcName, 6);
    char acIcon[7] = {};
    std::memcpy(acIcon, pkIcon->m_acCode, 6);
    return std::strncmp(acOwn, acIcon, 6) == 0;
}
