// Whole server payloads of the login and lobby families, written from a description: the world list and the
// character list. Shared by the network tests, the seed writer of the login and lobby fuzzer and the demo server,
// so that a fixture, a seed and what the demo server sends never drift apart.
#pragma once

#include <cstdint>
#include <vector>

#include "NetPayloadBuilder.h"

namespace nettest
{
struct ListedServer
{
    const char* m_pcName;
    std::uint8_t m_ucOpen;
    std::uint8_t m_ucAvailable;
    std::uint32_t m_uiLoad;
};

struct ListedWorld
{
    const char* m_pcName;
    std::vector<ListedServer> m_kServers;
};

// The answer to the world-list request: result 0, the server count, the world count, the world entries and then
// every world's server entries in world order, 42 bytes each.
Bytes WorldListPayload(const std::vector<ListedWorld>& kWorlds);

// The two worlds of the tests and the seeds: "Alpha" with "A-1", "A-2", "A-3" and "Beta" with "B-1", "B-2"; all
// open, the second server of each world congested (load 2).
std::vector<ListedWorld> SampleWorlds();

// The answer to the character-list request: result 0, the last used character's id, the record count and the
// 339-byte records.
Bytes CharacterListPayload(std::uint32_t uiLastUsedID, const std::vector<Bytes>& kRecords);
} // namespace nettest
