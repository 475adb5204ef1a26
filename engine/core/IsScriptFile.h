// The container of object and scenario files and the probe with which the
// player shells test scenario.dat before they start.
#pragma once
#include <string>

namespace nsTovrelLib {

class IIOStream;

// The four bytes each container begins with (no terminator is stored).
inline constexpr char kScenarioMagic[4] = {'.', 's', 'c', 'r'};
inline constexpr char kObjectMagic[4] = {'.', 'o', 'b', 'j'};

// True when FileName opens, begins with ".scr" and closes without error.
// Stream must be closed; it is closed again on every path.
bool IsScriptFile(IIOStream* Stream, const std::string& FileName);

}  // namespace nsTovrelLib
