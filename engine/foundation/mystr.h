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
    // Takes Other's buffer; Other is left holding "" and no storage of its own.
    mystr(mystr&& Other) noexcept;
    ~mystr();

    void assign(const char* Src);
    void assign(const mystr& Src);
    mystr& operator=(const char* RHS);
    mystr& operator=(const mystr& RHS);
    // Takes RHS's buffer and hands it ours, emptied, for reuse.
    mystr& operator=(mystr&& RHS) noexcept;

    bool operator==(const char* RHS) const;
    bool operator!=(const char* RHS) const;
    bool operator==(const mystr& RHS) const;
    bool operator!=(const mystr& RHS) const;

    const char* c_str() const { return m_Buffer; }
    unsigned size() const;

    // Zero-terminated text; the buffer only ever grows.
    char* m_Buffer;
    // Bytes in m_Buffer, the terminating zero included; 0 while m_Buffer is
    // the shared empty text that a moved-from string holds, which is never
    // written or released.
    uint32_t m_Capacity;

    // Room for Length bytes and a terminator, as assigning a text of that
    // length makes it (the old text is lost when the buffer is replaced); the
    // caller writes the text and its terminator.
    char* PrepareFor(uint32_t Length);

private:
    void Store(const char* Src);
    void Release();
};

static_assert(offsetof(mystr, m_Buffer) == 0);
static_assert(offsetof(mystr, m_Capacity) == sizeof(char*));

}  // namespace nsTovrelLib
