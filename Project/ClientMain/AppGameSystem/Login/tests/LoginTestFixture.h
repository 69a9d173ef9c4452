// The login flow's fixture: an installation folder with the settings files the flow reads (server list, flags,
// join indexes) and a registry file of its own, then the exchange fixture's network manager and scripted peer.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "CAppDataRegistry.h"
#include "CAppIconData.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CAppServerEntry.h"
#include "CAppStructData.h"
#include "LoginExchangeFixture.h"
#include "Win32Detail.h"

class LoginTestFixture : public LoginExchangeFixture
{
protected:
    void SetUp() override
    {
        m_kRoot = m_kFolder.m_kPath / "install";
        // The stream in WriteSetting creates no folders, so the whole chain down to Kr must exist
        // before the first settings file is written.
        std::filesystem::create_directories(m_kRoot / "Bin" / "Setting" / "Kr");
        CAppPathManager::Create();
        g_pkAppPathManager->m_iRegion = 0;
        g_pkAppPathManager->BuildFromModuleFileName((m_kRoot.string() + "\\Bin\\gameclient.bin").c_str());
        detail::SetRegistryFile((m_kRoot / "Bin" / "Setting" / "Registry.ini").string());
        WriteSetting("Kr/ServerList_Kr.ini", "[SERVERLIST]\r\nCOUNT=2\r\nKEY1=alpha-01\r\nNAME1=Alpha Shown\r\n"
                                             "KEY2=w-one\r\nNAME2=World One\r\n");
        // W-1 is also the tail of EU-W-1, and their values 99 and 12 differ, so a test can tell
        // which key was matched.
        WriteSetting("NationalFlag.ini", "[SERVER_NATIONAL_FLAG]\r\nAlpha=7\r\n[CHANNEL_NATIONAL_FLAG]\r\n"
                                         "EU-W-1=12\r\nW-1=99\r\nWorld One=3\r\n");
        WriteOptions(-1, -1);
        // The base starts last, once the paths and settings files are in place, and TearDown stops
        // it first for the same reason.
        LoginExchangeFixture::SetUp();
    }
    void TearDown() override
    {
        LoginExchangeFixture::TearDown();
        detail::SetRegistryFile("");
        CAppPathManager::Destroy();
    }

    void WriteSetting(const char* pcName, const std::string& kText)
    {
        // Binary mode keeps the \r\n pairs as given. The temporary stream closes at the end of the
        // statement, so the text is on disk on return, and an earlier file of that name is
        // replaced.
        std::ofstream(m_kRoot / "Bin" / "Setting" / pcName, std::ios::binary) << kText;
    }
    void WriteOptions(int iServer, int iChannel)
    {
        WriteSetting("DefualtOption.ini", "[JOIN SERVER]\r\nSERVER_INDEX=" + std::to_string(iServer) +
                                              "\r\n[JOIN CHANNEL]\r\nCHANNEL_INDEX=" + std::to_string(iChannel) +
                                              "\r\n");
    }

    static CAppStructListData* List(const char* pcName)
    {
        return static_cast<CAppStructListData*>(CAppDataRegistry::GetInstance()->Find(pcName));
    }
    static std::string Text(CAppStructData* pkRow, std::uint32_t uiMember)
    {
        CAppDataItem* pkItem = pkRow->GetMember(uiMember);
        // A missing or non-string member gives "?", so the comparison fails readably instead of
        // going through a wrong cast.
        return pkItem && pkItem->IsDataType(eSTRING) ? static_cast<CAppStringData*>(pkItem)->GetText() : "?";
    }
    static std::uint32_t UInt(CAppStructData* pkRow, std::uint32_t uiMember)
    {
        // Unlike Text, this checks nothing: the member must exist and be numeric.
        return static_cast<CAppNumericData*>(pkRow->GetMember(uiMember))->GetUInt();
    }
    static std::string Icon(CAppStructData* pkRow, std::uint32_t uiMember)
    {
        // Zero-filled, so the result is an empty string if GetIcon writes no code.
        char acCode[64] = {};
        std::uint32_t uiCount = 0;
        std::int32_t iNumber = 0;
        static_cast<CAppIconData*>(pkRow->GetMember(uiMember))->GetIcon(acCode, uiCount, iNumber);
        return acCode;
    }

    std::filesystem::path m_kRoot;
};
