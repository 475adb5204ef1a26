#include "mystr.h"

#include <cstring>
#include <new>

#include "Reporting.h"

namespace nsTovrelLib {
namespace {

// What a moved-from string points to: a terminator that it does not own.
char SharedEmptyText[1] = {'\0'};

}  // namespace

// Every text field starts this way, hundreds of thousands of them in a load.
mystr::mystr() : m_Buffer(new char[1]), m_Capacity(1) { m_Buffer[0] = '\0'; }

mystr::mystr(const char* Src) : m_Buffer(nullptr), m_Capacity(0) {
    if (!Src) RuntimeError(nullptr, "mystr::mystr(const char* Src)");
    Store(Src);
}

mystr::mystr(const mystr& Other) : m_Buffer(nullptr), m_Capacity(0) { Store(Other.c_str()); }

mystr::mystr(mystr&& Other) noexcept : m_Buffer(Other.m_Buffer), m_Capacity(Other.m_Capacity) {
    Other.m_Buffer = SharedEmptyText;
    Other.m_Capacity = 0;
}

mystr::~mystr() { Release(); }

void mystr::Release() {
    if (m_Buffer != SharedEmptyText) delete[] m_Buffer;
}

void mystr::assign(const char* Src) {
    if (!Src) RuntimeError(nullptr, "mystr::assign(const char* Src)");
    Store(Src);
}

void mystr::assign(const mystr& Src) { Store(Src.c_str()); }

mystr& mystr::operator=(const char* RHS) {
    if (!RHS) RuntimeError(nullptr, "mystr::operator =(const char* RHS)");
    Store(RHS);
    return *this;
}

mystr& mystr::operator=(const mystr& RHS) {
    if (this != &RHS) Store(RHS.c_str());
    return *this;
}

mystr& mystr::operator=(mystr&& RHS) noexcept {
    if (this == &RHS) return *this;
    char* const Buffer = m_Buffer;
    const uint32_t Capacity = m_Capacity;
    m_Buffer = RHS.m_Buffer;
    m_Capacity = RHS.m_Capacity;
    RHS.m_Buffer = Buffer;
    RHS.m_Capacity = Capacity;
    // Only a buffer of our own may be written; the shared one is "" already.
    if (RHS.m_Capacity != 0) RHS.m_Buffer[0] = '\0';
    return *this;
}

bool mystr::operator==(const char* RHS) const {
    if (!RHS) RuntimeError(nullptr, "mystr::operator ==(const char* RHS)");
    return std::strcmp(c_str(), RHS) == 0;
}

bool mystr::operator!=(const char* RHS) const {
    if (!RHS) RuntimeError(nullptr, "mystr::operator !=(const char* RHS)");
    return std::strcmp(c_str(), RHS) != 0;
}

bool mystr::operator==(const mystr& RHS) const { return std::strcmp(c_str(), RHS.c_str()) == 0; }

bool mystr::operator!=(const mystr& RHS) const { return std::strcmp(c_str(), RHS.c_str()) != 0; }

unsigned mystr::size() const { return static_cast<unsigned>(std::strlen(m_Buffer)); }

char* mystr::PrepareFor(uint32_t Length) {
    if (Length >= UINT32_MAX) throw std::bad_alloc();
    const uint32_t Needed = Length + 1;
    if (m_Capacity < Needed) {
        char* Buffer = new char[Needed];
        Release();
        m_Buffer = Buffer;
        m_Capacity = Needed;
    }
    return m_Buffer;
}

// Src may point into our own buffer (a tail of this very text), so the old
// buffer is released only after the copy, and the copy may overlap.
void mystr::Store(const char* Src) {
    // Every reset of a record empties its texts: only the terminator to write.
    if (Src[0] == '\0' && m_Capacity != 0) {
        m_Buffer[0] = '\0';
        return;
    }
    const size_t Length = std::strlen(Src);
    if (Length >= UINT32_MAX) throw std::bad_alloc();
    const uint32_t Needed = static_cast<uint32_t>(Length) + 1;
    if (m_Capacity < Needed) {
        char* Buffer = new char[Needed];
        std::memcpy(Buffer, Src, Needed);
        Release();
        m_Buffer = Buffer;
        m_Capacity = Needed;
        return;
    }
    std::memmove(m_Buffer, Src, Needed);
}

}  // namespace nsTovrelLib
