# One static library per source folder. Sources are picked up from the folder
# itself, so adding a type is adding its .h/.cpp pair.
function(quillet_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# Every *_test.cpp of a test folder becomes its own binary and ctest entry, so
# tests of one file never share a process, a HOME or a display.
#   MAIN plain: no Qt application object; MAIN qt: a QApplication on the
#   offscreen platform unless QT_QPA_PLATFORM is set.
function(quillet_tests folder)
  cmake_parse_arguments(ARG "" "MAIN;TIMEOUT" "LIBS" ${ARGN})
  if(NOT ARG_MAIN)
    set(ARG_MAIN plain)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_support.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*_support.h)
  foreach(test ${tests})
    get_filename_component(stem ${test} NAME_WE)
    set(target test_${folder}_${stem})
    add_executable(${target} ${test} ${helpers})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} quillet_test_main_${ARG_MAIN} GTest::gmock)
    add_test(NAME ${folder}/${stem} COMMAND ${target})
    set_tests_properties(${folder}/${stem} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    # Tests that start X servers of their own run one at a time: their timing
    # (grabs, window managers, focus) does not hold up when a dozen servers
    # start together.
    file(READ ${test} source)
    string(REGEX MATCH "PrivateDisplay|\"Xvfb\"|\"Xorg\"" startsXServer "${source}")
    if(startsXServer)
      set_tests_properties(${folder}/${stem} PROPERTIES RESOURCE_LOCK x-server)
    endif()
  endforeach()
endfunction()
