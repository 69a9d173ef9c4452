// The information-window fixture: a folder with the two information layouts (main 200 x 40, comparison 180 x 40)
// and the layout factories, and handlers that record their calls and write a given number of lines.
#pragma once

#include <string>
#include <vector>

#include "CAppFontManager.h"
#include "UIDescriptorManager.h"
#include "UIExplainWindow.h"
#include "UIIconExplainHandler.h"
#include "UIIconExplainManager.h"
#include "UIIconManager.h"
#include "UIIconTestSupport.h"
#include "UILayoutTestDescriptors.h"
#include "UIObjectExplainHandler.h"
#include "UIObjectExplainManager.h"
#include "UIRect.h"
#include "UITestSupport.h"

// The text lives in one static string that the next call overwrites, so the returned pointer must
// be used up before calling again. SetUp does so by writing each file at once.
inline const char* ExplainLayout(int iWidth)
{
    static std::string s_kText;
    s_kText = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n"
              "<class name=\"UICombinationForm\"><BaseInfo name=\"INFO\" ltwh=\"0, 0, " +
              std::to_string(iWidth) + ", 40\" /></class>\r\n";
    return s_kText.c_str();
}

// Writes iLines lines; the kind-0 handler of the manager may also pick a layout and fill comparison windows.
class UITestIconHandler : public UIIconExplainHandler
{
public:
    // The log is borrowed and must outlive the handler; null switches logging off.
    explicit UITestIconHandler(std::vector<std::string>* pkLog, int iLines = 3) : m_pkLog(pkLog), m_iLines(iLines) {}

    void BuildText(void* pvSource, UIExplainWindow* pkWindow, std::int32_t iExtra) override
    {
        if (m_pkLog != nullptr)
            m_pkLog->push_back("mode " + std::to_string(GetMode()) + " extra " + std::to_string(iExtra));
        UIRect kCursor;
        pkWindow->BeginLines(kCursor);
        for (int i = 0; i < m_iLines; ++i)
            pkWindow->AddTextLine(kCursor, "line", WHITE, true);
        UIIconExplainManager* pkManager = UIIconExplainManager::GetInstancePointer();
        // Only mode 0 goes on to the comparison windows. In other modes the handler just writes
        // its lines, so filling a comparison window cannot ask for further ones.
        if (GetMode() != 0 || pkManager == nullptr || m_iCompare == 0)
            return;
        // The layout is chosen before the windows are shown. Its number equals m_iCompare for 1 to
        // 3: with 2 it is layout 2, followed by the first and the second window.
        pkManager->SetLayoutType(m_iCompare == 1 ? 1 : m_iCompare == 2 ? 2 : 3);
        if (m_iCompare == 3)
            pkManager->ShowCompare3(pvSource);
        else
        {
            pkManager->ShowCompare1(pvSource);
            if (m_iCompare == 2)
                pkManager->ShowCompare2(pvSource);
        }
    }

    std::vector<std::string>* m_pkLog;
    int m_iLines;
    // 0 none, 1 first, 2 first and second, 3 third comparison window.
    int m_iCompare = 0;
};

class UITestObjectHandler : public UIObjectExplainHandler
{
public:
    explicit UITestObjectHandler(bool bAnswer, int iLines = 2) : m_bAnswer(bAnswer), m_iLines(iLines) {}
    // Ignores its argument, counts the call and writes its lines whatever the answer will be, so a
    // test can pair a false answer with a window that has content.
    bool Build(std::int32_t) override
    {
        ++m_iCalls;
        UIRect kCursor;
        GetWindow()->BeginLines(kCursor);
        for (int i = 0; i < m_iLines; ++i)
            GetWindow()->AddTextLine(kCursor, "line", UIIconExplainHandler::WHITE, true);
        return m_bAnswer;
    }
    bool m_bAnswer;
    int m_iLines;
    int m_iCalls = 0;
};

class UIExplainTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // The table handed over next points into this vector, so it must not grow or shrink while
        // the table is set.
        BuildLayoutToolFactories(m_kFactories);
        UIDescriptorManager::SetFactoryTable(m_kFactories.data(), static_cast<std::uint32_t>(m_kFactories.size()));
        // Drops a manager left from before, so that the next one is created after the table is in
        // place.
        UIDescriptorManager::DestroyInstance();
        m_kFolder.WriteXml("GameObjectInfoWnd.xml", ExplainLayout(200));
        m_kFolder.WriteXml("GameObjectInfoCompareWnd.xml", ExplainLayout(180));
    }
    void TearDown() override
    {
        // The single instances go before the base TearDown, so that no state from one test reaches
        // the next.
        UIIconExplainManager::DestroyInstance();
        UIObjectExplainManager::DestroyInstance();
        UIIconManager::DestroyInstance();
        CAppFontManager::DestroyInstance();
        UIDescriptorManager::DestroyInstance();
        // Withdraws the pointer into m_kFactories before the vector is destroyed with the fixture.
        UIDescriptorManager::SetFactoryTable(nullptr, 0);
        UITest::TearDown();
    }

    IconFolderScope m_kFolder;
    std::vector<UIDescriptorFactory> m_kFactories;
};
