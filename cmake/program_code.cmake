# Program code (services/, book/, roll/, diskintro/) is freestanding C++ built for two targets:
# the host, where it runs on the simulated PC, and real mode. Every program source is also
# compiled with the real-mode flags and without any standard library headers but the
# compiler's own (stdint.h, stddef.h), so the build fails when program code stops being
# freestanding.

set(PROGRAM_HOST_FLAGS -ffreestanding -fno-exceptions -fno-rtti)
# Real mode is g++'s, also in a tree whose host compiler is another (clang, for the sanitizers
# and the fuzz targets).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(REALMODE_CXX ${CMAKE_CXX_COMPILER})
else()
  find_program(REALMODE_CXX g++ REQUIRED)
endif()
execute_process(COMMAND ${REALMODE_CXX} -print-file-name=include
                OUTPUT_VARIABLE COMPILER_OWN_INCLUDE OUTPUT_STRIP_TRAILING_WHITESPACE)
set(REALMODE_FLAGS -m16 -march=i386 -std=c++20 -ffreestanding -fno-exceptions -fno-rtti -Os
    -fno-asynchronous-unwind-tables -fno-pic -fno-stack-protector -fno-threadsafe-statics
    -nostdinc -nostdinc++ -isystem ${COMPILER_OWN_INCLUDE} -Wall -Wextra -Werror=implicit-fallthrough)
add_custom_target(realmode_check ALL)

# program_library(NAME SOURCES...): a host library of program code, checked for real mode.
function(program_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${PROGRAM_HOST_FLAGS})
  # On the host the program code calls the platform interface through its host binding, which
  # therefore follows it on every link line.
  target_link_libraries(${name} PUBLIC pc_host)
  set(objects)
  foreach(src IN LISTS ARGN)
    if(src MATCHES "\\.cpp$")
      get_filename_component(abs ${src} ABSOLUTE)
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${abs})
      set(obj ${PROJECT_BINARY_DIR}/realmode_check/${rel}.o)
      get_filename_component(objdir ${obj} DIRECTORY)
      add_custom_command(OUTPUT ${obj}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${objdir}
        COMMAND ${REALMODE_CXX} ${REALMODE_FLAGS} -I${PROJECT_SOURCE_DIR} -c ${abs} -o ${obj}
        DEPENDS ${abs}
        IMPLICIT_DEPENDS CXX ${abs}
        COMMENT "Real-mode check ${rel}" VERBATIM)
      list(APPEND objects ${obj})
    endif()
  endforeach()
  add_custom_target(${name}_realmode DEPENDS ${objects})
  add_dependencies(realmode_check ${name}_realmode)
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/realmode.cmake)
