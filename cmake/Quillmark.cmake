# Helpers shared by every folder's CMakeLists.txt.
#
#   qm_library(<target> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
#       one static library per source folder; the repository root is the include root,
#       so headers are included by their path ("modeling/math/pt3d.h").
#   qm_tests(<target> SOURCES ... DEPS ...)
#       a GoogleTest executable registered with CTest.
#   qm_fuzzer(<fuzz_name> SOURCE <file> DEPS ... [CORPUS <dir>])
#       sources live in fuzz/, seeds in fuzz/corpus/<name without fuzz_>/;
#       a libFuzzer target when QM_FUZZ is on; otherwise a replay program that runs the
#       seed corpus as an ordinary test, so every seed stays a regression case.
#   qm_benchmark(<name> SOURCES ... DEPS ...)

set(QM_ROOT ${CMAKE_SOURCE_DIR})

set(QM_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

if(QM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # Lightly optimised with line tables only: the checked suite runs far faster than unoptimised,
  # and a report still names every function and line.
  add_compile_options(-O1 -g1)
  # The sanitizers' per-check data makes every test program carry millions of relocations when
  # it is position independent; a fixed-address link drops them and a third of each program.
  add_link_options(-fsanitize=address,undefined -no-pie)
endif()

# A link of a test program takes about a gigabyte, so links run no more at once than memory holds.
cmake_host_system_information(RESULT QM_MEMORY_MB QUERY TOTAL_PHYSICAL_MEMORY)
math(EXPR QM_LINK_JOBS "${QM_MEMORY_MB} / 2048")
if(QM_LINK_JOBS LESS 1)
  set(QM_LINK_JOBS 1)
endif()
set_property(GLOBAL APPEND PROPERTY JOB_POOLS qm_link=${QM_LINK_JOBS})
set(CMAKE_JOB_POOL_LINK qm_link)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

function(qm_library target)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${target} STATIC ${A_SOURCES})
  set_property(GLOBAL APPEND PROPERTY QM_LIBRARIES ${target})
  # The folders' libraries link each other in cycles; the linker walks each cycle this often.
  set_property(TARGET ${target} PROPERTY LINK_INTERFACE_MULTIPLICITY 8)
  target_include_directories(${target} PUBLIC ${QM_ROOT})
  target_compile_options(${target} PRIVATE ${QM_WARNINGS})
  if(A_DEPS)
    target_link_libraries(${target} PUBLIC ${A_DEPS})
  endif()
  if(A_PRIVATE_DEPS)
    target_link_libraries(${target} PRIVATE ${A_PRIVATE_DEPS})
  endif()
endfunction()

# Test programs link one shared library that holds every folder's library whole, listed before
# their static libraries so that nothing is taken from those: 180 programs that each carried
# the whole program filled the disk under the sanitizers. The fuzzers keep static links.
if(QM_FUZZ)
  set(QM_SHARED_TESTS OFF)
else()
  set(QM_SHARED_TESTS ON)
endif()

function(qm_link_shared target)
  if(QM_SHARED_TESTS)
    target_link_libraries(${target} PRIVATE qm_testlib)
  endif()
endfunction()

# Called once every folder has declared its libraries.
function(qm_shared_library)
  if(NOT QM_SHARED_TESTS)
    return()
  endif()
  get_property(libs GLOBAL PROPERTY QM_LIBRARIES)
  set(empty ${CMAKE_BINARY_DIR}/generated/qm_testlib.cpp)
  file(WRITE ${empty} "")
  add_library(qm_testlib SHARED ${empty})
  set(whole)
  foreach(lib IN LISTS libs)
    list(APPEND whole $<TARGET_FILE:${lib}>)
  endforeach()
  add_dependencies(qm_testlib ${libs})
  target_link_options(qm_testlib PRIVATE LINKER:--whole-archive ${whole} LINKER:--no-whole-archive)
  # Listed again normally, so that the outside libraries they use come with them.
  target_link_libraries(qm_testlib PRIVATE ${libs})
endfunction()

# Test programs' own code is compiled unoptimised: optimising the test framework's macros took
# most of the build, and what the tests exercise runs in the libraries, compiled as usual.
set(QM_TEST_OPTIMIZE)
if(QM_SANITIZE OR CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release)$")
  set(QM_TEST_OPTIMIZE -O0)
endif()

include(GoogleTest)
# OUTSIDE_LEAKS turns the leak checker off for a program that drives an outside kit which leaks
# inside its own steps (Open CASCADE's exchange kits); the other checks stay on.
function(qm_tests target)
  cmake_parse_arguments(A "OUTSIDE_LEAKS" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${A_SOURCES})
  target_compile_options(${target} PRIVATE ${QM_WARNINGS} ${QM_TEST_OPTIMIZE})
  qm_link_shared(${target})
  target_link_libraries(${target} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  # One variable only: the test discovery passes a second one as a property name (the suite's
  # script sets the video driver for every program).
  set(environment "SDL_VIDEODRIVER=offscreen")
  if(A_OUTSIDE_LEAKS)
    set(environment "ASAN_OPTIONS=detect_leaks=0:intercept_tls_get_addr=0")
  endif()
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT ${environment}
    DISCOVERY_TIMEOUT 60)
endfunction()

add_custom_target(fuzzers)

function(qm_fuzzer name)
  cmake_parse_arguments(A "" "SOURCE;CORPUS" "DEPS" ${ARGN})
  if(QM_FUZZ)
    add_executable(${name} ${A_SOURCE})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${name} ${A_SOURCE} ${QM_ROOT}/fuzz/replay_main.cpp)
    qm_link_shared(${name})
    if(A_CORPUS)
      add_test(NAME ${name}.seeds COMMAND ${name} ${A_CORPUS})
    endif()
  endif()
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_dependencies(fuzzers ${name})
endfunction()

function(qm_benchmark name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  if(NOT QM_BENCH)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
  # Each benchmark links the whole program statically; its debug information would make the
  # folder gigabytes. The symbols stay, so a profile still names the functions.
  target_link_options(${name} PRIVATE LINKER:--strip-debug)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
