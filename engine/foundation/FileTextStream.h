// A text stream that appends to a file. The file is opened and closed on every
// Print, so each piece is on disk as soon as Print returns, also when the
// program ends right after it.
#pragma once
#include <string>

#include "BaseTextStream.h"

namespace nsTovrelLib {

class FileTextStream : public BaseTextStream {
public:
    // Appends to "error.log" in the current folder.
    FileTextStream();
    explicit FileTextStream(const std::string& FileName);

    // A file that cannot be opened loses the text without a report.
    void Print(const char* Format, ...) override __attribute__((format(printf, 2, 3)));

    std::string m_FileName;
};

}  // namespace nsTovrelLib
