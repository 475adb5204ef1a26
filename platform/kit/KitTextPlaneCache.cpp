/*
 * Keeps planes in a list ordered by use, most recent first, with a map from key to list node. List
 * iterators stay valid across splices and other erases, so the map changes only when an entry
 * leaves. m_Bytes is always the sum of the entries' Bytes.
 */
#include "KitTextPlaneCache.h"

#include <utility>

size_t KitTextPlaneCache::BytesOf(const Entry& E) {
    // An empty rendering still costs its bookkeeping, so that many of them stay bounded too.
    return size_t(E.Plane.GetWidth()) * size_t(E.Plane.GetHeight()) * 4 + E.Key.size() + 64;
}

CFastPlane* KitTextPlaneCache::Find(const std::string& Key) {
    auto It = m_Index.find(Key);
    if (It == m_Index.end()) return nullptr;
    m_Entries.splice(m_Entries.begin(), m_Entries, It->second);
    return &It->second->Plane;
}

CFastPlane& KitTextPlaneCache::Keep(const std::string& Key, CFastPlane&& Plane) {
    // An older entry under the same key goes first, so each key is held once.
    Erase(Key);
    m_Entries.push_front(Entry{Key, std::move(Plane), 0});
    Entry& Kept = m_Entries.front();
    Kept.Bytes = BytesOf(Kept);
    m_Bytes += Kept.Bytes;
    m_Index.emplace(Key, m_Entries.begin());
    while (m_Bytes > m_Budget && m_Entries.size() > 1) Drop(std::prev(m_Entries.end()));
    return Kept.Plane;
}

void KitTextPlaneCache::Erase(const std::string& Key) {
    auto It = m_Index.find(Key);
    if (It != m_Index.end()) Drop(It->second);
}

void KitTextPlaneCache::Drop(List::iterator It) {
    m_Bytes -= It->Bytes;
    // The map entry goes first, since the key it is erased by lives in the list node.
    m_Index.erase(It->Key);
    m_Entries.erase(It);
}

void KitTextPlaneCache::Clear() {
    m_Entries.clear();
    m_Index.clear();
    m_Bytes = 0;
}
