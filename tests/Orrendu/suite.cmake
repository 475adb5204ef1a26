# The printer runs as a process from the programs' folder, with its plug-ins.
target_compile_definitions(orrendu_tests PRIVATE TOVREL_PROGRAM_DIR="${TOVREL_PROGRAM_DIR}")
add_dependencies(orrendu_tests basic Orrendu)
