# The tools run as processes from the programs' folder, with its plug-ins.
target_compile_definitions(tools_tests PRIVATE TOVREL_PROGRAM_DIR="${TOVREL_PROGRAM_DIR}")
add_dependencies(tools_tests basic Tansket_d Orrendu tovrel_objwrite)
# The literal rewriter of the fuzz build.
target_sources(tools_tests PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/tools/Cp932Literals.cpp)
target_include_directories(tools_tests PRIVATE ${PROJECT_SOURCE_DIR}/fuzz)
