# The sample game's generated pictures and sounds, and its objects linked.
pkg_check_modules(SAMPLES_SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
target_link_libraries(samples_tests PRIVATE PkgConfig::SDL2 PkgConfig::SAMPLES_SDL2_IMAGE)
target_compile_definitions(samples_tests PRIVATE TOVREL_PROGRAM_DIR="${TOVREL_PROGRAM_DIR}"
                                                 TOVREL_SAMPLE_DIR="${CMAKE_BINARY_DIR}/samples/first")
add_dependencies(samples_tests sample_assets sample Tansket_d basic)
