# The desktop player's pieces and the player itself, run as a process from
# the programs' folder with its plug-ins.
target_link_libraries(lumbrel_tests PRIVATE lumbrel_core)
target_compile_definitions(lumbrel_tests PRIVATE TOVREL_PROGRAM_DIR="${TOVREL_PROGRAM_DIR}")

# The player built from the same shell, driven by a script on SDL's dummy
# drivers. It lives beside the plug-ins, which it loads from its folder.
file(GLOB headless_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/headless/*.cpp)
add_executable(Lumbrel_d_headless ${headless_sources})
tovrel_add_host(Lumbrel_d_headless)
target_link_libraries(Lumbrel_d_headless PRIVATE lumbrel_core)
set_target_properties(Lumbrel_d_headless PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TOVREL_PROGRAM_DIR})
add_dependencies(lumbrel_tests basic Lumbrel_d_headless)

# The shipped player on a virtual X display (skipped without the X tools).
add_test(NAME desktop_xvfb_smoke
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/xvfb_smoke.sh $<TARGET_FILE:Lumbrel_d> $<TARGET_FILE:Tansket_d>
          ${CMAKE_BINARY_DIR}/samples/first ${TOVREL_XCLOSE})
set_tests_properties(desktop_xvfb_smoke PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900 LABELS xvfb)
# Picture fixtures are made with libjpeg.
pkg_check_modules(LUMBREL_TEST_JPEG REQUIRED IMPORTED_TARGET libjpeg)
target_link_libraries(lumbrel_tests PRIVATE PkgConfig::LUMBREL_TEST_JPEG)

# Full screen from the settings and back, with and without a window manager.
foreach(wm none openbox)
  add_test(NAME desktop_xvfb_full_screen_${wm}
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/support/xvfb_full_screen.sh $<TARGET_FILE:Lumbrel_d>
            $<TARGET_FILE:Tansket_d> ${CMAKE_BINARY_DIR}/samples/first Lumbrel ${wm})
  set_tests_properties(desktop_xvfb_full_screen_${wm} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900 LABELS xvfb)
endforeach()

# A window that another client destroys, or a connection the server cuts,
# closes as a confirmed close does; Alt+F4 asks as the close box does.
add_test(NAME desktop_xvfb_window_loss
  COMMAND bash ${PROJECT_SOURCE_DIR}/tests/support/xvfb_window_loss.sh $<TARGET_FILE:Lumbrel_d>
          $<TARGET_FILE:Tansket_d> ${CMAKE_BINARY_DIR}/samples/first Lumbrel 3 CmdList.log)
set_tests_properties(desktop_xvfb_window_loss PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900 LABELS xvfb)
add_test(NAME desktop_xvfb_alt_f4
  COMMAND bash ${PROJECT_SOURCE_DIR}/tests/support/xvfb_alt_f4.sh $<TARGET_FILE:Lumbrel_d>
          $<TARGET_FILE:Tansket_d> ${CMAKE_BINARY_DIR}/samples/first Lumbrel)
set_tests_properties(desktop_xvfb_alt_f4 PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900 LABELS xvfb)
# Sound fixtures: Ogg Vorbis encoded by the tests, MP3 encoded with
# libmp3lame and decoded with libmpg123 for reference.
pkg_check_modules(LUMBREL_TEST_SOUNDS REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg libmpg123)
find_library(LUMBREL_TEST_MP3LAME mp3lame REQUIRED)
target_link_libraries(lumbrel_tests PRIVATE PkgConfig::LUMBREL_TEST_SOUNDS ${LUMBREL_TEST_MP3LAME})
