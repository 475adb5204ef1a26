// The kit's line-oriented text output (its debug window is one).
#pragma once

class ITextOutputStream {
public:
    virtual ~ITextOutputStream() = default;
    // Adds the formatted text as one line; one trailing line break is dropped.
    virtual void Write(const char* Format, ...) __attribute__((format(printf, 2, 3))) = 0;
    // Removes every line.
    virtual void Clear() = 0;
};
