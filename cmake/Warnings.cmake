# Project-wide warning and sanitizer flags, applied through bagdash_target_defaults().
add_library(bagdash_options INTERFACE)
target_compile_features(bagdash_options INTERFACE cxx_std_20)
if(MSVC)
  target_compile_options(bagdash_options INTERFACE /W4)
else()
  target_compile_options(bagdash_options INTERFACE -Wall -Wextra -Wpedantic
    -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wimplicit-fallthrough)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 reports false positives from inlined standard-library code at -O2 (and
    # -Wnull-dereference, left off, flags shared_ptr and Ref reads after checks it cannot see).
    target_compile_options(bagdash_options INTERFACE -Wno-dangling-reference -Wno-maybe-uninitialized
      -Wno-stringop-overflow -Wno-array-bounds -Wno-restrict)
  endif()
  if(EMSCRIPTEN)
    # Exceptions must be catchable: every engine callback runs inside a guard. The browser's own
    # exception handling costs nothing until something throws; emscripten's JavaScript trampolines
    # wrap every call that might throw and make the module a fifth larger.
    target_compile_options(bagdash_options INTERFACE -Wno-deprecated-experimental-coroutine -fwasm-exceptions)
    target_link_options(bagdash_options INTERFACE -fwasm-exceptions)
    # A phone downloads all of it before the first frame: size over speed, and the whole program
    # optimised at link time so that what the game never calls is dropped.
    if(CMAKE_BUILD_TYPE STREQUAL "MinSizeRel")
      target_compile_options(bagdash_options INTERFACE -Oz -flto)
      target_link_options(bagdash_options INTERFACE -Oz -flto)
    endif()
  endif()
endif()
if(BAGDASH_WERROR)
  target_compile_options(bagdash_options INTERFACE $<IF:$<CXX_COMPILER_ID:MSVC>,/WX,-Werror>)
endif()
if(BAGDASH_SANITIZE)
  target_compile_options(bagdash_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(bagdash_options INTERFACE -fsanitize=address,undefined)
endif()

# Every project target calls this so that flags stay in one place.
function(bagdash_target_defaults target)
  target_link_libraries(${target} PRIVATE bagdash_options)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

# Declares one engine or game module: a static library from the sources given.
function(bagdash_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  bagdash_target_defaults(${name})
  if(M_DEPS)
    target_link_libraries(${name} PUBLIC ${M_DEPS})
  endif()
  if(M_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${M_PRIVATE_DEPS})
  endif()
endfunction()
