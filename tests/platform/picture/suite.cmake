# The picture decoding both players share; fixtures are made with libjpeg.
pkg_check_modules(PICTURE_TEST_JPEG REQUIRED IMPORTED_TARGET libjpeg)
target_link_libraries(picture_tests PRIVATE tovrel_picture PkgConfig::PICTURE_TEST_JPEG)
