# The play target is looked up in the build graph that Ninja reads.
if(CMAKE_GENERATOR STREQUAL "Ninja")
  target_compile_definitions(play_tests PRIVATE TOVREL_NINJA="${CMAKE_MAKE_PROGRAM}"
                                                TOVREL_BUILD_DIR="${CMAKE_BINARY_DIR}")
endif()
