// The renderings a text plane has made, kept by what they show (font, colour
// and text), so that a text drawn frame after frame is rendered once. Bounded
// by the bytes of their pixels; the one shown longest ago goes first.
#pragma once
#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

#include "CFastPlane.h"

class KitTextPlaneCache {
public:
    static constexpr size_t kDefaultBudget = size_t(8) << 20;

    explicit KitTextPlaneCache(size_t Budget = kDefaultBudget) : m_Budget(Budget) {}

    // The rendering kept under Key, now the most recently used; null when none.
    CFastPlane* Find(const std::string& Key);
    // Keeps Plane under Key as the most recently used, then drops the least
    // recently used others while the cache is over its budget.
    CFastPlane& Keep(const std::string& Key, CFastPlane&& Plane);
    void Erase(const std::string& Key);
    void Clear();

    size_t GetBytes() const { return m_Bytes; }
    size_t GetBudget() const { return m_Budget; }
    size_t GetCount() const { return m_Entries.size(); }

private:
    struct Entry {
        std::string Key;
        CFastPlane Plane;
        size_t Bytes = 0;
    };
    using List = std::list<Entry>;

    static size_t BytesOf(const Entry& E);
    void Drop(List::iterator It);

    size_t m_Budget;
    size_t m_Bytes = 0;
    List m_Entries;  // most recently used first
    std::unordered_map<std::string, List::iterator> m_Index;
};
