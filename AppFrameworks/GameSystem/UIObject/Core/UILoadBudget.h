// UILoadBudget: the most work one layout load may cause, so that a file that parses but multiplies itself
// (includes of includes, row templates cloned into many rows, tile images of huge sizes) fails instead of
// exhausting time and memory. A budget is open on the calling thread while a UILoadBudget::Scope lives; the
// outermost scope opens it and nested scopes (included files, row building inside a load) share it. While one
// is open, every UI object made counts as an object, every layout file read counts its bytes and every tile
// rectangle built or copied counts as a tile; once any count passes its limit the budget stays spent until the
// outermost scope closes, and the loaders stop at their next check. Without an open budget every charge
// succeeds. A file counts its size in whole blocks of FILE_BLOCK bytes, so that many tiny files (an include list
// naming one small file thousands of times) reach the byte limit as soon as their reading costs as much. The limits
// are far above what a real layout reaches. Thread-local state, no locks.
#pragma once

#include <cstdint>

class UILoadBudget
{
public:
    static constexpr std::uint64_t MAX_OBJECTS = 100000;
    static constexpr std::uint64_t MAX_BYTES = 16u << 20;
    static constexpr std::uint64_t MAX_TILES = 1u << 20;
    static constexpr std::uint64_t FILE_BLOCK = 4096;

    enum class Limit
    {
        NONE,
        OBJECTS,
        BYTES,
        TILES
    };

    // Opens a budget on this thread unless one is open already; closes it when it opened it.
    class Scope
    {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

        // The limit the open budget passed, NONE while it holds.
        Limit GetSpent() const;
        // Whether this scope opened the budget (and so closes it).
        bool IsOutermost() const { return m_bOutermost; }

    private:
        bool m_bOutermost;
    };

    // Each adds to its count; false once the open budget is spent (by this charge or an earlier one).
    static bool ChargeObjects(std::uint64_t uiCount);
    // A file of that size: its whole blocks.
    static bool ChargeFile(std::uint64_t uiSize);
    static bool ChargeTiles(std::uint64_t uiCount);
    // Whether a budget is open and spent.
    static bool IsSpent();
    // The limit's text for messages: "100000 objects", "16777216 bytes read", "1048576 tiles"; "" for NONE.
    static const char* Describe(Limit eLimit);
};
