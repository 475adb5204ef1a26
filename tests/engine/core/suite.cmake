# The file tests load the basic plug-in from the programs' folder.
target_compile_definitions(core_tests PRIVATE TOVREL_PROGRAM_DIR="${TOVREL_PROGRAM_DIR}")
add_dependencies(core_tests basic)
# The layer test reads the engine's sources.
target_compile_definitions(core_tests PRIVATE TOVREL_ENGINE_DIR="${PROJECT_SOURCE_DIR}/engine")
