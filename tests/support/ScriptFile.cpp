/*
 * Writes the container in a fixed order: the magic bytes with no length before them, the label
 * map, the command count, then a type and number pair for each command, always of
 * ProbeCommand::kType, and last the symbol map.
 */
#include "support/ScriptFile.h"

#include <stdexcept>

#include "foundation/BaseIOStream.h"
#include "foundation/IOStreamFunctions.h"
#include "support/ProbeCommand.h"

namespace tovrel_test {

void ScriptFile::Write(const std::string& Path) const {
    nsTovrelLib::BaseIOStream Stream;
    if (!Stream.Open(Path.c_str(), "wb")) throw std::runtime_error("cannot write " + Path);
    Stream.Write(Magic.data(), static_cast<int>(Magic.size()));
    nsTovrelLib::WriteStringIntMap(&Stream, Labels);
    Stream.WriteInt(static_cast<int>(Commands.size()));
    for (int Number : Commands) {
        Stream.WriteInt(static_cast<int>(ProbeCommand::kType));
        Stream.WriteInt(Number);
    }
    nsTovrelLib::WriteStringIntMap(&Stream, Symbols);
    // A failure on close throws as well, so a write that fails late is not silent.
    if (!Stream.Close()) throw std::runtime_error("cannot write " + Path);
}

}  // namespace tovrel_test
