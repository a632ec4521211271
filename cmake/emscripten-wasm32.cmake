# WebAssembly from Debian's emscripten, for the web page (web/) and the calc and form tests under
# node. Used by scripts/build-web:
#   cmake -S web -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten-wasm32.cmake
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Without wasm exceptions every catch is compiled out and a throw ends the program. libc++ is
# built for size, its templates instantiated once in the library; instantiated here they inline,
# which makes a run several times faster.
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions -D_LIBCPP_DISABLE_EXTERN_TEMPLATE")
# printf writes long double in full only with its own variant of the C library's printf. The
# largest log takes more than the 16 MiB a program starts with.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions -sPRINTF_LONG_DOUBLE=1 -sALLOW_MEMORY_GROWTH=1")

# Node 20's fetch cannot read a file: url, and emscripten 3.1.6 fetches its .wasm with it when
# there is one.
find_program(ENCHANT_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ENCHANT_NODE} --no-experimental-fetch)
# emcc's JavaScript optimiser needs acorn, which Debian keeps outside node's own search path.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
