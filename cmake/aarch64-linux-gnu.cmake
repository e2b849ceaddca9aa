# Cross build for 64-bit ARM Linux with Debian's cross compiler and the arm64 (multiarch) builds of
# our dependencies: libraries from /usr/lib/aarch64-linux-gnu, headers from /usr/include as usual.
# The tests run on this machine through user-mode emulation (qemu-user-static, no binfmt needed).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# pkg-config sees only the arm64 .pc files (and arch-independent ones), never the host's.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Search /usr as a host prefix would, but let CMAKE_LIBRARY_ARCHITECTURE pick the arm64 library
# folder; programs (python3, qemu) still come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CTest (and gtest's test discovery at build time) run every target program through this. The
# loader and libc come from the arm64 libc6 that the multiarch libraries need (-L /): the cross
# toolchain's copy under /usr/aarch64-linux-gnu is another Debian revision, and its loader with the
# multiarch libc hangs in the first thread start.
find_program(CITYPATROL_QEMU_AARCH64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CITYPATROL_QEMU_AARCH64} -L /)
