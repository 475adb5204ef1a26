# The desktop player's pieces and the player itself, run as a process from
# the programs' folder with its plug-ins.
target_link_libraries(desktop_tests PRIVATE lumbrel_core)
target_compile_definitions(desktop_tests PRIVATE TOVREL_PROGRAM_DIR="${TOVREL_PROGRAM_DIR}")
add_dependencies(desktop_tests basic)
