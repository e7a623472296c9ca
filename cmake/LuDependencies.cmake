# Finds the system libraries the subsystems use; every one comes from Debian's packages
# (scripts/setup.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(Freetype REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

# ALGLIB ships headers under /usr/include/libalglib and a shared library without a pkg-config file.
find_path(ALGLIB_INCLUDE_DIR interpolation.h PATH_SUFFIXES libalglib alglib REQUIRED)
find_library(ALGLIB_LIBRARY NAMES alglib REQUIRED)
add_library(lu_alglib INTERFACE)
target_include_directories(lu_alglib SYSTEM INTERFACE ${ALGLIB_INCLUDE_DIR})
target_link_libraries(lu_alglib INTERFACE ${ALGLIB_LIBRARY})

# SimpleIni is header-only.
find_path(SIMPLEINI_INCLUDE_DIR SimpleIni.h REQUIRED)
add_library(lu_simpleini INTERFACE)
target_include_directories(lu_simpleini SYSTEM INTERFACE ${SIMPLEINI_INCLUDE_DIR})
