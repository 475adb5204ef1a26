# Picture fixtures are made with libjpeg.
pkg_check_modules(KIT_TEST_JPEG REQUIRED IMPORTED_TARGET libjpeg)
target_link_libraries(kit_tests PRIVATE tovrel_kit PkgConfig::KIT_TEST_JPEG)
