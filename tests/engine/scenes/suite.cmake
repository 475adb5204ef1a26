# The scene tests play scenarios of the basic plug-in from the programs' folder.
target_compile_definitions(scenes_tests PRIVATE TOVREL_PROGRAM_DIR="${TOVREL_PROGRAM_DIR}")
add_dependencies(scenes_tests basic)
