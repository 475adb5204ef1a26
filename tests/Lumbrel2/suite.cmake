target_link_libraries(d3d_tests PRIVATE tovrel_dx tovrel_win32_gui)
if(TARGET lumbrel2_core)
  target_link_libraries(d3d_tests PRIVATE lumbrel2_core)
endif()
# Ogg Vorbis fixtures are encoded by the tests themselves.
pkg_check_modules(D3D_TEST_VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
target_link_libraries(d3d_tests PRIVATE PkgConfig::D3D_TEST_VORBISENC)
# Picture fixtures are made with libjpeg.
pkg_check_modules(D3D_TEST_JPEG REQUIRED IMPORTED_TARGET libjpeg)
target_link_libraries(d3d_tests PRIVATE PkgConfig::D3D_TEST_JPEG)
# Pages of message text come from the basic plug-in of the programs' folder.
target_compile_definitions(d3d_tests PRIVATE TOVREL_PROGRAM_DIR="${TOVREL_PROGRAM_DIR}")
add_dependencies(d3d_tests basic)
