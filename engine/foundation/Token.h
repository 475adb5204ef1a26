// One operand or operator of an expression.
#pragma once
#include <cstdint>

#include "Expression.h"
#include "mystr.h"

namespace nsTovrelLib {

struct Token {
    // A new token is in the reset state.
    Token();
    void Reset();

    int32_t Type;       // 0 number, 3 operator, 4 symbol name; -1 unset
    int32_t SubType;    // operator code of an operator; -1 unset
    int32_t Aux;        // carried along only; -1 unset
    int32_t Value;      // the number of a number token
    mystr Name;         // symbol name, or the printed form of the token
    Expression Nested;  // carried along only
};

static_assert(offsetof(Token, Type) == 0);
static_assert(offsetof(Token, SubType) == 4);
static_assert(offsetof(Token, Aux) == 8);
static_assert(offsetof(Token, Value) == 12);
static_assert(offsetof(Token, Name) == 16);
static_assert(offsetof(Token, Nested) == 16 + sizeof(mystr));

}  // namespace nsTovrelLib
