/*
 * m_Items points to m_Capacity separately allocated elements, the first m_Count of them in use.
 * Elements past m_Count are reset with ResetItem rather than freed, so clear and pop_back keep
 * their storage for the next Append or AppendFresh; only Destroy, called from the destructor or
 * from move assignment, deletes them. Grow copies pointers, never elements, so an element's
 * address survives growth.
 */
#include "OwnedArray.h"

#include <new>

#include "Expression.h"
#include "Reporting.h"
#include "TextTokenSection.h"
#include "Token.h"
#include "vector_mystr.h"

namespace nsTovrelLib {
namespace {

// Puts an element back into the state of a new one, keeping its storage.
void ResetItem(Token& Item) { Item.Reset(); }
void ResetItem(RubyTextToken& Item) { Item.Reset(); }
void ResetItem(TextToken& Item) { Item.Reset(); }
void ResetItem(TextTokenLine& Item) { Item.clear(); }
void ResetItem(mystr& Item) { Item.assign(""); }

}  // namespace

// Each name is spelled out: the misuse reports are the system's own texts.
template <>
const char* OwnedArray<Token>::ClassName() {
    return "Expression";
}
template <>
const char* OwnedArray<RubyTextToken>::ClassName() {
    return "RubyTextTokenLine";
}
template <>
const char* OwnedArray<TextToken>::ClassName() {
    return "TextTokenLine";
}
template <>
const char* OwnedArray<TextTokenLine>::ClassName() {
    return "TextTokenSection";
}
template <>
const char* OwnedArray<mystr>::ClassName() {
    return "vector_mystr";
}

// A deep copy: each element of Other is copied into a freshly grown slot, so the two arrays share
// no element.
template <class T>
OwnedArray<T>::OwnedArray(const OwnedArray& Other) : m_Items(nullptr), m_Count(0), m_Capacity(0) {
    for (uint32_t i = 0; i < Other.m_Count; ++i) Append(*Other.m_Items[i]);
}

template <class T>
OwnedArray<T>& OwnedArray<T>::operator=(const OwnedArray& Other) {
    if (this == &Other) return *this;
    clear();
    for (uint32_t i = 0; i < Other.m_Count; ++i) Append(*Other.m_Items[i]);
    return *this;
}

template <class T>
OwnedArray<T>::OwnedArray(OwnedArray&& Other) noexcept
    : m_Items(Other.m_Items), m_Count(Other.m_Count), m_Capacity(Other.m_Capacity) {
    Other.m_Items = nullptr;
    Other.m_Count = 0;
    Other.m_Capacity = 0;
}

template <class T>
OwnedArray<T>& OwnedArray<T>::operator=(OwnedArray&& Other) noexcept {
    if (this == &Other) return *this;
    // Other may lie inside one of our own elements: its array is taken
    // before ours goes.
    T** const OldItems = m_Items;
    const uint32_t OldCapacity = m_Capacity;
    m_Items = Other.m_Items;
    m_Count = Other.m_Count;
    m_Capacity = Other.m_Capacity;
    Other.m_Items = nullptr;
    Other.m_Count = 0;
    Other.m_Capacity = 0;
    Destroy(OldItems, OldCapacity);
    return *this;
}

template <class T>
OwnedArray<T>::~OwnedArray() {
    Destroy(m_Items, m_Capacity);
}

// Every slot up to Capacity holds an element of its own, used or not, so all of them are deleted
// before the pointer array.
template <class T>
void OwnedArray<T>::Destroy(T** Items, uint32_t Capacity) noexcept {
    for (uint32_t i = 0; i < Capacity; ++i) delete Items[i];
    delete[] Items;
}

template <class T>
T& OwnedArray<T>::at(unsigned int Num) {
    // Only indices below m_Count are valid; the spare slots past it hold reset elements and are
    // refused.
    if (Num >= m_Count) RuntimeError(nullptr, "%s::at(unsigned int Num)", ClassName());
    return *m_Items[Num];
}

template <class T>
const T& OwnedArray<T>::at(unsigned int Num) const {
    if (Num >= m_Count) RuntimeError(nullptr, "%s::at(unsigned int Num)", ClassName());
    return *m_Items[Num];
}

template <class T>
T& OwnedArray<T>::back() {
    if (m_Count == 0) RuntimeError(nullptr, "%s::back()", ClassName());
    return *m_Items[m_Count - 1];
}

template <class T>
const T& OwnedArray<T>::back() const {
    if (m_Count == 0) RuntimeError(nullptr, "%s::back()", ClassName());
    return *m_Items[m_Count - 1];
}

template <class T>
void OwnedArray<T>::pop_back() {
    if (m_Count == 0) RuntimeError(nullptr, "%s::pop_back()", ClassName());
    --m_Count;
    // The element is reset, not deleted, so the next AppendFresh hands it out again in that fresh
    // state.
    ResetItem(*m_Items[m_Count]);
}

template <class T>
void OwnedArray<T>::clear() {
    for (uint32_t i = 0; i < m_Count; ++i) ResetItem(*m_Items[i]);
    m_Count = 0;
}

template <class T>
void OwnedArray<T>::Grow(uint32_t Count) {
    // Doubles from the current capacity, or from 1 when empty: capacity 4 with Count 5 gives 8,
    // and capacity 0 with Count 3 gives 4.
    uint64_t Grown = m_Capacity == 0 ? 1 : m_Capacity;
    while (Grown < Count) Grown *= 2;
    // Grown is 64 bits wide so the doubling cannot wrap; a size past 32 bits is refused as an
    // allocation failure.
    if (Grown > UINT32_MAX) throw std::bad_alloc();
    T** Items = new T*[Grown];
    for (uint32_t i = 0; i < m_Capacity; ++i) Items[i] = m_Items[i];
    // A source that is one of our own elements stays where it is.
    for (uint64_t i = m_Capacity; i < Grown; ++i) Items[i] = new T;
    delete[] m_Items;
    m_Items = Items;
    m_Capacity = static_cast<uint32_t>(Grown);
}

template <class T>
void OwnedArray<T>::GrowFor(uint32_t Count) {
    if (Count > m_Capacity) Grow(Count);
}

template <class T>
T& OwnedArray<T>::AppendFresh() {
    // The slot returned is either new from Grow or reset by clear or pop_back, so it is in a fresh
    // state.
    if (m_Count == m_Capacity) Grow(m_Count + 1);
    return *m_Items[m_Count++];
}

template <class T>
void OwnedArray<T>::Append(const T& Src) {
    if (m_Count == m_Capacity) Grow(m_Count + 1);
    *m_Items[m_Count] = Src;
    ++m_Count;
}

// The member definitions live only in this file, so these five are the only element types the
// array can be used with.
template class OwnedArray<Token>;
template class OwnedArray<RubyTextToken>;
template class OwnedArray<TextToken>;
template class OwnedArray<TextTokenLine>;
template class OwnedArray<mystr>;

}  // namespace nsTovrelLib
