target_link_libraries(d3d_tests PRIVATE lumbrel2_core)
# Ogg Vorbis fixtures are encoded by the tests themselves.
pkg_check_modules(D3D_TEST_VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
target_link_libraries(d3d_tests PRIVATE PkgConfig::D3D_TEST_VORBISENC)
