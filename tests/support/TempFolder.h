// A fresh folder for one test's files, removed with everything in it when the
// test ends.
#pragma once
#include <string>

namespace tovrel_test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_Path; }
    // Path of a file in the folder.
    std::string operator/(const std::string& Name) const { return m_Path + "/" + Name; }

    void Write(const std::string& Name, const std::string& Bytes) const;
    // Empty when the file is missing; see Exists.
    std::string Read(const std::string& Name) const;
    bool Exists(const std::string& Name) const;

private:
    std::string m_Path;
};

// The whole of a file, or empty.
std::string ReadFileBytes(const std::string& Path);
void WriteFileBytes(const std::string& Path, const std::string& Bytes);

}  // namespace tovrel_test
