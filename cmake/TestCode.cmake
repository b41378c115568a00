# The test programs' own code is compiled for compiling speed: -O1 with line tables only (-g1).
# A failure still shows file and line, and the code under test keeps the build's own flags;
# this halves the time the test files take, most of it spent on variable locations at -O2 -g.
option(TOVREL_QUICK_TEST_CODE "Compile the test programs' own code with -O1 -g1" ON)

# Applies the test code's flags to target.
function(tovrel_test_code target)
    if(TOVREL_QUICK_TEST_CODE)
        target_compile_options(${target} PRIVATE -O1 -g1)
        # At -O1 g++ 12 warns of out-of-bounds copies and overflows inside std::string's
        # operator+ where there are none (its inliner sees a half-built string); -O2 code is not
        # affected.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
            target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
        endif()
    endif()
endfunction()
