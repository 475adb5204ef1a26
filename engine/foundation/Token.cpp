#include "Token.h"

namespace nsTovrelLib {

// The constructor and Reset both leave the three codes at -1 and Value at 0.
Token::Token() : Type(-1), SubType(-1), Aux(-1), Value(0) {}

void Token::Reset() {
    Type = -1;
    SubType = -1;
    Aux = -1;
    Value = 0;
    Name.assign("");
    Nested.clear();
}

}  // namespace nsTovrelLib
