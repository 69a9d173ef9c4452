/*
 * Loads one UI layout into a fixed layer of the UI manager, then draws it or reports on it as
 * text. Load comes first: it sets the include folder and the screen size, reads the layout, shows
 * the forms and runs one update. The other methods keep no copy of the result. They go back to the
 * shared UI manager or texture cache, and the three that report give zero or an empty list when
 * that singleton or the layer does not exist.
 */
#include "LayoutView.h"

#include "CAppPathManager.h"
#include "CAppUIManager.h"
#include "NiEngineFile.h"
#include "NiRenderer.h"
#include "NiSourceTexture.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UILayer.h"
#include "UINode.h"
#include "UITextureCache.h"
#include "UIValueText.h"

#include <algorithm>
#include <cstdio>

namespace
{
// An id without a registered name prints as "-", so each line keeps the same order of fields.
std::string ObjectLine(const UIObjectBase& kObject)
{
    const char* pcIDName = UIIDRegistry::GetInstance()->GetName(kObject.GetID());
    return std::string(kObject.GetTypeRecord()->GetName()) + " " + (pcIDName ? pcIDName : "-") + " \"" +
           kObject.GetName().GetText() + "\" ltwh=" + RectToText(kObject.GetRect()).GetText();
}

// An overlap test with strict bounds: on a screen 800 wide, a rectangle whose left is 800 or whose
// right is 0 is off, while one that is partly visible counts as on. An empty rectangle is off
// wherever it lies.
bool OnScreen(const UIRect& kRect)
{
    return kRect.m_sRight > 0 && kRect.m_sBottom > 0 && kRect.m_sLeft < UIObjectBase::GetScreenWidth() &&
           kRect.m_sTop < UIObjectBase::GetScreenHeight() && kRect.GetWidth() > 0 && kRect.GetHeight() > 0;
}
} // namespace

LayoutView::LayoutView() = default;

LayoutView::~LayoutView() = default;

bool LayoutView::Load(const char* pcPath, std::int16_t sWidth, std::int16_t sHeight, std::string& kError)
{
    if (!NiEngineFile::Exists(pcPath))
    {
        kError = std::string(pcPath) + ": no such file";
        return false;
    }
    // Includes are named relative to the layout's own folder.
    if (g_pkAppPathManager)
    {
        std::string kFolder(pcPath);
        // Both separators are accepted and the last one is kept: "ui/demo/a.xml" gives "ui/demo/",
        // and a bare file name gives an empty folder.
        const std::size_t uiSlash = kFolder.find_last_of("/\\");
        kFolder = uiSlash == std::string::npos ? std::string() : kFolder.substr(0, uiSlash + 1);
        std::snprintf(g_pkAppPathManager->m_szUIXmlPath, CAppPathManager::PATH_SIZE, "%s", kFolder.c_str());
    }
    CAppUIManager* pkManager = CAppUIManager::GetInstance();
    // The size is set first, so the layout is read with the manager already at the requested
    // screen.
    pkManager->OnResize(sWidth, sHeight);
    if (!pkManager->LoadLayout(pcPath, LAYOUT_LAYER))
    {
        kError = std::string(pcPath) + ": cannot be read as a layout of forms";
        return false;
    }
    UILayer* pkLayer = pkManager->GetLayer(LAYOUT_LAYER);
    for (std::uint32_t i = 0; pkLayer && i < pkLayer->GetFormCount(); ++i)
    {
        if (UIForm* pkForm = pkLayer->GetFormAt(i))
            pkForm->SetShow(true);
    }
    pkManager->Update(0.0f, 0.0f);
    return true;
}

std::uint32_t LayoutView::GetFormCount() const
{
    const CAppUIManager* pkManager = CAppUIManager::GetInstancePointer();
    const UILayer* pkLayer = pkManager ? pkManager->GetLayer(LAYOUT_LAYER) : nullptr;
    return pkLayer ? pkLayer->GetFormCount() : 0;
}

void LayoutView::Draw(NiRenderer* pkRenderer)
{
    if (!pkRenderer)
        return;
    pkRenderer->SetScreenSpaceCameraData();
    CAppUIManager::GetInstance()->Render(pkRenderer);
}

std::vector<std::string> LayoutView::ListObjects() const
{
    std::vector<std::string> kLines;
    const CAppUIManager* pkManager = CAppUIManager::GetInstancePointer();
    const UILayer* pkLayer = pkManager ? pkManager->GetLayer(LAYOUT_LAYER) : nullptr;
    struct Entry
    {
        const UIObjectBase* pkObject;
        std::uint32_t uiDepth;
        bool bParentsShown;
    };
    std::vector<Entry> kStack;
    // The stack pops the last entry first, so forms are pushed in reverse to come out in layer
    // order. The test i-- > 0 compares before it decrements, so a count of zero ends the loop
    // without using a wrapped index.
    for (std::uint32_t i = pkLayer ? pkLayer->GetFormCount() : 0; i-- > 0;)
        kStack.push_back({pkLayer->GetFormAt(i), 0, true});
    while (!kStack.empty())
    {
        const Entry kEntry = kStack.back();
        kStack.pop_back();
        if (!kEntry.pkObject)
            continue;
        const bool bShown = kEntry.bParentsShown && kEntry.pkObject->IsShow();
        // Hidden is tested first, so an object that is both hidden and off the screen is listed as
        // hidden.
        const char* pcState = !bShown                                       ? "not drawn (hidden)"
                              : !OnScreen(kEntry.pkObject->GetScreenRect()) ? "not drawn (off screen)"
                                                                            : "drawn";
        kLines.push_back(std::string(std::size_t(kEntry.uiDepth) * 2, ' ') + pcState + " " +
                         ObjectLine(*kEntry.pkObject));
        if (const UINode* pkNode = NiCastTo<UINode>(kEntry.pkObject))
        {
            // Children inherit only the shown state, not the on-screen state: a child of an
            // off-screen parent is still judged by its own rectangle.
            for (std::uint32_t c = pkNode->GetChildCount(); c-- > 0;)
                kStack.push_back({pkNode->GetChildAt(c), kEntry.uiDepth + 1, bShown});
        }
    }
    return kLines;
}

std::vector<std::string> LayoutView::MissingImages() const
{
    std::vector<std::string> kMissing;
    UITextureCache* pkCache = UITextureCache::GetInstancePointer();
    if (!pkCache)
        return kMissing;
    std::vector<std::string> kNames;
    std::vector<NiRefPtr<NiSourceTexture>> kTextures;
    pkCache->GetEntries(kNames, kTextures);
    for (std::size_t i = 0; i < kNames.size(); ++i)
    {
        const char* pcFile = kTextures[i] ? static_cast<const char*>(kTextures[i]->GetPlatformFileName()) : nullptr;
        // An entry without a texture or file name counts as missing too, and is listed under its
        // cache name.
        if (!pcFile || !NiEngineFile::Exists(pcFile))
            kMissing.push_back(kNames[i]);
    }
    std::sort(kMissing.begin(), kMissing.end());
    return kMissing;
}
