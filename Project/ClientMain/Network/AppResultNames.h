// The result-code names of the server's message families: one name function per set turns a code into its
// name ("unknown" for a number without one). Each function owns one 128-byte text buffer, separate from every other
// function's; the returned pointer keeps its text until the same function is called again. With a destination,
// the name and its terminating zero are also copied there (40 bytes hold every name). Main thread only.
#pragma once

#include <cstdint>

char* LoginResultName(std::int32_t iCode, char* pcDest);      // family 2
char* LobbyResultName(std::int32_t iCode, char* pcDest);      // family 3
char* DownResultName(std::int32_t iCode, char* pcDest);       // family 17
char* PosResultName(std::int32_t iCode, char* pcDest);        // family 5
char* ActResultName(std::int32_t iCode, char* pcDest);        // family 6
char* ItemResultName(std::int32_t iCode, char* pcDest);       // family 7
char* GroundResultName(std::int32_t iCode, char* pcDest);     // family 12
char* ChatResultName(std::int32_t iCode, char* pcDest);       // family 9
char* TradeResultName(std::int32_t iCode, char* pcDest);      // family 10
char* ParamResultName(std::int32_t iCode, char* pcDest);      // family 8
char* ShipResultName(std::int32_t iCode, char* pcDest);       // family 14
char* UseResultName(std::int32_t iCode, char* pcDest);        // family 15
char* LinkResultName(std::int32_t iCode, char* pcDest);       // family 16
char* PartyResultName(std::int32_t iCode, char* pcDest);      // family 11
char* NoticeResultName(std::int32_t iCode, char* pcDest);     // family 18
char* UserResultName(std::int32_t iCode, char* pcDest);       // no family
char* OperResultName(std::int32_t iCode, char* pcDest);       // no family
char* QuestResultName(std::int32_t iCode, char* pcDest);      // family 13
char* HistoryResultName(std::int32_t iCode, char* pcDest);    // no family
char* MailResultName(std::int32_t iCode, char* pcDest);       // family 24
char* FriendResultName(std::int32_t iCode, char* pcDest);     // family 26
char* GuildResultName(std::int32_t iCode, char* pcDest);      // family 27
char* FreeMarketResultName(std::int32_t iCode, char* pcDest); // family 28
char* FishingResultName(std::int32_t iCode, char* pcDest);    // family 29
char* WarResultName(std::int32_t iCode, char* pcDest);        // family 25
