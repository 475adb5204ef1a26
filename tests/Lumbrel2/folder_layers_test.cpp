// The Direct3D 9 player's folders include one way: the file readers below
// the graphics, sound and input devices, which know nothing of each other,
// and the framework's back-ends above them all.
#include <gtest/gtest.h>

#include <vector>

#include "support/IncludeLayers.h"

namespace {

using tovrel_test::FolderRule;

TEST(Lumbrel2Layers, EachFolderIncludesOnlyTheFoldersBelowIt) {
    const std::vector<FolderRule> Rules = {
        {"files", {"graphics/", "sound/", "input/", "framework/"}},
        {"graphics", {"sound/", "input/", "framework/"}},
        {"sound", {"graphics/", "input/", "framework/"}},
        {"input", {"graphics/", "sound/", "framework/"}},
    };
    tovrel_test::ExpectFoldersKeepTheirRules(TOVREL_LUMBREL2_DIR, Rules);
}

}  // namespace
