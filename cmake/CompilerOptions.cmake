# The language level, floating-point rules and warnings that every target shares.

include(CheckCXXCompilerFlag)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Kind of build" FORCE)
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_SCAN_FOR_MODULES OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

find_program(PELMARIDON_CCACHE ccache)
if(PELMARIDON_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER "${PELMARIDON_CCACHE}")
endif()

# These let loops be vectorised without reordering or fusing any arithmetic, so that every build
# gives the same bits. Fast-math would break that and must never be added.
add_compile_options(-ffp-contract=off -fno-math-errno -fno-trapping-math -fopenmp-simd)

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)

# Designated initialisers leave out the members whose defaults are wanted.
add_compile_options(-Wno-missing-field-initializers)

# A loop that checks its bounds cannot be vectorised, and need not be.
add_compile_options($<$<CXX_COMPILER_ID:Clang>:-Wno-pass-failed>)

if(PELMARIDON_WERROR)
  add_compile_options(-Werror)
endif()

if(PELMARIDON_NATIVE)
  check_cxx_compiler_flag(-march=native PELMARIDON_HAS_MARCH_NATIVE)
  if(PELMARIDON_HAS_MARCH_NATIVE)
    add_compile_options(-march=native)
  endif()
endif()

if(PELMARIDON_CHECK_BOUNDS)
  add_compile_definitions(PELMARIDON_CHECK_BOUNDS _GLIBCXX_ASSERTIONS)
endif()

if(PELMARIDON_SANITIZE)
  set(sanitizers -fsanitize=address,undefined,float-cast-overflow)
  add_compile_options(${sanitizers} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(${sanitizers})
  add_compile_definitions(PELMARIDON_SANITIZED)
endif()

if(PELMARIDON_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(PELMARIDON_SANITIZE_THREADS)
  add_compile_options(-fsanitize=thread)
  add_link_options(-fsanitize=thread)
  add_compile_definitions(PELMARIDON_SANITIZED)
endif()
