// The requests a character sends from an NPC's dialog (family 5): the save point (180) names the NPC talked to by
// its second id and object id and the area; the server logs them and keeps nothing.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "DemoPayload.h"
#include "DemoServer.h"

namespace
{
constexpr std::uint8_t POSITION_FAMILY = 5;

// i32 second id, i32 object id, the area text in 10 bytes (read up to its NUL, never past the tenth byte).
void OnSavePoint(DemoServer&, const DemoRequest& kRequest)
{
    const char* pcArea = reinterpret_cast<const char*>(kRequest.m_pucPayload + 8);
    std::string kArea(pcArea, strnlen(pcArea, 10));
    for (char& c : kArea)
        if (static_cast<unsigned char>(c) < 0x20)
            c = '?';
    std::printf("  save point at npc %d (second id %d) area '%s'\n", DemoI32At(kRequest.m_pucPayload + 4),
                DemoI32At(kRequest.m_pucPayload), kArea.c_str());
    std::fflush(stdout);
}

const DemoHandler s_akHandlers[] = {{180, 18, OnSavePoint}};
} // namespace

void RegisterNpcDialogRequests(DemoServer& kServer)
{
    kServer.AddHandlers(POSITION_FAMILY, s_akHandlers, std::size(s_akHandlers));
}
