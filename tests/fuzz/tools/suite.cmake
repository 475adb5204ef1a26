# The literal rewriter of the fuzz build.
target_sources(tools_tests PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/tools/Cp932Literals.cpp)
target_include_directories(tools_tests PRIVATE ${PROJECT_SOURCE_DIR}/fuzz)
