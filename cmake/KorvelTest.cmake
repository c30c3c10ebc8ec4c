# korvel_add_test(<name> SOURCES <files...> [LIBS <targets...>] [CORE])
# Adds a QtTest executable run by CTest on the offscreen platform. Each test
# gets its own configuration and runtime folders inside the build tree, so no
# test ever reads or writes the user's real settings. A CORE suite links only
# the window-free core and runs with a QCoreApplication (tests/testenv.h), so
# it proves the code it tests needs no widgets.
function(korvel_add_test name)
  cmake_parse_arguments(ARG "CORE" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_CORE)
    target_link_libraries(${name} PRIVATE korvel_core Qt6::Test ${ARG_LIBS})
    target_compile_definitions(${name} PRIVATE KORVEL_TEST_CORE)
  else()
    target_link_libraries(${name} PRIVATE korvel_gui Qt6::Test ${ARG_LIBS})
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  set(home ${CMAKE_CURRENT_BINARY_DIR}/home/${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT 120
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KORVEL_TEST_HOME=${home};LC_ALL=C.UTF-8")
endfunction()
