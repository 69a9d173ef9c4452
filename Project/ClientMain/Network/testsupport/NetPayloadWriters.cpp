#include "NetPayloadWriters.h"

namespace nettest
{
namespace
{
constexpr std::size_t WORLD_NAME_FIELD = 34;
constexpr std::size_t SERVER_NAME_FIELD = 36;
constexpr std::size_t WORLD_TAIL = 6;
} // namespace

Bytes WorldListPayload(const std::vector<ListedWorld>& kWorlds)
{
    std::size_t stServers = 0;
    for (const ListedWorld& kWorld : kWorlds)
        stServers += kWorld.m_kServers.size();
    PayloadBuilder kList;
    kList.U32(0).U16(static_cast<std::uint16_t>(stServers)).U16(static_cast<std::uint16_t>(kWorlds.size()));
    for (const ListedWorld& kWorld : kWorlds)
        kList.Text(kWorld.m_pcName, WORLD_NAME_FIELD)
            .U16(static_cast<std::uint16_t>(kWorld.m_kServers.size()))
            .Fill(WORLD_TAIL);
    for (const ListedWorld& kWorld : kWorlds)
        for (const ListedServer& kServer : kWorld.m_kServers)
            kList.Text(kServer.m_pcName, SERVER_NAME_FIELD)
                .U8(kServer.m_ucOpen)
                .U8(kServer.m_ucAvailable)
                .U32(kServer.m_uiLoad);
    return kList.Get();
}

std::vector<ListedWorld> SampleWorlds()
{
    return {{"Alpha", {{"A-1", 1, 1, 0}, {"A-2", 1, 1, 2}, {"A-3", 1, 1, 0}}},
            {"Beta", {{"B-1", 1, 1, 0}, {"B-2", 1, 1, 2}}}};
}

Bytes CharacterListPayload(std::uint32_t uiLastUsedID, const std::vector<Bytes>& kRecords)
{
    Bytes kAll = PayloadBuilder().U32(0).U32(uiLastUsedID).U8(static_cast<std::uint8_t>(kRecords.size())).Get();
    for (const Bytes& kRecord : kRecords)
        kAll.insert(kAll.end(), kRecord.begin(), kRecord.end());
    return kAll;
}
} // namespace nettest
