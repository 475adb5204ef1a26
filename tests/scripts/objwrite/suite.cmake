# The object writer runs as a process from the programs' folder, with its plug-ins.
target_compile_definitions(objwrite_tests PRIVATE TOVREL_PROGRAM_DIR="${TOVREL_PROGRAM_DIR}")
add_dependencies(objwrite_tests basic tovrel_objwrite)
