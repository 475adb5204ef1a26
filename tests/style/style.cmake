# Checks that the tree's own files keep to the project's style, over every
# file of their kind; they build nothing and need no display.
add_test(NAME style_shellcheck COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/shellcheck.sh ${PROJECT_SOURCE_DIR})
set_tests_properties(style_shellcheck PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS style)
add_test(NAME style_clang_format COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/clang_format.sh ${PROJECT_SOURCE_DIR})
set_tests_properties(style_clang_format PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS style)
