# Helpers shared by the programs, the plug-ins and the tests.

# A program (or test executable) that hosts plug-ins: it links the whole engine
# and exports every host function and engine symbol under its plain name.
function(tovrel_add_host target)
  target_link_libraries(${target} PRIVATE tovrel_engine tovrel_win32)
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  # Its message boxes are shown by the helper beside it.
  add_dependencies(${target} tovrel_msgbox)
endfunction()

# A plug-in library: a MODULE that resolves the engine from its host at load
# time and links no engine code. OUTPUT_DIR is the folder it is built into.
function(tovrel_add_plugin target)
  cmake_parse_arguments(P "" "OUTPUT_DIR;OUTPUT_NAME" "SOURCES" ${ARGN})
  add_library(${target} MODULE ${P_SOURCES})
  target_include_directories(${target} PRIVATE
    ${PROJECT_SOURCE_DIR}/engine ${PROJECT_SOURCE_DIR}/platform ${PROJECT_SOURCE_DIR}/plugins)
  target_compile_options(${target} PRIVATE -fvisibility=hidden -fvisibility-inlines-hidden)
  set_target_properties(${target} PROPERTIES PREFIX "")
  if(P_OUTPUT_NAME)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${P_OUTPUT_NAME})
  endif()
  if(P_OUTPUT_DIR)
    set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${P_OUTPUT_DIR})
  endif()
endfunction()

# One GoogleTest executable of every *_test.cpp in a folder of tests/.
function(tovrel_add_test_suite name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  add_executable(${name} ${sources})
  tovrel_add_host(${name})
  target_link_libraries(${name} PRIVATE tovrel_test_support GTest::gtest GTest::gtest_main)
  # The time-outs only bound a hang: a case takes seconds on an idle machine,
  # minutes on one many times over-committed.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 300 PROPERTIES TIMEOUT 900)
  # Each case above runs in a process of its own; here all run in one, in
  # three new orders each time (each seed is printed), so that state one case
  # leaves behind for another shows.
  add_test(NAME ${name}.whole_shuffled COMMAND ${name} --gtest_shuffle --gtest_repeat=3)
  set_tests_properties(${name}.whole_shuffled PROPERTIES TIMEOUT 2400)
endfunction()
