# Refuses a compiler that is known to build Cantaluz wrong, before anything else is configured.
#
# The engine's timed sequences are C++20 coroutines. GCC 12 miscompiles two of their forms: a
# co_await inside an if, while or for condition (a heap overflow) and a lambda temporary with
# captures in the same full expression as co_await (a double free); GCC before 12 has the same
# coroutine code, older. A compiler without C++20 coroutines cannot build the engine at all.
#
# In a project: include(cmake/CompilerCheck.cmake) after project(). As a script, for the tests:
#   cmake -DCANTALUZ_CHECK_ID=GNU -DCANTALUZ_CHECK_VERSION=12.2.0 -P cmake/CompilerCheck.cmake

# cantaluz_known_bad_compiler(<id> <version> <out>): <out> is the reason the compiler is refused,
# or empty where nothing is known against it.
function(cantaluz_known_bad_compiler id version out)
  set(reason "")
  if(id STREQUAL "GNU" AND version VERSION_LESS 13)
    set(reason "GCC ${version} miscompiles C++20 coroutines (GCC 12 and older: a co_await inside an if, while or for condition overflows the heap; a lambda temporary with captures in the same full expression as co_await is freed twice). Build with clang 16 (clang++-16, as the presets do; tools/setup.sh installs it), or GCC 13 or newer")
  endif()
  set(${out} "${reason}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  cantaluz_known_bad_compiler("${CANTALUZ_CHECK_ID}" "${CANTALUZ_CHECK_VERSION}" reason)
  if(reason)
    message(FATAL_ERROR "${reason}")
  endif()
  message(STATUS "${CANTALUZ_CHECK_ID} ${CANTALUZ_CHECK_VERSION}: nothing known against it")
  return()
endif()

cantaluz_known_bad_compiler("${CMAKE_CXX_COMPILER_ID}" "${CMAKE_CXX_COMPILER_VERSION}" reason)
if(reason)
  message(FATAL_ERROR "${CMAKE_CXX_COMPILER}: ${reason}.")
endif()

# Whatever its name and version: the compiler must build a coroutine the way the engine writes
# one (engine/Coroutine.h finds <coroutine> or <experimental/coroutine>).
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS "-std=c++20")
set(CMAKE_REQUIRED_QUIET ON)
set(source "#include \"${CMAKE_CURRENT_LIST_DIR}/../engine/Coroutine.h\"\n")
string(APPEND source [=[
struct Task {
    struct promise_type {
        Task get_return_object() { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
};
Task step() { co_await std::suspend_never{}; }
int main() { step(); }
]=])
check_cxx_source_compiles("${source}" CANTALUZ_HAS_COROUTINES)
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_QUIET)
if(NOT CANTALUZ_HAS_COROUTINES)
  message(FATAL_ERROR "${CMAKE_CXX_COMPILER} (${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}) does not build C++20 coroutines, "
                      "which the engine's sequences are. Build with clang 16 (clang++-16, as the presets do; tools/setup.sh installs it).")
endif()
