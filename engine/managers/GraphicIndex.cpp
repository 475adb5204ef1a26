/*
 * Names are hashed into a power-of-two slot table with linear probing. Insert grows the table
 * before it would pass half full, so every probe reaches an empty slot and SlotOf's loop ends.
 * Take shifts later names back instead of leaving markers, so a slot is only ever empty or in use.
 * Freed m_Positions entries are reused.
 */
#include "managers/GraphicIndex.h"

#include <functional>

namespace nsTovrelLib {
namespace nsDrawManager {
namespace {

uint32_t HashOf(std::string_view Name) { return static_cast<uint32_t>(std::hash<std::string_view>{}(Name)); }

uint32_t HashIn(uint64_t Slot) { return static_cast<uint32_t>(Slot); }
// Undoes the +1 that Insert adds so that entry 0 differs from an empty slot: entry 0 with hash 5
// is stored as (1 << 32) | 5.
uint32_t EntryIn(uint64_t Slot) { return static_cast<uint32_t>(Slot >> 32) - 1; }

}  // namespace

size_t GraphicIndex::SlotOf(std::string_view Name, uint32_t Hash) const {
    const size_t Mask = m_Slots.size() - 1;
    for (size_t i = Hash & Mask;; i = (i + 1) & Mask) {
        const uint64_t Slot = m_Slots[i];
        if (Slot == 0 || (HashIn(Slot) == Hash && *m_Positions[EntryIn(Slot)] == Name)) return i;
    }
}

const GraphicIndex::Position* GraphicIndex::Find(std::string_view Name) const {
    const uint64_t Slot = m_Slots[SlotOf(Name, HashOf(Name))];
    return Slot == 0 ? nullptr : &m_Positions[EntryIn(Slot)];
}

void GraphicIndex::Insert(Position At) {
    // E.g. with 16 slots and 8 names, a ninth gives (8 + 1) * 2 = 18 > 16, so the table doubles to
    // 32 first.
    if ((m_Count + 1) * 2 > m_Slots.size()) Grow();
    uint32_t Entry;
    if (m_FreePositions.empty()) {
        Entry = static_cast<uint32_t>(m_Positions.size());
        m_Positions.push_back(At);
    } else {
        Entry = m_FreePositions.back();
        m_FreePositions.pop_back();
        m_Positions[Entry] = At;
    }
    const uint32_t Hash = HashOf(*At);
    m_Slots[SlotOf(*At, Hash)] = (uint64_t{Entry} + 1) << 32 | Hash;
    ++m_Count;
}

bool GraphicIndex::Take(std::string_view Name, Position* At) {
    const size_t Mask = m_Slots.size() - 1;
    size_t Hole = SlotOf(Name, HashOf(Name));
    if (m_Slots[Hole] == 0) return false;
    const uint32_t Entry = EntryIn(m_Slots[Hole]);
    *At = m_Positions[Entry];
    --m_Count;
    // When the last name goes, both arrays are emptied, so new entries are numbered from 0 again.
    if (m_Count == 0) {
        m_Positions.clear();
        m_FreePositions.clear();
    } else {
        m_FreePositions.push_back(Entry);
    }
    // A later name of the run moves into the hole when the hole lies on its
    // probe, from its home slot to where it stands; so no probe meets an
    // empty slot before its name.
    for (size_t i = (Hole + 1) & Mask; m_Slots[i] != 0; i = (i + 1) & Mask) {
        const size_t Home = HashIn(m_Slots[i]) & Mask;
        // Moves slot i when its distance from Home is at least its distance from Hole, that is
        // when Hole lies on its probe; the masked subtraction handles wrap-around.
        if (((i - Home) & Mask) >= ((i - Hole) & Mask)) {
            m_Slots[Hole] = m_Slots[i];
            Hole = i;
        }
    }
    m_Slots[Hole] = 0;
    return true;
}

void GraphicIndex::Grow() {
    // Reinserting by stored hash needs no name comparisons, and entries keep their numbers, so
    // m_Positions is untouched.
    std::vector<uint64_t> Old(m_Slots.size() * 2);
    Old.swap(m_Slots);
    const size_t Mask = m_Slots.size() - 1;
    for (const uint64_t Slot : Old) {
        if (Slot == 0) continue;
        size_t i = HashIn(Slot) & Mask;
        while (m_Slots[i] != 0) i = (i + 1) & Mask;
        m_Slots[i] = Slot;
    }
}

}  // namespace nsDrawManager
}  // namespace nsTovrelLib
