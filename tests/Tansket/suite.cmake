# The linker runs as a process from the programs' folder, with its plug-ins;
# the printer shows what it linked.
target_compile_definitions(tansket_tests PRIVATE TOVREL_PROGRAM_DIR="${TOVREL_PROGRAM_DIR}")
add_dependencies(tansket_tests basic Tansket_d Orrendu)
