// The keys the game asked the string table for (GetString, GetEntry, FormatString, FormatEntry) that it lacks, each
// once: a debug read-back that the client lists when it ends, so that a demo run shows which texts its tables miss.
// Emptied when the table is destroyed. Main thread only.
#pragma once

#include <set>
#include <string>

const std::set<std::string>& GetMissingStringKeys();
