// A text stream over the kit's debug window: each Print becomes one line.
#pragma once
#include "foundation/BaseTextStream.h"
#include "kit/ITextOutputStream.h"

class DialogStream : public nsTovrelLib::BaseTextStream {
public:
    explicit DialogStream(ITextOutputStream* Output) : m_Output(Output) {}

    void Print(const char* Format, ...) override __attribute__((format(printf, 2, 3)));

private:
    ITextOutputStream* m_Output;
};
