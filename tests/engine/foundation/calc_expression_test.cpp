/*
 * Tests CalcExpression, which evaluates a postfix list of tokens and returns an int. The helpers
 * build single tokens and copy them into an Expression. The fixture's Calc evaluates that list
 * against its own FakeNovelEngine, so names are looked up in that engine's local and global
 * variable heaps. The tests cover operator results, wraparound on overflow, lookup order and
 * leaving the input as it was. They also cover faults, which end the process with EXIT_FAILURE and
 * a message that EXPECT_EXIT matches as a regular expression.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/CalcExpression.h"
#include "foundation/Expression.h"
#include "support/FakeNovelEngine.h"
#include "support/ReportRecorder.h"

using nsTovrelLib::Expression;
using nsTovrelLib::Token;

namespace {

// A compact token description: N(5) a number, Op(3) an operator, Sym("x") a name.
Token N(int Value) {
    Token T;
    T.Type = 0;
    T.Value = Value;
    return T;
}
Token Op(int SubType) {
    Token T;
    T.Type = 3;
    T.SubType = SubType;
    return T;
}
Token Sym(const char* Name) {
    Token T;
    T.Type = 4;
    T.Name = Name;
    return T;
}
// Sets only Type, so a test can reach the fault for a token type the evaluator does not handle.
Token Kind(int Type) {
    Token T;
    T.Type = Type;
    return T;
}

Expression Make(const std::vector<Token>& Tokens) {
    Expression E;
    for (const Token& T : Tokens) E.push_back(T);
    return E;
}

class CalcExpressionTest : public testing::Test {
protected:
    // Engine is a fixture member, so it outlives the call and any variables set on its heaps stay
    // visible to CalcExpression.
    int Calc(const std::vector<Token>& Tokens) {
        Expression E = Make(Tokens);
        return CalcExpression(&E, &Engine);
    }
    tovrel_test::FakeNovelEngine Engine;
};

}  // namespace

// A binary operator reads its left operand from the value pushed first: 7, 2, Op(3) gives 5, not
// -5. Op(4) on -7 and 2 gives -3, so it truncates toward zero. Op(6) takes the sign of its left
// operand (-7 and 2 give -1; 7 and -2 give 1). The last case folds inner values first: 2 and 3
// under Op(5) give 6, then 1 and 6 under Op(1) give 7.
TEST_F(CalcExpressionTest, OperatorsTakeASecondFromTopAndBOnTop) {
    struct Case {
        std::vector<Token> Tokens;
        int Expected;
    } Cases[] = {
        {{N(7)}, 7},
        {{N(7), N(2), Op(1)}, 9},
        {{N(7), Op(2)}, -7},
        {{N(7), N(2), Op(3)}, 5},
        {{N(-7), N(2), Op(4)}, -3},
        {{N(7), N(-3), Op(5)}, -21},
        {{N(-7), N(2), Op(6)}, -1},
        {{N(7), N(-2), Op(6)}, 1},
        {{N(12), N(3), Op(7)}, 15},
        {{N(12), N(10), Op(8)}, 8},
        {{N(12), N(10), Op(9)}, 6},
        {{N(0), Op(10)}, -1},
        {{N(0), Op(11)}, 1},
        {{N(5), Op(11)}, 0},
        {{N(0), N(3), Op(14)}, 1},
        {{N(0), N(0), Op(14)}, 0},
        {{N(2), N(3), Op(15)}, 1},
        {{N(2), N(0), Op(15)}, 0},
        {{N(3), N(3), Op(16)}, 1},
        {{N(7), N(2), Op(17)}, 1},
        {{N(7), N(2), Op(18)}, 0},
        {{N(7), N(2), Op(19)}, 1},
        {{N(2), N(2), Op(20)}, 1},
        {{N(7), N(2), Op(21)}, 0},
        {{N(5), N(6), Op(0), Op(1)}, 11},
        {{N(1), N(2), N(3), Op(5), Op(1)}, 7},
    };
    for (const Case& C : Cases) EXPECT_EQ(Calc(C.Tokens), C.Expected);
}

// Results wrap modulo 2^32 instead of trapping. INT_MAX plus 1 gives INT_MIN, and 0x10000 times
// 0x10000 is 2^32, which wraps to 0. INT_MIN with -1 gives INT_MIN under Op(4) and 0 under Op(6);
// both cases are undefined for plain int arithmetic.
TEST_F(CalcExpressionTest, ArithmeticWrapsAround) {
    EXPECT_EQ(Calc({N(INT_MAX), N(1), Op(1)}), INT_MIN);
    EXPECT_EQ(Calc({N(INT_MIN), N(1), Op(3)}), INT_MAX);
    EXPECT_EQ(Calc({N(INT_MIN), Op(2)}), INT_MIN);
    EXPECT_EQ(Calc({N(0x10000), N(0x10000), Op(5)}), 0);
    EXPECT_EQ(Calc({N(INT_MIN), N(-1), Op(4)}), INT_MIN);
    EXPECT_EQ(Calc({N(INT_MIN), N(-1), Op(6)}), 0);
}

// The name in both heaps yields the local 1, and 30 (global) minus 1 (local) gives 29.
TEST_F(CalcExpressionTest, SymbolsTakeTheLocalValueFirst) {
    Engine.LocalVariableHeap().Set("both", 1);
    Engine.GlobalVariableHeap().Set("both", 2);
    Engine.GlobalVariableHeap().Set("global", 30);
    EXPECT_EQ(Calc({Sym("both")}), 1);
    EXPECT_EQ(Calc({Sym("global"), Sym("both"), Op(3)}), 29);
}

// Size and the operator token at position 2 are compared after evaluation to show the list was
// only read.
TEST_F(CalcExpressionTest, InputIsLeftUntouched) {
    Expression E = Make({N(7), N(2), Op(3)});
    const Expression Before = E;
    EXPECT_EQ(CalcExpression(&E, &Engine), 5);
    EXPECT_EQ(E.size(), Before.size());
    EXPECT_EQ(E.at(2).SubType, 3);
}

// Each case runs in a child process. Because the text is a regex, the parentheses in the at()
// cases are escaped. When an operator lacks operands, the fault comes from Expression::at, not
// from the evaluator's own message. An empty list, or values left over, gives the same text as a
// bad expression. Subtypes 12, 13, 22 and -1 are rejected with the subtype printed.
TEST_F(CalcExpressionTest, FaultsEndTheProgramWithTheirText) {
    struct Case {
        std::vector<Token> Tokens;
        const char* Text;
    } Cases[] = {
        {{}, U8("不正な式です！")},
        {{N(1), N(2)}, U8("不正な式です！")},
        {{N(5), N(6), Op(0)}, U8("不正な式です！")},
        {{N(1), N(0), Op(4)}, U8("0除算です！")},
        {{N(1), N(0), Op(6)}, U8("0除算です！")},
        {{N(1), N(2), Op(12)}, U8("存在しない演算子です！（SubType = 12）")},
        {{N(1), N(2), Op(13)}, U8("存在しない演算子です！（SubType = 13）")},
        {{N(1), N(2), Op(22)}, U8("存在しない演算子です！（SubType = 22）")},
        {{N(1), N(2), Op(-1)}, U8("存在しない演算子です！（SubType = -1）")},
        {{Kind(5)}, U8("不正なトークンです！（Type = 5）")},
        {{Sym("missing")}, U8("missingは計算不可能なシンボルか存在しません！")},
        {{N(1), Op(1)}, "Expression::at\\(unsigned int Num\\)"},
        {{Op(2)}, "Expression::at\\(unsigned int Num\\)"},
    };
    for (const Case& C : Cases) {
        EXPECT_EXIT(Calc(C.Tokens), testing::ExitedWithCode(EXIT_FAILURE), C.Text) << C.Text;
    }
}

// A null Expression pointer gives the same fault as an empty list.
TEST_F(CalcExpressionTest, NullExpressionIsAnEmptyOne) {
    EXPECT_EXIT(CalcExpression(nullptr, &Engine), testing::ExitedWithCode(EXIT_FAILURE), U8("不正な式です！"));
}
