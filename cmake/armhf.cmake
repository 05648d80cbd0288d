# Cross-building for 32-bit ARM (armhf) with Debian's cross toolchain (crossbuild-essential-armhf)
# against an unpacked armhf sysroot; ctest runs the programs under qemu-arm. See the README.
#   cmake -S . -B build-armhf -DCMAKE_TOOLCHAIN_FILE=cmake/armhf.cmake -DKELVARO_SYSROOT=ROOT
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(KELVARO_TRIPLE arm-linux-gnueabihf)

# try_compile projects read this file again without the cache: the sysroot travels with them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KELVARO_SYSROOT)
if(NOT KELVARO_SYSROOT AND DEFINED ENV{KELVARO_SYSROOT})
  set(KELVARO_SYSROOT "$ENV{KELVARO_SYSROOT}")
endif()
if(NOT KELVARO_SYSROOT OR NOT EXISTS "${KELVARO_SYSROOT}/usr/lib/${KELVARO_TRIPLE}")
  message(FATAL_ERROR "armhf: set KELVARO_SYSROOT to an armhf sysroot (scripts/lanes/armhf.sh makes one)")
endif()
get_filename_component(KELVARO_SYSROOT "${KELVARO_SYSROOT}" ABSOLUTE)
set(KELVARO_SYSROOT "${KELVARO_SYSROOT}" CACHE PATH "The armhf sysroot" FORCE)

set(CMAKE_C_COMPILER ${KELVARO_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${KELVARO_TRIPLE}-g++)
set(CMAKE_SYSROOT "${KELVARO_SYSROOT}")

# The sysroot's libraries name their own dependencies (libSDL needs libasound, libX11, ...): the
# linker finds those through rpath-link, since nothing of the sysroot is on the system's paths.
foreach(dir lib usr/lib)
  add_link_options("-Wl,-rpath-link,${KELVARO_SYSROOT}/${dir}/${KELVARO_TRIPLE}")
endforeach()

# Headers, libraries, pkg-config files and CMake packages (GTest) come from the sysroot only;
# programs (python3, sox, the compilers) from the build machine.
set(CMAKE_FIND_ROOT_PATH "${KELVARO_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${KELVARO_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR}
    "${KELVARO_SYSROOT}/usr/lib/${KELVARO_TRIPLE}/pkgconfig:${KELVARO_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# ctest (and add_test commands naming a target) run the ARM programs through user-mode emulation,
# with the sysroot's dynamic loader and libraries.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L "${KELVARO_SYSROOT}")

# GCC notes on every std::vector<double> that its ARM argument passing changed in GCC 7.1; the
# whole program is built with one compiler, so that is of no concern here.
add_compile_options(-Wno-psabi)
