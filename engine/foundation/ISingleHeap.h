// A table from name to integer: labels to command indices, variables to
// values, names to symbol kinds. Its slot order is part of the plug-in
// interface.
#pragma once

namespace nsTovrelLib {

class ITextStream;

class ISingleHeap {
public:
    // The value under Name; a missing name ends the program.
    virtual int Get(const char* Name) const = 0;
    virtual bool Exists(const char* Name) const = 0;
    // Overwrites the value of Name, or adds Name.
    virtual void Set(const char* Name, int Value) = 0;
    // One line per entry in name order; nothing with a null stream.
    virtual void Print(ITextStream* Stream) const = 0;

protected:
    // Owners hold the concrete table.
    ~ISingleHeap() = default;
};

}  // namespace nsTovrelLib
