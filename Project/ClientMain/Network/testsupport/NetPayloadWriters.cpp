/*
 * Builds complete server messages and single fixed-size records on top of PayloadBuilder, which
 * writes every number little-endian. The functions ending in Payload return a finished buffer,
 * while the Put functions append one record to the caller's builder, so several can follow a
 * header or each other. Most filler values are derived from an index plus a serial or base, so a
 * reader that takes a wrong offset gets a visibly wrong number. Nothing is shared between calls,
 * and field order and widths are the whole contract.
 */
#include "NetPayloadWriters.h"

namespace nettest
{
namespace
{
// A world entry is 34 + 2 + 6 = 42 bytes and a server entry is 36 + 1 + 1 + 4 = 42 bytes as well.
constexpr std::size_t WORLD_NAME_FIELD = 34;
constexpr std::size_t SERVER_NAME_FIELD = 36;
constexpr std::size_t WORLD_TAIL = 6;
} // namespace

Bytes WorldListPayload(const std::vector<ListedWorld>& kWorlds)
{
    // The total precedes all entries, hence a counting pass first. SampleWorlds gives 5 servers
    // and 2 worlds: 8 + 2 * 42 + 5 * 42 = 302 bytes.
    std::size_t stServers = 0;
    for (const ListedWorld& kWorld : kWorlds)
        stServers += kWorld.m_kServers.size();
    PayloadBuilder kList;
    kList.U32(0).U16(static_cast<std::uint16_t>(stServers)).U16(static_cast<std::uint16_t>(kWorlds.size()));
    for (const ListedWorld& kWorld : kWorlds)
        kList.Text(kWorld.m_pcName, WORLD_NAME_FIELD)
            .U16(static_cast<std::uint16_t>(kWorld.m_kServers.size()))
            .Fill(WORLD_TAIL);
    // Server entries carry no world index, so a reader can only assign them through the per-world
    // counts. This loop must keep the order of the one above: in the sample the first three belong
    // to "Alpha", the next two to "Beta".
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
    // The count is a single byte, so 256 records would be announced as 0 although all of them
    // follow. Records are appended as they are, without a length check.
    Bytes kAll = PayloadBuilder().U32(0).U32(uiLastUsedID).U8(static_cast<std::uint8_t>(kRecords.size())).Get();
    for (const Bytes& kRecord : kRecords)
        kAll.insert(kAll.end(), kRecord.begin(), kRecord.end());
    return kAll;
}

Bytes ItemBlockPayload(std::uint32_t uiResult, std::uint8_t ucBagSize, const std::vector<ShortItem>& kItems,
                       std::uint32_t uiCount)
{
    PayloadBuilder k;
    k.U32(uiResult).U8(ucBagSize).U8(0);
    // An explicit count may disagree with the records, for example 5 announced and two written,
    // which yields a truncated message on purpose of the caller.
    k.U16(static_cast<std::uint16_t>(uiCount == 0xFFFFFFFF ? kItems.size() : uiCount));
    for (const ShortItem& r : kItems)
    {
        k.U8(r.m_ucType).U16(r.m_usIndex).U8(r.m_ucStorage).U16(r.m_usPosition).U8(r.m_ucInvenIndex);
        k.U16(r.m_usSerial).U8(r.m_ucInfo);
    }
    return k.Get();
}

void PutFullItemRecord(PayloadBuilder& k, std::uint8_t ucType, std::uint16_t usIndex, std::uint16_t usPosition,
                       std::uint16_t usSerial)
{
    k.U8(ucType).U16(usIndex).U16(usPosition).U8(7).U16(usSerial);
    k.U8(0).U8(4).U16(25).U32(0xFFFFFFFF).U8(2);
    // Five 8-byte slots are written whatever the option count before them says, which keeps the
    // record's length fixed.
    for (int i = 0; i < 5; ++i)
        k.U8(static_cast<std::uint8_t>(0x10 + i)).Fill(7);
    k.U8(3);
    for (std::uint32_t i = 0; i < 10; ++i)
        k.U32(i).U32(100 + i);
    // Unlike the interleaved pairs above, these go out as four runs of ten: serial 20 and entry 3
    // give 1023 in the first run and 2023 in the second.
    for (std::uint32_t uiBase : {1000u, 2000u, 3000u, 4000u})
        for (std::uint32_t i = 0; i < 10; ++i)
            k.U32(uiBase + i + usSerial);
    k.U8(9);
}

void PutBankItemRecord(PayloadBuilder& k, std::uint8_t ucType, std::uint16_t usIndex, std::uint8_t ucStorage,
                       std::uint16_t usCell, std::uint16_t usSerial, std::uint8_t ucInvenIndex)
{
    k.U8(ucType).U16(usIndex).U8(0).U8(4).U16(25).U32(0xFFFFFFFF).U8(ucStorage).U16(usCell).U16(usSerial);
    k.U8(ucInvenIndex).U8(2);
    for (int i = 0; i < 5; ++i)
        k.U8(static_cast<std::uint8_t>(0x10 + i)).Fill(7);
    k.U8(3);
    for (std::uint32_t i = 0; i < 10; ++i)
        k.U32(i).U32(100 + i);
    for (std::uint32_t uiBase : {1000u, 2000u, 3000u, 4000u})
        for (std::uint32_t i = 0; i < 10; ++i)
            k.U32(uiBase + i + usSerial);
    // 13 repeats of the 16 bytes 0x30 to 0x3F.
    for (int i = 0; i < 208; ++i)
        k.U8(static_cast<std::uint8_t>(0x30 + i % 16));
    k.U8(9);
}

void PutFusionOptionEntry(PayloadBuilder& k, std::uint8_t ucInvenIndex, std::uint16_t usCell, std::uint8_t ucLocation,
                          std::uint8_t ucCount, std::int32_t iBase)
{
    k.U8(ucInvenIndex).U16(usCell).U8(ucLocation).U8(ucCount);
    for (std::int32_t i = 0; i < 10; ++i)
        k.U32(static_cast<std::uint32_t>(iBase + i)).U32(static_cast<std::uint32_t>(iBase + 100 + i));
    // With iBase 1000, slot 3 holds 1203 in the first run and 1503 in the last.
    for (std::int32_t iRun = 2; iRun <= 5; ++iRun)
        for (std::int32_t i = 0; i < 10; ++i)
            k.U32(static_cast<std::uint32_t>(iBase + 100 * iRun + i));
}

void PutShipRecord(PayloadBuilder& k, std::uint8_t ucSlot)
{
    k.U8(ucSlot);
    for (std::uint32_t i = 1; i <= 5; ++i)
        k.U32(10 + i);
    k.Text("shp01", 7);
    for (int iPart = 0; iPart < 13; ++iPart)
    {
        // Empty parts have index 0xFFFF and serial 0 but still get all option values, so each part
        // takes 245 bytes and part n starts at 28 + 245 * n.
        k.U16(iPart == 0 ? 3 : 0xFFFF).U16(iPart == 0 ? 333 : 0).U8(1);
        for (std::uint32_t i = 0; i < 10; ++i)
            k.U32(i).U32(50 + i);
        for (std::uint32_t uiBase : {100u, 200u, 300u, 400u})
            for (std::uint32_t i = 0; i < 10; ++i)
                k.U32(uiBase + i);
    }
    k.U16(16).U32(17).U32(18).U8(0);
}
} // namespace nettest
