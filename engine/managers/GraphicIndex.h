// The hashed index of the draw manager's picture list: where in the list
// each name stands. The names are open-addressed in one array of 8-byte
// slots (linear probing, at most half full) that point into a dense array of
// list positions, so that a look-up or a removal touches a few neighbouring
// slots and one list entry however many names there are. A node per name, as
// the standard hashed containers keep, scatters a teardown of tens of
// thousands of pictures over memory that no cache holds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <vector>

namespace nsTovrelLib {
namespace nsDrawManager {

class GraphicIndex {
public:
    using Position = std::list<std::string>::iterator;

    // Where Name stands, or null when it is not indexed; valid until the
    // next Insert.
    const Position* Find(std::string_view Name) const;
    // Indexes the name at At, which is not indexed yet.
    void Insert(Position At);
    // Drops Name and tells where it stood; false when it was not indexed.
    bool Take(std::string_view Name, Position* At);
    size_t Size() const { return m_Count; }

private:
    // The slot that holds Name, or the empty slot where its probe ends.
    size_t SlotOf(std::string_view Name, uint32_t Hash) const;
    void Grow();

    // A slot is 0 when empty, else the low 32 bits of its name's hash with,
    // above them, 1 + the number of its entry in m_Positions.
    std::vector<uint64_t> m_Slots = std::vector<uint64_t>(16);
    std::vector<Position> m_Positions;
    // Entries of m_Positions that a removal freed, for the next names.
    std::vector<uint32_t> m_FreePositions;
    size_t m_Count = 0;
};

}  // namespace nsDrawManager
}  // namespace nsTovrelLib
