# The file tests load the basic plug-in from the programs' folder.
target_compile_definitions(core_tests PRIVATE TOVREL_PROGRAM_DIR="${TOVREL_PROGRAM_DIR}")
add_dependencies(core_tests basic)
