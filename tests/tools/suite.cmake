# The tools run as processes from the programs' folder, with its plug-ins.
target_compile_definitions(tools_tests PRIVATE TOVREL_PROGRAM_DIR="${TOVREL_PROGRAM_DIR}")
add_dependencies(tools_tests basic Tansket_d Orrendu tovrel_objwrite)
