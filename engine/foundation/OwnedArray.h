// The storage shared by the engine's bounds-checked containers: an array of
// pointers to elements that it owns. Element objects, once made, stay at their
// index until the container dies; those past m_Count are kept in their reset
// state for reuse. Plug-ins share this layout, so the fields stay in order.
#pragma once
#include <cstddef>
#include <cstdint>

namespace nsTovrelLib {

template <class T>
class OwnedArray {
public:
    OwnedArray() : m_Items(nullptr), m_Count(0), m_Capacity(0) {}
    OwnedArray(const OwnedArray& Other);
    OwnedArray& operator=(const OwnedArray& Other);
    // Take Other's array and elements; Other is left empty, with no array.
    OwnedArray(OwnedArray&& Other) noexcept;
    OwnedArray& operator=(OwnedArray&& Other) noexcept;
    ~OwnedArray();

    T& at(unsigned int Num);
    const T& at(unsigned int Num) const;
    T& back();
    const T& back() const;
    void pop_back();
    void clear();
    bool empty() const { return m_Count == 0; }
    unsigned size() const { return m_Count; }

    // For readers that know how many elements follow: the array grows by
    // the same doubling at once, so that Count elements fit.
    void GrowFor(uint32_t Count);
    // The next element, in its reset state, counted in; what a push of a new
    // element does, without building one to copy.
    T& AppendFresh();

    // m_Capacity slots, each pointing to a constructed element.
    T** m_Items;
    uint32_t m_Count;
    uint32_t m_Capacity;

protected:
    // Copies Src into the next element, growing the array 1, 2, 4, ...
    void Append(const T& Src);

private:
    // Destroys all m_Capacity elements of Items, then the array.
    static void Destroy(T** Items, uint32_t Capacity) noexcept;
    // Doubles the capacity, from 1, until Count elements fit.
    void Grow(uint32_t Count);
    // The container's name in its misuse reports.
    static const char* ClassName();
};

}  // namespace nsTovrelLib
