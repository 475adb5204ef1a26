// A list of owned strings.
#pragma once
#include "OwnedArray.h"
#include "mystr.h"

namespace nsTovrelLib {

class vector_mystr : public OwnedArray<mystr> {
public:
    void push_back(const mystr& Src);
};

// These asserts pin the layout: the item pointer first, then a 4-byte count and a 4-byte capacity,
// as in the token lines.
static_assert(sizeof(vector_mystr) == sizeof(void*) + 8);
static_assert(offsetof(vector_mystr, m_Items) == 0);
static_assert(offsetof(vector_mystr, m_Count) == sizeof(void*));
static_assert(offsetof(vector_mystr, m_Capacity) == sizeof(void*) + 4);

}  // namespace nsTovrelLib
