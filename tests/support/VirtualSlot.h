// Where a virtual member function sits in its class's table, for the tests
// that pin the order plug-ins and back-ends are built against. In the
// Itanium C++ ABI on x86-64 a pointer to a virtual member function holds 1
// plus the byte offset of its slot; a virtual destructor takes two slots,
// the complete-object and the deleting one.
#pragma once
#include <cstddef>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#if defined(__x86_64__)
#define TOVREL_VIRTUAL_SLOTS 1

namespace tovrel_test {

template <class Pointer>
long VirtualSlot(Pointer Member) {
    static_assert(sizeof(Pointer) == 2 * sizeof(std::ptrdiff_t));
    std::ptrdiff_t Raw[2];
    std::memcpy(Raw, &Member, sizeof Raw);
    return (Raw[0] - 1) / static_cast<long>(sizeof(void*));
}

// The number of slots in Class's table: where a virtual function that a
// derived class adds would go.
template <class Class>
long SlotCount() {
    struct Derived : Class {
        virtual void Added() = 0;
    };
    return VirtualSlot(&Derived::Added);
}

// Slots[i] holds the slot of the i-th operation in the order expected.
inline void ExpectInOrder(const std::vector<long>& Slots, long First) {
    for (size_t i = 0; i < Slots.size(); ++i) EXPECT_EQ(Slots[i], First + long(i)) << "operation number " << i;
}

}  // namespace tovrel_test

#endif
