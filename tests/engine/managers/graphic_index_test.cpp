#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <map>
#include <string>

#include "managers/GraphicIndex.h"

using nsTovrelLib::nsDrawManager::GraphicIndex;

namespace {

// Built by append: g++ 12 warns falsely about a literal + std::to_string.
std::string Named(const char* Prefix, uint32_t Number) { return std::string(Prefix).append(std::to_string(Number)); }

// Names put in and taken out at random, from a few at a time up to
// thousands, against a plain map: every answer of the index must agree with
// it, so removals in the middle of a probe run, runs that wrap round the
// end of the table and growth all keep every name findable.
TEST(GraphicIndex, AgreesWithAPlainMapThroughGrowthAndRemovals) {
    for (const int Names : {10, 300, 5000}) {
        SCOPED_TRACE(Names);
        std::list<std::string> List;
        GraphicIndex Index;
        std::map<std::string, GraphicIndex::Position> Model;
        uint32_t Seed = 2024;
        auto Next = [&Seed](uint32_t Range) {
            Seed = Seed * 1103515245u + 12345u;
            return (Seed >> 8) % Range;
        };
        for (int Step = 0; Step < 20 * Names; ++Step) {
            const std::string Name = Named("p", Next(Names));
            const auto Known = Model.find(Name);
            // Filling up in the first half, emptying in the second.
            const bool Filling = Step < 10 * Names;
            if (Next(4) < (Filling ? 3u : 1u)) {
                if (Known != Model.end()) continue;
                const GraphicIndex::Position At = List.insert(List.end(), Name);
                Index.Insert(At);
                Model.emplace(Name, At);
            } else {
                GraphicIndex::Position At;
                ASSERT_EQ(Index.Take(Name, &At), Known != Model.end()) << Name;
                if (Known == Model.end()) continue;
                EXPECT_EQ(At, Known->second) << Name;
                List.erase(At);
                Model.erase(Known);
            }
            ASSERT_EQ(Index.Size(), Model.size());
            if (Step % 97 == 0) {
                for (int i = 0; i < Names; ++i) {
                    const std::string Probe = Named("p", i);
                    const GraphicIndex::Position* Found = Index.Find(Probe);
                    const auto Expected = Model.find(Probe);
                    ASSERT_EQ(Found != nullptr, Expected != Model.end()) << Probe << " at step " << Step;
                    if (Found) {
                        EXPECT_EQ(*Found, Expected->second) << Probe;
                    }
                }
            }
        }
    }
}

TEST(GraphicIndex, EmptiedIndexTakesNamesAgain) {
    std::list<std::string> List;
    GraphicIndex Index;
    for (int Round = 0; Round < 3; ++Round) {
        for (int i = 0; i < 100; ++i) Index.Insert(List.insert(List.end(), Named("n", i)));
        EXPECT_EQ(Index.Size(), 100u);
        for (int i = 0; i < 100; ++i) {
            GraphicIndex::Position At;
            ASSERT_TRUE(Index.Take(Named("n", i), &At));
            EXPECT_EQ(*At, Named("n", i));
            List.erase(At);
        }
        EXPECT_EQ(Index.Size(), 0u);
        EXPECT_EQ(Index.Find("n0"), nullptr);
        GraphicIndex::Position Unused;
        EXPECT_FALSE(Index.Take("n0", &Unused));
    }
    EXPECT_EQ(Index.Find(""), nullptr);
}

}  // namespace
