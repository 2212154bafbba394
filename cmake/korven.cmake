# Shared build helpers: one library per folder, one test executable per folder,
# and a one-line main for every program.

# korven_library(NAME DEPS...): every .cpp directly in this folder becomes
# the static library NAME, linked with DEPS.
function(korven_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# korven_tests(NAME DEPS...): every .cpp in tests/ becomes one GoogleTest
# executable registered with CTest.
function(korven_tests name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} testkit GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "KORVEN_BIN_DIR=${KORVEN_BIN_DIR}")
endfunction()

# korven_program(name LIB): build/bin/name runs the function run_name of LIB
# on the real terminal (or on pipes when there is none).
# STREAM as third argument: the program's output is a byte stream, no screen.
function(korven_program name lib)
  set(kind pc::ProgramKind::Screen)
  if(ARGV2 STREQUAL "STREAM")
    set(kind pc::ProgramKind::Stream)
  endif()
  set(main ${CMAKE_CURRENT_BINARY_DIR}/main_${name}.cpp)
  file(WRITE ${main}.in
    "#include \"platform/host_main.h\"\n"
    "#include <string>\n#include <vector>\n"
    "int run_${name}(pc::Machine&, const std::vector<std::string>&);\n"
    "int main(int argc, char** argv) { return pc::hostMain(argc, argv, run_${name}, ${kind}); }\n")
  configure_file(${main}.in ${main} COPYONLY)
  # A program may share its folder library's name (membmgr): its target then
  # gets a suffix, the executable keeps the name.
  set(target ${name})
  if(TARGET ${name})
    set(target ${name}_program)
  endif()
  add_executable(${target} ${main})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name})
  target_link_libraries(${target} PRIVATE ${lib})
  # A program starts many times a job (a build starts COLAT three times):
  # with the C++ runtime linked in, the dynamic linker has far fewer symbols
  # to look up at each start. The sanitizer builds keep the shared runtime.
  if(NOT KORVEN_SANITIZE AND NOT KORVEN_FUZZ)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
