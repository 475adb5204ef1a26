// The engine's folders include downward only, and the engine includes none
// of the libraries that the players' layers wrap.
#include <gtest/gtest.h>

#include <vector>

#include "support/IncludeLayers.h"

namespace {

using tovrel_test::FolderRule;

TEST(EngineLayers, NoFolderIncludesOneAboveItOrALibraryTheLayersWrap) {
    const std::vector<FolderRule> Rules = {
        {"foundation", {"managers/", "core/", "scenes/"}},
        {"managers", {"core/", "scenes/"}},
        {"core", {"scenes/"}},
        {"",
         {"SDL", "ft2build.h", "freetype", "fontconfig", "pixman", "jpeglib.h", "kit/", "sdl/", "d3d9/", "dsound/",
          "dinput/", "win32/gui/", "picture/"}},
    };
    tovrel_test::ExpectFoldersKeepTheirRules(TOVREL_ENGINE_DIR, Rules);
}

}  // namespace
