/*
 * Checks the value behaviour of the backlog Record: a new one has empty Text, Name and Strings; a
 * copy or copy assignment equals its source yet shares nothing with it; a move is noexcept, hands
 * over the source's buffers and leaves the source empty; and Clear empties all three fields.
 * Sample builds a record with one-token text and name and two strings.
 */
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

#include "foundation/Record.h"

using namespace nsTovrelLib;
using nsTovrelLib::nsTextManager::Record;

namespace {

// The all-ones 32-bit value, passed as the extra arguments of every push_back here, as DrawRig's
// helpers also pass it.
constexpr unsigned kNoLimit = 4294967295u;

TextTokenSection Section(const char* Chars) {
    TextToken Token;
    Token.Text = Chars;
    Token.Width = 24;
    Token.Height = 24;
    TextTokenLine Line;
    Line.push_back(Token, kNoLimit);
    TextTokenSection S;
    S.push_back(Line, kNoLimit, kNoLimit);
    return S;
}

// Compares the sizes, then each pair in order, so the same strings in another order count as
// different.
bool SameStrings(const vector_mystr& A, const vector_mystr& B) {
    if (A.size() != B.size()) return false;
    for (unsigned i = 0; i < A.size(); ++i)
        if (A.at(i) != B.at(i)) return false;
    return true;
}

Record Sample() {
    Record R;
    R.Text = Section("こんにちは");
    R.Name = Section("名前");
    R.Strings.push_back(mystr("voice01.ogg"));
    R.Strings.push_back(mystr("extra"));
    return R;
}

}  // namespace

TEST(BacklogRecord, NewRecordIsEmpty) {
    Record R;
    EXPECT_TRUE(R.Text.empty());
    EXPECT_TRUE(R.Name.empty());
    EXPECT_TRUE(R.Strings.empty());
}

TEST(BacklogRecord, CopiesAreEqualAndIndependent) {
    const Record Source = Sample();
    Record Copy(Source);
    EXPECT_TRUE(Copy.Text == Source.Text);
    EXPECT_TRUE(Copy.Name == Source.Name);
    EXPECT_TRUE(SameStrings(Copy.Strings, Source.Strings));

    // Changing the copy's first token, its name and its second string must leave the source equal
    // to freshly built sections, which shows no line or string is shared.
    Copy.Text.at(0).at(0).Text = "さようなら";
    Copy.Name.clear();
    Copy.Strings.at(1) = "changed";
    EXPECT_TRUE(Source.Text == Section("こんにちは"));
    EXPECT_TRUE(Source.Name == Section("名前"));
    EXPECT_TRUE(Source.Strings.at(1) == "extra");

    Record Assigned;
    Assigned = Source;
    EXPECT_TRUE(Assigned.Text == Source.Text);
    EXPECT_TRUE(SameStrings(Assigned.Strings, Source.Strings));
    // Self-assignment must keep every field.
    Assigned = Assigned;
    EXPECT_TRUE(Assigned.Name == Source.Name);
    EXPECT_TRUE(SameStrings(Assigned.Strings, Source.Strings));
}

TEST(BacklogRecord, AMoveTakesTheTextsAndLeavesAnEmptyRecord) {
    static_assert(std::is_nothrow_move_constructible_v<Record> && std::is_nothrow_move_assignable_v<Record>);
    Record Source = Sample();
    // The line buffer and the first string's data pointer are taken before the move; finding them
    // in Taken shows the move handed over storage rather than copying it.
    void* const Lines = Source.Text.m_Items;
    const char* const Voice = Source.Strings.at(0).c_str();
    Record Taken(std::move(Source));
    EXPECT_EQ(static_cast<void*>(Taken.Text.m_Items), Lines);
    EXPECT_EQ(Taken.Strings.at(0).c_str(), Voice);
    EXPECT_TRUE(Taken.Name == Section("名前"));
    EXPECT_TRUE(Source.Text.empty());
    EXPECT_TRUE(Source.Name.empty());
    EXPECT_TRUE(Source.Strings.empty());

    Record Assigned = Sample();
    Assigned = std::move(Taken);
    EXPECT_EQ(Assigned.Strings.at(0).c_str(), Voice);
    EXPECT_TRUE(Taken.Strings.empty());
    Taken = Assigned;
    EXPECT_TRUE(SameStrings(Taken.Strings, Assigned.Strings));
    // A copy assignment must give Taken its own string storage, so its data pointer differs from
    // the moved one.
    EXPECT_NE(Taken.Strings.at(0).c_str(), Voice);
}

TEST(BacklogRecord, ClearEmptiesAllThreeFields) {
    Record R = Sample();
    R.Clear();
    EXPECT_TRUE(R.Text.empty());
    EXPECT_TRUE(R.Name.empty());
    EXPECT_TRUE(R.Strings.empty());
}
