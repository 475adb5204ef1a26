// The name-to-integer table that the engine object owns four times over
// (labels, local and global variables, symbol kinds).
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "ISingleHeap.h"

namespace nsTovrelLib {

class IIOStream;

class SingleHeap : public ISingleHeap {
public:
    // Ordered by byte-wise comparison of the names.
    using Map = std::map<std::string, int32_t>;

    int Get(const char* Name) const override;
    bool Exists(const char* Name) const override;
    void Set(const char* Name, int Value) override;
    void Print(ITextStream* Stream) const override;

    void Clear() { m_Map.clear(); }
    const Map& GetMap() const { return m_Map; }
    Map& GetMap() { return m_Map; }

    // Replaces the whole table from the stream. A table that ends early
    // leaves this one as it was and answers false.
    bool Load(IIOStream* Stream);
    void Save(IIOStream* Stream) const;

private:
    Map m_Map;
};

}  // namespace nsTovrelLib
