# The Direct3D 9 player's pieces, and the player itself run as a process in
# a fresh game folder, with a copy of the program and the plug-ins beside it
# (it loads them from its folder).
target_link_libraries(lumbrel2_tests PRIVATE tovrel_dx tovrel_win32_gui lumbrel2_core)
# Ogg Vorbis fixtures are encoded by the tests themselves.
pkg_check_modules(LUMBREL2_TEST_VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
target_link_libraries(lumbrel2_tests PRIVATE PkgConfig::LUMBREL2_TEST_VORBISENC)
# Picture fixtures and the hostile pictures are made with libjpeg and SDL_image.
pkg_check_modules(LUMBREL2_TEST_PICTURES REQUIRED IMPORTED_TARGET sdl2 SDL2_image libjpeg)
target_link_libraries(lumbrel2_tests PRIVATE PkgConfig::LUMBREL2_TEST_PICTURES)
# Pages of message text come from the basic plug-in of the programs' folder.
target_compile_definitions(lumbrel2_tests PRIVATE TOVREL_PROGRAM_DIR="${TOVREL_PROGRAM_DIR}")
add_dependencies(lumbrel2_tests basic)
add_dependencies(lumbrel2_tests Lumbrel2)
# The shipped player on a virtual X display (skipped without the X tools).
add_test(NAME lumbrel2_xvfb_smoke
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/xvfb_smoke.sh $<TARGET_FILE:Lumbrel2> $<TARGET_FILE:Tansket_d>
          ${CMAKE_BINARY_DIR}/samples/first)
set_tests_properties(lumbrel2_xvfb_smoke PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900 LABELS xvfb)
# The same on a machine without a sound device.
add_test(NAME lumbrel2_xvfb_no_sound
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/xvfb_no_sound.sh $<TARGET_FILE:Lumbrel2> $<TARGET_FILE:Tansket_d>
          ${CMAKE_BINARY_DIR}/samples/first)
set_tests_properties(lumbrel2_xvfb_no_sound PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900 LABELS xvfb)
# Full screen from the settings and back, with and without a window manager.
foreach(wm none openbox)
  add_test(NAME lumbrel2_xvfb_full_screen_${wm}
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/support/xvfb_full_screen.sh $<TARGET_FILE:Lumbrel2>
            $<TARGET_FILE:Tansket_d> ${CMAKE_BINARY_DIR}/samples/first Lumbrel2 ${wm})
  set_tests_properties(lumbrel2_xvfb_full_screen_${wm} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900 LABELS xvfb)
endforeach()
# A window that another client destroys, or a connection the server
# cuts, closes as a confirmed close does.
add_test(NAME lumbrel2_xvfb_window_loss
  COMMAND bash ${PROJECT_SOURCE_DIR}/tests/support/xvfb_window_loss.sh $<TARGET_FILE:Lumbrel2>
          $<TARGET_FILE:Tansket_d> ${CMAKE_BINARY_DIR}/samples/first Lumbrel2 3)
set_tests_properties(lumbrel2_xvfb_window_loss PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900 LABELS xvfb)
# The layer test reads the player's sources.
target_compile_definitions(lumbrel2_tests PRIVATE TOVREL_LUMBREL2_DIR="${PROJECT_SOURCE_DIR}/Lumbrel2")
# The player with its sound or its input made to fail as it starts.
add_executable(Lumbrel2_failing ${CMAKE_CURRENT_LIST_DIR}/failing/failing_main.cpp)
tovrel_add_host(Lumbrel2_failing)
target_link_libraries(Lumbrel2_failing PRIVATE lumbrel2_core)
set_target_properties(Lumbrel2_failing PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TOVREL_PROGRAM_DIR})
add_dependencies(lumbrel2_tests Lumbrel2_failing)
