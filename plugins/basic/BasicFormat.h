// The command types of the basic plug-in and the payload each one stores
// after its type number (integers are 32-bit little-endian, strings and
// expressions in the stream's own encodings). Script compilers and the test
// fixtures write these bytes, so a type's payload never changes; a new form
// gets a new type number.
//
//   type  command       payload                               execute
//   1     text          string Name, string Text              show them in the text window; next command
//   2     jump          string Label                          go to Label
//   3     call          string Label                          call Label; the next command is the return point
//   4     return        (none)                                back to the return point
//   5     set           i32 Scope, string Name, Expression     Name = value; Scope 2 global, else local; next
//   6     if            Expression Condition, string Label    Condition not 0: go to Label, else next
//   7     wait          i32 Milliseconds                      next command once Milliseconds have passed
//   8     end           (none)                                ask the program to close (scene id 7)
#pragma once

namespace nsBasicPlugin {

enum CommandType : unsigned int {
    kText = 1,
    kJump = 2,
    kCall = 3,
    kReturn = 4,
    kSet = 5,
    kIf = 6,
    kWait = 7,
    kEnd = 8,
};

enum VariableScope : int {
    kLocalScope = 1,
    kGlobalScope = 2,
};

}  // namespace nsBasicPlugin
