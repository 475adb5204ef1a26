// Builds object and scenario files from a short text description, through the
// link-time engine and the factories of the basic plug-in (which must be
// loaded). The description is in the engine's encoding (CP932), one
// statement a line:
//
//   # a comment                    (a line that begins with #)
//   @name:                         defines the label @name at the next command
//   text "name" "text"             message text; text "text" has no name
//   jump @label                    call @label        return        end
//   set local|global name EXPR     if @label EXPR     wait ms
//   label name value               symbol name value  (table entries as given)
//   command type [i32...]          a command of any loaded plug-in's type,
//                                  whose payload is the given integers
//   and the picture, button, choice, sound and message statements of
//   MediaStatements.h
//
// EXPR is postfix: integers, variable names and the operators
//   nop + neg - / * % | & ^ ~ ! || && == > < != >= <=
// A token with spaces is written in double quotes ("" is the empty text).
// Labels that jump, call or if use without defining them become references
// (-1) unless a label line gives them a value; symbols are only those of the
// symbol lines.
#pragma once
#include <string>

namespace nsTovrelLib {
class CommandHeap;
class INovelEngine;
class NovelEditor;
class SingleHeap;
}  // namespace nsTovrelLib

namespace tovrel_test {

class ObjectFixture {
public:
    // Adds the description's commands, labels and symbols to Engine. False,
    // with Error naming the line, when the description cannot be read.
    static bool Build(const std::string& Description, nsTovrelLib::NovelEditor& Engine, std::string& Error);
    // The same for the parts of any engine; the commands are given Engine.
    static bool Build(const std::string& Description, nsTovrelLib::INovelEngine& Engine,
                      nsTovrelLib::CommandHeap& Commands, nsTovrelLib::SingleHeap& Labels,
                      nsTovrelLib::SingleHeap& Symbols, std::string& Error);
    // Builds and writes FileName as an object file, or with Script as a
    // scenario file.
    static bool Write(const std::string& Description, const std::string& FileName, bool Script, std::string& Error);
};

}  // namespace tovrel_test
