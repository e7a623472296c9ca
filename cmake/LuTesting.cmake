# Test helpers: every suite is a GoogleTest program registered with CTest, non-interactive, with a timeout.
find_package(GTest REQUIRED)
include(GoogleTest)

# The shared main(): headless defaults for display and audio, then GoogleTest.
add_library(lu_test_main STATIC ${CMAKE_CURRENT_LIST_DIR}/test_support/test_main.cpp)
target_link_libraries(lu_test_main PUBLIC GTest::gtest GTest::gmock)

# lu_add_gtest(NAME name SOURCES ... LIBS ... [ENV var=value ...] [TIMEOUT seconds])
# ENV values are defaults set by the test program itself unless the caller's environment has them.
function(lu_add_gtest)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  lu_target_defaults(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} lu_test_main)
  string(REPLACE ";" "\\037" env_text "${T_ENV}")
  target_compile_definitions(${T_NAME} PRIVATE LU_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                             LU_BINARY_DIR="${CMAKE_BINARY_DIR}" LU_TEST_ENV="${env_text}")
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT ${T_TIMEOUT})
endfunction()
