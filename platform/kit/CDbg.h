// The kit's debug window: a list of lines that the program adds to and
// clears. It has no thread of its own, so it never keeps the process alive;
// a program may mirror the lines as they come to a file such as standard
// error, converted to UTF-8.
#pragma once
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "ITextOutputStream.h"

class CDbg : public ITextOutputStream {
public:
    CDbg() = default;
    void Write(const char* Format, ...) override __attribute__((format(printf, 2, 3)));
    void Clear() override;

    // Each line as it is added (null: none). Text is CP932.
    void SetMirror(std::FILE* Mirror);
    // The lines shown now, CP932.
    std::vector<std::string> Lines() const;
    // Lines added since the start, cleared or not.
    long long TotalWritten() const;

private:
    mutable std::mutex m_Lock;
    std::vector<std::string> m_Lines;
    std::FILE* m_Mirror = nullptr;
    long long m_Total = 0;
};
