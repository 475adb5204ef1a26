target_link_libraries(d3d_tests PRIVATE tovrel_dx tovrel_win32_gui)
if(TARGET lumbrel2_core)
  target_link_libraries(d3d_tests PRIVATE lumbrel2_core)
endif()
