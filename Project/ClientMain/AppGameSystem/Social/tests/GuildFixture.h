// The guild tests' fixture: a fresh data registry and string table, a keyword filter holding "badword", and the
// client's fakes installed around the guild system.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CAppDataRegistry.h"
#include "CAppGuildSystem.h"
#include "CAppStringTable.h"
#include "CAppWordFilter.h"
#include "GuildTestFakes.h"

namespace guildtest
{
// Loads the string table with each key answering its text (or the key itself when the text is empty).
inline void LoadGuildStrings(const std::vector<std::pair<std::string, std::string>>& kEntries)
{
    std::string kSource;
    int iIndex = 1;
    for (const auto& [kKey, kText] : kEntries)
        kSource += std::to_string(iIndex++) + "\tNORMAL\t" + kKey + "\t" + (kText.empty() ? kKey : kText) + "\r\n";
    std::vector<std::uint8_t> kImage;
    ASSERT_TRUE(CAppStringTable::BuildFileImage(kSource.c_str(), kImage));
    ASSERT_TRUE(CAppStringTable::Get()->LoadFromMemory(kImage.data(), static_cast<std::uint32_t>(kImage.size())));
}

// The data registry, the string table, a keyword filter holding "badword", and the fakes installed.
class GuildFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CAppDataRegistry::GetInstance();
        LoadGuildStrings({{"CHATTING_MSG_FILTERING", "(filtered)"},
                          {"GUILD_LEADER", "Master"},
                          {"SECOND_GUILDMASTER", "Deputy"},
                          {"SPECIAL_GUILDMEMBER", "Special"},
                          {"ELITE_GUILDMEMBER", "Elite"},
                          {"BASIC_GUILDMEMBER", "Basic"},
                          {"WAIT_GUILDMEMBER", "Waiting"},
                          {"GUILDLEADERTRUSTKEY", "handover"},
                          {"GUILD_DISSOLVE_KEY", "dissolve"},
                          {"GUILD_DISSOLVE_MSG2", "Type &<w>\tw=%s"},
                          {"GUILDRAISED", "Raise to &<g>?\tg=%s"},
                          {"GUILD_EMBLEM_SELECT_COST", "Costs &<p>\tp=%s"},
                          {"CHAR_INVITE_GUILD_MSG2", "&<a> invites you to &<b>\ta=%s b=%s"},
                          {"GUILDCREATE", "Create"},
                          {"FAILURE", " failed"}});
        CAppWordFilter::CreateEmptyFilters();
        CAppWordFilter::GetKeywordFilter()->AddWord(u"badword");
        CAppGuildRequests::Set(&m_kRequests);
        CAppGuildWorld::Set(&m_kWorld);
        CAppGuildWindows::Set(&m_kWindows);
        m_pkGuild = CAppGuildSystem::GetInstance();
    }
    void TearDown() override
    {
        CAppGuildSystem::DestroyInstance();
        CAppGuildRequests::Set(nullptr);
        CAppGuildWorld::Set(nullptr);
        CAppGuildWindows::Set(nullptr);
        CAppWordFilter::DestroyWordFilters();
        CAppDataRegistry::DestroyInstance();
        CAppStringTable::DestroyInstance();
    }
    bool Logged(const std::string& kLine) const
    {
        return std::find(m_kLog.begin(), m_kLog.end(), kLine) != m_kLog.end();
    }
    std::size_t Count(const std::string& kLine) const
    {
        return static_cast<std::size_t>(std::count(m_kLog.begin(), m_kLog.end(), kLine));
    }

    CallLog m_kLog;
    FakeRequests m_kRequests{m_kLog};
    FakeWorld m_kWorld{m_kLog};
    FakeWindows m_kWindows{m_kLog};
    CAppGuildSystem* m_pkGuild = nullptr;
};
} // namespace guildtest
