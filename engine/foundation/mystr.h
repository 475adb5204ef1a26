// The engine's owned character string. Plug-ins share its layout and may grow
// or free it through these operations, so the two fields stay in this order.
#pragma once
#include <cstddef>
#include <cstdint>

namespace nsTovrelLib {

class mystr {
public:
    mystr();
    mystr(const char* Src);
    mystr(const mystr& Other);
    ~mystr();

    void assign(const char* Src);
    void assign(const mystr& Src);
    mystr& operator=(const char* RHS);
    mystr& operator=(const mystr& RHS);

    bool operator==(const char* RHS) const;
    bool operator!=(const char* RHS) const;
    bool operator==(const mystr& RHS) const;
    bool operator!=(const mystr& RHS) const;

    const char* c_str() const { return m_Buffer; }
    unsigned size() const;

    // Zero-terminated text; the buffer only ever grows.
    char* m_Buffer;
    // Bytes in m_Buffer, the terminating zero included.
    uint32_t m_Capacity;

private:
    void Store(const char* Src);
};

static_assert(offsetof(mystr, m_Buffer) == 0);
static_assert(offsetof(mystr, m_Capacity) == sizeof(char*));

}  // namespace nsTovrelLib
