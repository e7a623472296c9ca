# Test helpers: every suite is a GoogleTest program registered with CTest, non-interactive, with a timeout.
find_package(GTest REQUIRED)
include(GoogleTest)

# lu_add_gtest(NAME name SOURCES ... LIBS ... [ENV var=value ...] [TIMEOUT seconds])
function(lu_add_gtest)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  lu_target_defaults(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE LU_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                             LU_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # The headless defaults: no display, no audio device; a test may override either.
  set(env "EGL_PLATFORM=surfaceless" "ALSOFT_DRIVERS=null" "SDL_AUDIODRIVER=dummy" ${T_ENV})
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${env}")
endfunction()
