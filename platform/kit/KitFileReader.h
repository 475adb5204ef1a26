// Where the kit's loaders get a file's bytes. The player installs its
// resource reader here (archives and scrambled files); until it does, a
// name is read as a plain file relative to the working folder.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Fills Bytes with the whole file Name (CP932, "\" or "/" between folders)
// and answers true, or answers false and leaves Bytes empty.
using KitFileReader = std::function<bool(const std::string& Name, std::vector<uint8_t>& Bytes)>;

// Installs the reader of every later load; an empty one brings back the
// plain read. Set it before the kit loads anything: it is not guarded.
void SetKitFileReader(KitFileReader Reader);

// Reads Name through the installed reader.
bool KitReadFile(const std::string& Name, std::vector<uint8_t>& Bytes);

// The plain read: Name converted to a native path, read whole.
bool KitReadPlainFile(const std::string& Name, std::vector<uint8_t>& Bytes);
