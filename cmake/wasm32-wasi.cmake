# Cross build for WebAssembly (wasm32-wasi) with Debian's clang 19, its wasm32 libc++ and wasi-libc
# (all under /usr). The result runs under any WASI host: Node's node:wasi here, a page's own imports
# later. That libc++ has no exceptions, no threads and no file-system library, so the build turns
# exceptions off and tells the engine it has no worker threads.
# CMake 3.25 has no platform file for WASI; a generic system with the settings below serves.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_VERSION 1)
set(CMAKE_SYSTEM_PROCESSOR wasm32)

set(BUSRIDE_WASM_TARGET wasm32-wasi)
set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_C_COMPILER_TARGET ${BUSRIDE_WASM_TARGET})
set(CMAKE_CXX_COMPILER_TARGET ${BUSRIDE_WASM_TARGET})
set(CMAKE_SYSROOT /usr)

set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions -DBUSRIDE_NO_THREADS=1")
set(CMAKE_C_FLAGS_INIT "")
# lld for wasm: a bigger stack than the default 64 KiB (the engine's scenes build deep), and memory
# that may grow as the game loads.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-z,stack-size=8388608 -Wl,--initial-memory=67108864")


# Look for libraries and headers in the sysroot only; programs are the host's.
set(CMAKE_FIND_ROOT_PATH /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(BUSRIDE_WASM ON)
